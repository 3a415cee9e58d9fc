#pragma once

#include <QHash>
#include <QMainWindow>
#include <QPixmap>
#include <array>
#include <memory>

#include "comparison/comparison_result.h"
#include "content/sign_pictures.h"

class QLabel;

namespace Ui {
class frmDisplay;
}

namespace lindenmere {

class FittedTexts;
struct Services;
class ValueLabel;

// The result window: both sign profiles and the compatibility summary on three tabs. It shows
// the whole ComparisonResult every time; nothing is read back out of its widgets. It says what
// the person asked for through its signals; whoever owns the windows carries it out.
class frmDisplay : public QMainWindow {
    Q_OBJECT

  public:
    // Made showing `result`, which holds the placeholders before the first run.
    frmDisplay(Services& services, const ComparisonResult& result, QWidget* parent = nullptr);
    ~frmDisplay() override;

    // Shows every field of `result`, the selected tab included, as a comparison run does: the
    // clipboard is emptied, since the run rewrites the characteristics boxes.
    void showRunResult(const ComparisonResult& result);

    // Ask to go back to the main window and to open the report.
    void cmdBack_Click();
    void cmdPrint_Click();

    // The sign picture with the given number (1 to 13), decoded the first time it is asked for;
    // a null pixmap for any other number.
    const QPixmap& IMGList(int number);

  signals:
    void backRequested();
    void printRequested();
    void aboutRequested();

  protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void applyLook();
    void connectCommands();
    void makeKeyboardAndReaderReach();
    std::array<QWidget*, 3> tabFrames() const;
    // Shows every field of `result` and nothing more.
    void fill(const ComparisonResult& result);
    void renderPerson(const PersonResult& person, Side side);
    // Gives a picture box the picture with that number, drawn once the window is shown.
    void showPicture(QLabel* box, int number);
    // Draws it as drawn for this window's screen's density.
    void drawPicture(QLabel* box, int number);
    void drawPictures();
    // Gives a value the new text and, if it sizes itself to its text, its new size.
    void setFittedText(ValueLabel* value, const QString& text);

    std::unique_ptr<Ui::frmDisplay> ui_;
    // The controls showing each profile field, in kProfileFields order: a label, or for the
    // characteristics a text box. [0] is the user's tab, [1] the partner's.
    std::array<std::array<QWidget*, kProfileFieldCount>, 2> valueControls_{};
    content::SignPictures pictures_;
    QHash<QLabel*, int> pictureNumbers_;  // what each picture box shows
    std::unique_ptr<FittedTexts> fittedTexts_;
    bool centred_ = false;
    // Set while a run fills the boxes, so that the clipboard is emptied once per run, not per box.
    bool keepClipboard_ = false;
};

}  // namespace lindenmere
