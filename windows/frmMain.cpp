#include "windows/frmMain.h"

#include <QCloseEvent>

#include "comparison/comparison_run.h"
#include "ui_frmMain.h"
#include "windows/frmDisplay.h"
#include "windows/program.h"

namespace lindenmere {

frmMain::frmMain(Program& program, QWidget* parent)
    : QMainWindow(parent), program_(program), ui_(std::make_unique<Ui::frmMain>()) {
    ui_->setupUi(this);
}

frmMain::~frmMain() = default;

void frmMain::Command1_Click() {}

bool frmMain::ValidateBirthDetails() {
    return false;
}

void frmMain::CoBrand_Randomize() {}

BirthEntries frmMain::Entries() const {
    return {};
}

void frmMain::closeEvent(QCloseEvent* event) {
    if (!program_.isQuitting()) {
        program_.ExitFlow();
    }
    event->accept();
}

}  // namespace lindenmere
