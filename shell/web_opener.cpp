/*
 * Passes each address to QDesktopServices, discarding whether opening it succeeded.
 */
#include "shell/web_opener.h"

#include <QDesktopServices>

namespace lindenmere {

void DesktopWebOpener::open(const QUrl& address) {
    QDesktopServices::openUrl(address);
}

}  // namespace lindenmere
