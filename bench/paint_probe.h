#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <ctime>
#include <functional>

namespace lindenmere::bench {

// CLOCK_MONOTONIC in nanoseconds: the clock the driver reads when it starts a process.
inline long long MonotonicNs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

// Notes the moment a shown window's first paint on screen has finished: the window and all its
// children painted and the picture handed to the display. The window paints when the display
// server exposes it; the probe handles that expose itself, so it sees the paint pass end, then
// calls `done` from the event loop. Events handled after the paint (those of a window hidden
// meanwhile, say) are not part of what the user waits for and are not counted. Create it after
// the window has been shown: it watches the window's native window.
class FirstPaint : public QObject {
  public:
    FirstPaint(QWidget& window, std::function<void(long long)> done)
        : window_(window.windowHandle()), done_(std::move(done)) {
        if (window_ != nullptr) {
            window_->installEventFilter(this);
        }
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != window_ || event->type() != QEvent::Expose || !window_->isExposed()) {
            return false;
        }
        window_->removeEventFilter(this);
        static_cast<QObject*>(window_)->event(event);  // paints and flushes the window
        const long long painted = MonotonicNs();
        QTimer::singleShot(0, this, [this, painted] { done_(painted); });
        return true;
    }

  private:
    QWindow* window_;
    std::function<void(long long)> done_;
};

// Runs `trigger` (which shows `window`), then the event loop until the window has been painted
// on screen once (or 10 s). Returns the moment the paint finished, on the monotonic clock in
// nanoseconds, or 0 if it never came.
inline long long WaitPainted(QWidget& window, const std::function<void()>& trigger) {
    trigger();
    long long painted = 0;
    FirstPaint probe(window, [&painted](long long at) { painted = at; });
    QElapsedTimer limit;
    limit.start();
    while (painted == 0 && limit.elapsed() < 10000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 5);
    }
    return painted;
}

// Peak resident memory of this process in KiB.
long PeakResidentKiB();

}  // namespace lindenmere::bench
