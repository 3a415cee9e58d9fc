// The scrambler, the Windows-1252 code page and the saved comparison file.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <chrono>
#include <future>

#include "storage/comparison_file.h"
#include "storage/scrambler.h"
#include "storage/windows1252.h"
#include "support/saved_files.h"

using namespace lindenmere;
using testing::WriteFixture;

namespace {

// Checks the storage layer: converting text to and from Windows-1252, the scrambler that shifts
// each byte by 71, and the eight-line comparison file built from both. The helpers in the unnamed
// namespace build expected records and byte fixtures. The test class keeps one temporary folder
// for the whole run, and its slots write fixtures there before reading them back with
// ReadComparisonFile or checking what WriteComparisonFile left on disk. A value travels through
// ToWindows1252, then ScrambleText, and becomes one CR LF line. Reading undoes these steps: it
// splits at CR, unscrambles, decodes, and parses days and years strictly as qint16.
CurrentComparison Comparison(const QString& yourName, qint16 yourDay, const QString& yourMonth,
                             qint16 yourYear, const QString& partnerName, qint16 partnerDay,
                             const QString& partnerMonth, qint16 partnerYear) {
    return {{yourName, yourDay, yourMonth, yourYear},
            {partnerName, partnerDay, partnerMonth, partnerYear}};
}

// A text of the given UTF-16 code units, for values holding control characters.
QString Units(std::initializer_list<char16_t> units) {
    // Each unit is appended as its own QChar, so a 0x0000 unit stays in the text instead of ending
    // it as it would in a C string literal.
    QString text;
    for (const char16_t unit : units) {
        text.append(QChar(unit));
    }
    return text;
}

// Bytes none of which survives unscrambling (all below 71) and none of which ends a line.
QByteArray DroppedFiller(qsizetype size) {
    // i % 71 gives values 0 to 70, all below the addend, so unscrambling drops every one of them.
    // Value 13 (CR) becomes 0x0c so the filler stays a single line; for example, i = 13 gives 0x0c
    // and i = 84 gives 13, which also becomes 0x0c. LF is kept because only CR ends a line.
    QByteArray filler(size, Qt::Uninitialized);
    for (qsizetype i = 0; i < size; ++i) {
        const char byte = static_cast<char>(i % 71);
        filler[i] = byte == '\r' ? '\x0c' : byte;
    }
    return filler;
}

QByteArray ReadBytes(const QString& path) {
    // A file that cannot be opened gives an empty array, the same as an empty file, so tests that
    // must tell the two apart use QFile::exists instead.
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Every byte from 0x00 to 0xff, in order.
QByteArray AllBytes() {
    // 256 bytes whose index equals their value, used to cover the whole byte range in one row.
    QByteArray all;
    for (int code = 0; code <= 255; ++code) {
        all.append(static_cast<char>(code));
    }
    return all;
}

// The length of all the texts of a comparison read back.
qsizetype TextLength(const CurrentComparison& comparison) {
    // Only the four text fields are counted. Days and years are numbers, so they do not show how
    // many bytes reached the texts.
    return comparison.you.name.size() + comparison.you.month.size() +
           comparison.partner.name.size() + comparison.partner.month.size();
}

// Rows of garbage worked out by hand: each byte less 71 is a Windows-1252 code, a byte below 71 is
// left out, a line ends at CR (an LF right after it is skipped), eight lines at most, and
// nothing after the first 64 KiB is read.
void AddBinaryGarbageRows() {
    // Traced by hand, for example 0x47 - 71 = 0 gives U+0000, and 0xc7 - 71 = 0x80 gives the euro
    // sign through the code page. The ninth line holding 88 88 must be missing from the result,
    // which shows that reading stops after the eighth line.
    QTest::newRow("control bytes, high bytes and nine lines")
        << QByteArray::fromHex(
               // your name: 00 09 1f 46 dropped; 47 -> 0; 48 -> 1; 67 -> ' '; 88 -> 'A';
               // c1 -> 'z'; c7 -> 0x80 euro; c8 -> 0x81; e6 -> 0x9f Y diaeresis; e7 -> 0xa0
               // no-break space; ff -> 0xb8 cedilla; 7f -> '8'; 80 -> '9'
               "00091f46 4748 67 88 c1 c7 c8 e6 e7 ff 7f 80 0d"
               // your day: the LF after the CR skipped, a second LF dropped like the 00:
               // 78 -> '1', 7c -> '5'
               "0a 0a 78 00 7c 0d"
               "9a 00 b6 05 ad b0 a8 0d"  // your month: 9a b6 ad b0 a8 -> "Sofia"
               "0d"                       // your year: an empty line
               "d0 d1 0d"                 // 0x89 per mille, 0x8a S caron
               "01 02 40 46 0d 0a"        // the partner's day: nothing survives
               // 0x9b single right angle quote, 0x9e z caron, 0xa5 yen, 0xa9 copyright,
               // 0xb7 middle dot
               "e2 e5 ec f0 fe 0d"
               "78 79 7a 0d"      // "123"
               "88 88 0d 89 89")  // a ninth line and more, not read
        << Comparison(Units({0x0000, 0x0001, u' ', u'A', u'z', 0x20AC, 0x0081, 0x0178, 0x00A0,
                             0x00B8, u'8', u'9'}),
                      15, QStringLiteral("Sofia"), 0, Units({0x2030, 0x0160}), 0,
                      Units({0x203A, 0x017E, 0x00A5, 0x00A9, 0x00B7}), 123);
    // 88 0a 89 gives "AB" because the lone LF is below 71 and dropped. Each of the next three CRs
    // then ends an empty line (day 0, month "", year 0), and the final 8a 41 8b with no CR still
    // counts as a fifth line, "CD".
    QTest::newRow("lone LF, repeated CR and a last line without CR")
        << QByteArray::fromHex("88 0a 89 0d 0d 0d 0d 8a 41 8b")  // 41 dropped
        << Comparison("AB", 0, "", 0, "CD", 0, "", 0);
    // The filler never contains CR, so it is one line with nothing left after unscrambling, and
    // the result equals a default CurrentComparison.
    QTest::newRow("only bytes that are left out") << DroppedFiller(3000) << CurrentComparison();
    // 65535 bytes that are left out, then "A" as the last byte within 64 KiB; "B", a line
    // end and "7" follow, with 3 MiB more behind them.
    QTest::newRow("nothing after the first 64 KiB")
        << DroppedFiller(64 * 1024 - 1) + QByteArray::fromHex("88 89 0d 7e 0d") +
               QByteArray(3 * 1024 * 1024, '\x8b')
        << Comparison("A", 0, "", 0, "", 0, "", 0);
}

}  // namespace

// Every slot shares dir_. Fixtures with the same name, such as roundtrip.lnd or the pipe and
// device links, persist from row to row, and each row either overwrites them or reuses them.
// QTemporaryDir deletes the folder when the test object is destroyed.
class TestStorage : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;

