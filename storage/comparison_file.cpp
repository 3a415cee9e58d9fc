#include "storage/comparison_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QDir>
#include <QFile>
#include <QSaveFile>

#include "storage/scrambler.h"
#include "storage/windows1252.h"

namespace lindenmere {
namespace {

constexpr qint64 kChunkSize = 4096;

QByteArray ScrambledLine(const QString& value) {
    return ScrambleText(ToWindows1252(value)) + QByteArrayLiteral("\r\n");
}

// Names the file and the step that failed; the system's own words alone can be as vague as
// "Unknown error" (a failed replace reports nothing better).
void SetError(QString* error, const QString& path, const char* step, const QSaveFile& file) {
    if (error != nullptr) {
        *error = QStringLiteral("Cannot save \"%1\": %2 (%3).")
                     .arg(QDir::toNativeSeparators(path), QLatin1String(step), file.errorString());
    }
}

// Splits bytes into lines as they arrive in chunks, remembering a CR at the end of one chunk
// so that an LF at the start of the next is still skipped.
class LineSplitter {
  public:
    void feed(const char* data, qint64 size) {
        for (qint64 i = 0; i < size && !full(); ++i) {
            const char byte = data[i];
            if (afterCr_) {
                afterCr_ = false;
                if (byte == '\n') {
                    continue;
                }
            }
            if (byte == '\r') {
                lines_.append(current_);
                current_.clear();
                afterCr_ = true;
            } else {
                current_.append(byte);
            }
        }
    }

    bool full() const { return lines_.size() >= kComparisonFileLines; }

    // The lines read so far plus an unfinished last one.
    QList<QByteArray> finish() {
        if (!full() && !current_.isEmpty()) {
            lines_.append(current_);
            current_.clear();
        }
        return lines_;
    }

  private:
    QList<QByteArray> lines_;
    QByteArray current_;
    bool afterCr_ = false;
};

// A saved day or year: only the very text the writer gives a number is that number, so "05",
// "+5" or " 5" are not 5. Any other line is 0, which is no day and no year.
qint16 SavedNumber(const QString& line) {
    bool ok = false;
    const qint16 number = line.toShort(&ok);
    return ok && QString::number(number) == line ? number : 0;
}

}  // namespace

QByteArray ComparisonFileBytes(const CurrentComparison& comparison) {
    QByteArray bytes;
    for (const BirthDetails* person : {&comparison.you, &comparison.partner}) {
        bytes += ScrambledLine(person->name);
        bytes += ScrambledLine(QString::number(person->day));
        bytes += ScrambledLine(person->month);
        bytes += ScrambledLine(QString::number(person->year));
    }
    return bytes;
}

bool WriteComparisonFile(const QString& path, const CurrentComparison& comparison, QString* error) {
    // No direct-write fallback: where no temporary file can be made, the save fails rather
    // than truncating the file it would replace.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        SetError(error, path, "the file could not be created", file);
        return false;
    }
    const QByteArray bytes = ComparisonFileBytes(comparison);
    if (file.write(bytes) != bytes.size()) {
        SetError(error, path, "the file could not be written", file);
        file.cancelWriting();
        return false;
    }
    if (!file.commit()) {
        SetError(error, path, "the new file could not take the place of the old one", file);
        return false;
    }
    return true;
}

bool HasComparisonFileEnding(const QString& path) {
    return path.endsWith(kComparisonFileSuffix, Qt::CaseSensitive);
}

std::optional<CurrentComparison> ReadComparisonValues(QIODevice& device) {
    LineSplitter splitter;
    qint64 total = 0;
    char chunk[kChunkSize];
    while (!splitter.full() && total < kComparisonFileReadLimit) {
        const qint64 got = device.read(chunk, qMin(kChunkSize, kComparisonFileReadLimit - total));
        if (got < 0) {
            return std::nullopt;
        }
        if (got == 0) {
            break;
        }
        splitter.feed(chunk, got);
        total += got;
    }

    QList<QByteArray> lines = splitter.finish();
    lines.resize(kComparisonFileLines);  // missing lines are empty
    qsizetype next = 0;
    const auto nextValue = [&lines, &next] {
        return FromWindows1252(UnscrambleText(lines.at(next++)));
    };
    CurrentComparison comparison;
    for (BirthDetails* person : {&comparison.you, &comparison.partner}) {
        person->name = nextValue();
        person->day = SavedNumber(nextValue());
        person->month = nextValue();
        person->year = SavedNumber(nextValue());
    }
    return comparison;
}

std::optional<CurrentComparison> ReadComparisonFile(const QString& path) {
    return ReadComparisonFile(QFile::encodeName(path));
}

std::optional<CurrentComparison> ReadComparisonFile(const QByteArray& nativePath) {
    if (nativePath.contains('\0')) {
        return std::nullopt;  // the system would read a shorter name: another file
    }
    // Opened without waiting (a named pipe would wait for a writer forever), then checked on the
    // open descriptor to be a regular file: no check comes first, so there is no moment in which
    // something else could take the file's place.
    const int fd = ::open(nativePath.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        return std::nullopt;
    }
    struct stat info {};
    QFile file;
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) ||
        !file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return std::nullopt;
    }
    return ReadComparisonValues(file);
}

}  // namespace lindenmere
