#pragma once

#include <QMainWindow>
#include <memory>

#include "comparison/comparison_result.h"

namespace Ui {
class frmDisplay;
}

namespace lindenmere {

class Program;

// The result window: both sign profiles and the compatibility summary on three tabs. It renders
// the whole ComparisonResult every time; nothing is read back out of its widgets.
class frmDisplay : public QMainWindow {
    Q_OBJECT

  public:
    explicit frmDisplay(Program& program, QWidget* parent = nullptr);
    ~frmDisplay() override;

    // Shows every field of `result`, the selected tab included.
    void render(const ComparisonResult& result);

    void cmdBack_Click();
    void cmdPrint_Click();

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    Program& program_;
    std::unique_ptr<Ui::frmDisplay> ui_;
};

}  // namespace lindenmere
