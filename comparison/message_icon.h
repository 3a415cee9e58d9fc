#pragma once

namespace lindenmere {

// The icon a message box carries; shared by the checks that produce messages and the window
// code that shows them.
enum class MessageIcon { None, Information, Question, Warning, Error };

}  // namespace lindenmere
