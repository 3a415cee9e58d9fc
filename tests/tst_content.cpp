// The built-in content: the characteristics texts as stored pieces, and the sign pictures as the
// program loads them from its resources.

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QTest>
#include <algorithm>
#include <set>

#include "content/content_resources.h"
#include "core/sign_profile.h"
#include "support/images.h"

using namespace lindenmere;
using lindenmere::testing::MeanDifference;

namespace {

struct PieceRule {
    TreeSign sign;
    int length;
    const char* opening;
};

// Every piece in reading order: its length and the sentence it opens with.
const std::vector<std::vector<PieceRule>> kPieces = {
    {{TreeSign::Birch, 192, "The term Birch means Rebirth or Renewal."},
     {TreeSign::Birch, 830, "You are better in leading rather than following."},
     {TreeSign::Birch, 105, "are generally very stable."}},
    {{TreeSign::Rowan, 420,
      "As per the Celtic belief, Rowan Trees are generally planted in order to waive off all "
      "evils."},
     {TreeSign::Rowan, 602,
      "If you do not get the opportunity of expressing your creative nature, then you tend to "
      "become quarrelsome and irritated."},
     {TreeSign::Rowan, 153, "something which you will always avoid."}},
    {{TreeSign::Ash, 460, "Ash is well known as a sacred tree."},
     {TreeSign::Ash, 562,
      "As far as religion is concerned, the Ash people are very orthodox in their faith."},
     {TreeSign::Ash, 159, "interest you a lot."}},
    {{TreeSign::Alder, 270,
      "Energetic, Courageous and determination are the keywords of the Alder people."},
     {TreeSign::Alder, 764,
      "Being adventurous, you are always inclined to break rules, overcome obstacles and "
      "hindrances and explore the relatively newer side of life."}},
    {{TreeSign::Willow, 431, "This tree is considered to be scared to the Moon."},
     {TreeSign::Willow, 861,
      "The former type is basically very unreliable and is adjustable to changes; whereas the "
      "'full moon' type does not pay any heed to the advice provided by other people."}},
    {{TreeSign::Hawthorn, 302, "Hawthorn symbolizes psychic protection."},
     {TreeSign::Hawthorn, 940,
      "You all possess the ability to adapt yourselves to any sort of changes very easily and "
      "quickly."}},
    {{TreeSign::Oak, 281,
      "The oak tree is considered as one of the most sacred tree of the Druids."},
     {TreeSign::Oak, 915,
      "As individuals you are serious, self motivated and full of enthusiasm."}},
    {{TreeSign::Holly, 490, "Holly was honored as the successor of the Celtic chieftains."},
     {TreeSign::Holly, 810, "Otherwise, as individuals you are very rational and logical."}},
    {{TreeSign::Hazel, 531, "As we all know, Hazel nuts are the source of knowledge and wisdom."},
     {TreeSign::Hazel, 701,
      "The artistic ability within you leads to the creation of beautiful things which are "
      "required in our everyday lives."}},
    {{TreeSign::Vine, 447,
      "It is known to all of us that the grapevine needs extra care to bear fruits."},
     {TreeSign::Vine, 753,
      "As people of dual nature, the Vine people tend to be extremely vulnerable."}},
    {{TreeSign::Ivy, 410, "The power of the Ivy plant is to bend and to cling."},
     {TreeSign::Ivy, 807,
      "Your stamina, perseverance and artistic talents bring you public recognition."}},
    {{TreeSign::Reed, 866, "The Celts used Reeds were used for making pens."}},
    {{TreeSign::Elder, 525,
      "The name implies the Elder people are brave, extrovert in nature and are self "
      "sufficient."},
     {TreeSign::Elder, 708,
      "You tend to be an unwise judge when it comes to choose your friend circle."}},
};

const int kJoinedLengths[13] = {1127, 1175, 1181, 1034, 1292, 1242, 1196,
                                1300, 1232, 1200, 1217, 866,  1233};

// The frame header of a JPEG file: which coding process, and the picture's dimensions.
struct JpegFrame {
    int marker = 0;  // 0xC0 is the baseline process
    int precision = 0;
    int width = 0;
    int height = 0;
    int components = 0;
};

// Walks the markers of a JPEG file to its frame header.
JpegFrame FrameOf(const QByteArray& bytes) {
    JpegFrame frame;
    if (!bytes.startsWith("\xFF\xD8")) {
        return frame;
    }
    qsizetype at = 2;
    while (at + 9 < bytes.size() && uchar(bytes[at]) == 0xFF) {
        const int marker = uchar(bytes[at + 1]);
        const int length = (uchar(bytes[at + 2]) << 8) | uchar(bytes[at + 3]);
        if (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 &&
            marker != 0xCC) {
            frame.marker = marker;
            frame.precision = uchar(bytes[at + 4]);
            frame.height = (uchar(bytes[at + 5]) << 8) | uchar(bytes[at + 6]);
            frame.width = (uchar(bytes[at + 7]) << 8) | uchar(bytes[at + 8]);
            frame.components = uchar(bytes[at + 9]);
            break;
        }
        at += 2 + length;
    }
    return frame;
}

// The sizes the program icon ships in (content/icon/hicolor).
const int kShippedIconSizes[] = {16, 22, 24, 32, 48, 64, 128, 256};

}  // namespace

