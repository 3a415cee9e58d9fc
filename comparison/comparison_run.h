#pragma once

#include <QString>
#include <optional>

#include "comparison/birth_details.h"
#include "comparison/comparison_result.h"
#include "comparison/message_icon.h"

namespace lindenmere {

enum class FocusTarget { None, YourName, PartnerName };

// The first thing wrong with the entries: the message to show, its icon, and which name box
// should get the keyboard focus.
struct ValidationProblem {
    QString message;
    MessageIcon icon = MessageIcon::None;
    FocusTarget focus = FocusTarget::None;

    friend bool operator==(const ValidationProblem&, const ValidationProblem&) = default;
};

// Checks names and impossible dates in the order the user reads the window; nothing else (no
// year, no leap year: the 29th of February is always accepted).
std::optional<ValidationProblem> FirstProblemIn(const BirthEntries& entries);

// Removes leading and trailing blanks only; other white space is part of the text.
QString TrimSpaces(const QString& text);

// The comparison itself, for entries that passed validation: records them in `current` and
// writes signs, profiles, verdict, summary and tab captions into `result`, leaving every field it
// cannot work out as it was.
void RunComparison(const BirthEntries& entries, CurrentComparison& current,
                   ComparisonResult& result);

}  // namespace lindenmere
