// The tree-sign tables, checked against tables written out independently of the code's own
// layout: the calendar spans of the signs, the full 13 x 13 verdict matrix, and every profile
// text, display name and picture number of the typed sign tables.

#include <QDate>
#include <QList>
#include <QTest>
#include <optional>
#include <set>
#include <string_view>
#include <utility>

#include "core/sign_lookup.h"
#include "core/sign_profile.h"
#include "core/tree_sign.h"
#include "support/sign_tables.h"

using namespace lindenmere;
using lindenmere::testing::kTypedCharacteristics;
using lindenmere::testing::kTypedFieldCount;
using lindenmere::testing::kTypedFields;
using lindenmere::testing::kTypedSigns;
using lindenmere::testing::Latin1;
using lindenmere::testing::TypedField;
using lindenmere::testing::TypedSign;

namespace {

// Months and days are one-based and both ends are inclusive. A sign whose range crosses the new
// year needs two spans, as Birch does here: 24 to 31 December and 1 to 20 January.
struct Span {
    int fromMonth, fromDay, toMonth, toDay;  // calendar months and days, inclusive
    TreeSign sign;
};

// The signs as a reader of a tree-sign almanac knows them.
const Span kSpans[] = {
    {12, 24, 12, 31, TreeSign::Birch}, {1, 1, 1, 20, TreeSign::Birch},
    {1, 21, 2, 17, TreeSign::Rowan},   {2, 18, 3, 17, TreeSign::Ash},
    {3, 18, 4, 14, TreeSign::Alder},   {4, 15, 5, 12, TreeSign::Willow},
    {5, 13, 6, 9, TreeSign::Hawthorn}, {6, 10, 7, 7, TreeSign::Oak},
    {7, 8, 8, 4, TreeSign::Holly},     {8, 5, 9, 1, TreeSign::Hazel},
    {9, 2, 9, 29, TreeSign::Vine},     {9, 30, 10, 27, TreeSign::Ivy},
    {10, 28, 11, 24, TreeSign::Reed},  {11, 25, 12, 23, TreeSign::Elder},
};

// Builds both ends of each span in the date's own year and returns the sign of the first span that
// holds the date. So 31 December matches the first Birch span, and 5 January matches the second.
TreeSign ExpectedSign(const QDate& date) {
    for (const Span& span : kSpans) {
        const QDate from(date.year(), span.fromMonth, span.fromDay);
        const QDate to(date.year(), span.toMonth, span.toDay);
        if (from <= date && date <= to) {
            return span.sign;
        }
    }
    // Reached only if the spans leave a day uncovered. qFatal ends the whole run instead of
    // returning a sign.
    qFatal("no span for %s", qPrintable(date.toString()));
}

// Rows: the user's sign; columns: the partner's sign; both in catalogue order.
const char* const kMatrix[13] = {
    "LLMLVLMLVLMLL",  // Birch
    "LLLMLVLMLVLML",  // Rowan
    "LVLVLMLLMLMLL",  // Ash
    "LMLLLMLVLMLVL",  // Alder
    "VLMLLLMLVLMLL",  // Willow
    "LVLMLLLMLVLML",  // Hawthorn
    "MLVLMLLLMLVLL",  // Oak
    "LMLVLMLLLMLVL",  // Holly
    "VLMLVLMLLLMLL",  // Hazel
    "LVLMLVLMLLLML",  // Vine
    "MLVLMLVLMLLLL",  // Ivy
    "LMLVLMLVLMLLL",  // Reed
    "VMMLMLLLVLLLL",  // Elder
};

// Any character other than 'V' or 'M' counts as Less, so an 'L' and any other letter in kMatrix
// give the lowest level.
CompatibilityLevel LevelOf(char c) {
    return c == 'V'   ? CompatibilityLevel::VeryHigh
           : c == 'M' ? CompatibilityLevel::Moderate
                      : CompatibilityLevel::Less;
}

}  // namespace

class TestCore : public QObject {
    Q_OBJECT

