#pragma once

#include <QHash>

class QString;
class QWidget;

namespace lindenmere {

class ValueLabel;

// The texts of a window that size themselves to their text. A form marks each with its "fit"
// property: "left" keeps the designed left edge as the text grows or shrinks (a heading),
// "centre" keeps the designed horizontal centre (a value centred under its heading). Any text
// wider than its place is moved back inside its container rather than cut off.
class FittedTexts {
  public:
    // Finds the marked texts among the children of `window`, as the form placed them, and fits
    // each to the text it holds now.
    explicit FittedTexts(QWidget& window);

    // Gives `value` the new text and, if it is a marked one, the size and place that text needs.
    void setText(ValueLabel* value, const QString& text);

  private:
    void fit(QWidget* text);

    // Twice the designed horizontal centre of each text that keeps its centre.
    QHash<const QWidget*, int> designedCentres_;
};

}  // namespace lindenmere
