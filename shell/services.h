#pragma once

#include <functional>

#include "shell/clock.h"
#include "shell/prompts.h"
#include "shell/random_source.h"
#include "shell/web_opener.h"

class QSettings;

namespace lindenmere {

// Every effect that leaves the program, waits on a person or depends on the moment, handed to
// the windows once by the code that starts the program. Tests hand in scripted ones.
struct Services {
    Prompts& prompts;
    WebOpener& web;
    const Clock& clock;
    RandomSource& random;
    // The per-user settings store (group "Settings" holds the reminder date).
    QSettings& settings;
    // Ends the process once every window is closed; tests record the request instead.
    std::function<void()> endProcess;
};

}  // namespace lindenmere