class TestContent : public QObject {
    Q_OBJECT

  private slots:
    void piecesHaveTheirLengthsAndOpenings() {
        for (const auto& rules : kPieces) {
            const TreeSign sign = rules.front().sign;
            const CharacteristicsPieces pieces = PiecesOf(sign);
            QCOMPARE(pieces.count, rules.size());
            std::string joined;
            for (std::size_t i = 0; i < rules.size(); ++i) {
                const std::string_view piece = pieces.first[i];
                const std::string where =
                    std::string(DisplayName(sign)) + " piece " + std::to_string(i + 1);
                QVERIFY2(piece.size() == std::size_t(rules[i].length), where.c_str());
                QVERIFY2(piece.starts_with(rules[i].opening), where.c_str());
                // Only the first Alder piece ends on a blank; no piece starts with one.
                const bool endsOnBlank = piece.back() == ' ';
                QVERIFY2(endsOnBlank == (sign == TreeSign::Alder && i == 0), where.c_str());
                QVERIFY2(piece.front() != ' ', where.c_str());
                joined += piece;
            }
            QCOMPARE(ProfileOf(sign).characteristics, std::string_view(joined));
            QCOMPARE(int(joined.size()), kJoinedLengths[IndexOf(sign)]);
        }
        QVERIFY(PiecesOf(TreeSign::Birch).first[1].ends_with("Financially you"));
    }

    void textsArePlainProse() {
        for (TreeSign sign : kAllSigns) {
            const std::string_view text = ProfileOf(sign).characteristics;
            for (char c : text) {
                QVERIFY2(c >= 32 && c < 127, DisplayName(sign).data());
            }
            QVERIFY2(text.find("  ") == std::string_view::npos, DisplayName(sign).data());
            // A text padded to its length repeats itself; real prose has few repeated sentences.
            std::set<std::string_view> sentences;
            std::size_t start = 0, count = 0;
            for (std::size_t at = text.find(". "); at != std::string_view::npos;
                 at = text.find(". ", start)) {
                sentences.insert(text.substr(start, at - start));
                start = at + 2;
                ++count;
            }
            QVERIFY2(sentences.size() == count, DisplayName(sign).data());
        }
    }

