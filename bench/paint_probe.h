#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <ctime>
#include <functional>

namespace lindenmere::bench {

// CLOCK_MONOTONIC in nanoseconds: the clock the driver reads when it starts a process.
inline long long MonotonicNs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

// Calls `done` once, right after the window's first paint pass has finished (the pass paints
// the window and all its children, then hands the picture to the display).
class FirstPaint : public QObject {
  public:
    FirstPaint(QWidget& window, std::function<void()> done) : done_(std::move(done)) {
        window.installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && !seen_) {
            seen_ = true;
            watched->removeEventFilter(this);
            QTimer::singleShot(0, this, [this] { done_(); });
        }
        return false;
    }

  private:
    std::function<void()> done_;
    bool seen_ = false;
};

// Shows nothing itself: runs the event loop until `window` has been painted once (or 10 s).
inline bool WaitPainted(QWidget& window, const std::function<void()>& trigger) {
    bool painted = false;
    FirstPaint probe(window, [&painted] { painted = true; });
    trigger();
    QElapsedTimer limit;
    limit.start();
    while (!painted && limit.elapsed() < 10000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 5);
    }
    return painted;
}

// Peak resident memory of this process in KiB.
long PeakResidentKiB();

}  // namespace lindenmere::bench
