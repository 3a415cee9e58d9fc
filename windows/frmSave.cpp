#include "windows/frmSave.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPrinter>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>

#include "report/report_document.h"
#include "report/web_links.h"
#include "shell/web_pages.h"
#include "storage/comparison_file.h"
#include "ui_frmSave.h"
#include "windows/comparison_file_dialogs.h"
#include "windows/look.h"
#include "windows/program.h"

namespace lindenmere {
namespace {

void EmptyClipboard() {
    QGuiApplication::clipboard()->clear();
}

}  // namespace

frmSave::frmSave(Program& program, QWidget* parent)
    : QDialog(parent), program_(program), ui_(std::make_unique<Ui::frmSave>()) {
    ui_->setupUi(this);
    setWindowIcon(look::ProgramIcon());
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint);
    setFixedSize(size());
    look::SetColour(this, QPalette::Window, look::kPanelGrey);
    for (QLabel* link : {static_cast<QLabel*>(ui_->Label14), static_cast<QLabel*>(ui_->Label1),
                         static_cast<QLabel*>(ui_->Label2)}) {
        look::SetColour(link, QPalette::WindowText, look::kHeadingBlue);
    }
    for (QWidget* button : {ui_->cmdSave, ui_->cmdPrint}) {
        look::SetColour(button, QPalette::Button, look::kHeadingBlue);
    }
    look::SetColour(ui_->RTB, QPalette::Base, QColor(170, 185, 225));

    auto open = [this](const char* key) {
        OpenWebPage(program_.services().web, QString::fromLatin1(key));
    };
    connect(ui_->Label14, &LinkLabel::clicked, this, [open] { open("home-page"); });
    connect(ui_->Label1, &LinkLabel::clicked, this, [open] { open("home-page"); });
    connect(ui_->Label2, &LinkLabel::clicked, this, [open] { open("fully-branded"); });
    connect(ui_->cmdSave, &QPushButton::clicked, this, &frmSave::cmdSave_Click);
    connect(ui_->cmdPrint, &QPushButton::clicked, this, &frmSave::cmdPrint_Click);

    // Text in the report must not leave through the clipboard: any change of it, and any touch
    // of the mouse on it, empties the clipboard.
    connect(ui_->RTB, &QTextEdit::textChanged, this, &EmptyClipboard);
    ui_->RTB->viewport()->setMouseTracking(true);
    ui_->RTB->viewport()->installEventFilter(this);

    HookReportLinks();
    ComposeIntoView();
}

frmSave::~frmSave() {
    UnhookReportLinks();
}

void frmSave::done(int result) {
    UnhookReportLinks();
    QDialog::done(result);
}

void frmSave::HookReportLinks() {
    linksHooked_ = true;
}

void frmSave::UnhookReportLinks() {
    linksHooked_ = false;
}

void frmSave::ComposeIntoView() {
    QTextDocument& document = *ui_->RTB->document();
    WriteReport(document, ComposeReport(program_.state().result));
    MarkWebAddresses(document);
    ui_->RTB->moveCursor(QTextCursor::Start);
}

bool frmSave::eventFilter(QObject* watched, QEvent* event) {
    if (watched != ui_->RTB->viewport()) {
        return QDialog::eventFilter(watched, event);
    }
    switch (event->type()) {
        case QEvent::MouseButtonPress: {
            EmptyClipboard();
            const auto* mouse = static_cast<QMouseEvent*>(event);
            if (linksHooked_ && mouse->button() == Qt::LeftButton) {
                const QString href = ui_->RTB->anchorAt(mouse->position().toPoint());
                if (const std::optional<QUrl> address = OpenableLink(href)) {
                    program_.services().web.open(*address);
                }
            }
            break;  // the press still reaches the view, which places the caret
        }
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
            EmptyClipboard();
            break;
        default:
            break;
    }
    return false;
}

void frmSave::cmdPrint_Click() {
    const QTextCursor cursor = ui_->RTB->textCursor();
    const bool selection = cursor.hasSelection();
    QPrinter printer;
    if (!program_.services().prompts.choosePrinter(this, printer, selection)) {
        return;
    }
    // The view's selection alone decides what is printed, whatever range the dialog shows.
    if (selection) {
        QTextDocument part;
        part.setDefaultFont(ui_->RTB->document()->defaultFont());
        QTextCursor(&part).insertFragment(cursor.selection());
        part.print(&printer);
    } else {
        ui_->RTB->document()->print(&printer);
    }
}

void frmSave::cmdSave_Click() {
    Services& services = program_.services();
    const std::optional<QString> path = services.prompts.saveFileName(this, SaveDialogRequest());
    if (!path) {
        return;
    }
    QString error;
    if (!WriteComparisonFile(*path, program_.state().current, &error)) {
        services.prompts.message(
            this, QStringLiteral("The comparison could not be saved to %1.\r%2").arg(*path, error),
            MessageIcon::Error, PromptButtons::Ok);
    }
}

}  // namespace lindenmere
