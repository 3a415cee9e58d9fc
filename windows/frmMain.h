#pragma once

#include <QMainWindow>
#include <memory>
#include <optional>

#include "comparison/birth_details.h"

namespace Ui {
class frmMain;
}

class QLineEdit;
class QKeyEvent;

namespace lindenmere {

class Program;

// The window in which both persons' birth details are entered and from which everything else is
// reached. Hidden, never destroyed, while a result is shown.
class frmMain : public QMainWindow {
    Q_OBJECT

  public:
    explicit frmMain(Program& program, QWidget* parent = nullptr);
    ~frmMain() override;

    // The comparison run: validates, runs, shows the result window and hides this one.
    void Command1_Click();
    // Shows the first problem with the entries and moves the focus; false when there is one.
    bool ValidateBirthDetails();
    // Brings one of the two bottom banners to the front, chosen from the random source.
    void CoBrand_Randomize();
    // A snapshot of the eight inputs.
    BirthEntries Entries() const;

    // The open command of the button and of the File menu.
    void cmdOpen_Click();
    // The comparison in a chosen file, after the open command's checks; for a file it cannot
    // use, "Please Check The File." over `messageParent` and nothing.
    std::optional<CurrentComparison> ReadChosenFile(const QString& path, QWidget* messageParent);
    // Puts a saved comparison into the inputs. A name is set as it stands (typing rules do not
    // apply); a list selects the entry with exactly the text of its month or number and keeps its
    // selection when there is none, as for an empty month or a day or year of 0.
    void PutSavedEntries(const CurrentComparison& saved);

  protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void FillLists();
    void ApplyLook();
    void ConnectCommands();
    // The typing rule of the name boxes; true when the key press was dealt with here.
    bool FilterNameKey(QLineEdit* box, QKeyEvent* key);
    void OpenPage(const QString& pageKey);

    Program& program_;
    std::unique_ptr<Ui::frmMain> ui_;
};

}  // namespace lindenmere
