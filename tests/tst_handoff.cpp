// A saved comparison handed in from outside: named on the command line, or handed by a later
// start to the copy that runs, over a socket in the user's runtime folder.

#include <sys/stat.h>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QLocalServer>
#include <QLocalSocket>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <future>

#include "app/command_line.h"
#include "app/program.h"
#include "shell/file_handoff.h"
#include "support/saved_files.h"
#include "support/test_services.h"
#include "windows/frmDisplay.h"
#include "windows/frmFarewell.h"
#include "windows/frmMain.h"
#include "windows/look.h"

using namespace lindenmere;
using namespace std::chrono_literals;

namespace {

// Sends `bytes` to the server as a later start would, without blocking the event loop, and
// collects what comes back until the connection ends or `patience` runs out.
QByteArray Exchange(const QString& socketPath, const QByteArray& bytes,
                    std::chrono::milliseconds patience = 2s) {
    QLocalSocket socket;
    socket.connectToServer(socketPath);
    if (!QTest::qWaitFor([&] { return socket.state() == QLocalSocket::ConnectedState; }, 2000)) {
        return "(not connected)";
    }
    socket.write(bytes);
    QByteArray answer;
    static_cast<void>(QTest::qWaitFor(
        [&] {
            answer += socket.readAll();
            return answer.endsWith("ok\n") || socket.state() == QLocalSocket::UnconnectedState;
        },
        static_cast<int>(patience.count())));
    return answer;
}

// Hands `path` over from a thread of its own, as a later start would, while this thread's event
// loop serves the other end; the hand-over's answer. It ends: the hand-over waits at most
// `patience` for each answer.
bool HandOverMeanwhile(const QString& socketPath, const QString& path,
                       std::chrono::milliseconds patience) {
    std::future<bool> answer = std::async(
        std::launch::async, [=] { return HandFileToRunningCopy(socketPath, path, patience); });
    while (answer.wait_for(0ms) != std::future_status::ready) {
        QTest::qWait(10);
    }
    return answer.get();
}

}  // namespace

class TestHandoff : public QObject {
    Q_OBJECT

    QTemporaryDir folder;
    std::unique_ptr<testing::TestServices> t;
    std::unique_ptr<Program> program;

    QString write(const QString& name, const QByteArray& bytes) {
        const QString path = folder.filePath(name);
        if (!testing::WriteFixture(path, bytes)) {
            qFatal("cannot write the fixture %s", qPrintable(path));
        }
        return path;
    }
    frmMain& main() { return program->mainWindow(); }
    QString text(const char* name) {
        if (auto* box = main().findChild<QLineEdit*>(QString::fromLatin1(name))) {
            return box->text();
        }
        return main().findChild<QComboBox*>(QString::fromLatin1(name))->currentText();
    }
    QStringList entries() {
        QStringList texts;
        for (const char* name : {"txtName", "cmbDate", "cmbMonth", "cmbYear", "txtPartnerName",
                                 "cmbPartnerDate", "cmbPartnerMonth", "cmbPartnerYear"}) {
            texts << text(name);
        }
        return texts;
    }
    QString annaAndBob() {
        return write(QStringLiteral("anna-and-bob.lnd"), testing::kAnnaAndBobFile);
    }

  private slots:
    void initTestCase() {
        QVERIFY(folder.isValid());
        look::InstallProgramLook();
    }
    void init() {
        t = std::make_unique<testing::TestServices>();
        program = std::make_unique<Program>(t->services);
        main().show();
        QVERIFY(QTest::qWaitForWindowExposed(&main()));
    }
    void cleanup() {
        program.reset();
        t.reset();
    }

