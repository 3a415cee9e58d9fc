// The tree-sign tables, checked against tables written out here independently of the code's own
// layout: the calendar spans of the signs and the full 13 x 13 verdict matrix.

#include <QDate>
#include <QTest>
#include <set>

#include "core/sign_lookup.h"
#include "core/sign_profile.h"
#include "core/tree_sign.h"

using namespace lindenmere;

namespace {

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

TreeSign ExpectedSign(const QDate& date) {
    for (const Span& span : kSpans) {
        const QDate from(date.year(), span.fromMonth, span.fromDay);
        const QDate to(date.year(), span.toMonth, span.toDay);
        if (from <= date && date <= to) {
            return span.sign;
        }
    }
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

CompatibilityLevel LevelOf(char c) {
    return c == 'V'   ? CompatibilityLevel::VeryHigh
           : c == 'M' ? CompatibilityLevel::Moderate
                      : CompatibilityLevel::Less;
}

}  // namespace

class TestCore : public QObject {
    Q_OBJECT

  private slots:
    void everyCalendarDayHasItsSign() {
        // 2000 is a leap year, so all 366 day-and-month pairs are visited.
        int visited = 0;
        for (QDate date(2000, 1, 1); date.year() == 2000; date = date.addDays(1)) {
            const auto sign = SignFromBirthDate(static_cast<qint16>(date.month() - 1),
                                                static_cast<qint16>(date.day() - 1));
            QVERIFY2(sign.has_value(), qPrintable(date.toString()));
            QCOMPARE(IndexOf(*sign), IndexOf(ExpectedSign(date)));
            ++visited;
        }
        QCOMPARE(visited, 366);
    }

    void impossibleDatesGiveNoSign_data() {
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
        QTest::newRow("both lowest") << -32768 << -32768;
        QTest::newRow("both highest") << 32767 << 32767;
    }
    void impossibleDatesGiveNoSign() {
        QFETCH(int, month);
        QFETCH(int, day);
        QVERIFY(!SignFromBirthDate(static_cast<qint16>(month), static_cast<qint16>(day)));
    }

    void verdictsMatchTheFullMatrix() {
        for (TreeSign yours : kAllSigns) {
            for (TreeSign partners : kAllSigns) {
                const char expected = kMatrix[IndexOf(yours)][IndexOf(partners)];
                QVERIFY2(VerdictFor(yours, partners) == LevelOf(expected),
                         qPrintable(QStringLiteral("%1 with %2")
                                        .arg(DisplayName(yours).data())
                                        .arg(DisplayName(partners).data())));
            }
        }
    }

    void levelTexts() {
        QCOMPARE(CompatibilityText(CompatibilityLevel::VeryHigh),
                 std::string_view("You both are very highly compatible"));
        QCOMPARE(CompatibilityText(CompatibilityLevel::Moderate),
                 std::string_view("You both are moderately compatible"));
        QCOMPARE(CompatibilityText(CompatibilityLevel::Less),
                 std::string_view("You both are less compatible"));
    }

    void displayNamesAndPictures() {
        QCOMPARE(DisplayName(TreeSign::Hawthorn), std::string_view("The Howthron Tree"));
        QCOMPARE(PictureNumber(TreeSign::Hawthorn), 4);
        QCOMPARE(DisplayName(TreeSign::Birch), std::string_view("The Birch Tree"));
        QCOMPARE(PictureNumber(TreeSign::Birch), 3);
        QCOMPARE(PictureNumber(TreeSign::Alder), 1);
        QCOMPARE(PictureNumber(TreeSign::Elder), 13);
        for (TreeSign sign : kAllSigns) {
            QCOMPARE(SignFromDisplayName(DisplayName(sign)), std::optional<TreeSign>(sign));
        }
        QVERIFY(!SignFromDisplayName("The Hawthorn Tree"));
        QVERIFY(!SignFromDisplayName("the birch tree"));
        QVERIFY(!SignFromDisplayName("The Birch Tree "));
        QVERIFY(!SignFromDisplayName(""));
        QVERIFY(!SignFromDisplayName("Label1"));
    }

    void profileCellsAsWritten() {
        QCOMPARE(ProfileOf(TreeSign::Ash).signClass, std::string_view("Chieftian"));
        QCOMPARE(ProfileOf(TreeSign::Alder).signClass, std::string_view("Chieftian"));
        QCOMPARE(ProfileOf(TreeSign::Oak).signClass, std::string_view("Chieftain"));
        QCOMPARE(ProfileOf(TreeSign::Hawthorn).rulingPlanet, std::string_view("Vulcan"));
        QCOMPARE(ProfileOf(TreeSign::Hawthorn).luckyMonth, std::string_view("April/ May"));
        QCOMPARE(ProfileOf(TreeSign::Hawthorn).famousPeople,
                 std::string_view("John F. Kennedy, Sir Arthur Conan Doyle, Florence Nightingale"));
        QCOMPARE(ProfileOf(TreeSign::Elder).luckyMonth, std::string_view("The month of Samhain"));
        QCOMPARE(ProfileOf(TreeSign::Vine).polarity, std::string_view("Androgynous"));
        QCOMPARE(ProfileOf(TreeSign::Holly).luckyFlower, std::string_view("Meadow - Sweet"));
        QCOMPARE(ProfileOf(TreeSign::Alder).rulingDeity,
                 std::string_view("The god of the spiritual world - Bran, the Blessed"));
    }

    void onlyReedAndElderShareAnAnimal() {
        QCOMPARE(ProfileOf(TreeSign::Reed).rulingAnimal,
                 std::string_view("The hound dog which symbolizes loyalty and honor"));
        QCOMPARE(ProfileOf(TreeSign::Elder).rulingAnimal, ProfileOf(TreeSign::Reed).rulingAnimal);
        std::set<std::string_view> planets, deities, animals, oghams;
        for (const SignProfile& p : kSignProfiles) {
            planets.insert(p.rulingPlanet);
            deities.insert(p.rulingDeity);
            animals.insert(p.rulingAnimal);
            oghams.insert(p.oghamTerm);
        }
        QCOMPARE(planets.size(), 13u);
        QCOMPARE(deities.size(), 13u);
        QCOMPARE(animals.size(), 12u);
        QCOMPARE(oghams.size(), 13u);
    }
};

QTEST_APPLESS_MAIN(TestCore)
#include "tst_core.moc"
