// Compile-time checks of the constant tables: a mistyped row fails the build, not a user.

#include <algorithm>

#include "core/sign_lookup.h"
#include "core/sign_profile.h"

namespace lindenmere {
namespace {

// Zero-based index of each month's last day: 31-day months end at 30, and February ends at 28 so
// that the 29th is covered.
constexpr std::array<std::int16_t, 12> kLastDayIndex = {30, 28, 30, 29, 30, 29,
                                                        30, 30, 29, 30, 29, 30};

// Within each month the rows start at day index 0, follow on without gap or overlap and end on
// the month's last real day (the 29th for February). Months appear in calendar order.
constexpr bool MonthsAreCoveredExactly() {
    std::int16_t month = 0;
    std::int16_t nextDay = 0;
    for (const SignDateRange& range : kSignDateRanges) {
        if (range.month != month) {
            // A month change must go to the very next month and only after the previous month
            // reached its last day; for example, January must end at index 30, leaving nextDay at
            // 31.
            if (range.month != month + 1 || nextDay != kLastDayIndex[month] + 1) {
                return false;
            }
            month = range.month;
            nextDay = 0;
        }
        if (range.firstDay != nextDay || range.lastDay < range.firstDay) {
            return false;
        }
        nextDay = static_cast<std::int16_t>(range.lastDay + 1);
    }
    // An empty table fails here, because month stays 0. Coverage must finish on December's index
    // 30.
    return month == 11 && nextDay == kLastDayIndex[11] + 1;
}
static_assert(MonthsAreCoveredExactly());

// The signs follow one another through the year in catalogue order.
constexpr bool SignsFollowTheYear() {
    for (std::size_t i = 1; i < kSignDateRanges.size(); ++i) {
        auto before = IndexOf(kSignDateRanges[i - 1].sign);
        auto now = IndexOf(kSignDateRanges[i].sign);
        // A sign may repeat on the next row, as when it spans a month boundary. Otherwise it must
        // be the next sign, and the modulo lets Elder (12) wrap to Birch (0).
        if (now != before && now != (before + 1) % kSignCount) {
            return false;
        }
    }
    return true;
}
static_assert(SignsFollowTheYear());

constexpr int CountLevel(CompatibilityLevel level) {
    int count = 0;
    for (TreeSign yours : kAllSigns) {
        for (TreeSign partners : kAllSigns) {
            count += VerdictFor(yours, partners) == level ? 1 : 0;
        }
    }
    return count;
}
// The 13 × 13 = 169 ordered pairs split as 26 + 39 + 104 = 169, so no pair has any other level.
static_assert(CountLevel(CompatibilityLevel::VeryHigh) == 26);
static_assert(CountLevel(CompatibilityLevel::Moderate) == 39);
static_assert(CountLevel(CompatibilityLevel::Less) == 104);

constexpr bool RowsAreConsistent() {
    for (TreeSign yours : kAllSigns) {
        const CompatibilityRow& row = kCompatibility[IndexOf(yours)];
        // A very-high partner may be neither the sign itself nor also listed as moderate in the
        // same row.
        for (TreeSign a : row.veryHigh) {
            if (a == yours ||
                std::find(row.moderate.begin(), row.moderate.end(), a) != row.moderate.end()) {
                return false;
            }
        }
        // Pairing a sign with itself must give the lowest verdict.
        if (VerdictFor(yours, yours) != CompatibilityLevel::Less) {
            return false;
        }
    }
    return true;
}
static_assert(RowsAreConsistent());

constexpr bool Asymmetric(TreeSign a, TreeSign b) {
    return VerdictFor(a, b) != VerdictFor(b, a);
}

constexpr int CountAsymmetricPairs() {
    int count = 0;
    for (TreeSign a : kAllSigns) {
        for (TreeSign b : kAllSigns) {
            // The index test visits each unordered pair once, 78 in all.
            count += IndexOf(a) < IndexOf(b) && Asymmetric(a, b) ? 1 : 0;
        }
    }
    return count;
}
static_assert(CountAsymmetricPairs() == 12);
using enum TreeSign;
// These are twelve distinct pairs and the count above is exactly 12, so together they fix
// precisely which pairs disagree.
static_assert(Asymmetric(Birch, Ash) && Asymmetric(Birch, Elder) && Asymmetric(Rowan, Ash) &&
              Asymmetric(Rowan, Elder) && Asymmetric(Ash, Alder) && Asymmetric(Ash, Willow) &&
              Asymmetric(Ash, Hawthorn) && Asymmetric(Ash, Oak) && Asymmetric(Ash, Ivy) &&
              Asymmetric(Ash, Elder) && Asymmetric(Willow, Elder) && Asymmetric(Hazel, Elder));

constexpr bool IsPlainLine(std::string_view text) {
    // Only printable ASCII from 32 to 126 passes, so line breaks, tabs and any byte of 127 or
    // above fail. A negative signed char also fails.
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= 32 && c < 127; });
}

constexpr bool ProfilesAreWithinBounds() {
    for (const SignProfile& p : kSignProfiles) {
        for (const ProfileField& field : kProfileFields) {
            const std::string_view text = p.*field.member;
            const bool characteristics = field.member == &SignProfile::characteristics;
            // Characteristics must hold 866 to 1300 characters, and every other field 1 to 61.
            const std::size_t shortest = characteristics ? 866 : 1;
            const std::size_t longest = characteristics ? 1300 : 61;
            if (text.size() < shortest || text.size() > longest || !IsPlainLine(text)) {
                return false;
            }
        }
    }
    return true;
}
static_assert(ProfilesAreWithinBounds());

// The field table names every member of a profile exactly once, so that nothing the catalogue
// holds is left unshown or unprinted.
constexpr bool FieldTableCoversTheProfile() {
    for (std::size_t i = 0; i < kProfileFieldCount; ++i) {
        // Fails when a member appears at i but FieldIndex places it elsewhere.
        if (FieldIndex(kProfileFields[i].member) != i) {
            return false;  // listed twice
        }
    }
    return true;
}
static_assert(FieldTableCoversTheProfile());
// Adding a member to SignProfile changes its size, so this fails until the field table grows to
// match.
static_assert(sizeof(SignProfile) == kProfileFieldCount * sizeof(std::string_view),
              "every member of SignProfile needs its row in kProfileFields");

constexpr bool PicturesAreAPermutation() {
    // Sized kSignCount + 1 so that numbers 1 to 13 index directly; slot 0 stays unused. Thirteen
    // distinct numbers in range form a permutation.
    std::array<bool, kSignCount + 1> seen{};
    for (TreeSign sign : kAllSigns) {
        int number = PictureNumber(sign);
        if (number < 1 || number > static_cast<int>(kSignCount) || seen[number]) {
            return false;
        }
        seen[number] = true;
    }
    return true;
}
static_assert(PicturesAreAPermutation());

}  // namespace
}  // namespace lindenmere