    // Only joins the name onto the temporary folder's path; it creates nothing.
    QString Path(const QString& name) const { return dir_.filePath(name); }

  private slots:
    // If the folder could not be made, every later path would point nowhere, so the run stops
    // here.
    void initTestCase() { QVERIFY(dir_.isValid()); }

    // --- Windows-1252 ---

    void encodesToWindows1252_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("bytes");
        // In ASCII each byte is the same as its character code.
        QTest::newRow("ASCII") << QStringLiteral("Az 09~") << QByteArray("Az 09~");
        // U+00A0 to U+00FF map one to one onto bytes 0xA0 to 0xFF, as in Latin-1.
        QTest::newRow("Latin-1 letters")
            << QStringLiteral(u"\u00C9\u00E9\u00FF\u00A0") << QByteArray("\xC9\xE9\xFF\xA0");
        // The 0x80 to 0x9F range is where Windows-1252 differs from Latin-1: the euro sign is
        // 0x80, and the curly quotes are 0x93 and 0x94.
        QTest::newRow("euro and quotes")
            << QStringLiteral(u"\u20AC\u201C\u201D") << QByteArray("\x80\x93\x94");
        QTest::newRow("first and last of the 0x80 range")
            << QStringLiteral(u"\u20AC\u0178") << QByteArray("\x80\x9F");
        // Bytes 0x81, 0x8D, 0x8F, 0x90 and 0x9D have no character of their own in Windows-1252.
        // They are paired with the C1 control of the same number, so these five survive encoding.
        QTest::newRow("undefined bytes' control characters")
            << QStringLiteral(u"\u0081\u008D\u008F\u0090\u009D")
            << QByteArray("\x81\x8D\x8F\x90\x9D");
        // U+0080 and U+0085 have no byte, because 0x80 and 0x85 already stand for other
        // characters, so each becomes '?'.
        QTest::newRow("other C1 control is unrepresentable")
            << QStringLiteral(u"\u0080\u0085") << QByteArray("??");
        QTest::newRow("Greek is unrepresentable")
            << QStringLiteral(u"a\u03A9b") << QByteArray("a?b");
        // A surrogate pair is one character and gives one '?', not two.
        QTest::newRow("a character outside the BMP is one question mark")
            << QStringLiteral(u"a\U0001F333b") << QByteArray("a?b");
        // An unpaired surrogate is also replaced by a single '?'.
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
        // Decoding the undefined bytes to controls with the same number means no byte is lost and
        // every byte decodes to exactly one character.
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

    // Exactly 256 characters, one per byte, that encode back to the same 256 bytes. Every byte
    // value therefore survives a decode followed by an encode.
    void everyByteSurvivesDecodeAndEncode() {
        const QByteArray all = AllBytes();
        const QString text = FromWindows1252(all);
        QCOMPARE(text.size(), 256);
        QCOMPARE(ToWindows1252(text), all);
    }

    // --- the scrambler ---

