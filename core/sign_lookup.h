#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "core/tree_sign.h"

namespace lindenmere {

// Month and day arrive as the main window's 0-based list indexes (month 0 is January, day index
// d is the (d+1)th); a list without a selection would give -1.
struct SignDateRange {
    std::int16_t month;
    std::int16_t firstDay;
    std::int16_t lastDay;  // inclusive
    TreeSign sign;
};

inline constexpr std::array<SignDateRange, 25> kSignDateRanges = {{
    {0, 0, 19, TreeSign::Birch},     {0, 20, 30, TreeSign::Rowan},  {1, 0, 16, TreeSign::Rowan},
    {1, 17, 28, TreeSign::Ash},      {2, 0, 16, TreeSign::Ash},     {2, 17, 30, TreeSign::Alder},
    {3, 0, 13, TreeSign::Alder},     {3, 14, 29, TreeSign::Willow}, {4, 0, 11, TreeSign::Willow},
    {4, 12, 30, TreeSign::Hawthorn}, {5, 0, 8, TreeSign::Hawthorn}, {5, 9, 29, TreeSign::Oak},
    {6, 0, 6, TreeSign::Oak},        {6, 7, 30, TreeSign::Holly},   {7, 0, 3, TreeSign::Holly},
    {7, 4, 30, TreeSign::Hazel},     {8, 0, 0, TreeSign::Hazel},    {8, 1, 28, TreeSign::Vine},
    {8, 29, 29, TreeSign::Ivy},      {9, 0, 26, TreeSign::Ivy},     {9, 27, 30, TreeSign::Reed},
    {10, 0, 23, TreeSign::Reed},     {10, 24, 29, TreeSign::Elder}, {11, 0, 22, TreeSign::Elder},
    {11, 23, 30, TreeSign::Birch},
}};

namespace detail {

// Signs by month and day index, worked out from the ranges once, at compile time, so a lookup
// is one bounds check and one read. kNoSign marks the days a month does not have.
inline constexpr std::uint8_t kNoSign = 0xFF;

constexpr std::array<std::array<std::uint8_t, 31>, 12> SignsByDay() {
    std::array<std::array<std::uint8_t, 31>, 12> days{};
    for (auto& month : days) {
        month.fill(kNoSign);
    }
    for (const SignDateRange& range : kSignDateRanges) {
        for (int day = range.firstDay; day <= range.lastDay; ++day) {
            days[range.month][day] = static_cast<std::uint8_t>(range.sign);
        }
    }
    return days;
}

inline constexpr auto kSignsByDay = SignsByDay();

}  // namespace detail

// The sign for a birth day, or none for an index outside the month's real days (the year plays
// no part). Never reads outside the table, whatever the indexes.
constexpr std::optional<TreeSign> SignFromBirthDate(std::int16_t month, std::int16_t day) {
    if (month < 0 || month >= 12 || day < 0 || day >= 31) {
        return std::nullopt;
    }
    const std::uint8_t sign = detail::kSignsByDay[month][day];
    if (sign == detail::kNoSign) {
        return std::nullopt;
    }
    return static_cast<TreeSign>(sign);
}

enum class CompatibilityLevel : std::uint8_t { VeryHigh, Moderate, Less };

constexpr std::string_view CompatibilityText(CompatibilityLevel level) {
    switch (level) {
        case CompatibilityLevel::VeryHigh:
            return "You both are very highly compatible";
        case CompatibilityLevel::Moderate:
            return "You both are moderately compatible";
        case CompatibilityLevel::Less:
            return "You both are less compatible";
    }
    return {};
}

// For each sign as the user's: the partners that are very highly and moderately compatible.
// Everyone else, the sign itself included, is less compatible. The table is deliberately not
// symmetric: who is "you" matters.
struct CompatibilityRow {
    std::array<TreeSign, 2> veryHigh;
    std::array<TreeSign, 3> moderate;
};

inline constexpr std::array<CompatibilityRow, kSignCount> kCompatibility = {{
    /* Birch */ {{TreeSign::Willow, TreeSign::Hazel},
                 {TreeSign::Ash, TreeSign::Oak, TreeSign::Ivy}},
    /* Rowan */
    {{TreeSign::Hawthorn, TreeSign::Vine}, {TreeSign::Alder, TreeSign::Reed, TreeSign::Holly}},
    /* Ash */
    {{TreeSign::Alder, TreeSign::Rowan}, {TreeSign::Hawthorn, TreeSign::Hazel, TreeSign::Ivy}},
    /* Alder */
    {{TreeSign::Holly, TreeSign::Reed}, {TreeSign::Hawthorn, TreeSign::Rowan, TreeSign::Vine}},
    /* Willow */
    {{TreeSign::Birch, TreeSign::Hazel}, {TreeSign::Ash, TreeSign::Oak, TreeSign::Ivy}},
    /* Hawthorn */
    {{TreeSign::Rowan, TreeSign::Vine}, {TreeSign::Alder, TreeSign::Holly, TreeSign::Reed}},
    /* Oak */
    {{TreeSign::Ash, TreeSign::Ivy}, {TreeSign::Birch, TreeSign::Willow, TreeSign::Hazel}},
    /* Holly */
    {{TreeSign::Reed, TreeSign::Alder}, {TreeSign::Hawthorn, TreeSign::Rowan, TreeSign::Vine}},
    /* Hazel */
    {{TreeSign::Birch, TreeSign::Willow}, {TreeSign::Ash, TreeSign::Oak, TreeSign::Ivy}},
    /* Vine */
    {{TreeSign::Hawthorn, TreeSign::Rowan}, {TreeSign::Reed, TreeSign::Holly, TreeSign::Alder}},
    /* Ivy */
    {{TreeSign::Ash, TreeSign::Oak}, {TreeSign::Willow, TreeSign::Birch, TreeSign::Hazel}},
    /* Reed */
    {{TreeSign::Holly, TreeSign::Alder}, {TreeSign::Hawthorn, TreeSign::Rowan, TreeSign::Vine}},
    /* Elder */
    {{TreeSign::Birch, TreeSign::Hazel}, {TreeSign::Rowan, TreeSign::Ash, TreeSign::Willow}},
}};

namespace detail {

// The whole 13 x 13 table of verdicts, built from the rows above at compile time.
constexpr std::array<std::array<CompatibilityLevel, kSignCount>, kSignCount> VerdictTable() {
    std::array<std::array<CompatibilityLevel, kSignCount>, kSignCount> table{};
    for (std::size_t yours = 0; yours < kSignCount; ++yours) {
        table[yours].fill(CompatibilityLevel::Less);
        for (TreeSign sign : kCompatibility[yours].moderate) {
            table[yours][IndexOf(sign)] = CompatibilityLevel::Moderate;
        }
        for (TreeSign sign : kCompatibility[yours].veryHigh) {
            table[yours][IndexOf(sign)] = CompatibilityLevel::VeryHigh;
        }
    }
    return table;
}

inline constexpr auto kVerdicts = VerdictTable();

}  // namespace detail

// Very high if the partner is in the row's very-high set, else moderate if in its moderate set,
// else less.
constexpr CompatibilityLevel VerdictFor(TreeSign yours, TreeSign partners) {
    return detail::kVerdicts[IndexOf(yours)][IndexOf(partners)];
}

}  // namespace lindenmere
