// The scrambler, the Windows-1252 code page and the saved comparison file.

#include <sys/stat.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#include "storage/comparison_file.h"
#include "storage/scrambler.h"

using namespace lindenmere;

Q_DECLARE_METATYPE(lindenmere::CurrentComparison)

namespace {

// Shifts Latin-1 text byte by byte the way the file format says, independently of the code
// under test; bytes that would leave 0 to 255 are left out.
QByteArray Shifted(const QByteArray& bytes, int delta) {
    QByteArray out;
    for (const char byte : bytes) {
        const int code = static_cast<unsigned char>(byte) + delta;
        if (code >= 0 && code <= 255) {
            out.append(static_cast<char>(code));
        }
    }
    return out;
}

QByteArray ScrambledLatin1(const QString& text) {
    return Shifted(text.toLatin1(), ScrambleAddend);
}

CurrentComparison Comparison(const QString& yourName, qint16 yourDay, const QString& yourMonth,
                             qint16 yourYear, const QString& partnerName, qint16 partnerDay,
                             const QString& partnerMonth, qint16 partnerYear) {
    return {{yourName, yourDay, yourMonth, yourYear},
            {partnerName, partnerDay, partnerMonth, partnerYear}};
}

QStringList Eight(const QStringList& first) {
    QStringList values = first;
    while (values.size() < kComparisonFileLines) {
        values.append(QString());
    }
    return values;
}

bool WriteBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// A text of the given UTF-16 code units, for values holding control characters.
QString Units(std::initializer_list<char16_t> units) {
    QString text;
    for (const char16_t unit : units) {
        text.append(QChar(unit));
    }
    return text;
}

// Bytes none of which survives unscrambling (all below 71) and none of which ends a line.
QByteArray DroppedFiller(qsizetype size) {
    QByteArray filler(size, Qt::Uninitialized);
    for (qsizetype i = 0; i < size; ++i) {
        const char byte = static_cast<char>(i % 71);
        filler[i] = byte == '\r' ? '\x0c' : byte;
    }
    return filler;
}

QByteArray ReadBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace

class TestStorage : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;

    QString Path(const QString& name) const { return dir_.filePath(name); }

  private slots:
    void initTestCase() { QVERIFY(dir_.isValid()); }

    // --- Windows-1252 ---

