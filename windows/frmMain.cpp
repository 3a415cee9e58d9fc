#include "windows/frmMain.h"

#include <QCoreApplication>
#include <QIcon>
#include <QKeyEvent>
#include <QLayout>
#include <initializer_list>

#include "comparison/comparison_run.h"
#include "shell/services.h"
#include "ui_frmMain.h"
#include "windows/focus_order.h"
#include "windows/look.h"
#include "windows/program_caption.h"
#include "windows/web_page_links.h"

namespace lindenmere {
namespace {

// The lists show the English month names whatever the user's locale: the saved file and the
// result window use these very texts.
const char* const kMonthNames[] = {"January",   "February", "March",    "April",
                                   "May",       "June",     "July",     "August",
                                   "September", "October",  "November", "December"};

QStringList NumbersFrom(int first, int last) {
    QStringList numbers;
    numbers.reserve(last - first + 1);
    for (int n = first; n <= last; ++n) {
        numbers.append(QString::number(n));
    }
    return numbers;
}

ListChoice ChoiceOf(const QComboBox* list) {
    return {list->currentText(), static_cast<qint16>(list->currentIndex())};
}

// Selects the entry with exactly this text; with none, the list keeps its selection.
void SelectByText(QComboBox* list, const QString& text) {
    const int index = list->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (!text.isEmpty() && index >= 0) {
        list->setCurrentIndex(index);
    }
}

bool IsNameCharacter(QChar c) {
    return (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) || c == QLatin1Char(' ') ||
           c == QLatin1Char('\b') || c == QLatin1Char('\r');
}

constexpr int kBackspaceCode = 8;
constexpr int kCarriageReturnCode = 13;

// The control character a key with Ctrl types: the one the platform reports, or else the one
// the letter stands for (Ctrl+A is 1, Ctrl+H is 8, Ctrl+M is 13); 0 for any other key.
int ControlCode(const QKeyEvent& key) {
    if (key.text().size() == 1 && key.text().front().unicode() < 32) {
        return key.text().front().unicode();
    }
    if (key.key() >= Qt::Key_A && key.key() <= Qt::Key_Z) {
        return key.key() - Qt::Key_A + 1;
    }
    return 0;
}

}  // namespace

frmMain::frmMain(Services& services, QWidget* parent)
    : QMainWindow(parent), services_(services), ui_(std::make_unique<Ui::frmMain>()) {
    ui_->setupUi(this);
    setWindowTitle(ProgramCaption());
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    setWindowIcon(look::ProgramIcon());

    fillLists();
    applyLook();
    connectCommands();

    // Typing into the name boxes goes through the name filter, so it must arrive as key presses:
    // an input method would hand over composed text past it.
    for (QLineEdit* box : {ui_->txtName, ui_->txtPartnerName}) {
        box->setAttribute(Qt::WA_InputMethodEnabled, false);
        box->installEventFilter(this);
    }
    ui_->cmdOpenCaption->setForegroundRole(QPalette::ButtonText);
    ui_->Command1->setFocus();
    // The links can be reached with Tab too, after the other controls.
    const QList<QWidget*> links = {ui_->Label61, ui_->lblCobrand, ui_->lblFullBrand};
    ChainTabOrder(ui_->cmdOpen, links);
    ShowFocusFrames(*this, links);

    // The menu bar's height depends on the font, so the window takes its size from the layout:
    // the fixed-size client area plus the menu bar, and the user cannot resize it.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    layout()->activate();
    look::CentreOnScreen(*this);
}

frmMain::~frmMain() = default;

void frmMain::fillLists() {
    const QStringList days = NumbersFrom(1, 31);
    QStringList months;
    for (const char* month : kMonthNames) {
        months.append(QString::fromLatin1(month));
    }
    const QStringList years = NumbersFrom(1900, 2099);

    ui_->cmbDate->addItems(days);
    ui_->cmbMonth->addItems(months);
    ui_->cmbYear->addItems(years);
    ui_->cmbPartnerDate->addItems(days);
    ui_->cmbPartnerMonth->addItems(months);
    ui_->cmbPartnerYear->addItems(years);
    for (QComboBox* list : {ui_->cmbDate, ui_->cmbMonth, ui_->cmbYear, ui_->cmbPartnerDate,
                            ui_->cmbPartnerMonth, ui_->cmbPartnerYear}) {
        list->setCurrentIndex(0);
    }
}

void frmMain::applyLook() {
    look::StyleByRole(*this);
    for (QLabel* label : {ui_->Label2, ui_->Label4, ui_->Label3, ui_->Label1}) {
        label->adjustSize();  // each label is as large as its caption
    }
}

void frmMain::connectCommands() {
    connect(ui_->Command1, &QPushButton::clicked, this, &frmMain::Command1_Click);
    connect(ui_->mnuAstro, &QAction::triggered, this, &frmMain::Command1_Click);
    connect(ui_->cmdOpen, &QPushButton::clicked, this, &frmMain::cmdOpen_Click);
    connect(ui_->mnuopenprevious, &QAction::triggered, this, &frmMain::cmdOpen_Click);
    connect(ui_->mnuExit, &QAction::triggered, this, &QWidget::close);
    connect(ui_->mnuAbout, &QAction::triggered, this, &frmMain::aboutRequested);
    ConnectWebPages(*this, services_.web);
}

void frmMain::Command1_Click() {
    emit compareRequested();
}

bool frmMain::ValidateBirthDetails() {
    const std::optional<ValidationProblem> problem = FirstProblemIn(entries());
    if (!problem) {
        return true;
    }
    services_.prompts.message(this, problem->message,
                              problem->informational ? MessageIcon::Information : MessageIcon::None,
                              PromptButtons::Ok);
    if (problem->focus == FocusTarget::YourName) {
        ui_->txtName->setFocus();
    } else if (problem->focus == FocusTarget::PartnerName) {
        ui_->txtPartnerName->setFocus();
    }
    return false;
}

void frmMain::CoBrand_Randomize() {
    intCoBrandRandomNumber_ = static_cast<qint16>(services_.random.between(1, 6));
    LinkLabel* front = intCoBrandRandomNumber_ % 2 == 1 ? ui_->lblCobrand : ui_->lblFullBrand;
    LinkLabel* behind = front == ui_->lblCobrand ? ui_->lblFullBrand : ui_->lblCobrand;
    front->raise();
    front->show();
    // The covered banner is hidden too, so that neither a click nor a screen reader reaches it.
    behind->hide();
}

BirthEntries frmMain::entries() const {
    return {{ui_->txtName->text(), ChoiceOf(ui_->cmbDate), ChoiceOf(ui_->cmbMonth),
             ChoiceOf(ui_->cmbYear)},
            {ui_->txtPartnerName->text(), ChoiceOf(ui_->cmbPartnerDate),
             ChoiceOf(ui_->cmbPartnerMonth), ChoiceOf(ui_->cmbPartnerYear)}};
}

void frmMain::cmdOpen_Click() {
    emit openRequested();
}

void frmMain::putSavedEntries(const CurrentComparison& saved) {
    // 0 is no day and no year: its list keeps its selection.
    const auto number = [](qint16 n) { return n == 0 ? QString() : QString::number(n); };
    ui_->txtName->setText(saved.you.name);
    SelectByText(ui_->cmbDate, number(saved.you.day));
    SelectByText(ui_->cmbMonth, saved.you.month);
    SelectByText(ui_->cmbYear, number(saved.you.year));
    ui_->txtPartnerName->setText(saved.partner.name);
    SelectByText(ui_->cmbPartnerDate, number(saved.partner.day));
    SelectByText(ui_->cmbPartnerMonth, saved.partner.month);
    SelectByText(ui_->cmbPartnerYear, number(saved.partner.year));
}

bool frmMain::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress &&
        (watched == ui_->txtName || watched == ui_->txtPartnerName)) {
        return filterNameKey(static_cast<QLineEdit*>(watched), static_cast<QKeyEvent*>(event));
    }
    return QMainWindow::eventFilter(watched, event);
}

