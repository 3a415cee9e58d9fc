#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <memory>
#include <optional>

#include "comparison/birth_details.h"
#include "comparison/comparison_result.h"
#include "shell/services.h"

class QWidget;

namespace lindenmere {

class frmMain;
class frmDisplay;
class frmFarewell;

// What the whole program shares: the entries of the last valid comparison and the result the
// result window shows.
struct ProgramState {
    CurrentComparison current;
    ComparisonResult result;
};

// Owns the program's windows and its shared state, and carries every flow: start-up, the
// comparison, showing its result, going back, opening a saved comparison (chosen in the main
// window or handed in from outside), the report, the about window, the exit flow and the end of
// the program. The windows only say what the person asked for. Each window exists at most once.
class Program final : public QObject {
    Q_OBJECT

  public:
    explicit Program(Services& services);
    ~Program() override;

    Services& services() { return services_; }
    ProgramState& state() { return state_; }

    // Seeds the random source, reminds of updates, shows the main window and picks its banner.
    void start();

    frmMain& mainWindow();  // created on first use
    // Created in the idle time once the main window is on screen, or on first use.
    frmDisplay& displayWindow();
    frmFarewell* farewell() const { return farewell_.get(); }
    bool hasDisplayWindow() const { return display_ != nullptr; }

    // The comparison run over the main window's entries: validates them (the main window shows
    // the first problem), runs, shows the result window and hides the main window.
    void compare();
    // Hides the result window and shows the main window with its entries as they were.
    void back();
    // The open command: a file chosen in the open dialog, opened as openComparisonFile() does.
    void open();
    // Reads a saved comparison (its absolute name in the file system's encoding), puts its entries
    // into the main window and runs the comparison. A file that cannot be used is refused with
    // "Please Check The File." over `messageParent` and changes nothing. From the result window
    // the main window is brought back when the entries have a problem to show.
    bool openComparisonFile(const QByteArray& nativePath, QWidget* messageParent);

    // Modal windows, created when opened and destroyed when closed.
    void showAbout();
    void showReport();

    // Called while frmMain or frmDisplay is closing: shows the farewell dialog and lets the
    // window close. The program keeps running until the farewell dialog is closed.
    void exitFlow();
    // A farewell dialog whose closing, in any way, ends the program; exitFlow() makes one.
    std::unique_ptr<frmFarewell> makeFarewellDialog();

    // A saved comparison handed in from outside (the command line, or a later start of the
    // program), its name in the file system's encoding: opened as the open command opens a
    // chosen file, over whichever main window is showing, and the result is brought to the
    // front. Files wait their turn in the order they came: before start() has shown the main
    // window, and while a modal window is open. Once the farewell dialog is up they are
    // dropped, as the program is ending.
    void openFileFromOutside(const QByteArray& nativePath);
    void openFileFromOutside(const QString& path);
    // Whether a file handed in now would be opened: not once the farewell dialog is up.
    bool takesFiles() const { return !quitting_ && !farewell_; }

    // Closes every window without starting the exit flow again, then ends the process.
    void QuitProgram();
    bool isQuitting() const { return quitting_; }

  protected:
    // The closing of either main window starts the exit flow.
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    bool showingResult() const;
    void openWaitingFiles();

    Services& services_;
    ProgramState state_;
    std::unique_ptr<frmMain> main_;
    std::unique_ptr<frmDisplay> display_;
    std::unique_ptr<frmFarewell> farewell_;
    bool quitting_ = false;
    QList<QByteArray> waitingFiles_;  // handed in before start, or while a modal window was open
};

}  // namespace lindenmere
