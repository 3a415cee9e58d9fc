#pragma once

#include <QPrintDialog>

#include "shell/prompts.h"

namespace lindenmere {

// The printer dialog of the report: it offers no page range (its "Pages from ... to ..." choice
// is disabled), and the Selection range only when there is a selection, which it then chooses.
class PrintDialog final : public QPrintDialog {
    Q_OBJECT

  public:
    PrintDialog(QPrinter* printer, QWidget* parent, bool selectionOnly);

    void setVisible(bool visible) override;
};

// The real message boxes and dialogs of the desktop.
class DialogPrompts final : public Prompts {
  public:
    PromptAnswer message(QWidget* parent, const QString& text, MessageIcon icon,
                         PromptButtons buttons) override;
    std::optional<QString> openFileName(QWidget* parent, const FileDialogRequest& request) override;
    std::optional<QString> saveFileName(QWidget* parent, const FileDialogRequest& request) override;
    bool choosePrinter(QWidget* parent, QPrinter& printer, bool selectionOnly) override;
};

}  // namespace lindenmere
