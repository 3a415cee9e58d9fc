// Validation and the comparison run over snapshots of the main window's eight inputs.

#include <QStringList>
#include <QTest>
#include <utility>

#include "comparison/comparison_run.h"
#include "comparison/text_rules.h"
#include "core/sign_profile.h"
#include "support/entries.h"
#include "support/sign_tables.h"

using namespace lindenmere;
using lindenmere::testing::kTypedFieldCount;
using lindenmere::testing::kTypedFields;
using lindenmere::testing::kTypedSigns;
using lindenmere::testing::Person;
using lindenmere::testing::TypedSign;

// Registering BirthEntries as a metatype is what lets it serve as a QTest data column and be read
// back with QFETCH in the data-driven slots below.
Q_DECLARE_METATYPE(lindenmere::BirthEntries)

namespace {

// The first argument fills the user's side and the second the partner's, matching the you and
// partner members the tests later change one at a time.
BirthEntries Entries(const PersonEntries& you, const PersonEntries& partner) {
    return {you, partner};
}

// Every way one half of the result differs from the typed sign, one line each; empty when the
// half shows exactly that sign.
QStringList DifferencesFrom(const TypedSign& typed, const PersonResult& person) {
    QStringList differences;
    // The lambda adds a line only on a mismatch, so every differing field is reported in one
    // failure message instead of stopping at the first, and an empty list means the half matched
    // throughout.
    auto differ = [&](const char* what, const QString& shown, const QString& expected) {
        if (shown != expected) {
            differences << QStringLiteral("%1: \"%2\", expected \"%3\"")
                               .arg(QLatin1String(what), shown, expected);
        }
    };
    differ("signName", person.signName, typed.name());
    // The summary's sign is held to the same catalogue name as the main sign label, so the two
    // cannot drift apart.
    differ("summarySign", person.summarySign, typed.name());
    // Numbers are compared as text so that the picture check can reuse the same string-only lambda
    // and print both values.
    differ("picture", QString::number(person.picture), QString::number(typed.pictureNumber));
    // kTypedFields and kProfileFields are read with one index, so entry N of each table has to
    // name the same profile field or the wrong texts get compared.
    for (std::size_t field = 0; field < kTypedFieldCount; ++field) {
        differ(kTypedFields[field].name, person.profile[kProfileFields[field].member],
               typed.field(field));
    }
    // The prose itself is content; its length and opening sentence are what the catalogue fixes.
    const QString& text = person.profile[&SignProfile::characteristics];
    const QString opening = QString::fromLatin1(typed.firstSentence);
    differ("characteristics length", QString::number(text.size()),
           QString::number(typed.joinedLength));
    // If the text is shorter than the opening, left() returns the whole text, which then differs
    // from the opening and is reported rather than read past its end.
    differ("characteristics opening", text.left(opening.size()), opening);
    return differences;
}

}  // namespace

// Each private slot is one test, and a slot ending in _data supplies the rows that QTest feeds,
// one run per row, to the slot of the same name without that suffix.
class TestComparison : public QObject {
    Q_OBJECT

