#include "app/program.h"

#include <QAccessible>
#include <QApplication>
#include <QEvent>
#include <QFile>
#include <QImage>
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

namespace lindenmere {
namespace {

// Draws a window once into an off-screen picture. Done while the window manager maps the
// window, it loads the fonts, glyphs and pictures the window needs, so that its first paint on
// screen is quick.
void DrawOffScreen(QWidget& window) {
    QImage scratch(window.size(), QImage::Format_RGB32);
    window.render(&scratch);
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
    DrawOffScreen(main);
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
}

void Program::back() {
    if (display_) {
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

void Program::showReport() {
    // Composed afresh from what the result window shows, and discarded when closed.
    frmSave report(services_, state_.result, state_.current, &displayWindow());
    report.setWindowModality(Qt::ApplicationModal);
    report.exec();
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
