/*
 * Compares the stored reminder date with the clock, noting the time on first use and, once it has
 * moved far enough, asking before opening the download page.
 */
#include "shell/update_reminder.h"

#include <QSettings>
#include <cstdlib>

#include "shell/services.h"
#include "shell/web_pages.h"

namespace lindenmere {
namespace {

// ISO 8601 text, so that a change of the user's locale cannot make the date unreadable.
void StoreNow(Services& services) {
    services.settings.setValue(kReminderDateKey, services.clock.now().toString(Qt::ISODate));
    services.settings.sync();
}

}  // namespace

void RemindOfUpdate(Services& services) {
    const QString stored = services.settings.value(kReminderDateKey).toString();
    if (stored.isEmpty()) {
        StoreNow(services);
        return;
    }
    const QDateTime last = QDateTime::fromString(stored, Qt::ISODate);
    if (!last.isValid()) {
        return;
    }
    // daysTo counts from today to the stored date: a date 20 days back gives -20, and llabs makes
    // it 20, so the question is asked; exactly 14 is not.
    const qint64 days = services.clock.now().date().daysTo(last.date());
    if (std::llabs(days) <= 14) {
        return;
    }
    const PromptAnswer answer =
        services.prompts.message(nullptr,
                                 QStringLiteral("There maybe an update to this software available\r"
                                                "Do you want to check for an update?"),
                                 MessageIcon::Information, PromptButtons::YesNo);
    // The date is renewed whatever the answer, so declining also starts a fresh 14-day wait.
    StoreNow(services);
    if (answer == PromptAnswer::Yes) {
        OpenWebPage(services.web, QStringLiteral("download-web-page"));
    }
}

}  // namespace lindenmere
