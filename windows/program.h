#pragma once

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

// What the whole program shares: the entries of the last valid comparison, the result the
// result window shows, and the banner chosen at start-up.
struct ProgramState {
    CurrentComparison current;
    ComparisonResult result;
    qint16 intCoBrandRandomNumber = 0;
};

// Owns the program's windows and its shared state, and carries the flows that cross windows:
// start-up, the exit flow and the end of the program. Each window exists at most once.
class Program {
  public:
    explicit Program(Services& services);
    ~Program();
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    Services& services() { return services_; }
    ProgramState& state() { return state_; }

    // Seeds the random source, reminds of updates, shows the main window and picks its banner.
    void Start();

    frmMain& mainWindow();  // created on first use
    // Created in the idle time once the main window is on screen, or on first use.
    frmDisplay& displayWindow();
    frmFarewell* farewell() const { return farewell_.get(); }
    bool hasDisplayWindow() const { return display_ != nullptr; }

    // Modal windows, created when opened and destroyed when closed.
    void ShowAbout(QWidget* parent);
    void ShowReport(QWidget* parent);

    // Called while frmMain or frmDisplay is closing: shows the farewell dialog and lets the
    // window close. The program keeps running until the farewell dialog is closed.
    void ExitFlow();

    // A saved comparison handed in from outside (the command line, or a later start of the
    // program): opened as the open command opens a chosen file, from the main window, which is
    // then brought to the front with the result. While a modal window is open the file waits
    // for it to close; once the farewell dialog is up it is dropped, as the program is ending.
    void OpenFileFromOutside(const QString& path);

    // Closes every window without starting the exit flow again, then ends the process.
    void QuitProgram();
    bool isQuitting() const { return quitting_; }

  private:
    Services& services_;
    ProgramState state_;
    std::unique_ptr<frmMain> main_;
    std::unique_ptr<frmDisplay> display_;
    std::unique_ptr<frmFarewell> farewell_;
    bool quitting_ = false;
    std::optional<QString> waitingFile_;  // handed in while a modal window was open
    void openWaitingFile();
};

}  // namespace lindenmere
