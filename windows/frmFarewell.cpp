#include "windows/frmFarewell.h"

#include <QApplication>
#include <QFocusEvent>
#include <QIcon>
#include <QKeyEvent>
#include <QUrl>
#include <optional>
#include <utility>

#include "comparison/text_rules.h"
#include "shell/services.h"
#include "shell/web_pages.h"
#include "ui_frmFarewell.h"
#include "windows/focus_order.h"
#include "windows/link_label.h"
#include "windows/look.h"
#include "windows/program_caption.h"

namespace lindenmere {
namespace {

const QString kYourName = QStringLiteral("Your Name");
const QString kYourEmail = QStringLiteral("Your Email Address");
const QString kFriendName = QStringLiteral("Friend's Name");
const QString kFriendEmail = QStringLiteral("Friend's Email Address");
const QString kYourMessage = QStringLiteral("Your Message");

// Asks the compositor for the keyboard focus each time the window is shown.
class ActivateWhenShown final : public QObject {
  public:
    explicit ActivateWhenShown(QWidget& window) : QObject(&window) {
        window.installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show) {
            static_cast<QWidget*>(watched)->activateWindow();
        }
        return false;
    }
};

// Contains an "@" and a "."; nothing more is asked of an address.
bool IsProperEmail(const QString& address) {
    return address.contains(QLatin1Char('@')) && address.contains(QLatin1Char('.'));
}

// The first reason the form cannot be sent, in the order the user is told about them.
std::optional<QString> ReferAFriendProblem(const ReferAFriend& form) {
    if (form.senderEmail == form.friendEmail) {
        return QStringLiteral("Please Enter Distinct Email Addresses");
    }
    if (!IsProperEmail(form.senderEmail) || !IsProperEmail(form.friendEmail)) {
        return QStringLiteral("Please Enter Proper Email Address");
    }
    const auto missing = [](const QString& value, const QString& placeholder) {
        return value.isEmpty() || value == placeholder;
    };
    if (missing(form.senderName, kYourName)) {
        return QStringLiteral("Please Enter Your Name");
    }
    if (missing(form.senderEmail, kYourEmail)) {
        return QStringLiteral("Please Enter Your Email");
    }
    if (missing(form.message, kYourMessage)) {
        return QStringLiteral("Please Enter Your Message");
    }
    if (missing(form.friendName, kFriendName)) {
        return QStringLiteral("Please Enter Your Friend's Name");
    }
    if (missing(form.friendEmail, kFriendEmail)) {
        return QStringLiteral("Please Enter Your Friend's Email");
    }
    return std::nullopt;
}

}  // namespace

QStringList frmFarewell::supportTexts() {
    const QString site = QUrl(kPublisherSite).host();
    return {
        QStringLiteral("Programs like this one can only be made and kept up with the support of "
                       "their users. The best support you can give is to visit %1 regularly and "
                       "take part in its discussions and activities.")
            .arg(site),
        QStringLiteral("Please visit %1 regularly and support it by taking part in its "
                       "discussions and activities. Without your regular visits these programs "
                       "cannot be supported and maintained.")
            .arg(site),
        QStringLiteral("%1 is a free online discussion forum. Visit it regularly to help us "
                       "develop and maintain this software.")
            .arg(site),
        QStringLiteral("%1 needs your help: visit it regularly and take part in its discussions "
                       "and activities, so that we can keep it running and develop more "
                       "Fernhollow Softwares programs.")
            .arg(site),
    };
}

frmFarewell::frmFarewell(Services& services, QWidget* parent)
    : QDialog(parent), services_(services), ui_(std::make_unique<Ui::frmFarewell>()) {
    ui_->setupUi(this);
    setFixedSize(look::Px(11115), look::Px(4725));
    look::StyleByRole(*this);
    // The frames' look is for their captions only; what they hold keeps the default text boxes
    // and its own fonts.
    for (QWidget* box :
         {static_cast<QWidget*>(ui_->txtName), static_cast<QWidget*>(ui_->txtEmail),
          static_cast<QWidget*>(ui_->txtFriendName), static_cast<QWidget*>(ui_->txtFriendEmail),
          static_cast<QWidget*>(ui_->txtMessage)}) {
        box->setFont(QApplication::font());
        box->installEventFilter(this);
    }
    // On one line, sized to its caption, at its designed place.
    look::NarrowToFit(*ui_->lblGoToHome, ui_->lblGoToHome->width());
    ui_->lblGoToHome->adjustSize();

    // Creation, in this order: captions, icon, then the support text drawn from the clock.
    setWindowTitle(ProgramCaption());
    ui_->lblFarewellCaption->setText(ProgramCaption());
    ui_->lblFarewellCaption->adjustSize();
    setWindowIcon(look::ProgramIcon());
    ui_->picFarewellIcon->setPixmap(look::ProgramIcon().pixmap(32));
    services_.random.seedFrom(services_.clock);
    ui_->Label2->setText(supportTexts().at(services_.random.between(0, 3)));

    // Above every other window from the start, without taking the activation from anyone.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint |
                   Qt::WindowStaysOnTopHint);
    // On Wayland a client can neither keep a window above the others nor place it, and a window
    // shown without activation may open behind them. The window whose closing brought the dialog
    // had the keyboard focus, so the dialog takes it over: that puts it in front and takes
    // nothing from another program.
    if (QGuiApplication::platformName().startsWith(QLatin1String("wayland"))) {
        new ActivateWhenShown(*this);
    } else {
        setAttribute(Qt::WA_ShowWithoutActivating);
    }
    ui_->cmdClose->setFocus();
    // The links can be reached with Tab too, after the other controls.
    ChainTabOrder(ui_->txtMessage, {ui_->lblGoToHome});
    ShowFocusFrames(*this, {ui_->lblGoToHome});

    connect(ui_->cmdClose, &QPushButton::clicked, this, &QWidget::close);
    connect(ui_->Check1, &QPushButton::clicked, this, &frmFarewell::Check1_Click);
    connect(ui_->lblGoToHome, &LinkLabel::clicked, this, &frmFarewell::lblGoToHome_Click);
    connect(ui_->cmdSubmit, &QPushButton::clicked, this, &frmFarewell::cmdSubmit_Click);
    look::CentreOnScreen(*this);
}

