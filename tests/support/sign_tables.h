#pragma once

// The 13 signs as the catalogue writes them: every profile text, the display name, the picture
// number and the shape of the characteristics text, typed out by hand so that tests compare the
// program with an account of the signs that does not come from the program itself. Spellings
// ("The Howthron Tree", "Chieftian", "April/ May") are kept exactly as written.

#include <QString>
#include <QTest>
#include <array>
#include <cstddef>
#include <string_view>

#include "core/tree_sign.h"

namespace lindenmere::testing {

inline constexpr std::size_t kTypedFieldCount = 12;

// One profile field as the result window and the report show it: the caption the report prints
// before its value, and the controls that show it on the user's and the partner's tab.
struct TypedField {
    const char* name;
    const char* reportCaption;
    const char* yourControl;
    const char* partnersControl;
    const char* heading;  // the heading the result window shows above the value
};

// The twelve short fields, in the order a profile is shown and printed.
inline constexpr std::array<TypedField, kTypedFieldCount> kTypedFields = {{
    {"rulingPlanet", "The Ruling Planet:", "lblRullingPlanet", "lblPartnerRullingPlanet",
     "The Ruling Planet"},
    {"rulingDeity", "The Ruling Deity:", "lblRullingDeity", "lblPartnerRullingDeity",
     "The Ruling Deity"},
    {"rulingAnimal", "The Ruling Animal: ", "lblRullingAnimal", "lblPartnerRullingAnimal",
     "The Ruling Animal"},
    {"oghamTerm", "Ogham Term:", "lblOghamTerm", "lblPartnerOghamTerm", "Ogham Term"},
    {"luckyColor", "Lucky Color :", "lblLuckyColor", "lblPartnerLuckyColor", "Lucky Color"},
    {"luckyMonth", "Lucky Month :", "lblLuckyMonth", "lblPartnerLuckyMonth", "Lucky Month"},
    {"luckyLetter", "Lucky Letter :", "lblLuckyLetter", "lblPartnerLuckyLetter", "Lucky Letter"},
    {"luckyGemStone", "Lucky Gemstone :", "lblLuckyGemStone", "lblPartnerLuckyGemStone",
     "Lucky Gemstone"},
    {"luckyFlower", "Lucky Flower :", "lblLuckyFlower", "lblPartnerLuckyFlower", "Lucky Flower"},
    {"signClass", "Class :", "lblClass", "lblPartnerClass", "Class"},
    {"polarity", "Polarity :", "lblPolarity", "lblPartnerPolarity", "Polarity"},
    {"famousPeople", "Some Famous People born under this Sign :", "lblFamousPersonBorn",
     "lblPartnerFamousPersonBorn", "Some Famous People born under this Sign"},
}};

// The long characteristics text comes last, shown in a text box rather than a label.
inline constexpr TypedField kTypedCharacteristics = {"characteristics", "Characteristics :-",
                                                     "txtCharacterstic", "txtPartnerCharacterstic",
                                                     "Characteristics :-"};

// A built-in text of the program (plain ASCII) as a QString.
inline QString Latin1(std::string_view text) {
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

struct CalendarDay {
    int day;
    int month;  // 1 to 12
};

struct TypedSign {
    TreeSign sign;
    const char* tag;  // the sign's short name, for test row names
    const char* displayName;
    int pictureNumber;
    CalendarDay firstDay;  // the sign's span through the year, both ends included
    CalendarDay lastDay;
    std::array<const char*, kTypedFieldCount> fields;  // in kTypedFields order
    std::array<int, 3> pieceLengths;                   // characteristics pieces; 0: no such piece
    int joinedLength;
    const char* firstSentence;  // how the characteristics text begins

    QString field(std::size_t index) const { return QString::fromLatin1(fields[index]); }
    QString name() const { return QString::fromLatin1(displayName); }
};

// In catalogue order, Birch to Elder.
inline const std::array<TypedSign, kSignCount> kTypedSigns = {{
    {TreeSign::Birch,
     "Birch",
     "The Birch Tree",
     3,
     {24, 12},
     {20, 1},
     {"Sun", "The warrior God - Lugh", "The White Stag which symbolizes ambition and ideals",
      "Beith", "White", "November", "B", "Rock Crystal", "Common Daisy", "Peasant", "Feminine",
      "Louis Pasteur, Richard Nixon, Mel Gibson"},
     {192, 830, 105},
     1127,
     "The term Birch means Rebirth or Renewal."},
    {TreeSign::Rowan,
     "Rowan",
     "The Rowan Tree",
     10,
     {21, 1},
     {17, 2},
     {"Uranus", "The fertility goddess - Brigid",
      "The Dragon which symbolizes inspiration and creativity", "Luis", "Red/Grey", "December", "L",
      "Peridot", "Snowdrop", "Peasant", "Masculine",
      "Jules Verne, Charles Dickens, Charles Darwin"},
     {420, 602, 153},
     1175,
     "As per the Celtic belief, Rowan Trees are generally planted in order to waive off all "
     "evils."},
    {TreeSign::Ash,
     "Ash",
     "The Ash Tree",
     2,
     {18, 2},
     {17, 3},
     {"Neptune", "The magician and the trickster god - Gwydion",
      "The Adder which symbolizes wisdom and energy", "Nion", "Green", "March", "N", "Coral",
      "Wood Anemone / Buttercup", "Chieftian", "Feminine",
      "George Washington, Jane Austen, Albert Einstein"},
     {460, 562, 159},
     1181,
     "Ash is well known as a sacred tree."},
    {TreeSign::Alder,
     "Alder",
     "The Alder Tree",
     1,
     {18, 3},
     {14, 4},
     {"Mars", "The god of the spiritual world - Bran, the Blessed",
      "The fox which symbolizes cunningness and skill", "Fern", "Crimson", "January", "F and V",
      "Ruby", "Broom", "Chieftian", "Masculine", "Harry Houdini, Eric Clapton, Eddie Murphy"},
     {270, 764, 0},
     1034,
     "Energetic, Courageous and determination are the keywords of the Alder people."},
    {TreeSign::Willow,
     "Willow",
     "The Willow Tree",
     12,
     {15, 4},
     {12, 5},
     {"Moon", "The Moon goddess - Ceridwen",
      "The hare which symbolizes quick adoptions and adjustments", "Saille", "Any bright color",
      "February", "S", "Moonstone", "Primrose", "Peasant", "Feminine",
      "William Shakespeare, Leonardo Da Vinci, Sigmund Freud"},
     {431, 861, 0},
     1292,
     "This tree is considered to be scared to the Moon."},
    {TreeSign::Hawthorn,
     "Hawthorn",
     "The Howthron Tree",
     4,
     {13, 5},
     {9, 6},
     {"Vulcan", "The summer flower goddess - Olwen", "The owl which symbolizes patience and wisdom",
      "Uath", "Purple", "April/ May", "H", "Topaz", "Wood Sorrel", "Peasant", "Masculine",
      "John F. Kennedy, Sir Arthur Conan Doyle, Florence Nightingale"},
     {302, 940, 0},
     1242,
     "Hawthorn symbolizes psychic protection."},
    {TreeSign::Oak,
     "Oak",
     "The Oak Tree",
     8,
     {10, 6},
     {7, 7},
     {"Jupiter", "The father of all Gods - Dagda", "The wren which symbolizes simplicity and wit",
      "Duir", "Black and dark brown", "May", "D", "Diamond", "Coltsfoot", "Chieftain", "Masculine",
      "Princess Diana, Tom Cruise"},
     {281, 915, 0},
     1196,
     "The oak tree is considered as one of the most sacred tree of the Druids."},
    {TreeSign::Holly,
     "Holly",
     "The Holly Tree",
     6,
     {8, 7},
     {4, 8},
     {"Earth", "The smith god - Govannon", "The unicorn which symbolizes strength and purity",
      "Tinn", "Dark grey", "June", "T", "Red Carnelian", "Meadow - Sweet", "Peasant", "Feminine",
      "Harry Ford, Harrison Ford, Sandra Bullock"},
     {490, 810, 0},
     1300,
     "Holly was honored as the successor of the Celtic chieftains."},
    {TreeSign::Hazel,
     "Hazel",
     "The Hazel Tree",
     5,
     {5, 8},
     {1, 9},
     {"Mercury", "The sea god and the god of disguise - Manannan Mac Lir",
      "The salmon which symbolizes inspiration", "Coll", "Brown", "July", "K and C", "Amethyst",
      "Vervain", "Chieftain", "Feminine", "Napoleon, Madonna, Lord Tennyson"},
     {531, 701, 0},
     1232,
     "As we all know, Hazel nuts are the source of knowledge and wisdom."},
    {TreeSign::Vine,
     "Vine",
     "The Vine Tree",
     11,
     {2, 9},
     {29, 9},
     {"Venus", "The god of light - Tuatha De Dannan",
      "The swan which symbolizes beauty and has a graceful nature", "Muin", "All multi-hued colors",
      "August", "M", "Emerald", "Valerian", "Chieftain", "Androgynous",
      "Will Smith, Stephen King, Greta Garbo"},
     {447, 753, 0},
     1200,
     "It is known to all of us that the grapevine needs extra care to bear fruits."},
    {TreeSign::Ivy,
     "Ivy",
     "The Ivy Tree",
     7,
     {30, 9},
     {27, 10},
     {"Persephone", "The fairy god - Guinevere",
      "The butterfly which symbolizes colorful nature and faith", "Gort", "Sky blue", "September",
      "G", "Opal", "Woody Nightshade", "Chieftain", "Masculine",
      "Mahatma Gandhi, Oscar Wilde, Margaret Thatcher"},
     {410, 807, 0},
     1217,
     "The power of the Ivy plant is to bend and to cling."},
    {TreeSign::Reed,
     "Reed",
     "The Reed Tree",
     9,
     {28, 10},
     {24, 11},
     {"Pluto", "The underworld god - Pwyll", "The hound dog which symbolizes loyalty and honor",
      "Ngetal", "Grass green", "October", "N and G", "Jasper", "Water Mint", "Shrub", "Feminine",
      "Cleopatra, Marie Curie, Bill Gates"},
     {866, 0, 0},
     866,
     "The Celts used Reeds were used for making pens."},
    {TreeSign::Elder,
     "Elder",
     "The Elder Tree",
     13,
     {25, 11},
     {23, 12},
     {"Saturn", "The crown goddess - Cailleach Beara",
      "The hound dog which symbolizes loyalty and honor", "Ruis", "Red", "The month of Samhain",
      "R", "Jet or Black Amber", "Dandelion", "Shrub", "Masculine",
      "Beethoven, Sir Winston Churchill, Frank Sinatra"},
     {525, 708, 0},
     1233,
     "The name implies the Elder people are brave, extrovert in nature and are self sufficient."},
}};

inline const TypedSign& TypedSignOf(TreeSign sign) {
    for (const TypedSign& typed : kTypedSigns) {
        if (typed.sign == sign) {
            return typed;
        }
    }
    qFatal("no typed row for sign %d", int(sign));
}

// Data rows "yours" and "partners" (indexes into kTypedSigns) that put every sign on each side
// once: the user's sign with the sign five places further on as the partner's.
inline void AddEverySignOnEachSide() {
    QTest::addColumn<int>("yours");
    QTest::addColumn<int>("partners");
    for (std::size_t yours = 0; yours < kTypedSigns.size(); ++yours) {
        const std::size_t partners = (yours + 5) % kTypedSigns.size();
        QTest::addRow("%s with %s", kTypedSigns[yours].tag, kTypedSigns[partners].tag)
            << int(yours) << int(partners);
    }
}

}  // namespace lindenmere::testing