    // -- the command line ------------------------------------------------------------------
    void fileFromArguments_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("expected");  // "-": no file
        QTest::newRow("no argument") << QStringList{} << "-";
        QTest::newRow("absolute path") << QStringList{"/home/ann/pair.lnd"} << "/home/ann/pair.lnd";
        QTest::newRow("relative path")
            << QStringList{"saved/pair.lnd"} << "/work/here/saved/pair.lnd";
        QTest::newRow("dots in the path")
            << QStringList{"../there/./pair.lnd"} << "/work/there/pair.lnd";
        QTest::newRow("file URI from a file manager")
            << QStringList{"file:///home/ann/My%20Pairs/pair%231.lnd"}
            << "/home/ann/My Pairs/pair#1.lnd";
        QTest::newRow("several files: the first")
            << QStringList{"/a/first.lnd", "/b/second.lnd"} << "/a/first.lnd";
        QTest::newRow("a name with blanks")
            << QStringList{"/home/ann/my pair.lnd"} << "/home/ann/my pair.lnd";
        QTest::newRow("empty argument") << QStringList{""} << "-";
    }
    void fileFromArguments() {
        QFETCH(QStringList, arguments);
        QFETCH(QString, expected);
        const std::optional<QString> file =
            FileFromArguments(arguments, QStringLiteral("/work/here"));
        QCOMPARE(file.value_or(QStringLiteral("-")), expected);
    }

    // -- opening a file handed in ------------------------------------------------------------
    void handedFileRunsTheComparison() {
        program->openFileFromOutside(annaAndBob());
        QCOMPARE(entries(),
                 (QStringList{"ANNA", "15", "June", "1980", "BOB", "20", "August", "1991"}));
        QVERIFY(t->prompts.messages.isEmpty());
        QVERIFY(t->prompts.openRequests.isEmpty());  // no dialog: the file is already chosen
        QVERIFY(program->hasDisplayWindow() && program->displayWindow().isVisible());
        QVERIFY(!main().isVisible());
        // 15 June is the Oak, 20 August the Hazel; the Oak with the Hazel is moderate.
        QCOMPARE(program->state().result.you.signName, QStringLiteral("The Oak Tree"));
        QCOMPARE(program->state().result.partner.signName, QStringLiteral("The Hazel Tree"));
        QCOMPARE(program->state().result.verdict, CompatibilityLevel::Moderate);
    }

    void fileHandedInWhileAResultIsShownReplacesIt() {
        program->openFileFromOutside(annaAndBob());
        program->openFileFromOutside(
            write(QStringLiteral("zed.lnd"),
                  QByteArray::fromHex("a1 8c 8b 0d0a 7a 0d0a"                 // ZED 3
                                      "94 a8 b9 aa af 0d0a 78 80 7e 77 0d0a"  // March 1970
                                      "a0 9d 96 95 95 8c 0d0a 7a 77 0d0a"     // YVONNE 30
                                      "9a ac b7 bb ac b4 a9 ac b9 0d0a"       // September
                                      "78 80 7f 7c 0d0a")));                  // 1985
        QVERIFY(t->prompts.messages.isEmpty());
        QCOMPARE(program->state().result.you.signName, QStringLiteral("The Ash Tree"));
        QCOMPARE(program->state().result.partner.signName, QStringLiteral("The Ivy Tree"));
        QVERIFY(program->displayWindow().isVisible());
        QVERIFY(!main().isVisible());
    }

    void refusedFiles_data() { testing::AddRefusedFileRows(); }
    void refusedFiles() {
        QFETCH(testing::RefusedFile, file);
        main().findChild<QLineEdit*>(QStringLiteral("txtName"))->setText(QStringLiteral("TYPED"));
        main().findChild<QComboBox*>(QStringLiteral("cmbYear"))->setCurrentIndex(80);
        const QStringList before = entries();
        const QString path = file.make(folder.path());
        QVERIFY(!path.isEmpty());
        program->openFileFromOutside(path);
        QCOMPARE(t->prompts.messageTexts(), QStringList{QStringLiteral("Please Check The File.")});
        QCOMPARE(t->prompts.messages.first().icon, MessageIcon::Error);
        QCOMPARE(entries(), before);
        QVERIFY(main().isVisible());
        QVERIFY(!program->hasDisplayWindow() || !program->displayWindow().isVisible());
    }

    void refusedFileLeavesTheResultShown() {
        program->openFileFromOutside(annaAndBob());
        QVERIFY(program->displayWindow().isVisible());
        program->openFileFromOutside(folder.filePath(QStringLiteral("gone.lnd")));
        QCOMPARE(t->prompts.messageTexts(), QStringList{QStringLiteral("Please Check The File.")});
        QCOMPARE(t->prompts.messages.first().parent, &program->displayWindow());
        QVERIFY(program->displayWindow().isVisible());
        QVERIFY(!main().isVisible());
        QCOMPARE(text("txtName"), QStringLiteral("ANNA"));
    }

    void fileWaitsForAModalWindowToClose() {
        QDialog modal(&main());
        modal.setWindowModality(Qt::ApplicationModal);
        modal.open();
        QVERIFY(QTest::qWaitForWindowExposed(&modal));
        QCOMPARE(QApplication::activeModalWidget(), &modal);
        program->openFileFromOutside(annaAndBob());
        QTest::qWait(300);
        QCOMPARE(text("txtName"), QString());  // untouched while the modal window is open
        QVERIFY(!program->hasDisplayWindow() || !program->displayWindow().isVisible());
        modal.accept();
        QTRY_VERIFY(program->hasDisplayWindow() && program->displayWindow().isVisible());
        QCOMPARE(text("txtName"), QStringLiteral("ANNA"));
    }

    void fileIsDroppedOnceTheFarewellIsUp() {
        main().close();  // the exit flow: the farewell dialog appears
        QVERIFY(program->farewell() != nullptr && program->farewell()->isVisible());
        program->openFileFromOutside(annaAndBob());
        QTest::qWait(300);
        QCOMPARE(text("txtName"), QString());
        QVERIFY(!program->hasDisplayWindow() || !program->displayWindow().isVisible());
        QVERIFY(!main().isVisible());
        QVERIFY(t->prompts.messages.isEmpty());
    }

    // -- the socket between two starts -----------------------------------------------------
    void serverTakesOneAbsolutePathPerConnection() {
        FileHandoffServer server;
        QVERIFY(server.listen(folder.filePath(QStringLiteral("one.socket"))));
        QSignalSpy handed(&server, &FileHandoffServer::fileHandedOver);
        const QByteArray path = "/home/ann/My Pairs/p\xc3\xa4ir.lnd";
        QCOMPARE(Exchange(server.socketPath(), path + "\n/second/line.lnd\n"),
                 QByteArray("lindenmere\nok\n"));
        QTRY_COMPARE(handed.size(), 1);
        QCOMPARE(handed.at(0).at(0).toString(), QString::fromUtf8(path));
        QTest::qWait(100);
        QCOMPARE(handed.size(), 1);  // the second line of the same connection is not a file
    }

    void serverRefusesWhatIsNoPath_data() {
        QTest::addColumn<QByteArray>("message");
        QTest::newRow("relative path") << QByteArray("pair.lnd\n");
        QTest::newRow("empty line") << QByteArray("\n");
        QTest::newRow("NUL inside") << QByteArray("/tmp/a\0b.lnd\n", 13);
        QTest::newRow("not UTF-8") << QByteArray("/tmp/\xff\xfe.lnd\n");
        QTest::newRow("a path into the program's resources") << QByteArray(":/icon/16.png\n");
        QTest::newRow("no line end within the limit")
            << QByteArray("/") + QByteArray(kHandoffMessageLimit + 10, 'a');
    }
    void serverRefusesWhatIsNoPath() {
        QFETCH(QByteArray, message);
        FileHandoffServer server;
        QVERIFY(server.listen(folder.filePath(QStringLiteral("refuse.socket"))));
        QSignalSpy handed(&server, &FileHandoffServer::fileHandedOver);
        QCOMPARE(Exchange(server.socketPath(), message), QByteArray("lindenmere\n"));
        QTest::qWait(100);
        QCOMPARE(handed.size(), 0);
    }

    // The line check on its own: one absolute path of UTF-8 without NUL, and with its line feed
    // no longer than a message may be; "-" for no path.
    void pathOfHandoffLine_data() {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<QString>("path");
        QTest::newRow("absolute path")
            << QByteArray("/home/ann/pair.lnd") << QStringLiteral("/home/ann/pair.lnd");
        QTest::newRow("blanks, a letter and a tree beyond ASCII")
            << QByteArray("/home/ann/My Pairs/p\xc3\xa4ir \xf0\x9f\x8c\xb3.lnd")
            << QStringLiteral(u"/home/ann/My Pairs/p\u00e4ir \U0001F333.lnd");
        QTest::newRow("the root alone") << QByteArray("/") << QStringLiteral("/");
        QTest::newRow("as long as a line may be")
            << QByteArray(kHandoffMessageLimit - 1, 'a').replace(0, 1, "/")
            << QStringLiteral("/") + QString(kHandoffMessageLimit - 2, u'a');
        QTest::newRow("one byte too long")
            << QByteArray(kHandoffMessageLimit, 'a').replace(0, 1, "/") << "-";
        QTest::newRow("empty") << QByteArray() << "-";
        QTest::newRow("relative path") << QByteArray("pair.lnd") << "-";
        QTest::newRow("file URI") << QByteArray("file:///tmp/pair.lnd") << "-";
        QTest::newRow("a path into the program's resources") << QByteArray(":/icon/16.png") << "-";
        QTest::newRow("a colon alone") << QByteArray(":") << "-";
        QTest::newRow("NUL inside") << QByteArray("/tmp/a\0b.lnd", 12) << "-";
        QTest::newRow("a second line inside") << QByteArray("/tmp/a\n/tmp/b") << "-";
        QTest::newRow("not UTF-8") << QByteArray("/tmp/\xff\xfe.lnd") << "-";
        QTest::newRow("Latin-1 e acute") << QByteArray("/tmp/caf\xe9.lnd") << "-";
        QTest::newRow("overlong slash") << QByteArray("\xc0\xaftmp/pair.lnd") << "-";
        QTest::newRow("encoded surrogate") << QByteArray("/tmp/\xed\xa0\x80.lnd") << "-";
        QTest::newRow("cut short") << QByteArray("/tmp/pair\xe2\x82") << "-";
        QTest::newRow("byte order mark first") << QByteArray("\xef\xbb\xbf/tmp/pair.lnd") << "-";
    }
    void pathOfHandoffLine() {
        QFETCH(QByteArray, line);
        QFETCH(QString, path);
        QCOMPARE(PathOfHandoffLine(line).value_or(QStringLiteral("-")), path);
    }

    void aPathSentInPiecesArrives() {
        FileHandoffServer server;
        QVERIFY(server.listen(folder.filePath(QStringLiteral("pieces.socket"))));
        QSignalSpy handed(&server, &FileHandoffServer::fileHandedOver);
        QLocalSocket socket;
        socket.connectToServer(server.socketPath());
        QTRY_COMPARE(socket.state(), QLocalSocket::ConnectedState);
        socket.write("/tmp/pa");
        QTest::qWait(100);
        QCOMPARE(handed.size(), 0);
        socket.write("ir.lnd\n");
        QTRY_COMPARE(handed.size(), 1);
        QCOMPARE(handed.at(0).at(0).toString(), QStringLiteral("/tmp/pair.lnd"));
    }

    void staleSocketIsReplacedAndOnlyTheUserMayConnect() {
        const QString path = folder.filePath(QStringLiteral("stale.socket"));
        {
            // What a killed copy leaves behind: a socket file nobody listens at.
            QLocalServer killed;
            killed.setSocketOptions(QLocalServer::WorldAccessOption);
            QVERIFY(killed.listen(path));
        }
        write(QStringLiteral("stale.socket"), "left over");  // or even a plain file
        FileHandoffServer server;
        QVERIFY(server.listen(path));
        struct stat info {};
        QCOMPARE(::stat(QFile::encodeName(path).constData(), &info), 0);
        QVERIFY(S_ISSOCK(info.st_mode));
        QCOMPARE(info.st_mode & 077, 0u);  // neither group nor others may connect
        QCOMPARE(Exchange(path, "/tmp/pair.lnd\n"), QByteArray("lindenmere\nok\n"));
    }

    void aCopyThatEndsLeavesNoSocket() {
        const QString path = folder.filePath(QStringLiteral("ending.socket"));
        {
            FileHandoffServer server;
            QVERIFY(server.listen(path));
            QVERIFY(QFileInfo::exists(path));
        }
        QVERIFY(!QFileInfo::exists(path));
        QVERIFY(QDir(folder.path())
                    .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)
                    .filter(QStringLiteral("lindenmere"))
                    .isEmpty());  // nor the folder it was made in
    }

    void handingOverNeedsAnAnswer() {
        // No copy listens: false at once.
        QElapsedTimer timer;
        timer.start();
        QVERIFY(!HandFileToRunningCopy(folder.filePath(QStringLiteral("nobody.socket")),
                                       QStringLiteral("/tmp/pair.lnd"), 2s));
        QVERIFY(timer.elapsed() < 1000);

        // A copy that is stuck: its socket takes the connection (the system queues it) but
        // nobody answers. The start gives up after its patience and goes on without it.
        QLocalServer stuck;
        QVERIFY(stuck.listen(folder.filePath(QStringLiteral("stuck.socket"))));
        timer.restart();
        QVERIFY(
            !HandFileToRunningCopy(stuck.fullServerName(), QStringLiteral("/tmp/pair.lnd"), 500ms));
        QVERIFY(timer.elapsed() >= 400);
        QVERIFY(timer.elapsed() < 3000);

        // A path longer than a message may be is not sent at all.
        QVERIFY(!HandFileToRunningCopy(stuck.fullServerName(),
                                       QStringLiteral("/") + QString(kHandoffMessageLimit, 'a'),
                                       500ms));
    }

    // A copy that is stuck takes the connection but never greets. The start gives up and has
    // sent it nothing: once it wakes, it finds no file to open that the person was told is not
    // being opened.
    void aCopyThatNeverGreetsIsSentNothing() {
        QLocalServer stuck;
        QVERIFY(stuck.listen(folder.filePath(QStringLiteral("silent.socket"))));
        QList<QLocalSocket*> taken;
        connect(&stuck, &QLocalServer::newConnection, this, [&] {
            while (QLocalSocket* caller = stuck.nextPendingConnection()) {
                taken.append(caller);
            }
        });
        QVERIFY(!HandOverMeanwhile(stuck.fullServerName(), QStringLiteral("/tmp/pair.lnd"), 500ms));
        QCOMPARE(taken.size(), 1);
        // Everything the start sent has arrived once the connection is seen to end.
        QTRY_COMPARE(taken.first()->state(), QLocalSocket::UnconnectedState);
        QCOMPARE(taken.first()->readAll(), QByteArray());
    }

    // Both ends in one process: the path arrives exactly, once, and the start hears "ok".
    void aHandOverArrivesWhole_data() {
        QTest::addColumn<QString>("path");
        QTest::newRow("plain path") << QStringLiteral("/home/ann/pair.lnd");
        QTest::newRow("blanks, a letter and a tree beyond ASCII")
            << QStringLiteral(u"/home/ann/My Pairs/p\u00e4ir \U0001F333.lnd");
        // With its line feed, exactly as long as a message may be.
        QTest::newRow("as long as a message may be")
            << QStringLiteral("/") + QString(kHandoffMessageLimit - 2, u'a');
    }
    void aHandOverArrivesWhole() {
        QFETCH(QString, path);
        FileHandoffServer server;
        QVERIFY(server.listen(folder.filePath(QStringLiteral("arrives.socket"))));
        QSignalSpy handed(&server, &FileHandoffServer::fileHandedOver);
        QVERIFY(HandOverMeanwhile(server.socketPath(), path, 5s));
        QCOMPARE(handed.size(), 1);
        QCOMPARE(handed.at(0).at(0).toString(), path);
    }
};

QTEST_MAIN(TestHandoff)
#include "tst_handoff.moc"
