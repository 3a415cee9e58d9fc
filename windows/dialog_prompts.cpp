/*
 * Shows the program's message boxes, file dialogs and print dialog with Qt widgets, and turns
 * their results into the prompt types. Each dialog runs modally through exec. A cancelled choice
 * comes back as No, an empty optional or false, and the print dialog subclass narrows the print
 * ranges Qt offers.
 */
#include "windows/dialog_prompts.h"

#include <QFileDialog>
#include <QMessageBox>
#include <QPrinter>
#include <QRadioButton>

namespace lindenmere {
namespace {

QMessageBox::Icon BoxIcon(MessageIcon icon) {
    switch (icon) {
        case MessageIcon::None:
            return QMessageBox::NoIcon;
        case MessageIcon::Information:
            return QMessageBox::Information;
        case MessageIcon::Question:
            return QMessageBox::Question;
        case MessageIcon::Warning:
            return QMessageBox::Warning;
        case MessageIcon::Error:
            return QMessageBox::Critical;
    }
    // Reached only if icon holds a value outside the enumerators, and falls back to no icon.
    return QMessageBox::NoIcon;
}

std::optional<QString> RunFileDialog(QWidget* parent, const FileDialogRequest& request,
                                     QFileDialog::AcceptMode mode) {
    QFileDialog dialog(parent, request.title, QString(), request.filter);
    dialog.setAcceptMode(mode);
    // Saving may name a new file, while opening accepts only a file that already exists.
    dialog.setFileMode(mode == QFileDialog::AcceptSave ? QFileDialog::AnyFile
                                                       : QFileDialog::ExistingFile);
    dialog.setDefaultSuffix(request.defaultSuffix);
    // The option is the negation of the request's flag, so confirmOverwrite true keeps Qt's
    // overwrite question.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !request.confirmOverwrite);
    // Qt's own dialog, the same on every desktop, so that what the user sees can be relied on.
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    // A cancelled dialog, or an accepted one with no file chosen, gives no name.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return std::nullopt;
    }
    return dialog.selectedFiles().constFirst();
}

}  // namespace

PromptAnswer DialogPrompts::message(QWidget* parent, const QString& text, MessageIcon icon,
                                    PromptButtons buttons) {
    // Message texts break their lines with a lone carriage return, which a Qt label does not
    // read as a line break.
    QString shown = text;
    // Pairs are replaced first so "\r\n" becomes one break, not two, and "a\r\nb\rc" becomes
    // "a\nb\nc".
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"))
        .replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QMessageBox box(
        BoxIcon(icon), kMessageTitle, shown,
        buttons == PromptButtons::YesNo ? QMessageBox::Yes | QMessageBox::No : QMessageBox::Ok,
        parent);
    // Plain text keeps markup-like characters in a message from being read as rich text.
    box.setTextFormat(Qt::PlainText);
    const int answer = box.exec();
    // With only OK there is nothing to choose, so the answer is Ok whatever exec returned.
    if (buttons == PromptButtons::Ok) {
        return PromptAnswer::Ok;
    }
    // Closing a Yes/No box any way other than Yes counts as No.
    return answer == QMessageBox::Yes ? PromptAnswer::Yes : PromptAnswer::No;
}

std::optional<QString> DialogPrompts::openFileName(QWidget* parent,
                                                   const FileDialogRequest& request) {
    return RunFileDialog(parent, request, QFileDialog::AcceptOpen);
}

std::optional<QString> DialogPrompts::saveFileName(QWidget* parent,
                                                   const FileDialogRequest& request) {
    return RunFileDialog(parent, request, QFileDialog::AcceptSave);
}

PrintDialog::PrintDialog(QPrinter* printer, QWidget* parent, bool selectionOnly)
    : QPrintDialog(printer, parent) {
    QAbstractPrintDialog::PrintDialogOptions options =
        QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintShowPageSize;
    if (selectionOnly) {
        options |= QAbstractPrintDialog::PrintSelection;
    }
    setOptions(options);
    // The preselected range matches the options: Selection when printing a selection, otherwise
    // all pages.
    setPrintRange(selectionOnly ? QAbstractPrintDialog::Selection : QAbstractPrintDialog::AllPages);
}

void PrintDialog::setVisible(bool visible) {
    QPrintDialog::setVisible(visible);
    // Qt's dialog offers "Pages from ... to ..." whatever its options say, setting its choices up
    // afresh each time it is shown; the range is switched off after that.
    if (visible) {
        for (QRadioButton* range : findChildren<QRadioButton*>(QStringLiteral("printRange"))) {
            range->setEnabled(false);
        }
    }
}

bool DialogPrompts::choosePrinter(QWidget* parent, QPrinter& printer, bool selectionOnly) {
    PrintDialog dialog(&printer, parent, selectionOnly);
    // True only when the user accepts, and the chosen settings are then held in printer.
    return dialog.exec() == QDialog::Accepted;
}

}  // namespace lindenmere