  private slots:
    // Each row pairs two entries with the one message that validation should report, whether that
    // message is only informational, and which input should take the focus.
    void validationOrderAndMessages_data() {
        QTest::addColumn<BirthEntries>("entries");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("informational");
        QTest::addColumn<int>("focus");
        // These two names make the informational column readable in the rows: false marks a
        // message that also moves the focus, and true marks one that does not.
        const bool none = false, info = true;
        // The focus column holds the enum as an int, so no metatype for FocusTarget is needed; the
        // test converts the result the same way before comparing.
        const int noFocus = int(FocusTarget::None);
        auto row = [](const char* name, const BirthEntries& e, const char* message,
                      bool informational, int focus) {
            QTest::newRow(name) << e << QString::fromLatin1(message) << informational << focus;
        };
        // Taken together, the rows fix the order of the checks: the user's name first, then the
        // user's date, then the partner's name, then the partner's date, and only the first
        // failing check is reported.
        row("both names empty", Entries(Person("", 1, 1, 1900), Person("", 1, 1, 1900)),
            "Please Enter Your Name !", none, int(FocusTarget::YourName));
        row("empty name beats a wrong date",
            Entries(Person("", 31, 4, 1980), Person("B", 1, 1, 1900)), "Please Enter Your Name !",
            none, int(FocusTarget::YourName));
        row("31 April", Entries(Person("A", 31, 4, 1980), Person("B", 1, 1, 1900)),
            "Please Enter Correct Date Of Birth", info, noFocus);
        row("31 June", Entries(Person("A", 31, 6, 1980), Person("B", 1, 1, 1900)),
            "Please Enter Correct Date Of Birth", info, noFocus);
        row("31 September", Entries(Person("A", 31, 9, 1980), Person("B", 1, 1, 1900)),
            "Please Enter Correct Date Of Birth", info, noFocus);
        row("31 November", Entries(Person("A", 31, 11, 1980), Person("B", 1, 1, 1900)),
            "Please Enter Correct Date Of Birth", info, noFocus);
        // February days that are too large give a different wording from the 31-day cases for the
        // user, while the partner's February row below shares the partner's April wording.
        row("30 February", Entries(Person("A", 30, 2, 1980), Person("B", 1, 1, 1900)),
            "Please Enter Your Correct Date Of Birth", info, noFocus);
        row("31 February", Entries(Person("A", 31, 2, 1980), Person("B", 1, 1, 1900)),
            "Please Enter Your Correct Date Of Birth", info, noFocus);
        row("wrong date beats empty partner name",
            Entries(Person("A", 31, 4, 1980), Person("", 1, 1, 1900)),
            "Please Enter Correct Date Of Birth", info, noFocus);
        // The partner's date here is 31 April and also wrong, but the empty partner name is
        // checked first and wins.
        row("partner name empty", Entries(Person("A", 1, 1, 1900), Person("", 31, 4, 1900)),
            "Please Enter Your Partner's Name !", none, int(FocusTarget::PartnerName));
        row("partner 31 April", Entries(Person("A", 1, 1, 1900), Person("B", 31, 4, 1900)),
            "Please Enter Correct Date Of Birth Of Your Partner", info, noFocus);
        row("partner 30 February", Entries(Person("A", 1, 1, 1900), Person("B", 30, 2, 1900)),
            "Please Enter Correct Date Of Birth Of Your Partner", info, noFocus);
    }
    void validationOrderAndMessages() {
        QFETCH(BirthEntries, entries);
        QFETCH(QString, message);
        QFETCH(bool, informational);
        QFETCH(int, focus);
        // An empty optional would mean the entries passed, so every row has to produce a problem
        // before its fields are read.
        const auto problem = FirstProblemIn(entries);
        QVERIFY(problem.has_value());
        QCOMPARE(problem->message, message);
        QCOMPARE(problem->informational, informational);
        QCOMPARE(int(problem->focus), focus);
    }

    void acceptedEntries_data() {
        QTest::addColumn<BirthEntries>("entries");
        QTest::newRow("first entries")
            << BirthEntries{Entries(Person("A", 1, 1, 1900), Person("B", 1, 1, 1900))};
        // 29 February passes in both 1900 and 1901, which shows that validation does not consult
        // leap years.
        QTest::newRow("29 February 1900, no leap-year test")
            << BirthEntries{Entries(Person("A", 29, 2, 1900), Person("B", 29, 2, 1901))};
        // Names made only of spaces count as entered here, even though the run later trims them to
        // nothing in its record.
        QTest::newRow("names of spaces")
            << BirthEntries{Entries(Person("   ", 30, 4, 1900), Person(" ", 31, 12, 2099))};
    }
    void acceptedEntries() {
        QFETCH(BirthEntries, entries);
        QVERIFY(!FirstProblemIn(entries));
    }

    // A default-constructed result carries placeholder texts, such as Label1 and picture 1, until
    // a run replaces them; the characteristics text alone starts empty.
    void placeholdersBeforeTheFirstRun() {
        const ComparisonResult result;
        QCOMPARE(result.you.signName, QStringLiteral("Label1"));
        QCOMPARE(result.partner.signName, QStringLiteral("Label1"));
        QCOMPARE(result.you.picture, 1);
        QCOMPARE(result.you.profile[&SignProfile::rulingPlanet], QStringLiteral("Planet"));
        QCOMPARE(result.partner.profile[&SignProfile::oghamTerm], QStringLiteral("Ogham Tetm"));
        QCOMPARE(result.you.profile[&SignProfile::characteristics], QString());
        QCOMPARE(result.you.summaryName, QStringLiteral("lblYourName"));
        QCOMPARE(result.partner.summarySign, QStringLiteral("lblYourPartnerCelticTreeSign"));
        QCOMPARE(result.you.characteristicsTabCaption, QStringLiteral("Tab 0"));
        QCOMPARE(result.partner.characteristicsTabCaption, QStringLiteral("Tab 1"));
        QCOMPARE(result.compatibilityTabCaption, QStringLiteral("Tab 2"));
        // With no verdict yet, VerdictText falls back to the placeholder label rather than naming
        // a level.
        QCOMPARE(VerdictText(result), QStringLiteral("lblCompatibility"));
    }

