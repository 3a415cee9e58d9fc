#pragma once

#include <QDialog>
#include <memory>

namespace Ui {
class frmSave;
}

namespace lindenmere {

struct ComparisonResult;
struct CurrentComparison;
struct Services;

// The report window: shows the report of the comparison on screen, prints it, saves the
// comparison's birth details, and opens web addresses clicked in the report. One window serves
// every opening: showReportOf() composes the report afresh and sets the window back to how a new
// one opens, so that opening it again and again costs nothing that stays behind.
class frmSave : public QDialog {
    Q_OBJECT

  public:
    // The report of `result`; the save command writes `comparison`.
    frmSave(Services& services, const ComparisonResult& result, const CurrentComparison& comparison,
            QWidget* parent = nullptr);
    ~frmSave() override;

    // Shows the report of `result` as a newly made window would: the caret at its start, no
    // control holding the focus yet, centred over its owner.
    void showReportOf(const ComparisonResult& result);

    void cmdSave_Click();
    void cmdPrint_Click();

    // Whether clicks on web addresses in the report are being handled right now.
    bool linksHooked() const { return linksHooked_; }

    void done(int result) override;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    // Switch the handling of clicks on the report's web addresses on and off. The view always
    // reports the clicks; these only set the flag that eventFilter() reads before opening one.
    void HookReportLinks();
    void UnhookReportLinks();
    void composeIntoView(const ComparisonResult& result);

    Services& services_;
    const CurrentComparison& comparison_;
    std::unique_ptr<Ui::frmSave> ui_;
    bool linksHooked_ = false;
};

}  // namespace lindenmere
