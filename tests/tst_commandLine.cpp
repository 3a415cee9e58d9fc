// The command line: which file a start is asked to open, the options it answers itself, and
// which arguments are the toolkit's.

#include <QByteArray>
#include <QList>
#include <QStringList>
#include <QTest>
#include <vector>

#include "app/command_line.h"

using namespace lindenmere;

// Lets Request be a data column and a QFETCH type.
Q_DECLARE_METATYPE(lindenmere::CommandLine::Request)

class TestCommandLine : public QObject {
    Q_OBJECT

  private slots:
    void commandLine_data() {
        QTest::addColumn<QList<QByteArray>>("arguments");
        QTest::addColumn<CommandLine::Request>("request");
        QTest::addColumn<QByteArray>("file");  // "-": no file
        QTest::addColumn<QStringList>("notOpened");
        QTest::addColumn<QString>("mistake");
        using R = CommandLine::Request;
        // Rows where the start goes on to run: Run, no mistake, and notOpened empty unless listed.
        const auto row = [](const char* name, QList<QByteArray> arguments, const char* file,
                            QStringList notOpened = {}) {
            QTest::newRow(name) << arguments << R::Run << QByteArray(file) << notOpened
                                << QString();
        };
        // Rows the command line answers itself: no file is opened and no other name is kept.
        const auto request = [](const char* name, QList<QByteArray> arguments, R request,
                                const QString& mistake = {}) {
            QTest::newRow(name) << arguments << request << QByteArray("-") << QStringList()
                                << mistake;
        };
        // Ends every mistake; its leading space separates it from the sentence before.
        const QString seeHelp = QStringLiteral(" \"lindenmere --help\" lists the options.");
        row("no argument", {}, "-");
        row("absolute path", {"/home/ann/pair.lnd"}, "/home/ann/pair.lnd");
        // The working folder given below is "/work/here", so a relative name gains that prefix:
        // "saved/pair.lnd" becomes "/work/here/saved/pair.lnd".
        row("relative path", {"saved/pair.lnd"}, "/work/here/saved/pair.lnd");
        // Joined to the working folder and nothing else: the system resolves ".." where a link
        // before it points, so it is not folded away as text.
        row("dots in the path", {"../there/./pair.lnd"}, "/work/here/../there/./pair.lnd");
        row("dots after a link", {"a/link/../p.lnd"}, "/work/here/a/link/../p.lnd");
        row("dots in an absolute path", {"/home/ann/link/../p.lnd"}, "/home/ann/link/../p.lnd");
        row("dots in a file URI", {"file:///home/ann/link/../p.lnd"}, "/home/ann/link/../p.lnd");
        // The path is joined as text and never tidied, so doubled slashes stay.
        row("doubled slashes kept", {"saved//pair.lnd"}, "/work/here/saved//pair.lnd");
        // Percent escapes are decoded: %20 gives a space and %23 gives '#'.
        row("file URI from a file manager", {"file:///home/ann/My%20Pairs/pair%231.lnd"},
            "/home/ann/My Pairs/pair#1.lnd");
        row("file URI naming localhost", {"file://localhost/home/ann/pair.lnd"},
            "/home/ann/pair.lnd");
        // Scheme and host name are matched whatever their case.
        row("file URI in capitals", {"FILE://LOCALHOST/home/ann/pair.lnd"}, "/home/ann/pair.lnd");
        // Only an empty host or localhost makes an address; with any other host the whole argument
        // is a relative name.
        row("file URI of another machine: a name like any other",
            {"file://elsewhere/home/ann/pair.lnd"},
            "/work/here/file://elsewhere/home/ann/pair.lnd");
        // Only a whole "file://" begins an address.
        row("file: and a relative name", {"file:rel.lnd"}, "/work/here/file:rel.lnd");
        row("file: and one slash", {"file:/home/ann/pair.lnd"},
            "/work/here/file:/home/ann/pair.lnd");
        row("FILE: and one slash, in capitals", {"FILE:/home/ann/pair.lnd"},
            "/work/here/FILE:/home/ann/pair.lnd");
        row("file:// and nothing more", {"file://"}, "/work/here/file://");
        // A line feed is kept inside the name, not split into two arguments.
        row("a name with a line feed", {"t.lnd\nx.lnd"}, "/work/here/t.lnd\nx.lnd");
        // After "--" a leading dash is part of a file name.
        row("a toolkit option's name after --", {"--", "-title"}, "/work/here/-title");
        // Only the first file is opened; the rest go to notOpened in order and as typed, so
        // "third.lnd" is not joined to the working folder.
        row("several files: the first, and the others said",
            {"/a/first.lnd", "/b/second.lnd", "third.lnd"}, "/a/first.lnd",
            {"/b/second.lnd", "third.lnd"});
        row("a name with blanks", {"/home/ann/my pair.lnd"}, "/home/ann/my pair.lnd");
        // An empty argument names no file.
        row("empty argument", {""}, "-");
        row("-- ends the options", {"--", "pair.lnd"}, "/work/here/pair.lnd");
        row("a name with a dash after --", {"--", "-pair.lnd"}, "/work/here/-pair.lnd");
        row("--help after --", {"--", "--help"}, "/work/here/--help");
        // A Latin-1 e acute (0xe9): the bytes the system gave, kept as they are.
        row("Latin-1 bytes", {"/home/ann/caf\xe9.lnd"}, "/home/ann/caf\xe9.lnd");
        row("Latin-1 bytes, relative", {"caf\xe9.lnd"}, "/work/here/caf\xe9.lnd");
        row("Latin-1 bytes percent-encoded in a URI", {"file:///home/ann/caf%E9.lnd"},
            "/home/ann/caf\xe9.lnd");
        // Raw bytes in an address are kept, just as %E9 decodes to the same byte.
        row("Latin-1 bytes as they are in a URI", {"file:///home/ann/caf\xe9.lnd"},
            "/home/ann/caf\xe9.lnd");
        row("Latin-1 bytes after --, with a dash", {"--", "-caf\xe9.lnd"},
            "/work/here/-caf\xe9.lnd");
        // notOpened holds text, not bytes: each byte that is not UTF-8 becomes U+FFFD there, while
        // the opened file keeps its bytes.
        row("Latin-1 bytes, then another file", {"/a/caf\xe9.lnd", "/b/d\xe9j\xe0.lnd"},
            "/a/caf\xe9.lnd", {QStringLiteral("/b/d\uFFFDj\uFFFD.lnd")});
        row("a private-use character in a name",
            {"/home/ann/\xee\x80\x80"
             "1.lnd"},
            "/home/ann/\xee\x80\x80"
            "1.lnd");
        // Short and long forms give the same request.
        request("--help", {"--help"}, R::Help);
        request("-h", {"-h"}, R::Help);
        request("--version", {"--version"}, R::Version);
        request("-v", {"-v"}, R::Version);
        // --help wins over a file given before it, and that file is not kept.
        request("--help with a file", {"pair.lnd", "--help"}, R::Help);
        // The toolkit's own options, here -platform with its value, are passed over while
        // --version is still found.
        request("--version among Qt's own options", {"-platform", "xcb", "--version"}, R::Version);
        // A single dash takes the whole word as one option, so its name in the mistake is
        // "reverse", not letters read one by one.
        request("-reverse is not -r -e -v", {"-reverse"}, R::Mistake,
                QStringLiteral("Unknown option 'reverse'.") + seeHelp);
        request("an unknown option", {"-x", "pair.lnd"}, R::Mistake,
                QStringLiteral("Unknown option 'x'.") + seeHelp);
        // Option names in a mistake are text too, so the byte 0xe9 shows as U+FFFD.
        request("an unknown option in Latin-1", {"--caf\xe9"}, R::Mistake,
                QStringLiteral("Unknown option 'caf\uFFFD'.") + seeHelp);
    }
    void commandLine() {
        QFETCH(QList<QByteArray>, arguments);
        QFETCH(CommandLine::Request, request);
        QFETCH(QByteArray, file);
        QFETCH(QStringList, notOpened);
        QFETCH(QString, mistake);
        // Every joined path in the rows above begins with this working folder.
        const CommandLine line = ReadCommandLine(arguments, "/work/here");
        QCOMPARE(line.request, request);
        // value_or("-") lets a missing file compare equal to the "-" column.
        QCOMPARE(line.file.value_or("-"), file);
        QCOMPARE(line.notOpened, notOpened);
        QCOMPARE(line.mistake, mistake);
    }