    void runWithTheListsFirstEntries() {
        CurrentComparison current;
        ComparisonResult result;
        // 1 January falls in Birch for both people, so both halves and the verdict come from Birch
        // paired with itself.
        RunComparison(Entries(Person("ANNA", 1, 1, 1900), Person("BOB", 1, 1, 1900)), current,
                      result);
        QCOMPARE(result.you.signName, QStringLiteral("The Birch Tree"));
        QCOMPARE(result.partner.signName, QStringLiteral("The Birch Tree"));
        QCOMPARE(result.you.picture, 3);
        // The summary date is written as day/month name/year, with the month taken by name rather
        // than by number.
        QCOMPARE(result.you.summaryDateOfBirth, QStringLiteral("1/January/1900"));
        QCOMPARE(result.partner.summaryDateOfBirth, QStringLiteral("1/January/1900"));
        QCOMPARE(result.you.summarySign, QStringLiteral("The Birch Tree"));
        QCOMPARE(VerdictText(result), QStringLiteral("You both are less compatible"));
        // After a run, the selected tab is 2, the compatibility tab whose placeholder caption was
        // Tab 2.
        QCOMPARE(result.selectedTab, 2);
        QCOMPARE(result.you.characteristicsTabCaption, QStringLiteral("ANNA's Characteristics"));
        QCOMPARE(result.partner.characteristicsTabCaption, QStringLiteral("BOB's Characteristics"));
        QCOMPARE(result.compatibilityTabCaption, QStringLiteral("Compatibility With Partner"));
        // Both halves hold the whole Birch profile as the catalogue writes it.
        for (const PersonResult* person : {&result.you, &result.partner}) {
            const QStringList differences =
                DifferencesFrom(testing::TypedSignOf(TreeSign::Birch), *person);
            QVERIFY2(differences.isEmpty(), qPrintable(differences.join(u'\n')));
        }
        // The record holds the month as a name as well, for example January for month 1.
        QCOMPARE(current.you, (BirthDetails{"ANNA", 1, "January", 1900}));
        QCOMPARE(current.partner, (BirthDetails{"BOB", 1, "January", 1900}));
    }

    // Every sign on each side once: the user's sign with the sign five places further on as
    // the partner's, the user born on the first day of the sign and the partner on the last.
    void runFillsBothHalvesFromTheTable_data() { testing::AddEverySignOnEachSide(); }
    void runFillsBothHalvesFromTheTable() {
        QFETCH(int, yours);
        QFETCH(int, partners);
        // The data columns are indices into kTypedSigns, so each row names its two signs by their
        // position in that table.
        const TypedSign& you = kTypedSigns[yours];
        const TypedSign& partner = kTypedSigns[partners];
        CurrentComparison current;
        ComparisonResult result;
        // A first run with the signs the other way round, so that a text the second run fails
        // to replace still shows the other sign's.
        RunComparison(Entries(Person("A", partner.lastDay.day, partner.lastDay.month, 1975),
                              Person("B", you.firstDay.day, you.firstDay.month, 1980)),
                      current, result);
        RunComparison(Entries(Person("A", you.firstDay.day, you.firstDay.month, 1980),
                              Person("B", partner.lastDay.day, partner.lastDay.month, 1975)),
                      current, result);
        const QStringList yourDifferences = DifferencesFrom(you, result.you);
        QVERIFY2(yourDifferences.isEmpty(), qPrintable(yourDifferences.join(u'\n')));
        const QStringList partnersDifferences = DifferencesFrom(partner, result.partner);
        QVERIFY2(partnersDifferences.isEmpty(), qPrintable(partnersDifferences.join(u'\n')));
    }

    // One current/result pair is reused for four runs, and each run overwrites the verdict, which
    // shows that the level depends on which sign belongs to the user.
    void verdictDependsOnWhoIsYou() {
        CurrentComparison current;
        ComparisonResult result;
        // Elder (1 December) with Birch (1 January), then the other way round.
        RunComparison(Entries(Person("A", 1, 12, 1970), Person("B", 1, 1, 1970)), current, result);
        QCOMPARE(result.verdict, std::optional(CompatibilityLevel::VeryHigh));
        RunComparison(Entries(Person("A", 1, 1, 1970), Person("B", 1, 12, 1970)), current, result);
        QCOMPARE(result.verdict, std::optional(CompatibilityLevel::Less));
        // Ash (1 March) with Ivy (1 October): moderate; Ivy with Ash: very high.
        RunComparison(Entries(Person("A", 1, 3, 1970), Person("B", 1, 10, 1970)), current, result);
        QCOMPARE(result.verdict, std::optional(CompatibilityLevel::Moderate));
        RunComparison(Entries(Person("A", 1, 10, 1970), Person("B", 1, 3, 1970)), current, result);
        QCOMPARE(result.verdict, std::optional(CompatibilityLevel::VeryHigh));
    }

