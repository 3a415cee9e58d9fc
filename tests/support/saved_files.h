#pragma once

#include <sys/stat.h>
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QMetaType>
#include <QString>
#include <QTest>

#include "comparison/birth_details.h"

namespace lindenmere {

// Shows a comparison in a failed QCOMPARE.
inline char* toString(const CurrentComparison& comparison) {
    const auto person = [](const BirthDetails& p) {
        return QStringLiteral("\"%1\" %2 \"%3\" %4")
            .arg(p.name, QString::number(p.day), p.month, QString::number(p.year));
    };
    return QTest::toString(person(comparison.you) + QStringLiteral(" / ") +
                           person(comparison.partner));
}

}  // namespace lindenmere

namespace lindenmere::testing {

// One value of a saved comparison, scrambled by hand rather than by the program: each of its
// Windows-1252 bytes moved up by 71, a byte whose sum exceeds 255 left out.
inline QByteArray SavedLine(const QByteArray& value) {
    QByteArray line;
    for (const char byte : value) {
        const int code = static_cast<unsigned char>(byte) + 71;
        if (code <= 255) {
            line += static_cast<char>(code);
        }
    }
    return line;
}

// A saved comparison file made by hand: the values in file order (your name, day, month, year,
// then the partner's), each line ended by CR LF.
inline QByteArray SavedFile(const QList<QByteArray>& values) {
    QByteArray bytes;
    for (const QByteArray& value : values) {
        bytes += SavedLine(value) + "\r\n";
    }
    return bytes;
}

// ANNA, 15 June 1980, and BOB, 20 August 1991, saved: typed byte for byte, each Windows-1252
// byte of a value plus 71, each line ended by CR LF.
inline const QByteArray kAnnaAndBobFile = QByteArray::fromHex(
    "88 95 95 88 0d0a"        // ANNA
    "78 7c 0d0a"              // 15
    "91 bc b5 ac 0d0a"        // June
    "78 80 7f 77 0d0a"        // 1980
    "89 96 89 0d0a"           // BOB
    "79 77 0d0a"              // 20
    "88 bc ae bc ba bb 0d0a"  // August
    "78 80 80 78 0d0a");      // 1991

// Writes a fixture file; false when it could not be written whole.
inline bool WriteFixture(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// A file the open command must refuse, whoever chose it, and how to make it: `make` prepares
// it in `folder` and gives its path, or an empty path when it could not be prepared.
struct RefusedFile {
    const char* name = "";
    QString (*make)(const QString& folder) = nullptr;
};

// A good comparison under a name or in a place that makes it unusable.
inline QString WriteGoodComparison(const QString& path) {
    return WriteFixture(path, SavedFile({"ANNA", "1", "May", "1970", "BOB", "2", "May", "1971"}))
               ? path
               : QString();
}

inline const RefusedFile kRefusedFiles[] = {
    {"a missing file", [](const QString& folder) { return folder + QStringLiteral("/gone.lnd"); }},
    {"a folder",
     [](const QString& folder) {
         const QString path = folder + QStringLiteral("/a-folder.lnd");
         return QDir().mkpath(path) ? path : QString();
     }},
    {"wrong ending",
     [](const QString& folder) {
         return WriteGoodComparison(folder + QStringLiteral("/pair.txt"));
     }},
    {"capital ending",
     [](const QString& folder) {
         return WriteGoodComparison(folder + QStringLiteral("/PAIR.LND"));
     }},
    // Opening either must neither wait nor read: a pipe waits for a writer, a device never ends.
    {"a named pipe",
     [](const QString& folder) {
         const QString path = folder + QStringLiteral("/pipe.lnd");
         return QFileInfo::exists(path) || ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0
                    ? path
                    : QString();
     }},
    {"a device",
     [](const QString& folder) {
         const QString path = folder + QStringLiteral("/device.lnd");
         return QFileInfo(path).isSymLink() || QFile::link(QStringLiteral("/dev/zero"), path)
                    ? path
                    : QString();
     }},
};

// The rows of a test over every refused file, in a column "file".
inline void AddRefusedFileRows() {
    QTest::addColumn<RefusedFile>("file");
    for (const RefusedFile& file : kRefusedFiles) {
        QTest::newRow(file.name) << file;
    }
}

}  // namespace lindenmere::testing

Q_DECLARE_METATYPE(lindenmere::CurrentComparison)
Q_DECLARE_METATYPE(lindenmere::testing::RefusedFile)