    // A start whose working folder is gone (getcwd fails) cannot say which file a relative name
    // means; absolute names and addresses are whole without it.
    void namesWithoutAWorkingFolder_data() {
        QTest::addColumn<QByteArray>("argument");
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<bool>("withoutFolder");
        // Without a working folder a relative name is kept as typed and flagged by
        // fileWithoutFolder.
        QTest::newRow("relative") << QByteArray("p.lnd") << QByteArray("p.lnd") << true;
        QTest::newRow("relative with dots")
            << QByteArray("../p.lnd") << QByteArray("../p.lnd") << true;
        QTest::newRow("absolute") << QByteArray("/home/ann/p.lnd") << QByteArray("/home/ann/p.lnd")
                                  << false;
        QTest::newRow("file URI") << QByteArray("file:///home/ann/p.lnd")
                                  << QByteArray("/home/ann/p.lnd") << false;
        QTest::newRow("file: and a relative name")
            << QByteArray("file:p.lnd") << QByteArray("file:p.lnd") << true;
    }
    void namesWithoutAWorkingFolder() {
        QFETCH(QByteArray, argument);
        QFETCH(QByteArray, file);
        QFETCH(bool, withoutFolder);
        // std::nullopt is the working folder a failed getcwd leaves.
        const CommandLine line = ReadCommandLine({argument}, std::nullopt);
        QCOMPARE(line.request, CommandLine::Request::Run);
        QCOMPARE(line.file.value_or("-"), file);
        QCOMPARE(line.fileWithoutFolder, withoutFolder);
        // With a working folder of "/" the two are joined by one slash.
        const CommandLine atRoot = ReadCommandLine({argument}, QByteArray("/"));
        QVERIFY(!atRoot.fileWithoutFolder);
        // For "p.lnd" that gives "/p.lnd" and for "file:p.lnd" "/file:p.lnd"; absolute names and
        // addresses come back unchanged.
        QCOMPARE(*atRoot.file, withoutFolder ? "/" + file : file);
    }

