#include "windows/frmDisplay.h"

#include <QClipboard>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QTextEdit>
#include <algorithm>

#include "content/content_resources.h"
#include "shell/web_pages.h"
#include "ui_frmDisplay.h"
#include "windows/frmMain.h"
#include "windows/look.h"
#include "windows/program.h"

namespace lindenmere {
namespace {

// The size of the window's client area, below the menu bar.
constexpr QSize kClientSize(look::Px(11190), look::Px(7965));

// Fonts by the role a widget plays in the form (its "role" property).
struct RoleFont {
    const char* role;
    qreal pointSize;
    bool bold;
    bool underline;
};

constexpr RoleFont kRoleFonts[] = {
    {"banner", 9, true, true},
    {"advert", 8.25, true, true},
    {"button", 8.25, true, false},
    {"signFrame", 8.25, true, false},
    {"resultFrame", 9, true, false},
    {"signTitle", 12, true, false},
    {"heading", 8.25, false, true},
    {"boxHeading", 8.25, true, true},
    {"value", 8.25, true, false},
    {"characteristics", 8.25, false, false},
    {"summaryHeading", 11.25, true, true},
    {"summaryValue", 9.75, true, false},
    {"summaryHighlight", 9.75, true, false},
};

QString Rgb(const QColor& colour) {
    return colour.name(QColor::HexRgb);
}

QString StyleSheet() {
    const QColor edge = look::kPanelGrey.lighter(220);
    return QStringLiteral(R"(
#frmDisplay { background-color: %1; }
#pageYou, #pagePartner, #pageCompatibility { background-color: %3; }
QTabWidget::pane { border: none; }
QGroupBox { background-color: %3; border: 1px solid %8; margin-top: 7px; }
QGroupBox::title { subcontrol-origin: margin; subcontrol-position: top left; left: 10px;
                   padding: 0px 3px; color: %6; background-color: %3; }
QFrame[role="panel"] { background-color: %3; border: 1px solid %8; }
QFrame[role="strip"] { background-color: %2; border: none; }
QLabel[role="banner"], QLabel[role="advert"] { background-color: %2; color: %4; }
QLabel[role="heading"], QLabel[role="boxHeading"], QLabel[role="summaryHeading"] { color: %4; }
QLabel[role="value"], QLabel[role="summaryValue"] { color: %5; }
QLabel[role="signTitle"], QLabel[role="summaryHighlight"] { color: %6; }
QLabel[role="picture"] { color: %8; }
QPushButton[role="button"] { background-color: %4; color: %1; border: 1px solid %8;
                             border-radius: 3px; }
QPushButton[role="button"]:pressed { background-color: %9; }
QPushButton[role="button"]:focus { border: 1px solid %1; }
QTextEdit[role="characteristics"] { background-color: %2; color: %7; border: 1px solid %8; }
)")
        .arg(Rgb(look::kBlack), Rgb(look::kStripBlue), Rgb(look::kPanelGrey),
             Rgb(look::kHeadingBlue), Rgb(look::kValueCream), Rgb(look::kBrightGreen),
             Rgb(look::kTextOrange), Rgb(edge), Rgb(look::kHeadingBlue.darker(125)));
}

// A tab caption shows a name exactly as typed; an '&' in it would otherwise become a mnemonic.
QString TabCaption(const QString& text) {
    QString caption = text;
    return caption.replace(QLatin1Char('&'), QLatin1String("&&"));
}

// The controls of one profile tab, so that both persons are shown by the same code.
struct ProfileControls {
    QLabel* signName;
    QLabel* picture;
    QLabel* rulingPlanet;
    QLabel* rulingDeity;
    QLabel* rulingAnimal;
    QLabel* oghamTerm;
    QLabel* luckyColor;
    QLabel* luckyMonth;
    QLabel* luckyLetter;
    QLabel* luckyGemStone;
    QLabel* luckyFlower;
    QLabel* signClass;
    QLabel* polarity;
    QLabel* famousPeople;
    QTextEdit* characteristics;
};

ProfileControls ControlsOf(const Ui::frmDisplay& ui, Side side) {
    if (side == Side::You) {
        return {ui.lblName,          ui.picCeltic,           ui.lblRullingPlanet,
                ui.lblRullingDeity,  ui.lblRullingAnimal,    ui.lblOghamTerm,
                ui.lblLuckyColor,    ui.lblLuckyMonth,       ui.lblLuckyLetter,
                ui.lblLuckyGemStone, ui.lblLuckyFlower,      ui.lblClass,
                ui.lblPolarity,      ui.lblFamousPersonBorn, ui.txtCharacterstic};
    }
    return {ui.lblPartnerName,          ui.picPartnerCeltic,           ui.lblPartnerRullingPlanet,
            ui.lblPartnerRullingDeity,  ui.lblPartnerRullingAnimal,    ui.lblPartnerOghamTerm,
            ui.lblPartnerLuckyColor,    ui.lblPartnerLuckyMonth,       ui.lblPartnerLuckyLetter,
            ui.lblPartnerLuckyGemStone, ui.lblPartnerLuckyFlower,      ui.lblPartnerClass,
            ui.lblPartnerPolarity,      ui.lblPartnerFamousPersonBorn, ui.txtPartnerCharacterstic};
}

}  // namespace

frmDisplay::frmDisplay(Program& program, QWidget* parent)
    : QMainWindow(parent), program_(program), ui_(std::make_unique<Ui::frmDisplay>()) {
    ui_->setupUi(this);
    setWindowIcon(look::ProgramIcon());
    setWindowFlags(Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                   Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    applyLook();
    connectCommands();
    guardClipboard(ui_->txtCharacterstic);
    guardClipboard(ui_->txtPartnerCharacterstic);
    // A page starts below the tab row, a little lower than the frames were drawn for; each frame
    // follows its page's size so that its lower edge is not cut off.
    for (QWidget* frame : tabFrames()) {
        frame->parentWidget()->installEventFilter(this);
    }
    // The result is the window's content from the start: before the first run it holds the
    // placeholders.
    render(program_.state().result);
}

frmDisplay::~frmDisplay() = default;

void frmDisplay::applyLook() {
    setFont(look::ProgramFont(8.25));
    setStyleSheet(StyleSheet());
    for (QWidget* widget : findChildren<QWidget*>()) {
        const QByteArray role = widget->property("role").toByteArray();
        for (const RoleFont& font : kRoleFonts) {
            if (role == font.role) {
                widget->setFont(look::ProgramFont(font.pointSize, font.bold, font.underline));
            }
        }
    }
    // Where the opaque advertising labels overlap, the co-branding offer is the one seen.
    ui_->lblCobrand->raise();

    // Labels that size themselves to their text either keep their left edge (headings) or
    // their designed centre (values, which are centred under their headings).
    for (QLabel* label : findChildren<QLabel*>()) {
        const QString fit = label->property("fit").toString();
        if (fit.isEmpty()) {
            continue;
        }
        if (fit == QLatin1String("centre")) {
            designedCentres_.insert(label, 2 * label->x() + label->width());
        }
        fitToText(label);
    }

    ui_->centralwidget->setFixedSize(kClientSize);
    setFixedSize(kClientSize.width(),
                 kClientSize.height() + menuBar()->heightForWidth(kClientSize.width()));
}

void frmDisplay::connectCommands() {
    connect(ui_->cmdBack, &QPushButton::clicked, this, &frmDisplay::cmdBack_Click);
    connect(ui_->mnuBack, &QAction::triggered, this, &frmDisplay::cmdBack_Click);
    connect(ui_->cmdPrint, &QPushButton::clicked, this, &frmDisplay::cmdPrint_Click);
    connect(ui_->mnuPrint, &QAction::triggered, this, &frmDisplay::cmdPrint_Click);
    connect(ui_->mnuExit, &QAction::triggered, this, &QWidget::close);
    connect(ui_->mnuAbout, &QAction::triggered, this, [this] { program_.ShowAbout(this); });

    ui_->mnuHelp->insertSeparator(ui_->mnuUpdate)->setObjectName(QStringLiteral("mnuSep1"));
    ui_->mnuHelp->insertSeparator(ui_->mnuAbout)->setObjectName(QStringLiteral("mnuSep2"));

    const std::pair<QAction*, const char*> menuPages[] = {
        {ui_->mnuOnline, "help-web-page"},     {ui_->mnuVisit, "home-page"},
        {ui_->mnuUpdate, "download-web-page"}, {ui_->mnuDonate, "donate"},
        {ui_->mnumakemoney, "fully-branded"},
    };
    for (const auto& [action, key] : menuPages) {
        connect(action, &QAction::triggered, this, [this, key = key] { openPage(key); });
    }
    const std::pair<LinkLabel*, const char*> linkPages[] = {
        {ui_->Label61, "home-page"},
        {ui_->lblCobrand, "co-brand"},
        {ui_->lblFullBrand, "fully-branded"},
        {ui_->Label19, "co-brand"},
    };
    for (const auto& [link, key] : linkPages) {
        connect(link, &LinkLabel::clicked, this, [this, key = key] { openPage(key); });
    }
}

// Text copied out of a characteristics box does not stay on the clipboard: any change of the
// text and any mouse activity over the box empties it.
void frmDisplay::guardClipboard(QTextEdit* box) {
    connect(box, &QTextEdit::textChanged, this, [this] {
        if (!rendering_) {
            QGuiApplication::clipboard()->clear();
        }
    });
    // Movements without a pressed button reach the box only with tracking on.
    box->viewport()->setMouseTracking(true);
    box->viewport()->installEventFilter(this);
}

std::array<QWidget*, 3> frmDisplay::tabFrames() const {
    return {ui_->frayourDetails, ui_->fraPartnerDetails, ui_->Frame6};
}

bool frmDisplay::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Resize) {
        for (QWidget* frame : tabFrames()) {
            if (watched == frame->parentWidget()) {
                frame->setGeometry(frame->parentWidget()->rect());
            }
        }
    }
    const bool guarded = watched == ui_->txtCharacterstic->viewport() ||
                         watched == ui_->txtPartnerCharacterstic->viewport();
    if (guarded) {
        switch (event->type()) {
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonRelease:
            case QEvent::MouseButtonDblClick:
            case QEvent::MouseMove:
                QGuiApplication::clipboard()->clear();
                break;
            default:
                break;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void frmDisplay::render(const ComparisonResult& result) {
    rendering_ = true;
    renderPerson(result.you, Side::You);
    renderPerson(result.partner, Side::Partner);

    setFittedText(ui_->lblYourName, result.you.summaryName);
    setFittedText(ui_->lblYourDateOfBirth, result.you.summaryDateOfBirth);
    setFittedText(ui_->lblYourCelticTreeSign, result.you.summarySign);
    setFittedText(ui_->lblYourPartnerName, result.partner.summaryName);
    setFittedText(ui_->lblYourPartnerDateOfBirth, result.partner.summaryDateOfBirth);
    setFittedText(ui_->lblYourPartnerCelticTreeSign, result.partner.summarySign);
    setFittedText(ui_->lblCompatibility, VerdictText(result));

    QTabWidget* tabs = ui_->TabSelect;
    const QString captions[] = {TabCaption(result.you.characteristicsTabCaption),
                                TabCaption(result.partner.characteristicsTabCaption),
                                TabCaption(result.compatibilityTabCaption)};
    for (int tab = 0; tab < 3; ++tab) {
        if (tabs->tabText(tab) != captions[tab]) {
            tabs->setTabText(tab, captions[tab]);  // a new caption lays the tab row out again
        }
    }
    if (result.selectedTab >= 0 && result.selectedTab < tabs->count()) {
        tabs->setCurrentIndex(result.selectedTab);
    }
    rendering_ = false;
    // Every run writes the characteristics boxes afresh, and writing them empties the clipboard.
    // Emptying it asks the display server, so it is done once for the whole render.
    QGuiApplication::clipboard()->clear();
}

void frmDisplay::renderPerson(const PersonResult& person, Side side) {
    const ProfileControls c = ControlsOf(*ui_, side);
    const ProfileTexts& p = person.profile;
    setFittedText(c.signName, person.signName);
    showPicture(c.picture, person.picture);
    setFittedText(c.rulingPlanet, p.rulingPlanet);
    setFittedText(c.rulingDeity, p.rulingDeity);
    setFittedText(c.rulingAnimal, p.rulingAnimal);
    setFittedText(c.oghamTerm, p.oghamTerm);
    setFittedText(c.luckyColor, p.luckyColor);
    setFittedText(c.luckyMonth, p.luckyMonth);
    setFittedText(c.luckyLetter, p.luckyLetter);
    setFittedText(c.luckyGemStone, p.luckyGemStone);
    setFittedText(c.luckyFlower, p.luckyFlower);
    setFittedText(c.signClass, p.signClass);
    setFittedText(c.polarity, p.polarity);
    setFittedText(c.famousPeople, p.famousPeople);
    // Laying out a long text again costs more than the rest of the window together, so an
    // unchanged text is left as it is; render() empties the clipboard as a rewrite would.
    if (c.characteristics->toPlainText() != p.characteristics) {
        c.characteristics->setPlainText(p.characteristics);
    }
}

void frmDisplay::showPicture(QLabel* box, int number) {
    const QPixmap& picture = IMGList(number);
    if (picture.isNull()) {
        return;  // a picture that cannot be had leaves the earlier one in place
    }
    box->setPixmap(picture);
    const int border = 2 * box->frameWidth();
    box->resize(picture.deviceIndependentSize().toSize() + QSize(border, border));
}

const QPixmap& frmDisplay::IMGList(int number) {
    if (number < 1 || number > static_cast<int>(pictures_.size())) {
        return noPicture_;
    }
    QPixmap& picture = pictures_[static_cast<std::size_t>(number - 1)];
    if (picture.isNull()) {
        picture =
            QPixmap::fromImage(content::ReadPicture(content::SignPicturePath(number), "JPEG"));
    }
    return picture;
}

void frmDisplay::setFittedText(QLabel* label, const QString& text) {
    if (label->text() == text) {
        return;  // already fitted to this text
    }
    label->setText(text);
    if (!label->property("fit").toString().isEmpty()) {
        fitToText(label);
    }
}

void frmDisplay::fitToText(QLabel* label) {
    const QSize size = label->sizeHint();
    int left = label->x();
    if (const auto centre = designedCentres_.constFind(label); centre != designedCentres_.cend()) {
        left = (*centre - size.width()) / 2;
    }
    // A text wider than its place is moved back inside its container rather than cut off.
    if (const QWidget* container = label->parentWidget()) {
        left = std::max(0, std::min(left, container->width() - size.width()));
    }
    label->setGeometry(left, label->y(), size.width(), size.height());
}

void frmDisplay::openPage(const char* pageKey) {
    OpenWebPage(program_.services().web, QString::fromLatin1(pageKey));
}

void frmDisplay::cmdBack_Click() {
    hide();
    program_.mainWindow().show();
}

void frmDisplay::cmdPrint_Click() {
    program_.ShowReport(this);
}

void frmDisplay::showEvent(QShowEvent* event) {
    if (!centred_) {
        centred_ = true;
        if (const QScreen* onScreen = screen()) {
            QRect frame = frameGeometry();
            frame.moveCenter(onScreen->availableGeometry().center());
            move(frame.topLeft());
        }
    }
    QMainWindow::showEvent(event);
}

void frmDisplay::closeEvent(QCloseEvent* event) {
    if (!program_.isQuitting()) {
        program_.ExitFlow();
    }
    event->accept();
}

}  // namespace lindenmere
