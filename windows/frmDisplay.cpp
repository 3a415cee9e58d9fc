#include "windows/frmDisplay.h"

#include <QCloseEvent>

#include "ui_frmDisplay.h"
#include "windows/frmMain.h"
#include "windows/program.h"

namespace lindenmere {

frmDisplay::frmDisplay(Program& program, QWidget* parent)
    : QMainWindow(parent), program_(program), ui_(std::make_unique<Ui::frmDisplay>()) {
    ui_->setupUi(this);
}

frmDisplay::~frmDisplay() = default;

void frmDisplay::render(const ComparisonResult&) {}

void frmDisplay::cmdBack_Click() {
    hide();
    program_.mainWindow().show();
}

void frmDisplay::cmdPrint_Click() {
    program_.ShowReport(this);
}

void frmDisplay::closeEvent(QCloseEvent* event) {
    if (!program_.isQuitting()) {
        program_.ExitFlow();
    }
    event->accept();
}

}  // namespace lindenmere
