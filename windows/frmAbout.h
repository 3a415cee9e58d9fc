#pragma once

#include <QDialog>

namespace lindenmere {

class Program;

// Which program this is and what it does; modal, created when opened and destroyed when closed.
class frmAbout : public QDialog {
    Q_OBJECT

public:
    explicit frmAbout(Program& program, QWidget* parent = nullptr);

private:
    Program& program_;
};

}  // namespace lindenmere
