#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QLatin1String>
#include <QString>
#include <optional>

#include "comparison/birth_details.h"

namespace lindenmere {

// How many values a comparison file holds: name, day, month and year of each person.
inline constexpr int kComparisonFileLines = 8;

// Reading never takes more than this from a file, so a huge or binary file chosen by mistake
// cannot stall the program or exhaust its memory.
inline constexpr qint64 kComparisonFileReadLimit = 64 * 1024;

// The ending of a comparison file's name, and the file type its save and open dialogs offer.
inline constexpr QLatin1String kComparisonFileSuffix("lnd");
inline constexpr QLatin1String kComparisonFileFilter("Lindenmere (*.lnd)");

// The whole file: the eight values (you: name, day, month, year; then the partner's), each
// scrambled in Windows-1252 and followed by CR LF, the last one too. Day and year are plain
// decimal digits.
QByteArray ComparisonFileBytes(const CurrentComparison& comparison);

// Writes the file through a temporary one that replaces `path` only once everything was
// written, so a failed save leaves an earlier file at `path` as it was. On failure returns
// false and, if `error` is given, a reason a person can read.
bool WriteComparisonFile(const QString& path, const CurrentComparison& comparison,
                         QString* error = nullptr);

// Whether the last three characters of `path` are exactly kComparisonFileSuffix
// (case-sensitive, no dot required).
bool HasComparisonFileEnding(const QString& path);

// The comparison a file holds, nothing when the file cannot be opened or read (a folder, a
// missing file, anything that is not a regular file: a named pipe or a device is refused at once,
// never waited on).
//
// The file is eight lines in the order they are written. A line ends at CR, and an LF right
// after it is skipped; an LF on its own belongs to the line (the writer never writes one, and
// scrambling never produces a byte below 71, so a lone LF is foreign and unscrambling drops it
// anyway). The end of the file ends a last line without CR. Lines after the eighth are ignored,
// and reading stops at the eighth line or after kComparisonFileReadLimit bytes, whichever comes
// first.
//
// A name or month is its unscrambled line as it stands, whatever it holds. A day or year is a
// number only when its line is exactly the text QString::number gives for a number that fits in
// qint16 ("5", never "05", "+5", " 5" or "5.0"); any other line, and a missing one, is 0.
// Missing names and months are empty.
std::optional<CurrentComparison> ReadComparisonFile(const QString& path);
// The same for a name as the file system holds it, which need not be valid in any encoding.
std::optional<CurrentComparison> ReadComparisonFile(const QByteArray& nativePath);

// The same reading over an open device; nothing when reading from it fails.
std::optional<CurrentComparison> ReadComparisonValues(QIODevice& device);

}  // namespace lindenmere
