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

// A start that finds a live copy holding the single-instance lock. Its file (in the file
// system's encoding) is handed to that copy, which opens it; when it cannot be, the person is
// told that the file was not opened, and why. Without a file: "Application is already running".
// The running copy is left as it is. Waits at most `appearing` for the running copy's socket,
// and at most `patience` for each of its answers.
void StartBesideRunningCopy(Prompts& prompts, const std::optional<QByteArray>& file,
                            const QString& socketPath, std::chrono::milliseconds appearing,
                            std::chrono::milliseconds patience);

}  // namespace lindenmere
