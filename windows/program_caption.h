#pragma once

#include <QString>

namespace lindenmere {

// "Lindenmere v" and the program's version: every window caption that names the version shows
// this, so a new release (its version typed once, in the package's change log) changes them all.
QString ProgramCaption();

}  // namespace lindenmere