    // Worked out by hand: scrambling adds 71 to each byte and leaves out a sum above 255;
    // unscrambling takes 71 off and leaves out a difference below 0.
    void scramblesEachByte_data() {
        QTest::addColumn<bool>("unscramble");
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<QByteArray>("output");
        QTest::newRow("scrambling nothing") << false << QByteArray() << QByteArray();
        // 0 + 71 = 71 = 0x47, the lowest byte scrambling can produce.
        QTest::newRow("0x00 becomes 0x47") << false << QByteArray(1, '\0') << QByteArray("\x47");
        // CR 13 + 71 = 84 ('T') and LF 10 + 71 = 81 ('Q'). Scrambled bytes are always 0x47 or
        // above, so a CR or LF in a saved file can only be a line end.
        QTest::newRow("CR and LF become T and Q")
            << false << QByteArray("\r\n") << QByteArray("TQ");
        // 'A' 65 -> 136, 'z' 122 -> 193, ' ' 32 -> 103 ('g'), '9' 57 -> 128.
        QTest::newRow("letters, blank and digit")
            << false << QByteArray("Az 9") << QByteArray("\x88\xc1\x67\x80");
        // 0xb8 = 184, and 184 + 71 = 255.
        QTest::newRow("0xb8, the highest that survives, becomes 0xff")
            << false << QByteArray("\xb8") << QByteArray("\xff");
        // 0xb9 = 185, and 185 + 71 = 256, which is past a byte, so it is left out.
        QTest::newRow("0xb9 and above are left out")
            << false << QByteArray("\xb9\xe9\xff") << QByteArray();
        // 0xe9 is dropped, but the bytes around it still scramble normally ('A' becomes 0x88, 'z'
        // becomes 0xc1), so one bad byte does not spoil the rest.
        QTest::newRow("a left-out byte among others")
            << false << QByteArray("A\xe9z") << QByteArray("\x88\xc1");
        // Only inputs 0x00 to 0xb8 survive: 185 bytes that become 0x47 to 0xff in order.
        QTest::newRow("scrambling every byte")
            << false << AllBytes()
            << QByteArray::fromHex(
                   "4748494a4b4c4d4e4f505152535455565758595a5b5c5d5e5f60616263646566"
                   "6768696a6b6c6d6e6f707172737475767778797a7b7c7d7e7f80818283848586"
                   "8788898a8b8c8d8e8f909192939495969798999a9b9c9d9e9fa0a1a2a3a4a5a6"
                   "a7a8a9aaabacadaeafb0b1b2b3b4b5b6b7b8b9babbbcbdbebfc0c1c2c3c4c5c6"
                   "c7c8c9cacbcccdcecfd0d1d2d3d4d5d6d7d8d9dadbdcdddedfe0e1e2e3e4e5e6"
                   "e7e8e9eaebecedeeeff0f1f2f3f4f5f6f7f8f9fafbfcfdfeff");

        QTest::newRow("unscrambling nothing") << true << QByteArray() << QByteArray();
        QTest::newRow("0x47 becomes 0x00") << true << QByteArray("\x47") << QByteArray(1, '\0');
        QTest::newRow("letters, blank and digit back")
            << true << QByteArray("\x88\xc1\x67\x80") << QByteArray("Az 9");
        QTest::newRow("0xff becomes 0xb8") << true << QByteArray("\xff") << QByteArray("\xb8");
        // 0x01, CR (13), LF (10) and 0x46 (70) are all below 71, so every one is dropped and
        // nothing is left.
        QTest::newRow("bytes below 0x47 are left out, CR and LF too")
            << true << QByteArray("\x01\r\n\x46", 4) << QByteArray();
        QTest::newRow("a left-out byte among others, back")
            << true << QByteArray("\x88\x46\xc1") << QByteArray("Az");
        // Inputs 0x00 to 0x46 are dropped, and 0x47 to 0xff become 0x00 to 0xb8: 185 bytes, the
        // inverse of the scrambling row.
        QTest::newRow("unscrambling every byte")
            << true << AllBytes()
            << QByteArray::fromHex(
                   "000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f"
                   "202122232425262728292a2b2c2d2e2f303132333435363738393a3b3c3d3e3f"
                   "404142434445464748494a4b4c4d4e4f505152535455565758595a5b5c5d5e5f"
                   "606162636465666768696a6b6c6d6e6f707172737475767778797a7b7c7d7e7f"
                   "808182838485868788898a8b8c8d8e8f909192939495969798999a9b9c9d9e9f"
                   "a0a1a2a3a4a5a6a7a8a9aaabacadaeafb0b1b2b3b4b5b6b7b8");
    }
    void scramblesEachByte() {
        QFETCH(bool, unscramble);
        QFETCH(QByteArray, input);
        QFETCH(QByteArray, output);
        // One slot covers both directions, and the row's flag chooses which function runs.
        QCOMPARE(unscramble ? UnscrambleText(input) : ScrambleText(input), output);
    }

    // A value's way into the file and back, worked out by hand: its Windows-1252 bytes (a
    // character the code page lacks is "?", 0x3F), each byte plus 71 with a sum above 255 left
    // out, and what reading takes back out of the scrambled bytes.
    void valueThroughCodePageAndScrambler_data() {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QByteArray>("codePage");
        QTest::addColumn<QByteArray>("scrambled");
        QTest::addColumn<QString>("readBack");
        // NUL passes through unchanged: 0x00 becomes 0x47 and comes back as 0x00, so the character
        // survives the whole trip.
        QTest::newRow("NUL, 0x00, the lowest")
            << QString(QChar(0)) << QByteArray(1, '\0') << QByteArray("\x47") << QString(QChar(0));
        QTest::newRow("A, 0x41") << QStringLiteral("A") << QByteArray("\x41") << QByteArray("\x88")
                                 << QStringLiteral("A");
        QTest::newRow("z, 0x7A, the highest letter") << QStringLiteral("z") << QByteArray("\x7a")
                                                     << QByteArray("\xc1") << QStringLiteral("z");
        // 0x7f + 71 = 0xc6.
        QTest::newRow("delete, 0x7F") << QStringLiteral(u"\u007f") << QByteArray("\x7f")
                                      << QByteArray("\xc6") << QStringLiteral(u"\u007f");
        QTest::newRow("euro sign, 0x80") << QStringLiteral(u"\u20ac") << QByteArray("\x80")
                                         << QByteArray("\xc7") << QStringLiteral(u"\u20ac");
        QTest::newRow("S caron, 0x8A") << QStringLiteral(u"\u0160") << QByteArray("\x8a")
                                       << QByteArray("\xd1") << QStringLiteral(u"\u0160");
        // 184 + 71 = 255, the last sum that still fits in a byte.
        QTest::newRow("cedilla, 0xB8, the highest that survives")
            << QStringLiteral(u"\u00b8") << QByteArray("\xb8") << QByteArray("\xff")
            << QStringLiteral(u"\u00b8");
        // 185 + 71 = 256 is too big, so the character is lost and reads back empty.
        QTest::newRow("superscript one, 0xB9, the lowest left out")
            << QStringLiteral(u"\u00b9") << QByteArray("\xb9") << QByteArray() << QString();
        QTest::newRow("y diaeresis, 0xFF, left out")
            << QStringLiteral(u"\u00ff") << QByteArray("\xff") << QByteArray() << QString();
        // '?' is 63, and 63 + 71 = 134 = 0x86. A '?' read back therefore looks the same whether
        // the saved text had a real '?' or a character the code page lacks.
        QTest::newRow("question mark, 0x3F")
            << QStringLiteral("?") << QByteArray("?") << QByteArray("\x86") << QStringLiteral("?");
        QTest::newRow("Greek omega is a question mark")
            << QStringLiteral(u"\u03a9") << QByteArray("?") << QByteArray("\x86")
            << QStringLiteral("?");
        QTest::newRow("a tree beyond the BMP is one question mark")
            << QStringLiteral(u"\U0001F333") << QByteArray("?") << QByteArray("\x86")
            << QStringLiteral("?");
        // An empty value gives no bytes at each stage.
        QTest::newRow("empty") << QString() << QByteArray() << QByteArray() << QString();
        QTest::newRow("name with a blank")
            << QStringLiteral("ANNA MARIA") << QByteArray("ANNA MARIA")
            << QByteArray::fromHex("88 95 95 88 67 94 88 99 90 88") << QStringLiteral("ANNA MARIA");
        QTest::newRow("month") << QStringLiteral("September") << QByteArray("September")
                               << QByteArray::fromHex("9a ac b7 bb ac b4 a9 ac b9")
                               << QStringLiteral("September");
        QTest::newRow("year") << QStringLiteral("1985") << QByteArray("1985")
                              << QByteArray::fromHex("78 80 7f 7c") << QStringLiteral("1985");
        // ë (0xeb) and é (0xe9) are both above 0xb8, so scrambling drops them and "Zoë Renée"
        // reads back as "Zo Rene".
        QTest::newRow("accented letters above the limit are left out")
            << QStringLiteral(u"Zo\u00eb Ren\u00e9e")
            << QByteArray(
                   "Zo\xeb Ren\xe9"
                   "e")
            << QByteArray::fromHex("a1 b6 67 99 ac b5 ac") << QStringLiteral("Zo Rene");
    }
    void valueThroughCodePageAndScrambler() {
        QFETCH(QString, value);
        QFETCH(QByteArray, codePage);
        QFETCH(QByteArray, scrambled);
        QFETCH(QString, readBack);
        QCOMPARE(ToWindows1252(value), codePage);
        QCOMPARE(ScrambleText(codePage), scrambled);
        // The three stages are checked one at a time, so a failing row shows which stage went
        // wrong.
        QCOMPARE(FromWindows1252(UnscrambleText(scrambled)), readBack);
        // The saved file carries the value as its first line.
        QVERIFY(ComparisonFileBytes({{value, 1, QStringLiteral("May"), 1970}, {}})
                    .startsWith(scrambled + "\r\n\x78\r\n"));
    }