    void picturesAreBaselineJpegsOfTheListSize() {
        std::set<QByteArray> digests;
        for (int number = 1; number <= 13; ++number) {
            QFile file(content::SignPicturePath(number));
            QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(file.fileName()));
            const QByteArray bytes = file.readAll();
            QVERIFY(bytes.startsWith("\xFF\xD8"));
            const JpegFrame frame = FrameOf(bytes);
            QCOMPARE(frame.marker, 0xC0);
            QCOMPARE(frame.precision, 8);
            QCOMPARE(frame.components, 3);
            QCOMPARE(frame.width, 125);
            QCOMPARE(frame.height, 129);
            QCOMPARE(content::ReadPicture(file.fileName(), "JPEG").size(), QSize(125, 129));
            digests.insert(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256));
        }
        QCOMPARE(digests.size(), 13u);
        QVERIFY(!QFile::exists(content::SignPicturePath(14)));
    }

    // Each picture is drawn a second time at twice the size for high-density screens: the same
    // picture, drawn afresh rather than enlarged, and kept as a baseline JPEG like the first.
    void doubleSizePicturesAreBaselineJpegs_data() {
        QTest::addColumn<int>("number");
        for (int number = 1; number <= 13; ++number) {
            QTest::addRow("picture %d", number) << number;
        }
    }
    void doubleSizePicturesAreBaselineJpegs() {
        QFETCH(int, number);
        QFile file(content::SignPicturePath(number, 2));
        QCOMPARE(file.fileName(), QStringLiteral(":/signs/%1@2x.jpg").arg(number));
        QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(file.fileName()));
        const QByteArray bytes = file.readAll();
        const JpegFrame frame = FrameOf(bytes);
        QCOMPARE(frame.marker, 0xC0);
        QCOMPARE(frame.precision, 8);
        QCOMPARE(frame.components, 3);
        QCOMPARE(frame.width, 250);
        QCOMPARE(frame.height, 258);

        const QImage large = content::ReadPicture(file.fileName(), "JPEG");
        QCOMPARE(large.size(), QSize(250, 258));
        const QImage small = content::ReadPicture(content::SignPicturePath(number), "JPEG");
        QCOMPARE(small.size(), QSize(125, 129));
        // Read for the screen, it is marked with its ratio and takes the list size.
        const QImage forScreen = content::ReadSignPicture(number, 2);
        QCOMPARE(forScreen.devicePixelRatio(), 2.0);
        QCOMPARE(forScreen.deviceIndependentSize(), QSizeF(125, 129));
        QCOMPARE(content::ReadSignPicture(number).devicePixelRatio(), 1.0);

        // Reduced to the list size it is its own picture, nearer to it than to any other ...
        const QImage reduced =
            large.scaled(125, 129, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        const double own = MeanDifference(reduced, small);
        QVERIFY2(own < 8, qPrintable(QString::number(own)));
        for (int other = 1; other <= 13; ++other) {
            if (other != number) {
                const double apart = MeanDifference(
                    reduced, content::ReadPicture(content::SignPicturePath(other), "JPEG"));
                QVERIFY2(apart > own, qPrintable(QStringLiteral("%1: %2").arg(other).arg(apart)));
            }
        }
        // ... and it is not that picture enlarged: its lettering and lines have their own detail.
        const QImage enlarged =
            small.scaled(250, 258, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        const double detail = MeanDifference(large, enlarged);
        QVERIFY2(detail > 4, qPrintable(QString::number(detail)));
    }

    void doubleSizePicturesAreDistinctAndOnlyThirteen() {
        std::set<QByteArray> digests;
        for (int number = 1; number <= 13; ++number) {
            QFile file(content::SignPicturePath(number, 2));
            QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(file.fileName()));
            digests.insert(QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256));
        }
        QCOMPARE(digests.size(), 13u);
        QVERIFY(!QFile::exists(content::SignPicturePath(14, 2)));
        QVERIFY(!QFile::exists(content::SignPicturePath(0, 2)));
    }

    // Every size the icon ships in is built in, at its own size.
    void iconIsBuiltInAtEveryShippedSize_data() {
        QTest::addColumn<int>("size");
        for (int size : kShippedIconSizes) {
            QTest::addRow("%d px", size) << size;
        }
    }
    void iconIsBuiltInAtEveryShippedSize() {
        QFETCH(int, size);
        QCOMPARE(content::IconPath(size), QStringLiteral(":/icon/%1.png").arg(size));
        QFile file(content::IconPath(size));
        QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(file.fileName()));
        QVERIFY(file.readAll().startsWith("\x89PNG\r\n\x1A\n"));
        QCOMPARE(content::ReadPicture(content::IconPath(size), "PNG").size(), QSize(size, size));
        QCOMPARE(std::count(content::kIconSizes.begin(), content::kIconSizes.end(), size), 1);
    }

    // The program picks a drawing by walking the sizes upwards, and a size without its drawing
    // would be an empty icon: the sizes are exactly the shipped ones, smallest first, and the
    // resources hold no other drawing of the icon.
    void iconSizesAreTheShippedOnesSmallestFirst() {
        QVERIFY(std::equal(content::kIconSizes.begin(), content::kIconSizes.end(),
                           std::begin(kShippedIconSizes), std::end(kShippedIconSizes)));
        QStringList expected;
        for (int size : kShippedIconSizes) {
            expected << QStringLiteral("%1.png").arg(size);
        }
        expected.sort();
        const QFileInfo icon(content::IconPath(kShippedIconSizes[0]));
        QCOMPARE(icon.dir().entryList(QDir::Files, QDir::Name), expected);
    }

    // Reading a picture of a known format loads that format's decoder and no other: asking every
    // image plugin of the system costs start-up time and memory.
    void picturesAreReadWithTheirOwnDecoderOnly() {
        for (int size : kShippedIconSizes) {
            QCOMPARE(content::ReadPicture(content::IconPath(size), "PNG").size(),
                     QSize(size, size));
        }
        QCOMPARE(content::ReadPicture(content::SignPicturePath(1), "JPEG").size(), QSize(125, 129));
        QCOMPARE(content::ReadSignPicture(1, 2).size(), QSize(250, 258));
        QVERIFY(content::ReadPicture(content::SignPicturePath(1), "PNG").isNull());

        QFile maps(QStringLiteral("/proc/self/maps"));
        QVERIFY(maps.open(QIODevice::ReadOnly));
        const QByteArray mapped = maps.readAll();
        QVERIFY(mapped.contains("libqjpeg"));
        for (const char* other : {"libqgif", "libqico", "libqsvg", "libqwebp", "libqtiff"}) {
            QVERIFY2(!mapped.contains(other), other);
        }
    }
};

QTEST_GUILESS_MAIN(TestContent)
#include "tst_content.moc"
