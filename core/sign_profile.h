/*
 * Gathers each sign's constant texts into a SignProfile, and kProfileFields records how each field
 * is captioned in the report and which result-window controls show it. A field is reached through
 * a pointer to member, so code walking kProfileFields can read profile.*field.member for any
 * sign's profile from ProfileOf. FieldIndex maps such a pointer back to its row. Join concatenates
 * the characteristics pieces at compile time into detail::kXText objects, kSignProfiles holds
 * views into those objects, and PiecesOf hands out the same pieces unjoined.
 */
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "core/characteristics_text.h"
#include "core/tree_sign.h"

namespace lindenmere {

// One sign's constant texts, in the order the result window and the report show them.
struct SignProfile {
    // Every field but characteristics views a string literal, so its data lives for the whole
    // program.
    std::string_view rulingPlanet;
    std::string_view rulingDeity;
    std::string_view rulingAnimal;
    std::string_view oghamTerm;
    std::string_view luckyColor;
    std::string_view luckyMonth;
    std::string_view luckyLetter;
    std::string_view luckyGemStone;
    std::string_view luckyFlower;
    std::string_view signClass;
    std::string_view polarity;
    std::string_view famousPeople;
    // Views a detail joined text, which has no terminating null. Read it by its size, never as a C
    // string through data().
    std::string_view characteristics;
};

// One field of a profile as the program shows and prints it.
struct ProfileField {
    // The SignProfile member this row describes. profile.*member yields that sign's value, and
    // FieldIndex compares these pointers to find the row.
    std::string_view SignProfile::*member;
    std::string_view reportCaption;  // printed before the value in the report
    // Object names of the result window's controls that show the user's and the partner's value,
    // and of the headings above them.
    std::string_view yourValueControl;
    std::string_view partnersValueControl;
    std::string_view yourHeading;
    std::string_view partnersHeading;
    // Empty for the characteristics row.
    std::string_view placeholder;  // what the result window shows before any sign is found
};

// Every field once, in the order the result window lists them and the report prints them.
// Captions and control names are written as they stand ("The Ruling Animal: " ends in a blank,
// "lblRullingPlanet" has its double l).
inline constexpr std::array<ProfileField, 13> kProfileFields = {{
    {&SignProfile::rulingPlanet, "The Ruling Planet:", "lblRullingPlanet",
     "lblPartnerRullingPlanet", "Label1", "Label16", "Planet"},
    {&SignProfile::rulingDeity, "The Ruling Deity:", "lblRullingDeity", "lblPartnerRullingDeity",
     "Label2", "Label17", "The sea god and the god of disguise - Manannan Mac Lir"},
    {&SignProfile::rulingAnimal, "The Ruling Animal: ", "lblRullingAnimal",
     "lblPartnerRullingAnimal", "Label3", "Label18",
     "The White Stag which symbolizes ambition and ideals. The White Stag which symbolizes "
     "ambition and ideals"},
    {&SignProfile::oghamTerm, "Ogham Term:", "lblOghamTerm", "lblPartnerOghamTerm", "Label4",
     "Label19", "Ogham Tetm"},
    {&SignProfile::luckyColor, "Lucky Color :", "lblLuckyColor", "lblPartnerLuckyColor", "Label5",
     "Label25", "Color"},
    {&SignProfile::luckyMonth, "Lucky Month :", "lblLuckyMonth", "lblPartnerLuckyMonth", "Label6",
     "Label27", "The month of Samhain"},
    {&SignProfile::luckyLetter, "Lucky Letter :", "lblLuckyLetter", "lblPartnerLuckyLetter",
     "Label7", "Label28", "Letter"},
    {&SignProfile::luckyGemStone, "Lucky Gemstone :", "lblLuckyGemStone", "lblPartnerLuckyGemStone",
     "Label8", "Label29", "Gemstone"},
    {&SignProfile::luckyFlower, "Lucky Flower :", "lblLuckyFlower", "lblPartnerLuckyFlower",
     "Label9", "Label30", "Flower"},
    {&SignProfile::signClass, "Class :", "lblClass", "lblPartnerClass", "Label10", "Label31",
     "class"},
    {&SignProfile::polarity, "Polarity :", "lblPolarity", "lblPartnerPolarity", "Label11",
     "Label32", "Polarity"},
    {&SignProfile::famousPeople, "Some Famous People born under this Sign :", "lblFamousPersonBorn",
     "lblPartnerFamousPersonBorn", "Label12", "Label33",
     "John F. Kennedy, Sir Arthur Conan Doyle, Florence Nightingale."},
    {&SignProfile::characteristics, "Characteristics :-", "txtCharacterstic",
     "txtPartnerCharacterstic", "Label13", "Label40", ""},
}};

// Also the value FieldIndex returns for a member pointer that matches no row.
inline constexpr std::size_t kProfileFieldCount = kProfileFields.size();

// The field's place in kProfileFields.
constexpr std::size_t FieldIndex(std::string_view SignProfile::*member) {
    // Linear search over the rows. Each of SignProfile's thirteen members has one row, so any of
    // them is found; for example, &SignProfile::luckyColor stops at 4, the fifth row. A null
    // member pointer matches nothing and returns kProfileFieldCount, so a caller must check the
    // result before indexing kProfileFields with it.
    std::size_t index = 0;
    while (index < kProfileFieldCount && kProfileFields[index].member != member) {
        ++index;
    }
    return index;
}

namespace detail {

// The characteristics texts are stored in pieces; the program only ever shows them joined, so
// they are joined once, at compile time, into static storage.
template <std::size_t N>
struct JoinedText {
    // Exactly N characters, with no terminating null added.
    std::array<char, N> chars{};
    // The view points into this object's own array and is valid only while the object lives.
    // kSignProfiles takes views of the inline constexpr kXText objects below, which last for the
    // whole program.
    constexpr std::string_view view() const { return {chars.data(), N}; }
};

// Pieces is a reference to an array with static storage, given as a template argument, so each
// characteristics array gets its own length and its own join. For Reed's single piece, the length
// is just that piece's size.
template <const auto& Pieces>
constexpr std::size_t JoinedLength() {
    std::size_t length = 0;
    for (std::string_view piece : Pieces) {
        length += piece.size();
    }
    return length;
}

// N comes from JoinedLength over the same pieces, so `at` ends exactly at N. If the two ever
// disagreed, the write past chars would stop constant evaluation and the build would fail.
template <const auto& Pieces>
constexpr auto Join() {
    JoinedText<JoinedLength<Pieces>()> text{};
    std::size_t at = 0;
    for (std::string_view piece : Pieces) {
        for (char c : piece) {
            text.chars[at++] = c;
        }
    }
    return text;
}

// Each text has its own type, JoinedText<N>, whose N is the sum of its pieces' sizes. Being inline
// constexpr, each has a single address in every translation unit, so the views in kSignProfiles
// all point at the same storage.
inline constexpr auto kBirchText = Join<characteristics::kBirchCharacteristics>();
inline constexpr auto kRowanText = Join<characteristics::kRowanCharacteristics>();
inline constexpr auto kAshText = Join<characteristics::kAshCharacteristics>();
inline constexpr auto kAlderText = Join<characteristics::kAlderCharacteristics>();
inline constexpr auto kWillowText = Join<characteristics::kWillowCharacteristics>();
inline constexpr auto kHawthornText = Join<characteristics::kHawthornCharacteristics>();
inline constexpr auto kOakText = Join<characteristics::kOakCharacteristics>();
inline constexpr auto kHollyText = Join<characteristics::kHollyCharacteristics>();
inline constexpr auto kHazelText = Join<characteristics::kHazelCharacteristics>();
inline constexpr auto kVineText = Join<characteristics::kVineCharacteristics>();
inline constexpr auto kIvyText = Join<characteristics::kIvyCharacteristics>();
inline constexpr auto kReedText = Join<characteristics::kReedCharacteristics>();
inline constexpr auto kElderText = Join<characteristics::kElderCharacteristics>();

}  // namespace detail

// Spellings ("Chieftian", "April/ May", ...) are the sign texts as written and are shown and
// printed exactly so; correcting one would change what people read about their sign.
inline constexpr std::array<SignProfile, kSignCount> kSignProfiles = {{
    {"Sun", "The warrior God - Lugh", "The White Stag which symbolizes ambition and ideals",
     "Beith", "White", "November", "B", "Rock Crystal", "Common Daisy", "Peasant", "Feminine",
     "Louis Pasteur, Richard Nixon, Mel Gibson", detail::kBirchText.view()},
    {"Uranus", "The fertility goddess - Brigid",
     "The Dragon which symbolizes inspiration and creativity", "Luis", "Red/Grey", "December", "L",
     "Peridot", "Snowdrop", "Peasant", "Masculine", "Jules Verne, Charles Dickens, Charles Darwin",
     detail::kRowanText.view()},
    {"Neptune", "The magician and the trickster god - Gwydion",
     "The Adder which symbolizes wisdom and energy", "Nion", "Green", "March", "N", "Coral",
     "Wood Anemone / Buttercup", "Chieftian", "Feminine",
     "George Washington, Jane Austen, Albert Einstein", detail::kAshText.view()},
    {"Mars", "The god of the spiritual world - Bran, the Blessed",
     "The fox which symbolizes cunningness and skill", "Fern", "Crimson", "January", "F and V",
     "Ruby", "Broom", "Chieftian", "Masculine", "Harry Houdini, Eric Clapton, Eddie Murphy",
     detail::kAlderText.view()},
    {"Moon", "The Moon goddess - Ceridwen",
     "The hare which symbolizes quick adoptions and adjustments", "Saille", "Any bright color",
     "February", "S", "Moonstone", "Primrose", "Peasant", "Feminine",
     "William Shakespeare, Leonardo Da Vinci, Sigmund Freud", detail::kWillowText.view()},
    {"Vulcan", "The summer flower goddess - Olwen", "The owl which symbolizes patience and wisdom",
     "Uath", "Purple", "April/ May", "H", "Topaz", "Wood Sorrel", "Peasant", "Masculine",
     "John F. Kennedy, Sir Arthur Conan Doyle, Florence Nightingale", detail::kHawthornText.view()},
    {"Jupiter", "The father of all Gods - Dagda", "The wren which symbolizes simplicity and wit",
     "Duir", "Black and dark brown", "May", "D", "Diamond", "Coltsfoot", "Chieftain", "Masculine",
     "Princess Diana, Tom Cruise", detail::kOakText.view()},
    {"Earth", "The smith god - Govannon", "The unicorn which symbolizes strength and purity",
     "Tinn", "Dark grey", "June", "T", "Red Carnelian", "Meadow - Sweet", "Peasant", "Feminine",
     "Harry Ford, Harrison Ford, Sandra Bullock", detail::kHollyText.view()},
    {"Mercury", "The sea god and the god of disguise - Manannan Mac Lir",
     "The salmon which symbolizes inspiration", "Coll", "Brown", "July", "K and C", "Amethyst",
     "Vervain", "Chieftain", "Feminine", "Napoleon, Madonna, Lord Tennyson",
     detail::kHazelText.view()},
    {"Venus", "The god of light - Tuatha De Dannan",
     "The swan which symbolizes beauty and has a graceful nature", "Muin", "All multi-hued colors",
     "August", "M", "Emerald", "Valerian", "Chieftain", "Androgynous",
     "Will Smith, Stephen King, Greta Garbo", detail::kVineText.view()},
    {"Persephone", "The fairy god - Guinevere",
     "The butterfly which symbolizes colorful nature and faith", "Gort", "Sky blue", "September",
     "G", "Opal", "Woody Nightshade", "Chieftain", "Masculine",
     "Mahatma Gandhi, Oscar Wilde, Margaret Thatcher", detail::kIvyText.view()},
    {"Pluto", "The underworld god - Pwyll", "The hound dog which symbolizes loyalty and honor",
     "Ngetal", "Grass green", "October", "N and G", "Jasper", "Water Mint", "Shrub", "Feminine",
     "Cleopatra, Marie Curie, Bill Gates", detail::kReedText.view()},
    {"Saturn", "The crown goddess - Cailleach Beara",
     "The hound dog which symbolizes loyalty and honor", "Ruis", "Red", "The month of Samhain", "R",
     "Jet or Black Amber", "Dandelion", "Shrub", "Masculine",
     "Beethoven, Sir Winston Churchill, Frank Sinatra", detail::kElderText.view()},
}};

// A row's position in kSignProfiles ties it to a sign, and IndexOf chooses the position. The row
// built from kBirchText comes first and the one from kElderText last, so a new or moved row has to
// follow IndexOf's order.
constexpr const SignProfile& ProfileOf(TreeSign sign) {
    return kSignProfiles[IndexOf(sign)];
}

// The stored pieces of a sign's characteristics text, in reading order.
struct CharacteristicsPieces {
    // first is the address of a characteristics array's first piece, and count is the number of
    // pieces. begin and end let a range-for walk the pieces in reading order.
    const std::string_view* first;
    std::size_t count;
    constexpr const std::string_view* begin() const { return first; }
    constexpr const std::string_view* end() const { return first + count; }
};

constexpr CharacteristicsPieces PiecesOf(TreeSign sign) {
    // `of` takes the array by reference, so std::size sees its real length: 3 for Birch and 1 for
    // Reed.
    auto of = [](const auto& pieces) { return CharacteristicsPieces{pieces, std::size(pieces)}; };
    switch (sign) {
        case TreeSign::Birch:
            return of(characteristics::kBirchCharacteristics);
        case TreeSign::Rowan:
            return of(characteristics::kRowanCharacteristics);
        case TreeSign::Ash:
            return of(characteristics::kAshCharacteristics);
        case TreeSign::Alder:
            return of(characteristics::kAlderCharacteristics);
        case TreeSign::Willow:
            return of(characteristics::kWillowCharacteristics);
        case TreeSign::Hawthorn:
            return of(characteristics::kHawthornCharacteristics);
        case TreeSign::Oak:
            return of(characteristics::kOakCharacteristics);
        case TreeSign::Holly:
            return of(characteristics::kHollyCharacteristics);
        case TreeSign::Hazel:
            return of(characteristics::kHazelCharacteristics);
        case TreeSign::Vine:
            return of(characteristics::kVineCharacteristics);
        case TreeSign::Ivy:
            return of(characteristics::kIvyCharacteristics);
        case TreeSign::Reed:
            return of(characteristics::kReedCharacteristics);
        case TreeSign::Elder:
            return of(characteristics::kElderCharacteristics);
    }
    // A value outside the listed enumerators gets a null pointer and a count of zero. Then begin
    // equals end, so a range-for over the result runs no times.
    return {nullptr, 0};
}

}  // namespace lindenmere
