#include "windows/frmAbout.h"

#include "windows/program.h"

namespace lindenmere {

frmAbout::frmAbout(Program& program, QWidget* parent) : QDialog(parent), program_(program) {}

}  // namespace lindenmere
