/*
 * Checks a snapshot of the inputs, then runs a comparison into the long-lived result.
 * FirstProblemIn must pass before RunComparison is called. RunComparison records trimmed details,
 * places each side's sign, derives the verdict from the sign names the result now holds, then
 * writes summaries and tab captions. Any step that cannot work something out leaves the earlier
 * value in place.
 */
#include "comparison/comparison_run.h"

#include "comparison/text_rules.h"
#include "core/sign_lookup.h"

namespace lindenmere {
namespace {

// Month indexes are 0-based from "January", so 3, 5, 8 and 10 are the 30-day months April, June,
// September and November.
bool IsShortMonth(qint16 monthIndex) {
    return monthIndex == 3 || monthIndex == 5 || monthIndex == 8 || monthIndex == 10;
}

// Day indexes are 0-based too: in a 30-day month only index 30 (the 31st) fails, and in February
// index 28 (the 29th) passes while 29 and 30 fail. `february` is set whether or not the day fails.
bool IsDayAfterMonthEnd(const PersonEntries& person, bool& february) {
    february = person.month.index == 1;
    if (IsShortMonth(person.month.index)) {
        return person.day.index > 29;
    }
    return february && person.day.index > 28;
}

// A number from a list text; a text that is not one leaves the earlier value in place.
void ConvertInto(const QString& text, qint16& field) {
    bool ok = false;
    const short value = TrimSpaces(text).toShort(&ok);
    if (ok) {
        field = value;
    }
}

// Name and month are trimmed. A day or year text that is not a number keeps the value an earlier
// run stored.
void Capture(const PersonEntries& entries, BirthDetails& details) {
    details.name = TrimSpaces(entries.name);
    ConvertInto(entries.year.text, details.year);
    details.month = TrimSpaces(entries.month.text);
    ConvertInto(entries.day.text, details.day);
}

void PlaceSign(const PersonEntries& entries, Side side, ComparisonResult& result) {
    const std::optional<TreeSign> sign = SignFromBirthDate(entries.month.index, entries.day.index);
    // With no sign found, this side keeps its earlier sign name, picture and profile.
    if (!sign) {
        return;
    }
    PersonResult& person = PersonOf(result, side);
    person.signName = ToQString(DisplayName(*sign));
    person.picture = PictureNumber(*sign);
    FillSignProfile(*sign, side, result);
}

std::optional<TreeSign> SignNamed(const QString& name) {
    // A name with a character outside Latin-1 would not survive the round trip, so it matches no
    // sign.
    const QByteArray latin1 = name.toLatin1();
    if (QString::fromLatin1(latin1) != name) {
        return std::nullopt;
    }
    return SignFromDisplayName(std::string_view(latin1.constData(), latin1.size()));
}

void WriteSummary(const PersonEntries& entries, PersonResult& person) {
    person.summaryName = entries.name;
    // Built from the list texts as shown, for example "12/March/1980".
    person.summaryDateOfBirth = entries.day.text + QLatin1Char('/') + entries.month.text +
                                QLatin1Char('/') + entries.year.text;
    // Copied after PlaceSign, so it may be a sign from an earlier run.
    person.summarySign = person.signName;
}

}  // namespace

std::optional<ValidationProblem> FirstProblemIn(const BirthEntries& entries) {
    bool february = false;
    // Your name, your date, your partner's name, your partner's date: the first failure is
    // returned.
    if (entries.you.name.isEmpty()) {
        return ValidationProblem{QStringLiteral("Please Enter Your Name !"), false,
                                 FocusTarget::YourName};
    }
    if (IsDayAfterMonthEnd(entries.you, february)) {
        // `february` changes the wording only on your side; the partner's date has a single
        // message.
        return ValidationProblem{february
                                     ? QStringLiteral("Please Enter Your Correct Date Of Birth")
                                     : QStringLiteral("Please Enter Correct Date Of Birth"),
                                 true, FocusTarget::None};
    }
    if (entries.partner.name.isEmpty()) {
        return ValidationProblem{QStringLiteral("Please Enter Your Partner's Name !"), false,
                                 FocusTarget::PartnerName};
    }
    if (IsDayAfterMonthEnd(entries.partner, february)) {
        return ValidationProblem{
            QStringLiteral("Please Enter Correct Date Of Birth Of Your Partner"), true,
            FocusTarget::None};
    }
    return std::nullopt;
}

void RunComparison(const BirthEntries& entries, CurrentComparison& current,
                   ComparisonResult& result) {
    Capture(entries.you, current.you);
    Capture(entries.partner, current.partner);

    PlaceSign(entries.you, Side::You, result);
    PlaceSign(entries.partner, Side::Partner, result);

    // The verdict is looked up from the names the result holds, so a side whose sign could not be
    // worked out this time is judged by what it showed before.
    if (const std::optional<TreeSign> yours = SignNamed(result.you.signName)) {
        const std::optional<TreeSign> partners = SignNamed(result.partner.signName);
        // A partner name that names no sign gives Less, whereas an unreadable name on your side
        // leaves the verdict unchanged.
        result.verdict = partners ? VerdictFor(*yours, *partners) : CompatibilityLevel::Less;
    }

    WriteSummary(entries.you, result.you);
    WriteSummary(entries.partner, result.partner);

    const QString characteristics = QStringLiteral("'s Characteristics");
    // The captions use the names as typed, untrimmed, unlike `current`.
    result.you.characteristicsTabCaption = entries.you.name + characteristics;
    result.partner.characteristicsTabCaption = entries.partner.name + characteristics;
    result.compatibilityTabCaption = QStringLiteral("Compatibility With Partner");
    // Switches to the compatibility tab, the third one.
    result.selectedTab = 2;
}

}  // namespace lindenmere
