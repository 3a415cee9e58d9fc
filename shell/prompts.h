#pragma once

#include <QString>
#include <optional>

#include "shell/message_icon.h"

class QWidget;
class QPrinter;

namespace lindenmere {

enum class PromptButtons { Ok, YesNo };
enum class PromptAnswer { Ok, Yes, No };

// What a file dialog is asked to look like and to enforce.
struct FileDialogRequest {
    QString title;
    QString filter;         // in Qt's form, "Name (*.ext)"
    QString defaultSuffix;  // added when the user types a name without one
    bool confirmOverwrite = false;
    bool mustExist = false;

    friend bool operator==(const FileDialogRequest&, const FileDialogRequest&) = default;
};

// Everything that waits on a person: message boxes, file dialogs and the printer dialog. The
// windows never open one directly, so tests can answer for the person.
class Prompts {
  public:
    virtual ~Prompts() = default;

    // A modal message box titled with the program's name.
    virtual PromptAnswer message(QWidget* parent, const QString& text, MessageIcon icon,
                                 PromptButtons buttons) = 0;

    // The chosen file, or nothing when the user cancels.
    virtual std::optional<QString> openFileName(QWidget* parent,
                                                const FileDialogRequest& request) = 0;
    virtual std::optional<QString> saveFileName(QWidget* parent,
                                                const FileDialogRequest& request) = 0;

    // Lets the user choose and set up `printer`; false when the dialog is cancelled. With
    // `selectionOnly` the dialog opens with the Selection range chosen.
    virtual bool choosePrinter(QWidget* parent, QPrinter& printer, bool selectionOnly) = 0;
};

// The title of every message box.
inline const QString kMessageTitle = QStringLiteral("Lindenmere");

}  // namespace lindenmere