// Names are typed in capitals A to Z with spaces; every other typed character is refused with a
// message. Keys that type nothing (arrows, Home, Delete, Tab, Shift on its own) pass untouched.
bool frmMain::filterNameKey(QLineEdit* box, QKeyEvent* key) {
    const auto refuse = [this] {
        services_.prompts.message(this, QStringLiteral("Please Enter Only Alphabet"),
                                  MessageIcon::Information, PromptButtons::Ok);
    };
    const bool typesNothing = key->key() >= Qt::Key_Escape && key->key() != Qt::Key_unknown;
    // Ctrl or Meta with a character key types a control character (paste, copy, select all and
    // the like): never a letter, whatever text the platform reports for it.
    if (key->modifiers() & (Qt::ControlModifier | Qt::MetaModifier)) {
        if (typesNothing || key->key() == 0) {
            return false;
        }
        // Two control characters are keys of their own: Ctrl+H is the backspace (8) and Ctrl+M
        // the carriage return (13), which pass as Backspace and Enter do.
        switch (ControlCode(*key)) {
            case kBackspaceCode: {
                QKeyEvent backspace(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier,
                                    QStringLiteral("\b"), key->isAutoRepeat());
                QCoreApplication::sendEvent(box, &backspace);
                return true;
            }
            case kCarriageReturnCode:
                return false;
            default:
                refuse();
                return true;
        }
    }
    if (typesNothing || key->text().isEmpty()) {
        return false;
    }
    // Alt with a character key is a shortcut (Alt+C compares, Alt+F opens the File menu). One
    // that no command answers types nothing either, and it is no mistyped name: no message.
    if (key->modifiers() & Qt::AltModifier) {
        return true;
    }
    QString accepted;
    for (QChar c : key->text()) {
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z')) {
            accepted.append(c.toUpper());
        } else if (IsNameCharacter(c)) {
            accepted.append(c);
        } else {
            refuse();
        }
    }
    if (accepted == key->text()) {
        return false;
    }
    if (!accepted.isEmpty()) {
        QKeyEvent capitals(QEvent::KeyPress, key->key(), key->modifiers(), accepted,
                           key->isAutoRepeat(), static_cast<quint16>(accepted.size()));
        QCoreApplication::sendEvent(box, &capitals);
    }
    return true;
}

}  // namespace lindenmere
