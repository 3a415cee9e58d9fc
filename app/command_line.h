#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace lindenmere {

// What the command line asks for: `lindenmere [options] [--] [FILE]`.
struct CommandLine {
    enum class Request { Run, Help, Version, Mistake };

    Request request = Request::Run;
    // The saved comparison to open: the first file named, a path or a local file:// URI, made
    // absolute. It is kept as the bytes the system gave, in the file system's encoding, so that
    // a name that is not valid UTF-8 still names its file.
    std::optional<QByteArray> file;
    // The files named after the first, as given; they are not opened.
    QStringList notOpened;
    // For a Mistake, what is wrong, in one line.
    QString mistake;
};

// Reads the arguments after the program's name, exactly as the system gave them; relative paths
// are made absolute against `workingFolder`. `--help` (`-h`) and `--version` (`-v`) are found
// even among options that Qt has not yet taken out; any other unknown option is a mistake. `--`
// ends the options: what follows is a file even when it begins with "-".
CommandLine ReadCommandLine(const QList<QByteArray>& arguments, const QByteArray& workingFolder);

// argv[1] to argv[argc - 1].
QList<QByteArray> ArgumentsOf(int argc, char** argv);

// What `--help` prints, and the line `--version` prints.
QString UsageText();
QString VersionLine();

// One line on stderr, at once.
void SayLine(const QString& line);

}  // namespace lindenmere
