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
    // absolute by joining it to the working folder, and nothing else: "a/link/../p.lnd" stays
    // as it is, for the system resolves ".." after a symbolic link where the link points. It is
    // kept as the bytes the system gave, in the file system's encoding, so that a name that is
    // not valid UTF-8 still names its file.
    std::optional<QByteArray> file;
    // A relative name given where the working folder cannot be had (it was removed): `file`
    // holds it as given, and it names no file the program can reach.
    bool fileWithoutFolder = false;
    // The files named after the first, as given; they are not opened.
    QStringList notOpened;
    // For a Mistake, what is wrong, in one line.
    QString mistake;
};

// Reads the arguments after the program's name, exactly as the system gave them; relative paths
// are joined to `workingFolder` (nothing: there is none). `--help` (`-h`) and `--version` (`-v`)
// are found even among options that Qt has not yet taken out; any other unknown option is a
// mistake. `--` ends the options: what follows is a file even when it begins with "-". Only an
// argument that begins with "file://" is an address; "file:pair.lnd" is a name like any other.
CommandLine ReadCommandLine(const QList<QByteArray>& arguments,
                            const std::optional<QByteArray>& workingFolder);

// argv[from] to argv[argc - 1]; by default all but the program's name.
QList<QByteArray> ArgumentsOf(int argc, char** argv, int from = 1);

// How many of argv's entries, the program's name included, come before the first "--": the
// toolkit is given only these, so that it takes no file named after "--" for one of its own
// options ("-title", "-display", "-style", "-reverse").
int ToolkitArgumentCount(int argc, char** argv);

// The working folder as the system gives it, or nothing when it cannot be had (getcwd fails,
// as it does once the folder has been removed).
std::optional<QByteArray> WorkingFolder();

// What `--help` prints, and the line `--version` prints.
QString UsageText();
QString VersionLine();

}  // namespace lindenmere