    // The toolkit is given the arguments before the first "--" only.
    void toolkitArguments_data() {
        QTest::addColumn<QList<QByteArray>>("arguments");  // argv after the program's name
        // Counts the program's name: "no --" gives the name and three arguments, 4, and "-style
        // Fusion -- ..." gives 3 because the "--" and all after it are left out.
        QTest::addColumn<int>("count");
        QTest::newRow("none") << QList<QByteArray>{} << 1;
        QTest::newRow("no --") << QList<QByteArray>{"-style", "Fusion", "p.lnd"} << 4;
        QTest::newRow("-- first") << QList<QByteArray>{"--", "-title"} << 1;
        QTest::newRow("after a toolkit option")
            << QList<QByteArray>{"-style", "Fusion", "--", "-display", "-reverse"} << 3;
        QTest::newRow("the first -- counts") << QList<QByteArray>{"a", "--", "--", "b"} << 2;
        QTest::newRow("--- is no end") << QList<QByteArray>{"---", "x"} << 3;
    }
    void toolkitArguments() {
        QFETCH(QList<QByteArray>, arguments);
        QFETCH(int, count);
        QList<QByteArray> all{"lindenmere"};
        all += arguments;
        std::vector<char*> argv;
        // By reference, so each pointer is into a QByteArray still held by all, which outlives
        // argv's use.
        for (QByteArray& argument : all) {
            argv.push_back(argument.data());
        }
        // A closing null as in a real argv; the count given excludes it.
        argv.push_back(nullptr);
        QCOMPARE(ToolkitArgumentCount(int(all.size()), argv.data()), count);
    }

    void helpAndVersion() {
        // The version line has no "v", unlike the window captions.
        QCOMPARE(VersionLine(), QStringLiteral("Lindenmere 1.10"));
        const QString usage = UsageText();
        // The usage must begin with exactly this first line, newline included; the whole text is
        // printed when it does not.
        QVERIFY2(usage.startsWith(QStringLiteral("Usage: lindenmere [options] [--] [FILE]\n")),
                 qPrintable(usage));
        // Each of these only has to appear somewhere in the text.
        for (const char* said : {"-h, --help", "-v, --version", "FILE", "file://", "-platform"}) {
            QVERIFY2(usage.contains(QLatin1String(said)), said);
        }
    }
};

// Builds the application object and runs each slot, feeding a test its rows from the matching
// _data slot.
QTEST_MAIN(TestCommandLine)
#include "tst_commandLine.moc"
