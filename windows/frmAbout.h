#pragma once

#include <QDialog>
#include <memory>

namespace Ui {
class frmAbout;
}

namespace lindenmere {

class Program;

// Which program this is and what it does; modal, created when opened and destroyed when closed.
// OK, Enter, Esc and the close box all close it; its two links leave it open.
class frmAbout : public QDialog {
    Q_OBJECT

  public:
    explicit frmAbout(Program& program, QWidget* parent = nullptr);
    ~frmAbout() override;

  private:
    void lblHomePage_Click();
    void lblCoBrand_Click();

    Program& program_;
    std::unique_ptr<Ui::frmAbout> ui_;
};

}  // namespace lindenmere
