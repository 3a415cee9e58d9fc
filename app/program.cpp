#include "app/program.h"

#include <QAccessible>
#include <QApplication>
#include <QEvent>
#include <QFile>
#include <QImage>
#include <QRegion>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <functional>
#include <utility>

#include "comparison/comparison_run.h"
#include "shell/update_reminder.h"
#include "storage/comparison_file.h"
#include "windows/comparison_file_dialogs.h"
#include "windows/frmAbout.h"
#include "windows/frmDisplay.h"
#include "windows/frmFarewell.h"
#include "windows/frmMain.h"
#include "windows/frmSave.h"
#include "windows/look.h"

namespace lindenmere {
namespace {

// How many rows of pixels DrawOffScreen() draws at a time.
constexpr int kBandRows = 32;

// Draws a window once off screen, so that the fonts, glyphs and pictures it needs are loaded and
// its first paint on screen is quick. It is drawn a band of rows at a time into one small
// picture: a picture of the whole window would set the process's peak memory.
void DrawOffScreen(QWidget& window) {
    QImage band(window.width(), kBandRows, QImage::Format_RGB32);
    for (int top = 0; top < window.height(); top += kBandRows) {
        window.render(&band, QPoint(), QRegion(0, top, window.width(), kBandRows));
    }
}

// Calls `then` once, from the event loop, after `window` has first been painted on screen.
class AfterFirstPaint final : public QObject {
  public:
    AfterFirstPaint(QWidget& window, std::function<void()> then)
        : QObject(&window), then_(std::move(then)) {
        window.installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* window = static_cast<QWidget*>(watched);
        if (event->type() == QEvent::Paint && window->windowHandle() != nullptr &&
            window->windowHandle()->isExposed()) {
            window->removeEventFilter(this);
            QTimer::singleShot(0, this, [this] {
                then_();
                deleteLater();
            });
        }
        return false;
    }

