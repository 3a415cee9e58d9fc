#include "windows/comparison_file_dialogs.h"

#include "storage/comparison_file.h"

namespace lindenmere {
namespace {

// What both dialogs share: they show comparison files only, and a name typed without the
// ending gets it.
FileDialogRequest ComparisonFileDialog(const QString& title) {
    FileDialogRequest request;
    request.title = title;
    request.filter = kComparisonFileFilter;
    request.defaultSuffix = kComparisonFileSuffix;
    return request;
}

}  // namespace

FileDialogRequest SaveDialogRequest() {
    FileDialogRequest request = ComparisonFileDialog(QStringLiteral("Lindenmere"));
    request.confirmOverwrite = true;
    return request;
}

FileDialogRequest OpenDialogRequest() {
    FileDialogRequest request = ComparisonFileDialog(QStringLiteral("Select the source file"));
    request.mustExist = true;
    return request;
}

}  // namespace lindenmere
