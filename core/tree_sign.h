#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace lindenmere {

// The signs in the order they follow one another through the year, starting on 24 December.
// Every per-sign table of the program is laid out in this order.
enum class TreeSign : std::uint8_t {
    Birch,
    Rowan,
    Ash,
    Alder,
    Willow,
    Hawthorn,
    Oak,
    Holly,
    Hazel,
    Vine,
    Ivy,
    Reed,
    Elder,
};

inline constexpr std::size_t kSignCount = 13;

constexpr std::size_t IndexOf(TreeSign sign) {
    return static_cast<std::size_t>(sign);
}

inline constexpr std::array<TreeSign, kSignCount> kAllSigns = {
    TreeSign::Birch,    TreeSign::Rowan, TreeSign::Ash,   TreeSign::Alder, TreeSign::Willow,
    TreeSign::Hawthorn, TreeSign::Oak,   TreeSign::Holly, TreeSign::Hazel, TreeSign::Vine,
    TreeSign::Ivy,      TreeSign::Reed,  TreeSign::Elder,
};

struct SignIdentity {
    std::string_view displayName;
    int pictureNumber;  // 1-based position in the result window's picture list
};

// Display names are compared verbatim when the verdict is looked up: the verdict is found from
// the names the result window shows, so the Hawthorn name ("The Howthron Tree") must be spelt
// here exactly as it is shown.
inline constexpr std::array<SignIdentity, kSignCount> kSignIdentities = {{
    {"The Birch Tree", 3},
    {"The Rowan Tree", 10},
    {"The Ash Tree", 2},
    {"The Alder Tree", 1},
    {"The Willow Tree", 12},
    {"The Howthron Tree", 4},
    {"The Oak Tree", 8},
    {"The Holly Tree", 6},
    {"The Hazel Tree", 5},
    {"The Vine Tree", 11},
    {"The Ivy Tree", 7},
    {"The Reed Tree", 9},
    {"The Elder Tree", 13},
}};

constexpr std::string_view DisplayName(TreeSign sign) {
    return kSignIdentities[IndexOf(sign)].displayName;
}

constexpr int PictureNumber(TreeSign sign) {
    return kSignIdentities[IndexOf(sign)].pictureNumber;
}

// Exact, case-sensitive match of the whole text.
constexpr std::optional<TreeSign> SignFromDisplayName(std::string_view name) {
    for (TreeSign sign : kAllSigns) {
        if (DisplayName(sign) == name) {
            return sign;
        }
    }
    return std::nullopt;
}

}  // namespace lindenmere
