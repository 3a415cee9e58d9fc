#pragma once

#include "shell/prompts.h"

namespace lindenmere {

// The save and open dialogs for comparison files.
FileDialogRequest SaveDialogRequest();
FileDialogRequest OpenDialogRequest();

}  // namespace lindenmere
