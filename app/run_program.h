#pragma once

#include <QByteArray>
#include <QString>
#include <chrono>
#include <functional>
#include <optional>

namespace lindenmere {

class Program;
class Prompts;

// The whole program: the command line, the application object, the real services, the
// single-instance check, start-up and the event loop. `afterStart` runs once the main window is
// up; only measuring tools pass one.
int RunProgram(int& argc, char** argv, const std::function<void(Program&)>& afterStart = {});

// The exit status of a start whose file was not opened: not handed over to the running copy,
// refused by it as it is closing, or a relative name without a working folder. 1 is a mistake on
// the command line.
inline constexpr int kFileNotOpenedStatus = 2;

// A start that finds a live copy holding the single-instance lock. Its file (in the file
// system's encoding) is handed to that copy, which opens it; when it cannot be, the person is
// told that the file was not opened, and why. Without a file: "Application is already running".
// The running copy is left as it is. Waits at most `appearing` for the running copy's socket,
// and at most `patience` for each of its answers. Gives the start's exit status, once the person
// has answered the message: 0, or kFileNotOpenedStatus.
int DeferToRunningCopy(Prompts& prompts, const std::optional<QByteArray>& file,
                       const QString& socketPath, std::chrono::milliseconds appearing,
                       std::chrono::milliseconds patience);

}  // namespace lindenmere