  private:
    std::function<void()> then_;
};

}  // namespace

Program::Program(Services& services) : services_(services) {}

Program::~Program() = default;

void Program::start() {
    services_.random.seedFrom(services_.clock);
    RemindOfUpdate(services_);
    frmMain& main = mainWindow();
    main.show();
    main.CoBrand_Randomize();
    // The result window is made ready in the idle time after the main window is on screen, so
    // the first comparison shows it as quickly as any later one.
    new AfterFirstPaint(main, [this] {
        // Not while a screen reader listens: it would learn of the window's controls while they
        // are hidden and, never told that they became visible, leave them out of its review.
        if (quitting_ || QAccessible::isActive()) {
            return;
        }
        frmDisplay& display = displayWindow();
        display.winId();  // its window on the display server, not yet shown
        DrawOffScreen(display);
    });
    if (!waitingFiles_.isEmpty()) {
        // Once the main window is up, as a person would open them from there.
        QTimer::singleShot(0, this, [this] { openWaitingFiles(); });
    }
}

frmMain& Program::mainWindow() {
    if (!main_) {
        main_ = std::make_unique<frmMain>(services_);
        connect(main_.get(), &frmMain::compareRequested, this, &Program::compare);
        connect(main_.get(), &frmMain::openRequested, this, &Program::open);
        connect(main_.get(), &frmMain::aboutRequested, this, &Program::showAbout);
        main_->installEventFilter(this);
    }
    return *main_;
}

frmDisplay& Program::displayWindow() {
    if (!display_) {
        display_ = std::make_unique<frmDisplay>(services_, state_.result);
        connect(display_.get(), &frmDisplay::backRequested, this, &Program::back);
        connect(display_.get(), &frmDisplay::printRequested, this, &Program::showReport);
        connect(display_.get(), &frmDisplay::aboutRequested, this, &Program::showAbout);
        display_->installEventFilter(this);
    }
    return *display_;
}

bool Program::showingResult() const {
    return display_ && display_->isVisible();
}

void Program::compare() {
    frmMain& main = mainWindow();
    if (!main.ValidateBirthDetails()) {
        return;
    }
    RunComparison(main.entries(), state_.current, state_.result);
    frmDisplay& display = displayWindow();
    display.showRunResult(state_.result);
    display.show();
    main.hide();
    // The main window's picture memory is given back while the result shows, so that it is
    // not held beside the result and report windows' own; only once the result is on screen,
    // as giving it back takes the display server's time too.
    new AfterFirstPaint(display, [this] {
        if (main_ && !main_->isVisible()) {
            look::ReleaseHiddenPicture(*main_);
        }
    });
}

void Program::back() {
    if (display_) {
        // It keeps its picture: the next comparison shows it without painting it afresh.
        display_->hide();
    }
    mainWindow().show();
}

void Program::open() {
    frmMain& main = mainWindow();
    const std::optional<QString> path = services_.prompts.openFileName(&main, OpenDialogRequest());
    if (path) {
        openComparisonFile(QFile::encodeName(*path), &main);
    }
}

bool Program::openComparisonFile(const QByteArray& nativePath, QWidget* messageParent) {
    // A file that is not a comparison file, or that cannot be read, changes nothing: the entries
    // typed so far stay as they are.
    // Only an absolute name says which file is meant: a relative one would be looked up from
    // whatever folder the process is in now (a start whose working folder was removed gives one).
    std::optional<CurrentComparison> saved;
    if (nativePath.startsWith('/') && HasComparisonFileEnding(QFile::decodeName(nativePath))) {
        saved = ReadComparisonFile(nativePath);
    }
    if (!saved) {
        services_.prompts.message(messageParent, QStringLiteral("Please Check The File."),
                                  MessageIcon::Error, PromptButtons::Ok);
        return false;
    }
    frmMain& main = mainWindow();
    main.putSavedEntries(*saved);  // the entries live in the main window, shown or not
    // From the result window the main window comes back only to show a problem with the
    // entries. A new result otherwise takes the old one's place in the window that shows it: a
    // window hidden and shown again at once may never be mapped by the window manager.
    if (showingResult() && FirstProblemIn(main.entries())) {
        back();
    }
    compare();
    return true;
}

void Program::showAbout() {
    // Application-modal with no owner, so that no window of the program takes input while it is
    // open; it is built afresh each time and gone once closed.
    frmAbout about(services_);
    about.setWindowModality(Qt::ApplicationModal);
    about.exec();
}

namespace {

// Each time a window becomes active, Qt (6.4) connects it to the application to follow its focus,
// and undoes that when another window becomes active after it. A modal window that is closed
// hands the activity back without that step, so a kept window would gather one more connection at
// each opening (about 90 bytes, and one more call at each focus change). Before it opens again
// it is not the active window, and the activation that follows connects it once more.
void ForgetFocusTracking(QWidget& window) {
    QWindow* handle = window.windowHandle();
    if (handle != nullptr && handle != QGuiApplication::focusWindow()) {
        QObject::disconnect(handle, SIGNAL(focusObjectChanged(QObject*)), qApp,
                            SLOT(_q_updateFocusObject(QObject*)));
    }
}

}  // namespace

void Program::showReport() {
    // Composed afresh from what the result window shows. The window itself is kept: a new one
    // each time would carry new palettes, and the style keeps pictures drawn for every palette
    // it has met, so each opening would leave memory behind for good.
    if (!report_) {
        report_ =
            std::make_unique<frmSave>(services_, state_.result, state_.current, &displayWindow());
        report_->setWindowModality(Qt::ApplicationModal);
    } else {
        report_->showReportOf(state_.result);
        ForgetFocusTracking(*report_);
    }
    report_->exec();
    look::ReleaseHiddenPicture(*report_);
}

void Program::exitFlow() {
    // The farewell dialog is the last window; the closing window goes, the other stays hidden.
    if (!farewell_) {
        farewell_ = makeFarewellDialog();
    }
    farewell_->show();
}

std::unique_ptr<frmFarewell> Program::makeFarewellDialog() {
    auto dialog = std::make_unique<frmFarewell>(services_);
    connect(dialog.get(), &QDialog::finished, this, &Program::QuitProgram);
    return dialog;
}

bool Program::eventFilter(QObject* watched, QEvent* event) {
    const bool mainWindowClosing =
        event->type() == QEvent::Close && (watched == main_.get() || watched == display_.get());
    if (mainWindowClosing && !quitting_) {
        exitFlow();
    }
    return QObject::eventFilter(watched, event);
}

void Program::openFileFromOutside(const QByteArray& nativePath) {
    // Each file in its turn: one handed over while another waits is not lost in silence.
    waitingFiles_.append(nativePath);
    openWaitingFiles();
}

void Program::openFileFromOutside(const QString& path) {
    openFileFromOutside(QFile::encodeName(path));
}

void Program::openWaitingFiles() {
    while (!waitingFiles_.isEmpty()) {
        if (!takesFiles()) {
            waitingFiles_.clear();
            return;
        }
        const bool windowShowing = (main_ && main_->isVisible()) || showingResult();
        if (!windowShowing) {
            return;  // start() opens them once the main window is up
        }
        if (QApplication::activeModalWidget() != nullptr) {
            // The modal window's own event loop is running; the comparison must not change under
            // it. Look again shortly: modal windows here are closed by a person, not by a signal
            // this object could hear for every kind of them.
            QTimer::singleShot(100, this, [this] { openWaitingFiles(); });
            return;
        }
        const QByteArray path = waitingFiles_.takeFirst();
        // A file that cannot be used is refused over whatever window is showing, which stays.
        QWidget* shown = showingResult() ? static_cast<QWidget*>(display_.get()) : &mainWindow();
        if (openComparisonFile(path, shown)) {
            QWidget* front =
                showingResult() ? static_cast<QWidget*>(display_.get()) : &mainWindow();
            front->raise();
            front->activateWindow();
        }
    }
}

void Program::QuitProgram() {
    if (quitting_) {
        return;
    }
    quitting_ = true;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->isVisible()) {
            window->close();
        }
    }
    services_.endProcess();
}

}  // namespace lindenmere
