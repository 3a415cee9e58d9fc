#pragma once

#include <QDialog>

namespace lindenmere {

class Program;

// The last window of every run of the program.
class frmFarewell : public QDialog {
    Q_OBJECT

  public:
    explicit frmFarewell(Program& program, QWidget* parent = nullptr);

  private:
    Program& program_;
};

}  // namespace lindenmere
