#include "windows/button_caption.h"

#include <QPainter>
#include <QPen>

namespace lindenmere {

ButtonCaption::ButtonCaption(QWidget* parent) : QLabel(parent) {
    // Clicks belong to the button underneath.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void ButtonCaption::paintEvent(QPaintEvent* event) {
    QLabel::paintEvent(event);
    const QWidget* button = parentWidget();
    if (button == nullptr || !button->hasFocus()) {
        return;
    }
    // A dotted frame just inside the caption's edge, in the caption's colour, as the style draws
    // on other focused buttons. The style's own focus frame is drawn by inverting the face, which
    // on this button's mid grey face gives a grey no one can see.
    QPainter painter(this);
    QPen pen(palette().color(foregroundRole()), 1, Qt::DotLine);
    pen.setCosmetic(true);
    painter.setPen(pen);
    painter.drawRect(rect().adjusted(1, 1, -2, -2));
}

}  // namespace lindenmere
