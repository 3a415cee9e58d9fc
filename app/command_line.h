#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace lindenmere {

// The saved comparison named on the command line: the first argument, a path or a file:// URI
// as file managers pass it, made absolute against `workingFolder`, so that another process can
// open it. Nothing when no argument is given. Qt's own options are taken out before this.
std::optional<QString> FileFromArguments(const QStringList& arguments,
                                         const QString& workingFolder);

}  // namespace lindenmere
