#pragma once

#include <QDialog>
#include <memory>

namespace Ui {
class frmAbout;
}

namespace lindenmere {

struct Services;

// Which program this is and what it does; modal, created when opened and destroyed when closed.
// OK, Enter, Esc and the close box all close it; its two links leave it open.
class frmAbout : public QDialog {
    Q_OBJECT

  public:
    explicit frmAbout(Services& services, QWidget* parent = nullptr);
    ~frmAbout() override;

  private:
    void lblHomePage_Click();
    void lblCoBrand_Click();

    Services& services_;
    std::unique_ptr<Ui::frmAbout> ui_;
};

}  // namespace lindenmere
