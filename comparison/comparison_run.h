#pragma once

#include <QString>
#include <optional>

#include "comparison/birth_details.h"
#include "comparison/comparison_result.h"

namespace lindenmere {

enum class FocusTarget { None, YourName, PartnerName };

// The first thing wrong with the entries: the message to show, whether it is shown as
// information (with the information icon) or plainly, and which name box should get the keyboard
// focus.
struct ValidationProblem {
    QString message;
    bool informational = false;
    FocusTarget focus = FocusTarget::None;

    friend bool operator==(const ValidationProblem&, const ValidationProblem&) = default;
};

// Checks names and impossible dates in the order the user reads the window; nothing else (no
// year, no leap year: the 29th of February is always accepted).
std::optional<ValidationProblem> FirstProblemIn(const BirthEntries& entries);

// The comparison itself, for entries that passed validation: records them in `current` and
// writes signs, profiles, verdict, summary and tab captions into `result`, leaving every field it
// cannot work out as it was.
void RunComparison(const BirthEntries& entries, CurrentComparison& current,
                   ComparisonResult& result);

}  // namespace lindenmere
