/*
 * Sets the Tab order by chaining setTabOrder pairs, and moves one focus frame after the
 * application-wide focus among a window's chosen widgets. The follower is owned by the window; its
 * frame is made on the first framed focus and then re-pointed and recoloured on each change.
 */
#include "windows/focus_order.h"

#include <QApplication>
#include <QFocusFrame>
#include <QPointer>
#include <QWidget>

namespace lindenmere {
namespace {

// Follows the focus among the framed widgets of one window.
class FocusFrames final : public QObject {
  public:
    FocusFrames(QWidget& window, const QList<QWidget*>& framed)
        : QObject(&window), framed_(framed.cbegin(), framed.cend()) {
        connect(qApp, &QApplication::focusChanged, this,
                [this](QWidget*, QWidget* now) { follow(now); });
        // The focus may already sit in the set before any change is signalled.
        follow(QApplication::focusWidget());
    }

  private:
    void follow(QWidget* now) {
        if (!framed_.contains(now)) {
            if (frame_) {
                frame_->setWidget(nullptr);  // hides it
            }
            return;
        }
        if (!frame_) {
            frame_ = new QFocusFrame(now);
            frame_->setAttribute(Qt::WA_TransparentForMouseEvents);
        }
        QPalette palette = frame_->palette();
        palette.setColor(QPalette::WindowText, now->palette().color(now->foregroundRole()));
        frame_->setPalette(palette);
        frame_->setWidget(now);  // beside the widget, around it
        frame_->show();
    }

    QSet<QWidget*> framed_;
    // The frame is first parented to a framed widget; if that widget is destroyed, this pointer
    // becomes null and follow makes a new frame.
    QPointer<QFocusFrame> frame_;
};

}  // namespace

void ChainTabOrder(QWidget* after, const QList<QWidget*>& widgets) {
    for (QWidget* next : widgets) {
        QWidget::setTabOrder(after, next);
        after = next;
    }
}

void ShowFocusFrames(QWidget& window, const QList<QWidget*>& framed) {
    new FocusFrames(window, framed);
}

}  // namespace lindenmere
