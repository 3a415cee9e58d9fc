#include "app/command_line.h"

#include <unistd.h>
#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QFile>
#include <QHash>
#include <QUrl>
#include <cerrno>
#include <cstring>

#include "core/program_version.h"

namespace lindenmere {
namespace {

// Stands in, for the parser, for an argument whose bytes no text can carry (a name that is not
// valid UTF-8): this private-use character and the argument's index.
constexpr QChar kStandIn(0xE000);

// The program's options, declared once for reading and for the help.
struct Options {
    QCommandLineParser parser;
    QCommandLineOption help{{QStringLiteral("h"), QStringLiteral("help")},
                            QStringLiteral("Show this help and end.")};
    QCommandLineOption version{{QStringLiteral("v"), QStringLiteral("version")},
                               QStringLiteral("Show the version and end.")};

    Options() {
        // Qt's own options are single-dash words: "-platform" is one option, never -p -l -a ...
        // (and "-reverse" never -v).
        parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
        parser.setApplicationDescription(QStringLiteral(
            "Tells two people their Celtic tree signs and how compatible those signs are.\n"
            "Qt's own options, such as -platform and -style, work as well; -- ends the options."));
        parser.addOption(help);
        parser.addOption(version);
        parser.addPositionalArgument(
            QStringLiteral("FILE"),
            QStringLiteral("A saved comparison (.lnd) to open: a path, or a file:// URI as file "
                           "managers pass it. When a copy is already running for you, the file "
                           "is handed to that copy. Only the first file given is opened."),
            QStringLiteral("[FILE]"));
    }
};

// A file:// address of this machine (no host, or "localhost") gives the bytes of its path; any
// other argument is a path as it stands. Only a whole "file://" begins an address: "file:x.lnd"
// is the name of a file in the working folder.
QByteArray LocalPath(const QByteArray& argument) {
    if (argument.left(7).toLower() != "file://") {
        return argument;
    }
    // Bytes beyond ASCII are percent-encoded first, so that a name that is not UTF-8 keeps them.
    QByteArray encoded;
    for (const char byte : argument) {
        const auto code = static_cast<unsigned char>(byte);
        if (code < 0x80) {
            encoded.append(byte);
        } else {
            encoded.append('%').append(QByteArray::number(code, 16).toUpper());
        }
    }
    const QUrl url = QUrl::fromEncoded(encoded);
    const QString host = url.host();
    if (!url.isValid() || url.scheme() != QLatin1String("file") ||
        !(host.isEmpty() || host == QLatin1String("localhost"))) {
        return argument;
    }
    // The path's segments are kept as they are: QUrl folds no "." or "..".
    const QByteArray path =
        QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1());
    return path.startsWith('/') ? path : argument;
}

// The path the system reaches from `workingFolder` for `path`: the two joined, nothing folded.
// Folding ".." as text would step back over a symbolic link that the system follows.
std::optional<QByteArray> AbsolutePath(const QByteArray& path,
                                       const std::optional<QByteArray>& workingFolder) {
    if (path.startsWith('/')) {
        return path;
    }
    if (!workingFolder) {
        return std::nullopt;
    }
    return workingFolder->endsWith('/') ? *workingFolder + path : *workingFolder + '/' + path;
}

}  // namespace

CommandLine ReadCommandLine(const QList<QByteArray>& arguments,
                            const std::optional<QByteArray>& workingFolder) {
    // The parser reads texts; an argument that no text can carry goes in as a stand-in, which
    // keeps a leading dash, so that an option stays an option and a file a file.
    QStringList texts{QStringLiteral("lindenmere")};
    QHash<QString, QByteArray> standIns;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QByteArray& raw = arguments.at(i);
        QString text = QFile::decodeName(raw);
        if (QFile::encodeName(text) != raw || text.contains(kStandIn)) {
            text = QString(raw.startsWith('-') ? QStringLiteral("-") : QString()) + kStandIn +
                   QString::number(i);
            standIns.insert(text, raw);
        }
        texts.append(text);
    }

    Options options;
    const bool parsed = options.parser.parse(texts);
    CommandLine line;
    if (options.parser.isSet(options.help)) {
        line.request = CommandLine::Request::Help;
        return line;
    }
    if (options.parser.isSet(options.version)) {
        line.request = CommandLine::Request::Version;
        return line;
    }
    if (!parsed) {
        QString error = options.parser.errorText();
        for (auto standIn = standIns.cbegin(); standIn != standIns.cend(); ++standIn) {
            QString name = QFile::decodeName(standIn.value());
            while (name.startsWith(QLatin1Char('-'))) {
                name.remove(0, 1);
            }
            error.replace(QString(standIn.key()).remove(QLatin1Char('-')), name);
        }
        line.request = CommandLine::Request::Mistake;
        line.mistake = error + QStringLiteral(" \"lindenmere --help\" lists the options.");
        return line;
    }
    for (const QString& positional : options.parser.positionalArguments()) {
        const QByteArray raw = standIns.value(positional, QFile::encodeName(positional));
        if (raw.isEmpty()) {
            continue;  // an empty argument names no file
        }
        if (!line.file) {
            const QByteArray path = LocalPath(raw);
            const std::optional<QByteArray> absolute = AbsolutePath(path, workingFolder);
            line.file = absolute.value_or(path);
            line.fileWithoutFolder = !absolute;
        } else {
            line.notOpened.append(QFile::decodeName(raw));
        }
    }
    return line;
}

QList<QByteArray> ArgumentsOf(int argc, char** argv, int from) {
    QList<QByteArray> arguments;
    for (int i = from; i < argc; ++i) {
        arguments.append(QByteArray(argv[i]));
    }
    return arguments;
}

int ToolkitArgumentCount(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--") == 0) {
            return i;
        }
    }
    return argc;
}

std::optional<QByteArray> WorkingFolder() {
    QByteArray folder(4096, '\0');
    while (::getcwd(folder.data(), static_cast<std::size_t>(folder.size())) == nullptr) {
        if (errno != ERANGE) {
            return std::nullopt;
        }
        folder.resize(folder.size() * 2);
    }
    // Linux gives "(unreachable)/..." for a folder outside the process's root: no path at all.
    if (!folder.startsWith('/')) {
        return std::nullopt;
    }
    return QByteArray(folder.constData());
}

QString UsageText() {
    Options options;
    // The parser's own first line names the program by its path once there is an application
    // object, and by a placeholder before; the help is asked for before there is one.
    const QString rest = options.parser.helpText().section(QLatin1Char('\n'), 1);
    return QStringLiteral("Usage: lindenmere [options] [--] [FILE]\n") + rest;
}

QString VersionLine() {
    return QStringLiteral("Lindenmere ") +
           QString::fromUtf8(kProgramVersion.data(),
                             static_cast<qsizetype>(kProgramVersion.size()));
}

}  // namespace lindenmere