  private slots:
    // Walks one whole year day by day and checks the code's lookup against the independent spans,
    // comparing the two signs by their index.
    void everyCalendarDayHasItsSign() {
        // 2000 is a leap year, so all 366 day-and-month pairs are visited.
        int visited = 0;
        for (QDate date(2000, 1, 1); date.year() == 2000; date = date.addDays(1)) {
            // The lookup takes a zero-based month and day as qint16, so 15 June goes in as month
            // 5, day 14.
            const auto sign = SignFromBirthDate(static_cast<qint16>(date.month() - 1),
                                                static_cast<qint16>(date.day() - 1));
            QVERIFY2(sign.has_value(), qPrintable(date.toString()));
            QCOMPARE(IndexOf(*sign), IndexOf(ExpectedSign(date)));
            ++visited;
        }
        // Counting the days guards the loop itself: a loop that stopped early would otherwise pass
        // unnoticed.
        QCOMPARE(visited, 366);
    }

    void impossibleDatesGiveNoSign_data() {
        // Rows use the lookup's zero-based numbering, so "30 February" is month 1, day 29, and "31
        // April" is month 3, day 30. The last two rows are the qint16 extremes.
        QTest::addColumn<int>("month");
        QTest::addColumn<int>("day");
        QTest::newRow("30 February") << 1 << 29;
        QTest::newRow("31 February") << 1 << 30;
        QTest::newRow("31 April") << 3 << 30;
        QTest::newRow("31 June") << 5 << 30;
        QTest::newRow("31 September") << 8 << 30;
        QTest::newRow("31 November") << 10 << 30;
        QTest::newRow("month -1") << -1 << 0;
        QTest::newRow("month 12") << 12 << 0;
        QTest::newRow("day -1") << 0 << -1;
        QTest::newRow("day 31") << 0 << 31;
        // -32768 and 32767 are the ends of the qint16 range, so the casts in the test function
        // pass them through unchanged.
        QTest::newRow("both lowest") << -32768 << -32768;
        QTest::newRow("both highest") << 32767 << 32767;
    }
    void impossibleDatesGiveNoSign() {
        QFETCH(int, month);
        QFETCH(int, day);
        // An empty std::optional converts to false, so the negation passes only when no sign is
        // returned.
        QVERIFY(!SignFromBirthDate(static_cast<qint16>(month), static_cast<qint16>(day)));
    }

    void verdictsMatchTheFullMatrix() {
        // Covers all 13 x 13 = 169 ordered pairs, each sign both as the user's and as the
        // partner's.
        for (TreeSign yours : kAllSigns) {
            for (TreeSign partners : kAllSigns) {
                // The row is the user's sign and the column the partner's. Birch with Ash reads
                // row 0, column 2, which is 'M', while Ash with Birch reads row 2, column 0, which
                // is 'L'. The verdict is therefore not symmetric, and the order of the two indices
                // matters.
                const char expected = kMatrix[IndexOf(yours)][IndexOf(partners)];
                // The message names both signs by their display names, so a failing cell can be
                // found in kMatrix.
                QVERIFY2(VerdictFor(yours, partners) == LevelOf(expected),
                         qPrintable(QStringLiteral("%1 with %2")
                                        .arg(DisplayName(yours).data())
                                        .arg(DisplayName(partners).data())));
            }
        }
    }

    void levelTexts() {
        // One fixed sentence for each of the three levels; the result window shows these sentences
        // verbatim.
        QCOMPARE(CompatibilityText(CompatibilityLevel::VeryHigh),
                 std::string_view("You both are very highly compatible"));
        QCOMPARE(CompatibilityText(CompatibilityLevel::Moderate),
                 std::string_view("You both are moderately compatible"));
        QCOMPARE(CompatibilityText(CompatibilityLevel::Less),
                 std::string_view("You both are less compatible"));
    }

