#pragma once

#include <QList>

class QWidget;

namespace lindenmere {

// Puts `widgets` into the window's Tab order, in this order, right after `after`.
void ChainTabOrder(QWidget* after, const QList<QWidget*>& widgets);

// Draws a frame around whichever of `framed` has the keyboard focus, in that widget's text
// colour, so that a keyboard user sees where the focus is on controls (labels, pictures, links)
// that draw none of their own. Lives as long as `window`.
void ShowFocusFrames(QWidget& window, const QList<QWidget*>& framed);

}  // namespace lindenmere
