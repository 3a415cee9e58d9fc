#pragma once

#include <functional>

namespace lindenmere {

class Program;

// The whole program: the application object, the real services, the single-instance check,
// start-up and the event loop. `afterStart` runs once the main window is up; only measuring
// tools pass one.
int RunProgram(int& argc, char** argv, const std::function<void(Program&)>& afterStart = {});

}  // namespace lindenmere
