#pragma once

#include <QLabel>

namespace lindenmere {

// A label that works as a web link: pointing-hand pointer and one click signal. Its look (bold,
// underlined, colours) comes from the form that places it. It takes the keyboard focus from Tab,
// never from a click: Enter or Space follows the link, and a screen reader meets it as a link
// that can be pressed.
class LinkLabel : public QLabel {
    Q_OBJECT

  public:
    explicit LinkLabel(QWidget* parent = nullptr);

  signals:
    void clicked();

  protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};

}  // namespace lindenmere