frmFarewell::~frmFarewell() = default;

void frmFarewell::keyPressEvent(QKeyEvent* event) {
    // The dialog has no cancel button: a person leaves it with Exit or the close box. Esc,
    // pressed while typing in the refer-a-friend form, must not end the program and lose it.
    if (event->key() == Qt::Key_Escape) {
        return;
    }
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter) {
        // The form has no default button: Enter presses the command button that has the focus,
        // and in a text box or on the visit box it does nothing.
        auto* button = qobject_cast<QPushButton*>(focusWidget());
        if (button != nullptr && !button->isCheckable()) {
            button->click();
        }
        return;
    }
    QDialog::keyPressEvent(event);
}

bool frmFarewell::eventFilter(QObject* watched, QEvent* event) {
    auto* box = qobject_cast<QWidget*>(watched);
    switch (event->type()) {
        case QEvent::FocusIn:
        case QEvent::FocusOut: {
            // The focus leaving with the whole window (to a message box, another program) and
            // coming back with it is no move within the form.
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason) {
                break;
            }
            if (event->type() == QEvent::FocusOut) {
                placeholderToClear_ = nullptr;
                updatePlaceholder(box, false);
            } else {
                // The placeholder goes once the focus has been announced: a screen reader that
                // hears of a change of the text first takes the focus as told already, and
                // would never say which box it is in.
                placeholderToClear_ = box;
                QMetaObject::invokeMethod(this, &frmFarewell::clearPlaceholder,
                                          Qt::QueuedConnection);
            }
            break;
        }
        case QEvent::KeyPress:
            if (box == placeholderToClear_) {
                clearPlaceholder();  // typing goes into an empty box
            }
            if ((box == ui_->txtEmail || box == ui_->txtFriendEmail) &&
                refuseEmailKey(box, *static_cast<QKeyEvent*>(event))) {
                return true;
            }
            break;
        default:
            break;
    }
    return QDialog::eventFilter(watched, event);
}

bool frmFarewell::refuseEmailKey(QWidget* box, const QKeyEvent& key) {
    if (key.text() != QStringLiteral(" ")) {
        return false;
    }
    services_.prompts.message(this, QStringLiteral("Email Address Cannot Contain Space"),
                              MessageIcon::Error, PromptButtons::Ok);
    box->setFocus();
    return true;
}

void frmFarewell::clearPlaceholder() {
    if (QWidget* box = std::exchange(placeholderToClear_, nullptr)) {
        updatePlaceholder(box, true);
    }
}

void frmFarewell::updatePlaceholder(QWidget* box, bool gotFocus) {
    QString placeholder;
    if (box == ui_->txtName) {
        placeholder = kYourName;
    } else if (box == ui_->txtEmail) {
        placeholder = kYourEmail;
    } else if (box == ui_->txtFriendName) {
        placeholder = kFriendName;
    } else if (box == ui_->txtFriendEmail) {
        placeholder = kFriendEmail;
    } else if (box == ui_->txtMessage) {
        placeholder = kYourMessage;
    } else {
        return;
    }
    const QString trimmed = TrimSpaces(textOf(box));
    if (gotFocus && trimmed == placeholder) {
        setTextOf(box, QString());
    } else if (!gotFocus && trimmed.isEmpty()) {
        setTextOf(box, placeholder);
    }
}

QString frmFarewell::textOf(const QWidget* box) const {
    if (box == ui_->txtMessage) {
        // The message box's line breaks are CR LF, as typed and as the form sends them; the
        // editor keeps paragraphs, so they are put back here.
        return ui_->txtMessage->toPlainText().replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    }
    return qobject_cast<const QLineEdit*>(box)->text();
}

void frmFarewell::setTextOf(QWidget* box, const QString& text) {
    if (box == ui_->txtMessage) {
        ui_->txtMessage->setPlainText(text);
    } else {
        qobject_cast<QLineEdit*>(box)->setText(text);
    }
}

void frmFarewell::Check1_Click(bool checked) {
    // A push that never stays down: each press opens the site once.
    if (checked) {
        ui_->Check1->setChecked(false);
        OpenWebPage(services_.web, QStringLiteral("home-page"));
    }
}

void frmFarewell::lblGoToHome_Click() {
    OpenWebPage(services_.web, QStringLiteral("fernhollowsoftwares"));
}

void frmFarewell::cmdSubmit_Click() {
    const ReferAFriend form{TrimSpaces(textOf(ui_->txtName)), TrimSpaces(textOf(ui_->txtEmail)),
                            TrimSpaces(textOf(ui_->txtMessage)),
                            TrimSpaces(textOf(ui_->txtFriendName)),
                            TrimSpaces(textOf(ui_->txtFriendEmail))};
    if (const std::optional<QString> problem = ReferAFriendProblem(form)) {
        services_.prompts.message(this, *problem, MessageIcon::Error, PromptButtons::Ok);
        return;
    }
    services_.web.open(ReferAFriendAddress(form));
}

}  // namespace lindenmere
