#pragma once

#include <QMainWindow>
#include <memory>

#include "comparison/birth_details.h"

namespace Ui {
class frmMain;
}

class QLineEdit;
class QKeyEvent;

namespace lindenmere {

struct Services;

// The window in which both persons' birth details are entered and from which everything else is
// reached. Hidden, never destroyed, while a result is shown. It says what the person asked for
// through its signals; whoever owns the windows carries it out.
class frmMain : public QMainWindow {
    Q_OBJECT

  public:
    explicit frmMain(Services& services, QWidget* parent = nullptr);
    ~frmMain() override;

    // Asks for the comparison run (the button and the Astrology menu item).
    void Command1_Click();
    // Shows the first problem with the entries and moves the focus; false when there is one.
    bool ValidateBirthDetails();
    // Brings one of the two bottom banners to the front, chosen from the random source.
    void CoBrand_Randomize();
    // The number that chose the banner, 1 to 6; 0 before the first draw.
    qint16 intCoBrandRandomNumber() const { return intCoBrandRandomNumber_; }
    // A snapshot of the eight inputs.
    BirthEntries entries() const;

    // Asks for the open command (the button and the File menu item).
    void cmdOpen_Click();
    // Puts a saved comparison into the inputs. A name is set as it stands (typing rules do not
    // apply); a list selects the entry with exactly the text of its month or number and keeps its
    // selection when there is none, as for an empty month or a day or year of 0.
    void putSavedEntries(const CurrentComparison& saved);

  signals:
    void compareRequested();
    void openRequested();
    void aboutRequested();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void fillLists();
    void applyLook();
    void connectCommands();
    // The typing rule of the name boxes; true when the key press was dealt with here.
    bool filterNameKey(QLineEdit* box, QKeyEvent* key);

    Services& services_;
    std::unique_ptr<Ui::frmMain> ui_;
    qint16 intCoBrandRandomNumber_ = 0;
};

}  // namespace lindenmere
