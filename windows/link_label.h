#pragma once

#include <QLabel>

namespace lindenmere {

// A label that works as a web link: pointing-hand pointer and one click signal. Its look (bold,
// underlined, colours) comes from the form that places it.
class LinkLabel : public QLabel {
    Q_OBJECT

  public:
    explicit LinkLabel(QWidget* parent = nullptr);

  signals:
    void clicked();

  protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
};

}  // namespace lindenmere
