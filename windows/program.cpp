#include "windows/program.h"

#include <QApplication>
#include <QEvent>
#include <QImage>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <functional>
#include <utility>

#include "shell/update_reminder.h"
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

void Program::Start() {
    services_.random.seedFrom(services_.clock);
    RemindOfUpdate(services_);
    frmMain& main = mainWindow();
    main.show();
    main.CoBrand_Randomize();
    DrawOffScreen(main);
    // The result window is made ready in the idle time after the main window is on screen, so
    // the first comparison shows it as quickly as any later one.
    new AfterFirstPaint(main, [this] {
        if (quitting_) {
            return;
        }
        frmDisplay& display = displayWindow();
        display.winId();  // its window on the display server, not yet shown
        DrawOffScreen(display);
    });
}

frmMain& Program::mainWindow() {
    if (!main_) {
        main_ = std::make_unique<frmMain>(*this);
    }
    return *main_;
}

frmDisplay& Program::displayWindow() {
    if (!display_) {
        display_ = std::make_unique<frmDisplay>(*this);
    }
    return *display_;
}

void Program::ShowAbout(QWidget*) {
    // Application-modal with no owner, so that no window of the program takes input while it is
    // open; it is built afresh each time and gone once closed.
    frmAbout about(*this);
    about.setWindowModality(Qt::ApplicationModal);
    about.exec();
}

void Program::ShowReport(QWidget* parent) {
    // Composed afresh from what the result window shows, and discarded when closed.
    frmSave report(*this, parent);
    report.setWindowModality(Qt::ApplicationModal);
    report.exec();
}

void Program::ExitFlow() {
    // The farewell dialog is the last window; the closing window goes, the other stays hidden.
    if (!farewell_) {
        farewell_ = std::make_unique<frmFarewell>(*this);
    }
    farewell_->show();
}

void Program::OpenFileFromOutside(const QString& path) {
    waitingFile_ = path;  // a later file replaces one still waiting: the person asked for it last
    openWaitingFile();
}

void Program::openWaitingFile() {
    if (!waitingFile_) {
        return;
    }
    if (quitting_ || farewell_) {
        waitingFile_.reset();
        return;
    }
    if (QApplication::activeModalWidget() != nullptr) {
        // The modal window's own event loop is running; the comparison must not change under
        // it. Look again shortly: modal windows here are closed by a person, not by a signal
        // this object could hear for every kind of them.
        QTimer::singleShot(100, &mainWindow(), [this] { openWaitingFile(); });
        return;
    }
    const QString path = *std::exchange(waitingFile_, std::nullopt);
    frmMain& main = mainWindow();
    const bool showingResult = display_ && display_->isVisible();
    QWidget* shown = showingResult ? static_cast<QWidget*>(display_.get()) : &main;
    // A file that cannot be used is refused over whatever window is showing, which stays.
    const std::optional<CurrentComparison> values = main.ReadChosenFile(path, shown);
    if (!values) {
        return;
    }
    if (showingResult) {
        display_->cmdBack_Click();  // the open command lives in the main window
    }
    main.PutSavedEntries(*values);
    main.Command1_Click();
    QWidget* front = display_ && display_->isVisible() ? static_cast<QWidget*>(display_.get())
                                                       : static_cast<QWidget*>(&main);
    front->raise();
    front->activateWindow();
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
