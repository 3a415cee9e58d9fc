#pragma once

#include <QLabel>

namespace lindenmere {

// A label that draws a push button's caption word-wrapped over several lines, which a button's
// own text cannot do. It lies over the button's face and would hide the button's focus frame,
// so it draws that frame itself whenever the button has the keyboard focus.
class ButtonCaption : public QLabel {
    Q_OBJECT

  public:
    explicit ButtonCaption(QWidget* parent = nullptr);

  protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace lindenmere
