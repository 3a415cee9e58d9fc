#pragma once

#include "comparison/birth_details.h"

namespace lindenmere::testing {

inline const char* const kMonthNames[] = {"January",   "February", "March",    "April",
                                          "May",       "June",     "July",     "August",
                                          "September", "October",  "November", "December"};

// One person's entries as the main window's lists give them for a calendar date.
inline PersonEntries Person(const QString& name, int day, int month, int year) {
    PersonEntries p;
    p.name = name;
    p.day = {QString::number(day), static_cast<qint16>(day - 1)};
    p.month = {QString::fromLatin1(kMonthNames[month - 1]), static_cast<qint16>(month - 1)};
    p.year = {QString::number(year), static_cast<qint16>(year - 1900)};
    return p;
}

}  // namespace lindenmere::testing
