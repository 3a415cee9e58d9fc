#pragma once

#include <QString>
#include <QtGlobal>

namespace lindenmere {

// One person's entries as captured by the last comparison that passed validation.
struct BirthDetails {
    QString name;  // trimmed of spaces
    qint16 day = 0;
    QString month;  // "January" to "December"
    qint16 year = 0;

    friend bool operator==(const BirthDetails&, const BirthDetails&) = default;
};

// Written only by a comparison run that passed validation; the save command reads it.
struct CurrentComparison {
    BirthDetails you;
    BirthDetails partner;

    friend bool operator==(const CurrentComparison&, const CurrentComparison&) = default;
};

// What one drop-down list holds at the moment of the run: the entry's text and its 0-based
// position (-1 with nothing selected).
struct ListChoice {
    QString text;
    qint16 index = -1;
};

// A snapshot of one person's four input controls.
struct PersonEntries {
    QString name;  // as typed, not trimmed
    ListChoice day;
    ListChoice month;
    ListChoice year;
};

// A snapshot of the main window's eight inputs, taken when a comparison starts.
struct BirthEntries {
    PersonEntries you;
    PersonEntries partner;
};

}  // namespace lindenmere
