#include "windows/frmFarewell.h"

#include "windows/program.h"

namespace lindenmere {

frmFarewell::frmFarewell(Program& program, QWidget* parent) : QDialog(parent), program_(program) {}

}  // namespace lindenmere