    void encodesToWindows1252_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("ASCII") << QStringLiteral("Az 09~") << QByteArray("Az 09~");
        QTest::newRow("Latin-1 letters")
            << QStringLiteral(u"\u00C9\u00E9\u00FF\u00A0") << QByteArray("\xC9\xE9\xFF\xA0");
        QTest::newRow("euro and quotes")
            << QStringLiteral(u"\u20AC\u201C\u201D") << QByteArray("\x80\x93\x94");
        QTest::newRow("first and last of the 0x80 range")
            << QStringLiteral(u"\u20AC\u0178") << QByteArray("\x80\x9F");
        QTest::newRow("undefined bytes' control characters")
            << QStringLiteral(u"\u0081\u008D\u008F\u0090\u009D")
            << QByteArray("\x81\x8D\x8F\x90\x9D");
        QTest::newRow("other C1 control is unrepresentable")
            << QStringLiteral(u"\u0080\u0085") << QByteArray("??");
        QTest::newRow("Greek is unrepresentable")
            << QStringLiteral(u"a\u03A9b") << QByteArray("a?b");
        QTest::newRow("a character outside the BMP is one question mark")
            << QStringLiteral(u"a\U0001F333b") << QByteArray("a?b");
        QTest::newRow("lone surrogate") << QString(QChar(0xD800)) << QByteArray("?");
    }
    void encodesToWindows1252() {
        QFETCH(QString, text);
        QFETCH(QByteArray, bytes);
        QCOMPARE(ToWindows1252(text), bytes);
    }

    void decodesFromWindows1252_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        QTest::newRow("ASCII") << QByteArray("Az 09") << QStringLiteral("Az 09");
        QTest::newRow("0x80 euro") << QByteArray("\x80") << QStringLiteral(u"\u20AC");
        QTest::newRow("0x8A S caron") << QByteArray("\x8A") << QStringLiteral(u"\u0160");
        QTest::newRow("0x99 trade mark") << QByteArray("\x99") << QStringLiteral(u"\u2122");
        QTest::newRow("0x9F Y diaeresis") << QByteArray("\x9F") << QStringLiteral(u"\u0178");
        QTest::newRow("undefined 0x81 and 0x9D")
            << QByteArray("\x81\x9D") << QStringLiteral(u"\u0081\u009D");
        QTest::newRow("0xA0 to 0xFF as Latin-1")
            << QByteArray("\xA0\xC9\xFF") << QStringLiteral(u"\u00A0\u00C9\u00FF");
    }
    void decodesFromWindows1252() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        QCOMPARE(FromWindows1252(bytes), text);
    }

    void everyByteSurvivesDecodeAndEncode() {
        QByteArray all;
        for (int code = 0; code <= 255; ++code) {
            all.append(static_cast<char>(code));
        }
        const QString text = FromWindows1252(all);
        QCOMPARE(text.size(), 256);
        QCOMPARE(ToWindows1252(text), all);
    }

    // --- the scrambler ---

    void scramblesEachByteByTheAddend() {
        QByteArray all;
        for (int code = 0; code <= 255; ++code) {
            all.append(static_cast<char>(code));
        }
        QCOMPARE(ScrambleBytes(all), Shifted(all, ScrambleAddend));
        QCOMPARE(ScrambleBytes(all).size(), qsizetype(256 - ScrambleAddend));
        QCOMPARE(UnscrambleBytes(all), Shifted(all, -ScrambleAddend));
        QCOMPARE(UnscrambleBytes(all).size(), qsizetype(256 - ScrambleAddend));
    }

    void scrambledTextIsTheTextOfTheShiftedBytes() {
        // 'A' 65 -> 136 (0x88, modifier circumflex), 'z' 122 -> 193 (A acute), ' ' 32 -> 103
        // ('g'), '9' 57 -> 128 (euro) with the addend 71.
        QCOMPARE(ScrambleAddend, qint16(71));
        QCOMPARE(ScrambleText(QStringLiteral("Az 9")), QStringLiteral(u"\u02C6\u00C1g\u20AC"));
        QCOMPARE(UnscrambleText(QStringLiteral(u"\u02C6\u00C1g\u20AC")), QStringLiteral("Az 9"));
    }

    void scrambleRoundTrip_data() {
        QTest::addColumn<QString>("plain");
        QTest::addColumn<QString>("afterRoundTrip");
        QTest::newRow("name") << QStringLiteral("ANNA MARIA") << QStringLiteral("ANNA MARIA");
        QTest::newRow("month") << QStringLiteral("September") << QStringLiteral("September");
        QTest::newRow("year") << QStringLiteral("1985") << QStringLiteral("1985");
        QTest::newRow("empty") << QString() << QString();
        QTest::newRow("highest surviving code, 255 - addend")
            << QString(QChar(255 - ScrambleAddend)) << QString(QChar(255 - ScrambleAddend));
        QTest::newRow("first dropped code, 256 - addend")
            << QString(QChar(256 - ScrambleAddend)) << QString();
        QTest::newRow("accented letters above the limit are dropped")
            << QStringLiteral(u"Zo\u00EB Ren\u00E9e \u00FF") << QStringLiteral("Zo Rene ");
        QTest::newRow("euro survives") << QStringLiteral(u"\u20AC5") << QStringLiteral(u"\u20AC5");
        QTest::newRow("unrepresentable becomes question mark")
            << QStringLiteral(u"\u03A9\U0001F333") << QStringLiteral("??");
    }
    void scrambleRoundTrip() {
        QFETCH(QString, plain);
        QFETCH(QString, afterRoundTrip);
        const QString scrambled = ScrambleText(plain);
        QCOMPARE(scrambled.size(), afterRoundTrip.size());
        QCOMPARE(UnscrambleText(scrambled), afterRoundTrip);
    }

    void ordinaryCharactersSurviveOnOneLine() {
        const QString ordinary =
            QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789 ");
        for (const QChar ch : ordinary) {
            const QByteArray scrambled = ScrambleBytes(QByteArray(1, ch.toLatin1()));
            QVERIFY2(scrambled.size() == 1, qPrintable(QString(ch)));
            QVERIFY2(scrambled != "\r" && scrambled != "\n", qPrintable(QString(ch)));
            QCOMPARE(UnscrambleBytes(scrambled), QByteArray(1, ch.toLatin1()));
        }
        QCOMPARE(UnscrambleText(ScrambleText(ordinary)), ordinary);
    }

    // --- dialogs and file names ---

    void dialogRequests() {
        FileDialogRequest save;
        save.title = QStringLiteral("Lindenmere");
        save.filter = QStringLiteral("Lindenmere (*.lnd)");
        save.defaultSuffix = QStringLiteral("lnd");
        save.confirmOverwrite = true;
        QCOMPARE(SaveDialogRequest(), save);

        FileDialogRequest open;
        open.title = QStringLiteral("Select the source file");
        open.filter = QStringLiteral("Lindenmere (*.lnd)");
        open.defaultSuffix = QStringLiteral("lnd");
        open.mustExist = true;
        QCOMPARE(OpenDialogRequest(), open);
    }

    void comparisonFileEnding_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("x.lnd") << QStringLiteral("/home/a/x.lnd") << true;
        QTest::newRow("x.LND") << QStringLiteral("/home/a/x.LND") << false;
        QTest::newRow("x.Lnd") << QStringLiteral("/home/a/x.Lnd") << false;
        QTest::newRow("xlnd, no dot") << QStringLiteral("/home/a/xlnd") << true;
        QTest::newRow("x.lnd.txt") << QStringLiteral("/home/a/x.lnd.txt") << false;
        QTest::newRow("x.ln") << QStringLiteral("/home/a/x.ln") << false;
        QTest::newRow("only lnd") << QStringLiteral("lnd") << true;
        QTest::newRow("empty") << QString() << false;
    }
    void comparisonFileEnding() {
        QFETCH(QString, path);
        QFETCH(bool, accepted);
        QCOMPARE(HasComparisonFileEnding(path), accepted);
    }

    // --- writing ---

    void fileBytesOfAKnownRecord() {
        const CurrentComparison comparison =
            Comparison(QStringLiteral("ANNA"), 7, QStringLiteral("March"), 1985,
                       QStringLiteral("BO LI"), 31, QStringLiteral("December"), 2001);
        QByteArray expected;
        for (const char* value :
             {"ANNA", "7", "March", "1985", "BO LI", "31", "December", "2001"}) {
            expected += Shifted(QByteArray(value), ScrambleAddend) + "\r\n";
        }
        const QByteArray bytes = ComparisonFileBytes(comparison);
        QCOMPARE(bytes, expected);
        // 'A' 65 + 71 = 0x88, 'N' 78 + 71 = 0x95.
        QVERIFY(bytes.startsWith("\x88\x95\x95\x88\r\n"));
        QCOMPARE(bytes.count("\r\n"), 8);

        const QString path = Path(QStringLiteral("known.lnd"));
        QString error;
        QVERIFY2(WriteComparisonFile(path, comparison, &error), qPrintable(error));
        QCOMPARE(ReadBytes(path), expected);
    }

    void roundTripThroughAFile_data() {
        QTest::addColumn<CurrentComparison>("comparison");
        QTest::addColumn<QStringList>("values");
        QTest::newRow("ordinary entries")
            << Comparison(QStringLiteral("ANNA"), 7, QStringLiteral("March"), 1985,
                          QStringLiteral("BOB"), 31, QStringLiteral("December"), 2001)
            << QStringList{"ANNA", "7", "March", "1985", "BOB", "31", "December", "2001"};
        QTest::newRow("names with inner blanks, first days")
            << Comparison(QStringLiteral("MARY ANN"), 1, QStringLiteral("January"), 1900,
                          QStringLiteral("JEAN PAUL"), 1, QStringLiteral("February"), 1901)
            << QStringList{"MARY ANN",  "1", "January",  "1900",
                           "JEAN PAUL", "1", "February", "1901"};
        QTest::newRow("accented letters are left out")
            << Comparison(QStringLiteral(u"REN\u00C9E"), 2, QStringLiteral("May"), 1970,
                          QStringLiteral(u"\u00DFOB"), 3, QStringLiteral("June"), 1971)
            << QStringList{"RENE", "2", "May", "1970", "OB", "3", "June", "1971"};
        QTest::newRow("blank-only name, already trimmed, is an empty line")
            << Comparison(QString(), 4, QStringLiteral("July"), 1950, QStringLiteral("ZED"), 5,
                          QStringLiteral("August"), 1960)
            << QStringList{"", "4", "July", "1950", "ZED", "5", "August", "1960"};
        QTest::newRow("year outside the list is just text")
            << Comparison(QStringLiteral("A"), 9, QStringLiteral("October"), 1776,
                          QStringLiteral("B"), 10, QStringLiteral("November"), 32767)
            << QStringList{"A", "9", "October", "1776", "B", "10", "November", "32767"};
        QTest::newRow("unrepresentable letter comes back as a question mark")
            << Comparison(QStringLiteral(u"\u03A9MEGA"), 11, QStringLiteral("April"), 1999,
                          QStringLiteral("X"), 12, QStringLiteral("April"), 1998)
            << QStringList{"?MEGA", "11", "April", "1999", "X", "12", "April", "1998"};
    }
    void roundTripThroughAFile() {
        QFETCH(CurrentComparison, comparison);
        QFETCH(QStringList, values);
        const QString path = Path(QStringLiteral("roundtrip.lnd"));
        QString error;
        QVERIFY2(WriteComparisonFile(path, comparison, &error), qPrintable(error));
        const auto read = ReadComparisonFile(path);
        QVERIFY(read.has_value());
        QCOMPARE(*read, values);
    }

    void blankNameIsAnEmptyFirstLine() {
        const CurrentComparison comparison =
            Comparison(QString(), 4, QStringLiteral("July"), 1950, QStringLiteral("ZED"), 5,
                       QStringLiteral("August"), 1960);
        QVERIFY(ComparisonFileBytes(comparison).startsWith("\r\n" + ScrambledLatin1("4")));
    }

    void overwritingReplacesTheWholeFile() {
        const QString path = Path(QStringLiteral("twice.lnd"));
        const CurrentComparison longer = Comparison(
            QStringLiteral("ALEXANDRA CATHERINE"), 28, QStringLiteral("September"), 1999,
            QStringLiteral("MAXIMILIAN FREDERICK"), 30, QStringLiteral("November"), 1998);
        const CurrentComparison shorter =
            Comparison(QStringLiteral("AL"), 1, QStringLiteral("May"), 1900, QStringLiteral("MO"),
                       2, QStringLiteral("May"), 1901);
        QVERIFY(WriteComparisonFile(path, longer));
        QVERIFY(WriteComparisonFile(path, shorter));
        QCOMPARE(ReadBytes(path), ComparisonFileBytes(shorter));
        const auto read = ReadComparisonFile(path);
        QVERIFY(read.has_value());
        QCOMPARE(*read, (QStringList{"AL", "1", "May", "1900", "MO", "2", "May", "1901"}));
    }

    void failedSaveLeavesEarlierFileIntact_data() {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("earlierFile");
        // Running as root, permissions stop nothing; these fail for everyone.
        QTest::newRow("parent is a regular file")
            << QStringLiteral("blocker") << QStringLiteral("x.lnd") << false;
        QTest::newRow("parent does not exist")
            << QStringLiteral("missing/deeper") << QStringLiteral("x.lnd") << false;
        // A name at the file system's limit leaves no room for a temporary name beside it.
        QTest::newRow("no room for a temporary file beside an earlier file")
            << QStringLiteral("longname") << QString(251, u'n') + QStringLiteral(".lnd") << true;
    }
    void failedSaveLeavesEarlierFileIntact() {
        QFETCH(QString, folder);
        QFETCH(QString, name);
        QFETCH(bool, earlierFile);
        const QByteArray earlier("earlier content, not a comparison\r\n");
        const QString blocker = Path(QStringLiteral("blocker"));
        QVERIFY(WriteBytes(blocker, "a regular file"));
        QVERIFY(QDir(dir_.path()).mkpath(QStringLiteral("longname")));
        const QString path = Path(folder) + u'/' + name;
        if (earlierFile) {
            QVERIFY(WriteBytes(path, earlier));
        }

        QString error;
        const CurrentComparison comparison =
            Comparison(QStringLiteral("ANNA"), 7, QStringLiteral("March"), 1985,
                       QStringLiteral("BOB"), 31, QStringLiteral("December"), 2001);
        QVERIFY(!WriteComparisonFile(path, comparison, &error));
        QVERIFY2(error.startsWith(QStringLiteral("Cannot save \"%1\": ").arg(path)),
                 qPrintable(error));
        QCOMPARE(ReadBytes(blocker), QByteArray("a regular file"));
        if (earlierFile) {
            QCOMPARE(ReadBytes(path), earlier);
            QCOMPARE(QDir(Path(folder)).entryList(QDir::Files | QDir::Hidden), QStringList{name});
        } else {
            QVERIFY(!QFile::exists(path));
        }
    }

    // --- reading ---

    void readsLines_data() {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QStringList>("values");
        const QByteArray crlf("\r\n");
        auto s = [](const char* text) { return ScrambledLatin1(QString::fromLatin1(text)); };
        QTest::newRow("empty file") << QByteArray() << Eight({});
        QTest::newRow("fewer than eight lines")
            << s("ANNA") + crlf + s("7") + crlf + s("March") + crlf
            << Eight({"ANNA", "7", "March"});
        QTest::newRow("last line without CR LF")
            << s("ANNA") + crlf + s("7") << Eight({"ANNA", "7"});
        QTest::newRow("lines after the eighth are ignored")
            << s("1") + crlf + s("2") + crlf + s("3") + crlf + s("4") + crlf + s("5") + crlf +
                   s("6") + crlf + s("7") + crlf + s("8") + crlf + s("9") + crlf + s("10") + crlf
            << QStringList{"1", "2", "3", "4", "5", "6", "7", "8"};
        QTest::newRow("CR alone ends a line") << s("A") + '\r' + s("B") + '\r' << Eight({"A", "B"});
        QTest::newRow("two CRs make an empty line")
            << s("A") + "\r\r" + s("B") << Eight({"A", "", "B"});
        QTest::newRow("LF alone belongs to the line and unscrambles to nothing")
            << s("AB") + '\n' + s("CD") + crlf + s("E") << Eight({"ABCD", "E"});
        QTest::newRow("a line longer than one read")
            << s(QByteArray(10000, 'X').constData()) + crlf + s("B")
            << Eight({QString(10000, u'X'), "B"});
        QTest::newRow("unscrambling drops bytes below the addend")
            << QByteArray("\x01\x46") + s("OK") << Eight({"OK"});
    }
    void readsLines() {
        QFETCH(QByteArray, content);
        QFETCH(QStringList, values);
        const QString path = Path(QStringLiteral("lines.lnd"));
        QVERIFY(WriteBytes(path, content));
        const auto read = ReadComparisonFile(path);
        QVERIFY(read.has_value());
        QCOMPARE(*read, values);
    }

    void unreadableFile_data() {
        QTest::addColumn<QString>("name");
        QTest::newRow("a folder") << QStringLiteral("folder.lnd");
        QTest::newRow("a missing file") << QStringLiteral("nothing-here.lnd");
        QTest::newRow("a named pipe, which would wait for a writer") << QStringLiteral("pipe.lnd");
    }
    void unreadableFile() {
        QFETCH(QString, name);
        QVERIFY(QDir(dir_.path()).mkpath(QStringLiteral("folder.lnd")));
        const QByteArray pipe = QFile::encodeName(Path(QStringLiteral("pipe.lnd")));
        if (!QFile::exists(Path(QStringLiteral("pipe.lnd")))) {
            QCOMPARE(::mkfifo(pipe.constData(), 0600), 0);
        }
        QVERIFY(!ReadComparisonFile(Path(name)).has_value());
    }

    // Garbage worked out by hand: each byte less 71 is a Windows-1252 code, a byte below 71 is
    // left out, a line ends at CR (an LF right after it is skipped), eight lines at most, and
    // nothing after the first 64 KiB is read.
    void binaryGarbage_data() {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QStringList>("values");
        QTest::newRow("control bytes, high bytes and nine lines")
            << QByteArray::fromHex(
                   // 00 09 1f 46 dropped; 47 -> 0; 48 -> 1; 67 -> ' '; 88 -> 'A'; c1 -> 'z';
                   // c7 -> 0x80 euro; c8 -> 0x81; e6 -> 0x9f Y diaeresis; e7 -> 0xa0 no-break
                   // space; ff -> 0xb8 cedilla; 7f -> '8'; 80 -> '9'
                   "00091f46 4748 67 88 c1 c7 c8 e6 e7 ff 7f 80 0d"
                   // LF after the CR skipped, a second LF dropped like the 00 and 05:
                   // 9a b6 ad b0 a8 -> "Sofia"
                   "0a 0a 9a 00 b6 05 ad b0 a8 0d"
                   "0d"                 // an empty line
                   "01 02 40 46 0d 0a"  // nothing survives
                   "d0 d1 0d"           // 0x89 per mille, 0x8a S caron
                   "e2 e5 0d"           // 0x9b single right angle quote, 0x9e z caron
                   "78 79 7a 0d"        // "123"
                   "ec f0 fe 0d"        // 0xa5 yen, 0xa9 copyright, 0xb7 middle dot
                   "88 88 0d 89 89")    // a ninth line and more, not read
            << QStringList{Units({0x0000, 0x0001, u' ', u'A', u'z', 0x20AC, 0x0081, 0x0178, 0x00A0,
                                  0x00B8, u'8', u'9'}),
                           QStringLiteral("Sofia"),
                           QString(),
                           QString(),
                           Units({0x2030, 0x0160}),
                           Units({0x203A, 0x017E}),
                           QStringLiteral("123"),
                           Units({0x00A5, 0x00A9, 0x00B7})};
        QTest::newRow("lone LF, repeated CR and a last line without CR")
            << QByteArray::fromHex("88 0a 89 0d 0d 0d 8a 41 8b")  // 41 dropped
            << QStringList{"AB", "", "", "CD", "", "", "", ""};
        QTest::newRow("only bytes that are left out")
            << DroppedFiller(3000) << QStringList(kComparisonFileLines, QString());
        // 65535 bytes that are left out, then "A" as the last byte within 64 KiB; "B", a line
        // end and "C" follow, with 3 MiB more behind them.
        QTest::newRow("nothing after the first 64 KiB")
            << DroppedFiller(64 * 1024 - 1) + QByteArray::fromHex("88 89 0d 8a 0d") +
                   QByteArray(3 * 1024 * 1024, '\x8b')
            << QStringList{"A", "", "", "", "", "", "", ""};
    }
    void binaryGarbage() {
        QFETCH(QByteArray, content);
        QFETCH(QStringList, values);
        const QString path = Path(QStringLiteral("garbage.lnd"));
        QVERIFY(WriteBytes(path, content));
        const auto read = ReadComparisonFile(path);
        QVERIFY(read.has_value());
        QCOMPARE(*read, values);
    }

    void randomBytesAreReadWithinTheLimit_data() {
        QTest::addColumn<quint32>("seed");
        QTest::addColumn<int>("size");
        QTest::newRow("small") << 1u << 300;
        QTest::newRow("just over the limit") << 2u << 64 * 1024 + 1;
        QTest::newRow("large") << 3u << 3 * 1024 * 1024;
    }
    void randomBytesAreReadWithinTheLimit() {
        QFETCH(quint32, seed);
        QFETCH(int, size);
        QRandomGenerator random(seed);
        QByteArray garbage(size, Qt::Uninitialized);
        for (char& byte : garbage) {
            byte = static_cast<char>(random.bounded(256));
        }
        const QString path = Path(QStringLiteral("garbage.lnd"));
        QVERIFY(WriteBytes(path, garbage));
        const auto read = ReadComparisonFile(path);
        QVERIFY(read.has_value());
        QCOMPARE(read->size(), qsizetype(kComparisonFileLines));
        qsizetype total = 0;
        for (const QString& value : *read) {
            total += value.size();
        }
        // Every value character comes from one byte, and only the first 64 KiB are read.
        QVERIFY(total <= kComparisonFileReadLimit);
        QVERIFY(total <= size);
        QVERIFY(total > 0);
    }

    void hugeSingleLineIsCutAtTheReadLimit() {
        const QString path = Path(QStringLiteral("huge.lnd"));
        QVERIFY(WriteBytes(path, QByteArray(8 * 1024 * 1024, char('A' + ScrambleAddend))));
        QElapsedTimer timer;
        timer.start();
        const auto read = ReadComparisonFile(path);
        QVERIFY(timer.elapsed() < 5000);
        QVERIFY(read.has_value());
        QCOMPARE(read->first().size(), qsizetype(kComparisonFileReadLimit));
        QCOMPARE(read->first(), QString(kComparisonFileReadLimit, u'A'));
        QCOMPARE(read->mid(1), QStringList(kComparisonFileLines - 1, QString()));
    }

    void manyLinesStopAtTheEighth() {
        QByteArray content;
        for (int i = 0; i < 200000; ++i) {
            content += ScrambledLatin1(QString::number(i)) + "\r\n";
        }
        const QString path = Path(QStringLiteral("many.lnd"));
        QVERIFY(WriteBytes(path, content));
        const auto read = ReadComparisonFile(path);
        QVERIFY(read.has_value());
        QCOMPARE(*read, (QStringList{"0", "1", "2", "3", "4", "5", "6", "7"}));
    }
};

QTEST_GUILESS_MAIN(TestStorage)
#include "tst_storage.moc"
