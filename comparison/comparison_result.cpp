#include "comparison/comparison_result.h"

#include "core/sign_profile.h"

namespace lindenmere {
namespace {

ProfileTexts PlaceholderProfile() {
    ProfileTexts p;
    p.rulingPlanet = QStringLiteral("Planet");
    p.rulingDeity = QStringLiteral("The sea god and the god of disguise - Manannan Mac Lir");
    p.rulingAnimal = QStringLiteral(
        "The White Stag which symbolizes ambition and ideals. The White Stag which symbolizes "
        "ambition and ideals");
    p.oghamTerm = QStringLiteral("Ogham Tetm");
    p.luckyColor = QStringLiteral("Color");
    p.luckyMonth = QStringLiteral("The month of Samhain");
    p.luckyLetter = QStringLiteral("Letter");
    p.luckyGemStone = QStringLiteral("Gemstone");
    p.luckyFlower = QStringLiteral("Flower");
    p.signClass = QStringLiteral("class");
    p.polarity = QStringLiteral("Polarity");
    p.famousPeople =
        QStringLiteral("John F. Kennedy, Sir Arthur Conan Doyle, Florence Nightingale.");
    return p;
}

PersonResult PlaceholderPerson(const char* name, const char* dateOfBirth, const char* sign,
                               const char* tab) {
    PersonResult person;
    person.signName = QStringLiteral("Label1");
    person.picture = 1;
    person.profile = PlaceholderProfile();
    person.summaryName = QLatin1String(name);
    person.summaryDateOfBirth = QLatin1String(dateOfBirth);
    person.summarySign = QLatin1String(sign);
    person.characteristicsTabCaption = QLatin1String(tab);
    return person;
}

}  // namespace

QString Text(std::string_view view) {
    return QString::fromLatin1(view.data(), static_cast<qsizetype>(view.size()));
}

ComparisonResult::ComparisonResult()
    : you(PlaceholderPerson("lblYourName", "lblYourDateOfBirth", "lblYourCelticTreeSign", "Tab 0")),
      partner(PlaceholderPerson("lblYourPartnerName", "lblYourPartnerDateOfBirth",
                                "lblYourPartnerCelticTreeSign", "Tab 1")),
      compatibilityTabCaption(QStringLiteral("Tab 2")) {}

QString VerdictText(const ComparisonResult& result) {
    return result.verdict ? Text(CompatibilityText(*result.verdict))
                          : QStringLiteral("lblCompatibility");
}

PersonResult& PersonOf(ComparisonResult& result, Side side) {
    return side == Side::You ? result.you : result.partner;
}

void FillSignProfile(TreeSign sign, Side side, ComparisonResult& result) {
    const SignProfile& from = ProfileOf(sign);
    PersonResult& person = PersonOf(result, side);
    person.sign = sign;
    ProfileTexts& to = person.profile;
    to.rulingPlanet = Text(from.rulingPlanet);
    to.rulingDeity = Text(from.rulingDeity);
    to.rulingAnimal = Text(from.rulingAnimal);
    to.oghamTerm = Text(from.oghamTerm);
    to.luckyColor = Text(from.luckyColor);
    to.luckyMonth = Text(from.luckyMonth);
    to.luckyLetter = Text(from.luckyLetter);
    to.luckyGemStone = Text(from.luckyGemStone);
    to.luckyFlower = Text(from.luckyFlower);
    to.signClass = Text(from.signClass);
    to.polarity = Text(from.polarity);
    to.famousPeople = Text(from.famousPeople);
    to.characteristics = Text(from.characteristics);
}

}  // namespace lindenmere