    // Trimming reaches only the CurrentComparison record: two spaces become an empty name and "
    // ZOE " becomes ZOE, while the shown summary and caption keep the text as typed.
    void namesOfSpacesAreTrimmedInTheRecordOnly() {
        CurrentComparison current;
        ComparisonResult result;
        RunComparison(Entries(Person("  ", 1, 1, 1900), Person(" ZOE ", 1, 1, 1900)), current,
                      result);
        QCOMPARE(current.you.name, QString());
        QCOMPARE(current.partner.name, QStringLiteral("ZOE"));
        QCOMPARE(result.you.summaryName, QStringLiteral("  "));
        // The caption appends "'s Characteristics" to the untrimmed name, so the leading spaces
        // stay in it.
        QCOMPARE(result.you.characteristicsTabCaption, QStringLiteral("  's Characteristics"));
        QCOMPARE(result.partner.summaryName, QStringLiteral(" ZOE "));
    }

    void trimmingRemovesBlanksOnly() {
        // TrimSpaces strips only the space character; tabs, carriage returns and line feeds
        // survive, and an all-space string comes back empty.
        QCOMPARE(TrimSpaces(QStringLiteral("  A B  ")), QStringLiteral("A B"));
        QCOMPARE(TrimSpaces(QStringLiteral("\tA\r\n")), QStringLiteral("\tA\r\n"));
        QCOMPARE(TrimSpaces(QStringLiteral("   ")), QString());
    }

    void secondRunReplacesThePartnerOnly() {
        CurrentComparison current;
        ComparisonResult result;
        RunComparison(Entries(Person("A", 15, 6, 1980), Person("B", 1, 1, 1990)), current, result);
        // A copy of the whole user half is kept so that it can be compared whole after a second
        // run with the same user entries.
        const PersonResult yoursBefore = result.you;
        RunComparison(Entries(Person("A", 15, 6, 1980), Person("C", 20, 8, 1991)), current, result);
        QCOMPARE(result.you, yoursBefore);
        QCOMPARE(result.partner.signName, QStringLiteral("The Hazel Tree"));
        // 20 August gives Hazel, shown with picture 5 and Mercury as its planet, replacing the
        // Birch that 1 January 1990 gave in the first run.
        QCOMPARE(result.partner.picture, 5);
        QCOMPARE(result.partner.profile[&SignProfile::rulingPlanet], QStringLiteral("Mercury"));
        QCOMPARE(result.partner.summaryName, QStringLiteral("C"));
        QCOMPARE(result.partner.summaryDateOfBirth, QStringLiteral("20/August/1991"));
        QCOMPARE(result.partner.characteristicsTabCaption, QStringLiteral("C's Characteristics"));
        // Oak with Hazel.
        QCOMPARE(result.verdict, std::optional(CompatibilityLevel::Moderate));
        QCOMPARE(current.partner, (BirthDetails{"C", 20, "August", 1991}));
    }

    void aPersonWithoutASignKeepsTheEarlierSign() {
        CurrentComparison current;
        ComparisonResult result;
        RunComparison(Entries(Person("A", 1, 12, 1970), Person("B", 1, 1, 1970)), current, result);
        const PersonResult partnerBefore = result.partner;
        // The user's month moves to August, so the user half changes in this run while the
        // partner's entries stay the same apart from the cleared month.
        BirthEntries noPartnerSign = Entries(Person("A", 1, 8, 1970), Person("B", 1, 1, 1970));
        // A month index of -1 gives the partner no sign, so the partner half keeps every text from
        // the first run.
        noPartnerSign.partner.month.index = -1;  // a list without a selection
        RunComparison(noPartnerSign, current, result);
        QCOMPARE(result.partner.signName, partnerBefore.signName);
        QCOMPARE(result.partner.picture, partnerBefore.picture);
        QCOMPARE(result.partner.profile, partnerBefore.profile);
        // Holly (you, 1 August) is judged against the Birch that the partner side still shows.
        QCOMPARE(result.you.signName, QStringLiteral("The Holly Tree"));
        QCOMPARE(result.verdict, std::optional(CompatibilityLevel::Less));
    }