    void ordinaryCharactersSurviveOnOneLine() {
        // Pins the addend. Every hand-worked hex value in this file assumes 71.
        QCOMPARE(ScrambleAddend, qint16(71));
        const QByteArray ordinary(
            "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789 ");
        for (const char ch : ordinary) {
            const QByteArray scrambled = ScrambleText(QByteArray(1, ch));
            // Ordinary characters range from ' ' (32, giving 0x67) to 'z' (122, giving 0xc1). All
            // are within 0x00 to 0xb8, so each survives as exactly one byte.
            QVERIFY2(scrambled.size() == 1, &ch);
            QVERIFY2(scrambled != "\r" && scrambled != "\n", &ch);
            QCOMPARE(UnscrambleText(scrambled), QByteArray(1, ch));
        }
        // The same holds when the whole string is scrambled and unscrambled at once.
        QCOMPARE(UnscrambleText(ScrambleText(ordinary)), ordinary);
    }

    // --- file names ---

    void comparisonFileEnding_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("accepted");
        // From these rows, the rule is a case-sensitive check that the path ends in "lnd". A dot
        // is not required, so "xlnd" and a bare "lnd" pass, while "LND" and "Lnd" do not.
        QTest::newRow("x.lnd") << QStringLiteral("/home/a/x.lnd") << true;
        QTest::newRow("x.LND") << QStringLiteral("/home/a/x.LND") << false;
        QTest::newRow("x.Lnd") << QStringLiteral("/home/a/x.Lnd") << false;
        QTest::newRow("xlnd, no dot") << QStringLiteral("/home/a/xlnd") << true;
        QTest::newRow("x.lnd.txt") << QStringLiteral("/home/a/x.lnd.txt") << false;
        QTest::newRow("x.ln") << QStringLiteral("/home/a/x.ln") << false;
        QTest::newRow("only lnd") << QStringLiteral("lnd") << true;
        // An empty path is refused.
        QTest::newRow("empty") << QString() << false;
    }
    void comparisonFileEnding() {
        QFETCH(QString, path);
        QFETCH(bool, accepted);
        QCOMPARE(HasComparisonFileEnding(path), accepted);
    }

    // --- writing ---

    void fileBytesOfAKnownRecord() {
        // Each value below is worked out by hand, for example '7' 55 + 71 = 126 = 0x7e and '1' 49
        // + 71 = 120 = 0x78.
        const CurrentComparison comparison =
            Comparison(QStringLiteral("ANNA"), 7, QStringLiteral("March"), 1985,
                       QStringLiteral("BO LI"), 31, QStringLiteral("December"), 2001);
        // Each byte plus 71, worked out by hand; every line ends with CR LF.
        const QByteArray expected = QByteArray::fromHex(
            "88 95 95 88 0d0a"              // ANNA
            "7e 0d0a"                       // 7
            "94 a8 b9 aa af 0d0a"           // March
            "78 80 7f 7c 0d0a"              // 1985
            "89 96 67 93 90 0d0a"           // BO LI
            "7a 78 0d0a"                    // 31
            "8b ac aa ac b4 a9 ac b9 0d0a"  // December
            "79 77 77 78 0d0a");            // 2001
        // The day 7 and year 1985 are written as their decimal text, not as binary numbers.
        QCOMPARE(ComparisonFileBytes(comparison), expected);

        const QString path = Path(QStringLiteral("known.lnd"));
        QString error;
        QVERIFY2(WriteComparisonFile(path, comparison, &error), qPrintable(error));
        // The file on disk holds exactly the bytes ComparisonFileBytes gives, with nothing added
        // in front and no line-end conversion.
        QCOMPARE(ReadBytes(path), expected);
    }

    void roundTripThroughAFile_data() {
        QTest::addColumn<CurrentComparison>("comparison");
        QTest::addColumn<CurrentComparison>("read");
        const CurrentComparison ordinary =
            Comparison(QStringLiteral("ANNA"), 7, QStringLiteral("March"), 1985,
                       QStringLiteral("BOB"), 31, QStringLiteral("December"), 2001);
        QTest::newRow("ordinary entries") << ordinary << ordinary;
        const CurrentComparison blanks =
            Comparison(QStringLiteral("MARY ANN"), 1, QStringLiteral("January"), 1900,
                       QStringLiteral("JEAN PAUL"), 1, QStringLiteral("February"), 1901);
        QTest::newRow("names with inner blanks, first days") << blanks << blanks;
        // É (0xC9) and ß (0xDF) are above 0xb8, so they are dropped and the names shrink to "RENE"
        // and "OB".
        QTest::newRow("accented letters are left out")
            << Comparison(QStringLiteral(u"REN\u00C9E"), 2, QStringLiteral("May"), 1970,
                          QStringLiteral(u"\u00DFOB"), 3, QStringLiteral("June"), 1971)
            << Comparison(QStringLiteral("RENE"), 2, QStringLiteral("May"), 1970,
                          QStringLiteral("OB"), 3, QStringLiteral("June"), 1971);
        const CurrentComparison blankName =
            Comparison(QString(), 4, QStringLiteral("July"), 1950, QStringLiteral("ZED"), 5,
                       QStringLiteral("August"), 1960);
        QTest::newRow("blank-only name, already trimmed, is an empty line")
            << blankName << blankName;
        const CurrentComparison outside =
            Comparison(QStringLiteral("A"), 9, QStringLiteral("October"), 1776, QStringLiteral("B"),
                       10, QStringLiteral("November"), 32767);
        // 1776 and 32767 come back as written; 32767 is the largest value a qint16 holds.
        QTest::newRow("year outside the list is just a number") << outside << outside;
        // Ω has no Windows-1252 byte, so it becomes '?'. Since 63 survives scrambling, it reads
        // back as a literal '?'.
        QTest::newRow("unrepresentable letter comes back as a question mark")
            << Comparison(QStringLiteral(u"\u03A9MEGA"), 11, QStringLiteral("April"), 1999,
                          QStringLiteral("X"), 12, QStringLiteral("April"), 1998)
            << Comparison(QStringLiteral("?MEGA"), 11, QStringLiteral("April"), 1999,
                          QStringLiteral("X"), 12, QStringLiteral("April"), 1998);
    }
    void roundTripThroughAFile() {
        QFETCH(CurrentComparison, comparison);
        QFETCH(CurrentComparison, read);
        // Every row uses the same path, so each write must fully replace the file left by the
        // previous row.
        const QString path = Path(QStringLiteral("roundtrip.lnd"));
        QString error;
        QVERIFY2(WriteComparisonFile(path, comparison, &error), qPrintable(error));
        // The result is optional: an empty optional means the file could not be read, which
        // differs from a file that reads as blank.
        const auto fromFile = ReadComparisonFile(path);
        QVERIFY(fromFile.has_value());
        QCOMPARE(*fromFile, read);
    }

    // An empty name gives an empty first line, so the file starts directly with CR LF and the day
    // comes on line two.
    void blankNameIsAnEmptyFirstLine() {
        const CurrentComparison comparison =
            Comparison(QString(), 4, QStringLiteral("July"), 1950, QStringLiteral("ZED"), 5,
                       QStringLiteral("August"), 1960);
        // '4' 52 + 71 = 0x7b.
        QVERIFY(ComparisonFileBytes(comparison).startsWith("\r\n\x7b\r\n"));
    }

    // The longer record is written first. If the second write did not truncate, the tail of the
    // longer record would stay after the shorter one.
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
        // Exactly the shorter record's 8 lines, with no bytes of the longer record left behind.
        QCOMPARE(ReadBytes(path), QByteArray::fromHex("88 93 0d0a"           // AL
                                                      "78 0d0a"              // 1
                                                      "94 a8 c0 0d0a"        // May
                                                      "78 80 77 77 0d0a"     // 1900
                                                      "94 96 0d0a"           // MO
                                                      "79 0d0a"              // 2
                                                      "94 a8 c0 0d0a"        // May
                                                      "78 80 77 78 0d0a"));  // 1901
        const auto read = ReadComparisonFile(path);
        QVERIFY(read.has_value());
        QCOMPARE(*read, shorter);
    }

    // Each row gives a folder and name to save to, and says whether a file already sits at that
    // path.
    void failedSaveLeavesEarlierFileIntact_data() {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("earlierFile");
        // Running as root, permissions stop nothing; these fail for everyone.
        QTest::newRow("parent is a regular file")
            << QStringLiteral("blocker") << QStringLiteral("x.lnd") << false;
        // Nothing creates "missing", so opening any file under it fails.
        QTest::newRow("parent does not exist")
            << QStringLiteral("missing/deeper") << QStringLiteral("x.lnd") << false;
        // A name at the file system's limit leaves no room for a temporary name beside it.
        QTest::newRow("no room for a temporary file beside an earlier file")
            << QStringLiteral("longname") << QString(251, u'n') + QStringLiteral(".lnd") << true;
    }
    // The blocker file and the longname folder are created on every row. Path(folder) + '/' + name
    // gives blocker/x.lnd, missing/deeper/x.lnd, or longname/nnn…n.lnd.
    void failedSaveLeavesEarlierFileIntact() {
        QFETCH(QString, folder);
        QFETCH(QString, name);
        QFETCH(bool, earlierFile);
        const QByteArray earlier("earlier content, not a comparison\r\n");
        // Because "blocker" is a regular file, any path under it fails for the save.
        const QString blocker = Path(QStringLiteral("blocker"));
        QVERIFY(WriteFixture(blocker, "a regular file"));
        // mkpath also succeeds when the folder already exists, so the rows can run in any order.
        QVERIFY(QDir(dir_.path()).mkpath(QStringLiteral("longname")));
        const QString path = Path(folder) + u'/' + name;
        if (earlierFile) {
            // 251 + 4 = 255 characters: the earlier file can still be written at this length, but
            // no longer name fits beside it.
            QVERIFY(WriteFixture(path, earlier));
        }

        QString error;
        const CurrentComparison comparison =
            Comparison(QStringLiteral("ANNA"), 7, QStringLiteral("March"), 1985,
                       QStringLiteral("BOB"), 31, QStringLiteral("December"), 2001);
        // A failed save returns false and fills error with a message naming the path.
        QVERIFY(!WriteComparisonFile(path, comparison, &error));
        QVERIFY2(error.startsWith(QStringLiteral("Cannot save \"%1\": ").arg(path)),
                 qPrintable(error));
        // Saving under blocker must not touch blocker itself.
        QCOMPARE(ReadBytes(blocker), QByteArray("a regular file"));
        if (earlierFile) {
            QCOMPARE(ReadBytes(path), earlier);
            // Hidden entries are listed too, so a temporary file left behind, even with a dot
            // name, would make this list longer than the one name.
            QCOMPARE(QDir(Path(folder)).entryList(QDir::Files | QDir::Hidden), QStringList{name});
        } else {
            // When no earlier file existed, a failed save must not leave even a partial one.
            QVERIFY(!QFile::exists(path));
        }
    }

    // --- reading ---

    // Files typed as bytes, each value scrambled by hand (each byte plus 71).
    void readsLines_data() {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<CurrentComparison>("read");
        // An empty file is not an error: it reads as a comparison with every field empty or zero.
        QTest::newRow("empty file") << QByteArray() << CurrentComparison();
        // Missing lines leave their fields at the default, so the year and all of the partner's
        // fields read as 0 or "".
        QTest::newRow("fewer than eight lines") << QByteArray::fromHex(
                                                       "88 95 95 88 0d0a"      // ANNA
                                                       "7e 0d0a"               // 7
                                                       "94 a8 b9 aa af 0d0a")  // March
                                                << Comparison("ANNA", 7, "March", 0, "", 0, "", 0);
        // Text after the last CR LF still counts as a line, here the day 7.
        QTest::newRow("last line without CR LF")
            << QByteArray::fromHex("88 95 95 88 0d0a 7e")  // ANNA, 7
            << Comparison("ANNA", 7, "", 0, "", 0, "", 0);
        // 0x7f - 71 = 0x38 = '8', the eighth line and the partner's year. The 9 and 10 after it
        // are never read.
        QTest::newRow("lines after the eighth are ignored")
            << QByteArray::fromHex(
                   "78 0d0a 79 0d0a 7a 0d0a 7b 0d0a"  // 1 to 4
                   "7c 0d0a 7d 0d0a 7e 0d0a 7f 0d0a"  // 5 to 8
                   "80 0d0a 78 77 0d0a")              // 9, 10
            << Comparison("1", 2, "3", 4, "5", 6, "7", 8);
        QTest::newRow("CR alone ends a line") << QByteArray::fromHex("88 0d 7e 0d")  // A, 7
                                              << Comparison("A", 7, "", 0, "", 0, "", 0);
        // The second CR ends an empty line, so the day is 0 and 'B' becomes the month.
        QTest::newRow("two CRs make an empty line")
            << QByteArray::fromHex("88 0d 0d 89")  // A, nothing, B
            << Comparison("A", 0, "B", 0, "", 0, "", 0);
        // An LF that does not follow a CR stays inside the line. Because 10 is below 71,
        // unscrambling removes it and the two halves join: "ABCD" and then "12".
        QTest::newRow("LF alone belongs to the line and unscrambles to nothing")
            << QByteArray::fromHex(
                   "88 89 0a 8a 8b 0d0a"  // AB LF CD
                   "78 0a 79")            // 1 LF 2
            << Comparison("ABCD", 12, "", 0, "", 0, "", 0);
        // 0x9f - 71 = 0x58 = 'X'. All 10000 of them must reach the name, followed by the day 31
        // from the next line.
        QTest::newRow("a line longer than one read")
            << QByteArray(10000, '\x9f') + QByteArray::fromHex("0d0a 7a 78")  // X... , 31
            << Comparison(QString(10000, u'X'), 31, "", 0, "", 0, "", 0);
        // 0x01 and 0x46 are below 71, so they are removed from inside the value, and "1" and "5"
        // join to give the day 15.
        QTest::newRow("unscrambling drops bytes below the addend")
            << QByteArray::fromHex(
                   "01 46 96 92 0d0a"  // 01 and 46 dropped, OK
                   "78 46 7c")         // 1, 46 dropped, 5
            << Comparison("OK", 15, "", 0, "", 0, "", 0);
        // Names and months are neither checked nor trimmed nor changed in case, so lower case,
        // trailing blanks, punctuation and "Smarch" all come back as stored.
        QTest::newRow("names and months are taken as they stand")
            << QByteArray::fromHex(
                   "a8 b5 b5 a8 67 79 68 0d0a"  // "anna 2!"
                   "78 0d0a"                    // 1
                   "b4 a8 b9 aa af 67 0d0a"     // "march "
                   "78 80 7f 77 0d0a"           // 1980
                   "67 89 96 89 0d0a"           // " BOB"
                   "79 0d0a"                    // 2
                   "9a b4 a8 b9 aa af 0d0a"     // Smarch
                   "78 80 7f 78 0d0a")          // 1981
            << Comparison("anna 2!", 1, "march ", 1980, " BOB", 2, "Smarch", 1981);
        // The garbage rows share this slot's columns, so they are added to the same table.
        AddBinaryGarbageRows();
    }
    void readsLines() {
        QFETCH(QByteArray, content);
        QFETCH(CurrentComparison, read);
        const QString path = Path(QStringLiteral("lines.lnd"));
        // The fixture is written as raw bytes, bypassing the scrambler.
        QVERIFY(WriteFixture(path, content));
        const auto fromFile = ReadComparisonFile(path);
        QVERIFY(fromFile.has_value());
        QCOMPARE(*fromFile, read);
    }

    // A day or year is the number whose own text its line is exactly; any other line is 0. Each
    // row's text is typed scrambled, each byte plus 71.
    void readsDaysAndYears_data() {
        QTest::addColumn<QByteArray>("scrambled");
        QTest::addColumn<int>("number");
        // Each row gets a readable name, the scrambled line in hex, and the number that should be
        // read from it.
        const auto row = [](const char* text, const char* scrambled, int number) {
            QTest::newRow(text) << QByteArray::fromHex(scrambled) << number;
        };
        row("5", "7c", 5);
        row("31", "7a 78", 31);
        row("1980", "78 80 7f 77", 1980);
        // "0" reads as 0, which is the same result as any rejected line, so a stored 0 cannot be
        // told apart from bad text.
        row("0", "77", 0);
        row("empty", "", 0);
        // "05" is not the text that 5 prints as, so it is rejected.
        row("leading zero, 05", "77 7c", 0);
        row("leading zero, 01980", "77 78 80 7f 77", 0);
        // A plus sign is rejected, even though "-5" below is accepted.
        row("plus sign, +5", "72 7c", 0);
        row("leading blank", "67 7c", 0);
        row("trailing blank", "7c 67", 0);
        row("decimal point, 5.0", "7c 75 77", 0);
        row("thousands separator, 1,980", "78 73 80 7f 77", 0);
        row("exponent, 2e3", "79 ac 7a", 0);
        row("hexadecimal, 0x10", "77 bf 78 77", 0);
        row("a word, June", "91 bc b5 ac", 0);
        // "-0" is rejected because 0 prints as "0".
        row("minus zero", "74 77", 0);
        row("negative, -5", "74 7c", -5);
        // 32767 and -32768 are the qint16 limits. One past either limit is rejected rather than
        // wrapped.
        row("largest, 32767", "7a 79 7e 7d 7e", 32767);
        row("too large, 32768", "7a 79 7e 7d 7f", 0);
        row("smallest, -32768", "74 7a 79 7e 7d 7f", -32768);
        row("too small, -32769", "74 7a 79 7e 7d 80", 0);
        // 0xf9 - 71 = 0xb2, the superscript two. It is not the text of any number, so it reads as
        // 0.
        row("superscript two, 0xb2", "f9", 0);
    }
    void readsDaysAndYears() {
        QFETCH(QByteArray, scrambled);
        QFETCH(int, number);
        const QString path = Path(QStringLiteral("numbers.lnd"));
        // The text as the day and the year of both persons: ANNA, June, BOB and August around it.
        const QByteArray line = scrambled + "\r\n";
        // The row's line fills all four numeric positions, between the fixed texts ANNA, June, BOB
        // and August, so every day and year field parses the same bytes.
        QVERIFY(WriteFixture(path, QByteArray::fromHex("88 95 95 88 0d0a") + line +
                                       QByteArray::fromHex("91 bc b5 ac 0d0a") + line +
                                       QByteArray::fromHex("89 96 89 0d0a") + line +
                                       QByteArray::fromHex("88 bc ae bc ba bb 0d0a") + line));
        const auto read = ReadComparisonFile(path);
        QVERIFY(read.has_value());
        // All expected numbers lie within the qint16 range, so the narrowing keeps their value.
        const auto n = static_cast<qint16>(number);
        QCOMPARE(*read, Comparison("ANNA", n, "June", n, "BOB", n, "August", n));
    }

    // Opened without waiting and then checked on the open descriptor: nothing that is not a
    // regular file is read, and nothing makes the reader wait.
    void unreadableFile_data() {
        // Each row names one kind of path under dir_ that must be refused. All of them are set up
        // on every row.
        QTest::addColumn<QString>("name");
        QTest::newRow("a folder") << QStringLiteral("folder.lnd");
        QTest::newRow("a missing file") << QStringLiteral("nothing-here.lnd");
        QTest::newRow("a named pipe, which would wait for a writer") << QStringLiteral("pipe.lnd");
        QTest::newRow("a device, endless zero bytes") << QStringLiteral("zero.lnd");
        QTest::newRow("a device that takes everything") << QStringLiteral("null.lnd");
    }
    void unreadableFile() {
        QFETCH(QString, name);
        // mkpath leaves an existing folder as it is.
        QVERIFY(QDir(dir_.path()).mkpath(QStringLiteral("folder.lnd")));
        const QByteArray pipe = QFile::encodeName(Path(QStringLiteral("pipe.lnd")));
        // The pipe stays in dir_ from one row to the next, and mkfifo fails on an existing name,
        // so it is made only once.
        if (!QFile::exists(Path(QStringLiteral("pipe.lnd")))) {
            QCOMPARE(::mkfifo(pipe.constData(), 0600), 0);
        }
        // Each .lnd name is a symbolic link to a device. A check on the name alone would accept
        // it, so the refusal must come from looking at the opened file.
        for (const char* device : {"zero", "null"}) {
            const QString link = Path(QLatin1String(device) + QStringLiteral(".lnd"));
            if (!QFileInfo(link).isSymLink()) {
                QVERIFY(QFile::link(QStringLiteral("/dev/") + QLatin1String(device), link));
            }
        }
        // Read on a thread of its own, so that a reader stuck in open() fails the test instead of
        // hanging it; a writer on the pipe then lets it go.
        auto read = std::async(std::launch::async,
                               [path = Path(name)] { return ReadComparisonFile(path); });
        // Five seconds is how long the test waits before treating the reader as stuck.
        if (read.wait_for(std::chrono::seconds(5)) != std::future_status::ready) {
            // Opening the pipe's writing end releases a reader blocked in open(). The thread can
            // then finish, so the wait below, and the future's destructor, do not hang.
            const int writer = ::open(pipe.constData(), O_WRONLY | O_NONBLOCK);
            read.wait();
            ::close(writer);
            QFAIL("reading waited on the file instead of refusing it");
        }
        // Every kind, including the empty /dev/null, gives no value, unlike an empty regular file,
        // which reads as a blank comparison.
        QVERIFY(!read.get().has_value());
    }

    // A name as the file system holds it, bytes that are not UTF-8 (a Latin-1 e acute).
    void nameThatIsNotUtf8() {
        // The name is built from raw bytes; 0xe9 on its own is not valid UTF-8.
        const QByteArray name = QFile::encodeName(dir_.path()) + "/caf\xe9.lnd";
        const QByteArray bytes =
            testing::SavedFile({"ANNA", "15", "June", "1980", "BOB", "20", "August", "1991"});
        // The file is created through the system call so that the name's bytes reach the file
        // system exactly as they are.
        const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        QVERIFY(fd >= 0);
        // Checks that the whole fixture was written in one call.
        QCOMPARE(::write(fd, bytes.constData(), size_t(bytes.size())), ssize_t(bytes.size()));
        ::close(fd);
        // Qt cannot name the file to remove it with the folder.
        const auto remove = qScopeGuard([&name] { ::unlink(name.constData()); });
        // The byte-array overload takes the name as given, so the file is found and read.
        const auto read = ReadComparisonFile(name);
        QVERIFY(read.has_value());
        QCOMPARE(*read, Comparison("ANNA", 15, "June", 1980, "BOB", 20, "August", 1991));
        // Through a text the byte is lost, and with it the file.
        QVERIFY(!ReadComparisonFile(QFile::decodeName(name)).has_value());
        // A NUL cuts the name short for the system: another file, never read.
        QVERIFY(!ReadComparisonFile(name + QByteArray("\0x", 2)).has_value());
    }

    // Each row is a fixed seed and a size, one below the 64 KiB limit and two above it.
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
        // With a fixed seed the bytes are the same on every run, so a failure can be reproduced.
        QRandomGenerator random(seed);
        QByteArray garbage(size, Qt::Uninitialized);
        for (char& byte : garbage) {
            byte = static_cast<char>(random.bounded(256));
        }
        const QString path = Path(QStringLiteral("garbage.lnd"));
        QVERIFY(WriteFixture(path, garbage));
        const auto read = ReadComparisonFile(path);
        QVERIFY(read.has_value());
        // Every character of a name or month comes from one byte, and only the first 64 KiB
        // are read.
        const qsizetype total = TextLength(*read);
        // Each text character comes from at most one byte read, so the total can exceed neither
        // the read limit nor the file's size.
        QVERIFY(total <= kComparisonFileReadLimit);
        QVERIFY(total <= size);
        // With these seeds some bytes at or above 71 always survive, so at least one character
        // reaches a text.
        QVERIFY(total > 0);
    }

    void hugeSingleLineIsCutAtTheReadLimit() {
        const QString path = Path(QStringLiteral("huge.lnd"));
        // 8 MiB of 0x88 with no CR: one line of 'A's that is far longer than the limit.
        QVERIFY(WriteFixture(path, QByteArray(8 * 1024 * 1024, '\x88')));  // A scrambled
        QElapsedTimer timer;
        timer.start();
        const auto read = ReadComparisonFile(path);
        // The five-second bound fails a reader that takes the whole file in, or that slows down on
        // a very long line.
        QVERIFY(timer.elapsed() < 5000);
        QVERIFY(read.has_value());
        // Every byte read survives as 'A', so the name's length equals the number of bytes read:
        // exactly 64 KiB.
        QCOMPARE(read->you.name.size(), qsizetype(64 * 1024));
        QCOMPARE(*read, Comparison(QString(64 * 1024, u'A'), 0, "", 0, "", 0, "", 0));
    }

    void manyLinesStopAtTheEighth() {
        // 0 to 7 scrambled, then 199 992 more lines of 8.
        QByteArray content = QByteArray::fromHex(
            "77 0d0a 78 0d0a 79 0d0a 7a 0d0a"
            "7b 0d0a 7c 0d0a 7d 0d0a 7e 0d0a");
        // 8 + 199992 = 200000 lines of three bytes, about 600000 bytes, all after the eighth line.
        content += QByteArray("\x7f\r\n").repeated(199992);
        const QString path = Path(QStringLiteral("many.lnd"));
        QVERIFY(WriteFixture(path, content));
        const auto read = ReadComparisonFile(path);
        QVERIFY(read.has_value());
        // The eight lines give 0 to 7, and the 199992 lines of 8 after them change nothing.
        QCOMPARE(*read, Comparison("0", 1, "2", 3, "4", 5, "6", 7));
    }
};

// None of the storage tests need a GUI application object.
QTEST_GUILESS_MAIN(TestStorage)
#include "tst_storage.moc"