    void displayNamesAndPictures_data() {
        // One row per typed sign, tagged with the sign's own tag. The sign travels as an int and
        // is cast back with TreeSign(sign).
        QTest::addColumn<int>("sign");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("picture");
        for (const TypedSign& typed : kTypedSigns) {
            QTest::newRow(typed.tag) << int(typed.sign) << typed.name() << typed.pictureNumber;
        }
    }
    void displayNamesAndPictures() {
        QFETCH(int, sign);
        QFETCH(QString, name);
        QFETCH(int, picture);
        // Latin1 turns the stored text into a QString, so it is compared with the typed name
        // character for character.
        QCOMPARE(Latin1(DisplayName(TreeSign(sign))), name);
        QCOMPARE(PictureNumber(TreeSign(sign)), picture);
        // The verdict is looked up from the name as shown, so the written name must lead back.
        const QByteArray latin1 = name.toLatin1();
        // The round trip goes through the Latin-1 bytes of the name, because the reverse lookup
        // takes a std::string_view of exactly those bytes.
        QCOMPARE(SignFromDisplayName(std::string_view(latin1.constData(), latin1.size())),
                 std::optional<TreeSign>(TreeSign(sign)));
    }

    void textsThatAreNoSignName_data() {
        // Each row differs from a usable name in a single way: letter case, a blank at one end,
        // the short tree name, empty text, or a control's placeholder. Matching must therefore be
        // exact. The first row asserts that this spelling finds no sign.
        QTest::addColumn<QString>("text");
        QTest::newRow("Hawthorn spelled right") << QStringLiteral("The Hawthorn Tree");
        QTest::newRow("lower case") << QStringLiteral("the birch tree");
        QTest::newRow("upper case") << QStringLiteral("THE OAK TREE");
        QTest::newRow("trailing blank") << QStringLiteral("The Birch Tree ");
        QTest::newRow("leading blank") << QStringLiteral(" The Elder Tree");
        QTest::newRow("short name") << QStringLiteral("Birch");
        // A null QString gives an empty byte array, so the lookup receives a view of length zero
        // and must return no sign.
        QTest::newRow("empty") << QString();
        QTest::newRow("placeholder") << QStringLiteral("Label1");
    }
    void textsThatAreNoSignName() {
        QFETCH(QString, text);
        const QByteArray latin1 = text.toLatin1();
        QVERIFY(!SignFromDisplayName(std::string_view(latin1.constData(), latin1.size())));
    }

    // One row per sign and field: all 156 short texts of the catalogue, character for character.
    void profileCellsAsWritten_data() {
        // 13 signs times 12 typed fields gives 156 rows. Each row is named after the sign's tag
        // and the field's name.
        QTest::addColumn<int>("sign");
        QTest::addColumn<int>("field");
        QTest::addColumn<QString>("text");
        for (const TypedSign& typed : kTypedSigns) {
            for (std::size_t field = 0; field < kTypedFieldCount; ++field) {
                // addRow builds the row name printf-style from the two C strings.
                QTest::addRow("%s %s", typed.tag, kTypedFields[field].name)
                    << int(typed.sign) << int(field) << typed.field(field);
            }
        }
    }
    void profileCellsAsWritten() {
        QFETCH(int, sign);
        QFETCH(int, field);
        QFETCH(QString, text);
        // kProfileFields[field].member is a pointer to a SignProfile data member, and profile.*
        // applies it. This relies on the first kTypedFieldCount entries of kProfileFields being in
        // the same order as kTypedFields.
        const SignProfile& profile = ProfileOf(TreeSign(sign));
        QCOMPARE(Latin1(profile.*kProfileFields[field].member), text);
    }

