#pragma once

namespace lindenmere {

// The icon a message box carries: what a window asks `Prompts` to show beside its text.
enum class MessageIcon { None, Information, Question, Warning, Error };

}  // namespace lindenmere
