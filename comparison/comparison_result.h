#pragma once

#include <QString>
#include <array>
#include <optional>
#include <string_view>

#include "core/sign_lookup.h"
#include "core/sign_profile.h"
#include "core/tree_sign.h"

namespace lindenmere {

enum class Side { You, Partner };

// A sign profile as the result window shows it: one text for each row of kProfileFields, at
// first that row's placeholder, replaced by a sign's profile when a run finds the sign.
struct ProfileTexts {
    std::array<QString, kProfileFieldCount> texts;

    ProfileTexts();

    QString& operator[](std::string_view SignProfile::*member) { return texts[FieldIndex(member)]; }
    const QString& operator[](std::string_view SignProfile::*member) const {
        return texts[FieldIndex(member)];
    }

    friend bool operator==(const ProfileTexts&, const ProfileTexts&) = default;
};

struct PersonResult {
    std::optional<TreeSign> sign;
    QString signName;
    int picture = 1;  // number in the sign picture list, 1 to 13
    ProfileTexts profile;
    QString summaryName;
    QString summaryDateOfBirth;
    QString summarySign;
    QString characteristicsTabCaption;

    friend bool operator==(const PersonResult&, const PersonResult&) = default;
};

// Everything the result window shows. It lives as long as the program and each run overwrites
// only the fields it sets, so a field a run leaves alone keeps its earlier value; before the
// first run every field holds the window's own placeholder text.
struct ComparisonResult {
    PersonResult you;
    PersonResult partner;
    std::optional<CompatibilityLevel> verdict;  // none before the first verdict
    QString compatibilityTabCaption;
    int selectedTab = 0;

    ComparisonResult();

    friend bool operator==(const ComparisonResult&, const ComparisonResult&) = default;
};

// One of the built-in texts (plain ASCII) as a QString.
QString ToQString(std::string_view text);

// What the verdict label shows: the level's text, or its placeholder before any verdict.
QString VerdictText(const ComparisonResult& result);

PersonResult& PersonOf(ComparisonResult& result, Side side);

// Puts a sign's whole profile into one side of the result, replacing every text of it.
void FillSignProfile(TreeSign sign, Side side, ComparisonResult& result);

}  // namespace lindenmere
