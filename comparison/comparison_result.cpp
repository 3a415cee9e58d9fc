/*
 * Builds the result window's starting state and fills a side with a sign's profile. The
 * constructor gives each side its own placeholder texts, and ProfileTexts starts every row at its
 * placeholder. FillSignProfile then overwrites one side row by row through kProfileFields.
 * PersonOf picks the side a caller writes to, and VerdictText shows either the level's text or the
 * label placeholder.
 */
#include "comparison/comparison_result.h"

namespace lindenmere {
namespace {

PersonResult PlaceholderPerson(const char* name, const char* dateOfBirth, const char* sign,
                               const char* tab) {
    PersonResult person;
    person.signName = QStringLiteral("Label1");
    person.picture = 1;
    person.summaryName = QLatin1String(name);
    person.summaryDateOfBirth = QLatin1String(dateOfBirth);
    person.summarySign = QLatin1String(sign);
    person.characteristicsTabCaption = QLatin1String(tab);
    return person;
}

}  // namespace

QString ToQString(std::string_view text) {
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

ProfileTexts::ProfileTexts() {
    for (std::size_t i = 0; i < kProfileFieldCount; ++i) {
        texts[i] = ToQString(kProfileFields[i].placeholder);
    }
}

// Both sides start with no sign, sign name "Label1" and picture 1; only the summary labels and the
// tab caption differ.
ComparisonResult::ComparisonResult()
    : you(PlaceholderPerson("lblYourName", "lblYourDateOfBirth", "lblYourCelticTreeSign", "Tab 0")),
      partner(PlaceholderPerson("lblYourPartnerName", "lblYourPartnerDateOfBirth",
                                "lblYourPartnerCelticTreeSign", "Tab 1")),
      compatibilityTabCaption(QStringLiteral("Tab 2")) {}

QString VerdictText(const ComparisonResult& result) {
    return result.verdict ? ToQString(CompatibilityText(*result.verdict))
                          : QStringLiteral("lblCompatibility");
}

PersonResult& PersonOf(ComparisonResult& result, Side side) {
    return side == Side::You ? result.you : result.partner;
}

void FillSignProfile(TreeSign sign, Side side, ComparisonResult& result) {
    const SignProfile& from = ProfileOf(sign);
    PersonResult& person = PersonOf(result, side);
    person.sign = sign;
    // Each row names a SignProfile member: the same member pointer reads the sign's text and picks
    // the row in `profile`, so every row is replaced.
    for (const ProfileField& field : kProfileFields) {
        person.profile[field.member] = ToQString(from.*field.member);
    }
}

}  // namespace lindenmere
