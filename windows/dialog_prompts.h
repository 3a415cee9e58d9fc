#pragma once

#include "shell/prompts.h"

namespace lindenmere {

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