    // The field table lists the fields in the order they are shown, each with the caption the
    // report prints and the controls that show it, the characteristics last.
    void fieldTableAsWritten_data() {
        // The typed fields fill indices 0 to kTypedFieldCount - 1, and the characteristics row is
        // appended at index kTypedFieldCount. The table under test must therefore have exactly one
        // more entry than the typed list.
        QTest::addColumn<int>("field");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("yourControl");
        QTest::addColumn<QString>("partnersControl");
        // Builds one row. The row is named after the typed field, and all three strings are read
        // as Latin-1.
        auto add = [](std::size_t field, const TypedField& typed) {
            QTest::newRow(typed.name) << int(field) << QString::fromLatin1(typed.reportCaption)
                                      << QString::fromLatin1(typed.yourControl)
                                      << QString::fromLatin1(typed.partnersControl);
        };
        for (std::size_t field = 0; field < kTypedFieldCount; ++field) {
            add(field, kTypedFields[field]);
        }
        add(kTypedFieldCount, kTypedCharacteristics);
    }
    void fieldTableAsWritten() {
        QFETCH(int, field);
        QFETCH(QString, caption);
        QFETCH(QString, yourControl);
        QFETCH(QString, partnersControl);
        // The count is checked in every row, and QCOMPARE returns on failure. A table of another
        // size therefore fails before kProfileFields is indexed with the row number.
        QCOMPARE(kProfileFieldCount, kTypedFieldCount + 1);
        const ProfileField& row = kProfileFields[static_cast<std::size_t>(field)];
        QCOMPARE(Latin1(row.reportCaption), caption);
        QCOMPARE(Latin1(row.yourValueControl), yourControl);
        QCOMPARE(Latin1(row.partnersValueControl), partnersControl);
    }

    void characteristicsLengthAndOpening_data() {
        // The prose itself is not typed out. Each sign carries only its joined length in
        // characters and its opening sentence.
        QTest::addColumn<int>("sign");
        QTest::addColumn<int>("length");
        QTest::addColumn<QString>("opening");
        for (const TypedSign& typed : kTypedSigns) {
            QTest::newRow(typed.tag) << int(typed.sign) << typed.joinedLength
                                     << QString::fromLatin1(typed.firstSentence);
        }
    }
    void characteristicsLengthAndOpening() {
        QFETCH(int, sign);
        QFETCH(int, length);
        QFETCH(QString, opening);
        const QString text = Latin1(ProfileOf(TreeSign(sign)).characteristics);
        QCOMPARE(text.size(), length);
        // On failure, the message shows as many leading characters of the stored text as the
        // expected opening has.
        QVERIFY2(text.startsWith(opening), qPrintable(text.left(opening.size())));
        // The shown text is the stored pieces end to end, each of its written length.
        QList<int> pieceLengths;
        QString joined;
        // PiecesOf yields the stored pieces in order. Their lengths and their concatenation are
        // collected and checked against the typed lengths and the full text.
        for (std::string_view piece : PiecesOf(TreeSign(sign))) {
            pieceLengths << int(piece.size());
            joined += Latin1(piece);
        }
        QList<int> writtenLengths;
        for (int written : testing::TypedSignOf(TreeSign(sign)).pieceLengths) {
            // Entries of zero or less in the typed list are skipped, so that list may be longer
            // than the number of real pieces.
            if (written > 0) {
                writtenLengths << written;
            }
        }
        QCOMPARE(pieceLengths, writtenLengths);
        QCOMPARE(joined, text);
    }

    void onlyReedAndElderShareAnAnimal() {
        // The Reed's animal is pinned word for word, and the Elder must show that same text.
        QCOMPARE(ProfileOf(TreeSign::Reed).rulingAnimal,
                 std::string_view("The hound dog which symbolizes loyalty and honor"));
        QCOMPARE(ProfileOf(TreeSign::Elder).rulingAnimal, ProfileOf(TreeSign::Reed).rulingAnimal);
        // A std::set of std::string_view compares by content, so two profiles holding equal texts
        // in different storage collapse into one entry.
        std::set<std::string_view> planets, deities, animals, oghams;
        for (const SignProfile& p : kSignProfiles) {
            planets.insert(p.rulingPlanet);
            deities.insert(p.rulingDeity);
            animals.insert(p.rulingAnimal);
            oghams.insert(p.oghamTerm);
        }
        QCOMPARE(planets.size(), 13u);
        QCOMPARE(deities.size(), 13u);
        // Twelve animals among 13 profiles: the shared Reed and Elder text collapses into one
        // entry, and no other two profiles may share an animal.
        QCOMPARE(animals.size(), 12u);
        QCOMPARE(oghams.size(), 13u);
    }
};

// QTEST_APPLESS_MAIN runs the tests without creating a QApplication; these table checks create no
// widgets.
QTEST_APPLESS_MAIN(TestCore)
#include "tst_core.moc"
