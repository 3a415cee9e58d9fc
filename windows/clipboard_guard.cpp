/*
 * Empties the clipboard whenever a watched text box's text changes, or when the mouse is pressed,
 * released, double-clicked or moved over its viewport. The guard is parented to the box, so it
 * lives exactly as long as the box.
 */
#include "windows/clipboard_guard.h"

#include <QClipboard>
#include <QEvent>
#include <QGuiApplication>
#include <QTextEdit>
#include <utility>

namespace lindenmere {

void EmptyClipboard() {
    QGuiApplication::clipboard()->clear();
}

ClipboardGuard::ClipboardGuard(QTextEdit& box, std::function<bool()> quiet)
    : QObject(&box), quiet_(std::move(quiet)) {
    connect(&box, &QTextEdit::textChanged, this, [this] {
        if (!quiet_ || !quiet_()) {
            EmptyClipboard();
        }
    });
    // Movements without a pressed button reach the box only with tracking on.
    box.viewport()->setMouseTracking(true);
    box.viewport()->installEventFilter(this);
}

bool ClipboardGuard::eventFilter(QObject*, QEvent* event) {
    switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
            EmptyClipboard();
            break;
        default:
            break;
    }
    // Returning false lets the box still handle every mouse event itself.
    return false;
}

}  // namespace lindenmere
