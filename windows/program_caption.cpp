/*
 * Builds the version-naming window caption from a fixed prefix and the compiled-in version text.
 */
#include "windows/program_caption.h"

#include "core/program_version.h"

namespace lindenmere {

QString ProgramCaption() {
    // The version is converted with its explicit size, so it needs no terminating null.
    return QStringLiteral("Lindenmere v") +
           QString::fromLatin1(kProgramVersion.data(),
                               static_cast<qsizetype>(kProgramVersion.size()));
}

}  // namespace lindenmere
