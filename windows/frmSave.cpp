/*
 * Shows the comparison's report in a text view, prints it and saves the comparison's birth
 * details. The constructor builds the window, wires the links and buttons, switches link handling
 * on and composes the report; showReportOf() composes into the same window again and resets its
 * focus and position. Link handling is one flag: HookReportLinks() sets it, done() and the
 * destructor clear it, and eventFilter() opens a clicked web address only while it is set. The
 * comparison is held by reference, so it must outlive the window.
 */
#include "windows/frmSave.h"

#include <QMouseEvent>
#include <QPrinter>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>

#include "report/printed_pages.h"
#include "report/report_document.h"
#include "report/web_links.h"
#include "shell/services.h"
#include "shell/web_pages.h"
#include "storage/comparison_file.h"
#include "ui_frmSave.h"
#include "windows/clipboard_guard.h"
#include "windows/comparison_file_dialogs.h"
#include "windows/focus_order.h"
#include "windows/look.h"
#include "windows/program_caption.h"

namespace lindenmere {

frmSave::frmSave(Services& services, const ComparisonResult& result,
                 const CurrentComparison& comparison, QWidget* parent)
    : QDialog(parent),
      services_(services),
      comparison_(comparison),
      ui_(std::make_unique<Ui::frmSave>()) {
    ui_->setupUi(this);
    setWindowTitle(ProgramCaption());
    setWindowIcon(look::ProgramIcon());
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint);
    // Pins the window to the size the form gave it, so the user cannot resize it.
    setFixedSize(size());
    look::StyleByRole(*this);

    // Each key names a page for OpenWebPage(); the lambda is copied into every connection below.
    auto open = [this](const char* key) { OpenWebPage(services_.web, QString::fromLatin1(key)); };
    connect(ui_->Label14, &LinkLabel::clicked, this, [open] { open("home-page"); });
    connect(ui_->Label1, &LinkLabel::clicked, this, [open] { open("home-page"); });
    connect(ui_->Label2, &LinkLabel::clicked, this, [open] { open("fully-branded"); });
    connect(ui_->cmdSave, &QPushButton::clicked, this, &frmSave::cmdSave_Click);
    connect(ui_->cmdPrint, &QPushButton::clicked, this, &frmSave::cmdPrint_Click);

    // Text in the report must not leave through the clipboard.
    new ClipboardGuard(*ui_->RTB);
    ui_->RTB->viewport()->installEventFilter(this);  // clicks on web addresses

    // The links can be reached with Tab too, after the other controls.
    const QList<QWidget*> links = {ui_->Label14, ui_->Label1, ui_->Label2};
    ChainTabOrder(ui_->cmdPrint, links);
    ShowFocusFrames(*this, links);

    HookReportLinks();
    composeIntoView(result);
    // In the middle of the screen, wherever the result window stands.
    look::CentreOnScreen(*this);
}

frmSave::~frmSave() {
    UnhookReportLinks();
}

void frmSave::showReportOf(const ComparisonResult& result) {
    composeIntoView(result);
    HookReportLinks();
    // Nothing may hold the focus yet, in which case there is nothing to clear.
    if (QWidget* focused = focusWidget()) {
        focused->clearFocus();  // the dialog gives the focus as it does when first shown
    }
    look::CentreOnScreen(*this);  // in the middle of the screen again, as when first shown
}

void frmSave::done(int result) {
    // Every way the dialog finishes (accept, reject, the close box) passes through done(), so
    // clicks on the report are ignored until showReportOf() hooks them again.
    UnhookReportLinks();
    QDialog::done(result);
}

void frmSave::HookReportLinks() {
    linksHooked_ = true;
}

void frmSave::UnhookReportLinks() {
    linksHooked_ = false;
}

void frmSave::composeIntoView(const ComparisonResult& result) {
    QTextDocument& document = *ui_->RTB->document();
    WriteReport(document, ComposeReport(result));
    MarkWebAddresses(document);
    ui_->RTB->moveCursor(QTextCursor::Start);
}

bool frmSave::eventFilter(QObject* watched, QEvent* event) {
    // Only presses on the report's viewport are handled here; everything else goes to the base
    // filter.
    if (watched != ui_->RTB->viewport() || event->type() != QEvent::MouseButtonPress) {
        return QDialog::eventFilter(watched, event);
    }
    const auto* mouse = static_cast<QMouseEvent*>(event);
    if (linksHooked_ && mouse->button() == Qt::LeftButton) {
        // anchorAt() gives an empty text away from any anchor; OpenableLink() decides whether a
        // text is an address to open.
        const QString href = ui_->RTB->anchorAt(mouse->position().toPoint());
        if (const std::optional<QUrl> address = OpenableLink(href)) {
            services_.web.open(*address);
        }
    }
    return false;  // the press still reaches the view, which places the caret
}

void frmSave::cmdPrint_Click() {
    const QTextCursor cursor = ui_->RTB->textCursor();
    const bool selection = cursor.hasSelection();
    QPrinter printer;
    if (!services_.prompts.choosePrinter(this, printer, selection)) {
        return;
    }
    // The view's selection alone decides what is printed, whatever range the dialog shows.
    if (selection) {
        // The selection is copied into a document of its own so that the pages are laid out for
        // that text alone; the default font is copied so unformatted text prints in the view's
        // font.
        QTextDocument part;
        part.setDefaultFont(ui_->RTB->document()->defaultFont());
        QTextCursor(&part).insertFragment(cursor.selection());
        PrintPages(part, printer);
    } else {
        PrintPages(*ui_->RTB->document(), printer);
    }
}

void frmSave::cmdSave_Click() {
    const std::optional<QString> path = services_.prompts.saveFileName(this, SaveDialogRequest());
    // No path means the user cancelled the file dialog; nothing is written.
    if (!path) {
        return;
    }
    QString error;
    if (!WriteComparisonFile(*path, comparison_, &error)) {
        // The message names the path and then, after a line break, the writer's error text.
        services_.prompts.message(
            this, QStringLiteral("The comparison could not be saved to %1.\r%2").arg(*path, error),
            MessageIcon::Error, PromptButtons::Ok);
    }
}

}  // namespace lindenmere
