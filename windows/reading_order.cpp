#include "windows/reading_order.h"

#include <QLabel>
#include <QTextEdit>

namespace lindenmere {

void PlaceLastInOrder(std::initializer_list<QWidget*> siblings) {
    for (QWidget* widget : siblings) {
        widget->raise();
    }
}

void MakeReachable(QWidget* value, QLabel* heading) {
    if (auto* box = qobject_cast<QTextEdit*>(value)) {
        // A caret the arrow keys move through the text, line by line.
        box->setTextInteractionFlags(Qt::TextSelectableByKeyboard | Qt::TextSelectableByMouse);
    }
    // A value is plain text: a screen reader reads its text as its name, and selectable text
    // would give every value a caret and a text document of its own. The focus policy comes
    // after the flags, which set one of their own (a click only).
    value->setFocusPolicy(Qt::StrongFocus);
    if (heading != nullptr) {
        heading->setBuddy(value);
    }
}

}  // namespace lindenmere
