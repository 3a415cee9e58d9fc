#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <functional>

namespace lindenmere::bench {

// How long a probe waits for a window's first paint before it gives up, in milliseconds.
inline constexpr int kPaintLimitMs = 10000;

// CLOCK_MONOTONIC in nanoseconds: the clock the driver reads when it starts a process.
inline long long MonotonicNs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

// Ends the probe process at once with exit status 3 and says why on the error stream. A probe
// that missed what it measures has no figure to give: any number it printed would be taken
// for a time.
[[noreturn]] void Fail(const char* what);

// Prints the moment a press reaches the widget it watches, before the widget handles it: where
// the driver's measure of a click starts.
class PressTime final : public QObject {
  public:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::MouseButtonPress) {
            std::printf("clicked-ns %lld\n", MonotonicNs());
            std::fflush(stdout);
        }
        return false;
    }
};

// Notes the moment a shown window's first paint on screen has finished: the window and all its
// children painted and the picture handed to the display. The window paints when the display
// server exposes it; the probe handles that expose itself, so it sees the paint pass end, then
// calls `done` from the event loop. Events handled after the paint (those of a window hidden
// meanwhile, say) are not part of what the user waits for and are not counted. Create it after
// the window has been shown: it watches the window's native window. If the paint has not come
// within kPaintLimitMs, the process fails (see Fail).
class FirstPaint : public QObject {
  public:
    FirstPaint(QWidget& window, std::function<void(long long)> done)
        : window_(window.windowHandle()), done_(std::move(done)) {
        if (window_ == nullptr) {
            Fail("the window has no native window to watch; was it shown?");
        }
        window_->installEventFilter(this);
        limit_.setSingleShot(true);
        QObject::connect(&limit_, &QTimer::timeout,
                         [] { Fail("the window was not painted within the time limit"); });
        limit_.start(kPaintLimitMs);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != window_ || event->type() != QEvent::Expose || !window_->isExposed()) {
            return false;
        }
        window_->removeEventFilter(this);
        limit_.stop();
        static_cast<QObject*>(window_)->event(event);  // paints and flushes the window
        const long long painted = MonotonicNs();
        QTimer::singleShot(0, this, [this, painted] { done_(painted); });
        return true;
    }

  private:
    QWindow* window_;
    std::function<void(long long)> done_;
    QTimer limit_;
};

// Ends the process at once, with status 0, when the shown `window` has been painted on screen
// for the first time: for counting the instructions a start takes up to its first paint (under
// callgrind), with nothing the program does in its idle time afterwards.
class EndAtFirstPaint : public QObject {
  public:
    explicit EndAtFirstPaint(QWidget& window) : window_(window.windowHandle()) {
        if (window_ == nullptr) {
            Fail("the window has no native window to watch; was it shown?");
        }
        window_->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == window_ && event->type() == QEvent::Expose && window_->isExposed()) {
            static_cast<QObject*>(window_)->event(event);  // paints and flushes the window
            std::_Exit(0);
        }
        return false;
    }

  private:
    QWindow* window_;
};

// Runs `trigger` (which shows `window`), then the event loop until the window has been painted
// on screen once. Returns the moment the paint finished, on the monotonic clock in
// nanoseconds. If the paint never comes, the process fails (see Fail): there is no time to give.
inline long long WaitPainted(QWidget& window, const std::function<void()>& trigger) {
    trigger();
    long long painted = 0;
    FirstPaint probe(window, [&painted](long long at) { painted = at; });
    QElapsedTimer limit;
    limit.start();
    while (painted == 0) {
        if (limit.elapsed() > kPaintLimitMs) {
            Fail("the window was not painted within the time limit");
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 5);
    }
    return painted;
}

// Runs the event loop until `ready` holds; fails the probe after kPaintLimitMs.
inline void WaitUntil(const std::function<bool()>& ready) {
    QElapsedTimer limit;
    limit.start();
    while (!ready()) {
        if (limit.elapsed() > kPaintLimitMs) {
            Fail("what the probe waits for did not come within the time limit");
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 5);
    }
}

// Runs the event loop for `ms` milliseconds.
inline void Settle(int ms) {
    QElapsedTimer elapsed;
    elapsed.start();
    WaitUntil([&elapsed, ms] { return elapsed.elapsed() >= ms; });
}

// Peak resident memory of this process in KiB; fails the probe if it cannot be read.
long PeakResidentKiB();
// Resident memory of this process now, in KiB.
long ResidentKiB();
// Proportional set size now (shared pages counted by the share of each process that maps them),
// in KiB.
long ProportionalKiB();

}  // namespace lindenmere::bench