    void verdictWhenTheShownNamesAreNoSigns() {
        // Before any sign was shown, a user without a sign leaves the verdict as it was...
        CurrentComparison current;
        ComparisonResult result;
        BirthEntries entries = Entries(Person("A", 1, 1, 1970), Person("B", 1, 1, 1970));
        // A day index of 31 leaves the user without a sign, as the unchanged Label1 placeholder
        // below shows.
        entries.you.day.index = 31;
        RunComparison(entries, current, result);
        QCOMPARE(result.you.signName, QStringLiteral("Label1"));
        // With no earlier verdict and no sign for the user, the verdict stays empty and the text
        // keeps its placeholder.
        QVERIFY(!result.verdict.has_value());
        QCOMPARE(VerdictText(result), QStringLiteral("lblCompatibility"));
        // ...while a partner without a sign name makes the verdict the lowest level.
        ComparisonResult fresh;
        entries = Entries(Person("A", 1, 3, 1970), Person("B", 1, 1, 1970));
        // Month index 12 gives the partner no sign, so the partner half still reads Label1.
        entries.partner.month.index = 12;
        RunComparison(entries, current, fresh);
        QCOMPARE(fresh.you.signName, QStringLiteral("The Ash Tree"));
        QCOMPARE(fresh.partner.signName, QStringLiteral("Label1"));
        // Ash judged against a partner whose shown name is no sign still produces a verdict, the
        // lowest level.
        QCOMPARE(fresh.verdict, std::optional(CompatibilityLevel::Less));
    }

    void unconvertibleNumbersKeepTheRecordedValue() {
        CurrentComparison current;
        ComparisonResult result;
        RunComparison(Entries(Person("A", 5, 5, 1985), Person("B", 6, 6, 1986)), current, result);
        BirthEntries entries = Entries(Person("A", 7, 7, 1987), Person("B", 8, 8, 1988));
        // Day text that cannot be converted keeps the day recorded by the first run, 5, while the
        // year 1987 in the same entry is still taken.
        entries.you.day.text = QStringLiteral("seven");
        entries.partner.year.text = QStringLiteral("99999");  // does not fit 16 bits
        RunComparison(entries, current, result);
        // 99999 is above 32767, the largest qint16, so the partner's year keeps 1986 while the
        // partner's day, 8, is updated.
        QCOMPARE(current.you.day, qint16(5));
        QCOMPARE(current.you.year, qint16(1987));
        QCOMPARE(current.partner.day, qint16(8));
        QCOMPARE(current.partner.year, qint16(1986));
        // The month still becomes July even though the day text failed, so each field is converted
        // and kept on its own.
        QCOMPARE(current.you.month, QStringLiteral("July"));
    }

    void fillingASideLeavesNoTraceOfTheEarlierSign() {
        ComparisonResult result;
        FillSignProfile(TreeSign::Birch, Side::You, result);
        // Filling Hawthorn over Birch has to replace every profile text; the characteristics
        // length of 1242 and the planet Vulcan come only from Hawthorn.
        FillSignProfile(TreeSign::Hawthorn, Side::You, result);
        const ProfileTexts& p = result.you.profile;
        QCOMPARE(p[&SignProfile::rulingPlanet], QStringLiteral("Vulcan"));
        QCOMPARE(p[&SignProfile::luckyMonth], QStringLiteral("April/ May"));
        QCOMPARE(p[&SignProfile::famousPeople],
                 QStringLiteral("John F. Kennedy, Sir Arthur Conan Doyle, Florence Nightingale"));
        QCOMPARE(p[&SignProfile::characteristics].size(), 1242);
        QCOMPARE(result.you.signName, QStringLiteral("Label1"));  // not the filler's business
        // Both sides filled with one sign read the same.
        FillSignProfile(TreeSign::Hawthorn, Side::Partner, result);
        QCOMPARE(result.partner.profile, result.you.profile);
        // Reed and Elder have the same ruling animal text, so after these two fills both sides
        // read the same for that field even though the signs differ.
        FillSignProfile(TreeSign::Reed, Side::You, result);
        FillSignProfile(TreeSign::Elder, Side::Partner, result);
        QCOMPARE(result.you.profile[&SignProfile::rulingAnimal],
                 QStringLiteral("The hound dog which symbolizes loyalty and honor"));
        QCOMPARE(result.partner.profile[&SignProfile::rulingAnimal],
                 result.you.profile[&SignProfile::rulingAnimal]);
    }
};

// The generated main runs the slots without creating any application object, so nothing these
// tests call may need one.
QTEST_APPLESS_MAIN(TestComparison)
#include "tst_comparison.moc"
