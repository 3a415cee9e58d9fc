#pragma once

#include <QMainWindow>
#include <memory>

#include "comparison/birth_details.h"

namespace Ui {
class frmMain;
}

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

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    Program& program_;
    std::unique_ptr<Ui::frmMain> ui_;
};

}  // namespace lindenmere
