#include "windows/program.h"

#include <QApplication>
#include <QWidget>

#include "shell/update_reminder.h"
#include "windows/frmAbout.h"
#include "windows/frmDisplay.h"
#include "windows/frmFarewell.h"
#include "windows/frmMain.h"
#include "windows/frmSave.h"

namespace lindenmere {

Program::Program(Services& services) : services_(services) {}

Program::~Program() = default;

void Program::Start() {
    services_.random.seedFrom(services_.clock);
    RemindOfUpdate(services_);
    mainWindow().show();
    mainWindow().CoBrand_Randomize();
}

frmMain& Program::mainWindow() {
    if (!main_) {
        main_ = std::make_unique<frmMain>(*this);
    }
    return *main_;
}

frmDisplay& Program::displayWindow() {
    if (!display_) {
        display_ = std::make_unique<frmDisplay>(*this);
    }
    return *display_;
}

void Program::ShowAbout(QWidget*) {
    // Application-modal with no owner, as the about box has always been; it is built afresh each
    // time and gone once closed.
    frmAbout about(*this);
    about.setWindowModality(Qt::ApplicationModal);
    about.exec();
}

void Program::ShowReport(QWidget* parent) {
    // Composed afresh from what the result window shows, and discarded when closed.
    frmSave report(*this, parent);
    report.setWindowModality(Qt::ApplicationModal);
    report.exec();
}

void Program::ExitFlow() {
    // The farewell dialog is the last window; the closing window goes, the other stays hidden.
    if (!farewell_) {
        farewell_ = std::make_unique<frmFarewell>(*this);
    }
    farewell_->show();
}

void Program::QuitProgram() {
    if (quitting_) {
        return;
    }
    quitting_ = true;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->isVisible()) {
            window->close();
        }
    }
    services_.endProcess();
}

}  // namespace lindenmere
