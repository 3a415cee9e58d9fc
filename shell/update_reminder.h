#pragma once

#include <QString>

namespace lindenmere {

struct Services;

// Where the date of the last update reminder is kept in the per-user settings.
inline const QString kReminderDateKey = QStringLiteral("Settings/LastUpdateReminder");

// Offers the update page when the last reminder is more than 14 days away (either way: a clock
// turned back counts too). The first start only notes the date. A stored value that cannot be
// read as a date is left alone and nothing is shown.
void RemindOfUpdate(Services& services);

}  // namespace lindenmere
