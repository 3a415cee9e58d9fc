#include "windows/frmDisplay.h"

#include <QAccessibleWidget>
#include <QGuiApplication>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QTabBar>
#include <QTextEdit>
#include <QWindow>
#include <utility>

#include "content/content_resources.h"
#include "shell/services.h"
#include "ui_frmDisplay.h"
#include "windows/clipboard_guard.h"
#include "windows/fitted_texts.h"
#include "windows/focus_order.h"
#include "windows/look.h"
#include "windows/program_caption.h"
#include "windows/reading_order.h"
#include "windows/value_label.h"
#include "windows/web_page_links.h"

namespace lindenmere {
namespace {

// The size of the window's client area, below the menu bar.
constexpr QSize kClientSize(look::Px(11190), look::Px(7965));

// The compatibility tab's headings, each with the value below it, in reading order.
const std::pair<const char*, const char*> kSummaryPairs[] = {
    {"Label26", "lblYourName"},
    {"Label15", "lblYourDateOfBirth"},
    {"Label22", "lblYourCelticTreeSign"},
    {"Label24", "lblYourPartnerName"},
    {"Label23", "lblYourPartnerDateOfBirth"},
    {"Label21", "lblYourPartnerCelticTreeSign"},
    {"Label20", "lblCompatibility"},
};

// The sign pictures are images to assistive technology from the start: a label tells that it
// shows a picture only once it holds one, and the pictures are drawn only when the window is
// shown, after a screen reader may have met them.
QAccessibleInterface* PictureBoxes(const QString& className, QObject* object) {
    auto* box = qobject_cast<QLabel*>(object);
    if (className == QLatin1String("QLabel") && box != nullptr &&
        box->property("role").toByteArray() == "picture") {
        return new QAccessibleWidget(box, QAccessible::Graphic);
    }
    return nullptr;
}

// A tab caption shows a name exactly as typed; an '&' in it would otherwise become a mnemonic.
QString TabCaption(const QString& text) {
    QString caption = text;
    return caption.replace(QLatin1Char('&'), QLatin1String("&&"));
}

}  // namespace

frmDisplay::frmDisplay(Services& services, const ComparisonResult& result, QWidget* parent)
    : QMainWindow(parent), ui_(std::make_unique<Ui::frmDisplay>()) {
    ui_->setupUi(this);
    setWindowTitle(ProgramCaption());
    setWindowIcon(look::ProgramIcon());
    setWindowFlags(Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                   Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    for (std::size_t i = 0; i < kProfileFieldCount; ++i) {
        const ProfileField& field = kProfileFields[i];
        valueControls_[0][i] = findChild<QWidget*>(ToQString(field.yourValueControl));
        valueControls_[1][i] = findChild<QWidget*>(ToQString(field.partnersValueControl));
    }
    applyLook();
    connectCommands();
    ConnectWebPages(*this, services.web);
    makeKeyboardAndReaderReach();
    // Every run rewrites the characteristics boxes; showRunResult() empties the clipboard once.
    for (QTextEdit* box : {ui_->txtCharacterstic, ui_->txtPartnerCharacterstic}) {
        new ClipboardGuard(*box, [this] { return keepClipboard_; });
    }
    // Each frame starts 24 pixels below the top of the tab control, wherever the tab row ends
    // and its page begins, and keeps to its page's width.
    for (QWidget* frame : tabFrames()) {
        frame->parentWidget()->installEventFilter(this);
    }
    // The result is the window's content from the start: before the first run it holds the
    // placeholders. Making the window is no comparison run, so the clipboard is left alone: the
    // window may be made ahead of time, before anyone compares anything.
    fill(result);
}

frmDisplay::~frmDisplay() = default;

void frmDisplay::applyLook() {
    // Colours are given through palettes rather than a style sheet: a style sheet makes every
    // control of the window go through the style sheet engine, which costs more to set up and to
    // draw than the whole of the window's own work.
    setFont(look::ProgramFont(8.25));
    // Every pixel is filled once: the menu bar and the black client area cover the whole
    // window, each page is covered by its group, and the panels lie on their group's grey.
    // Filling this large window is a good part of what showing it costs.
    setAttribute(Qt::WA_NoSystemBackground);
    // The pages meet the tab row without a frame of their own; the tabs keep the desktop's
    // colours over the black window.
    ui_->TabSelect->setDocumentMode(true);
    QTabBar* tabRow = ui_->TabSelect->tabBar();
    const QPalette desktop = QGuiApplication::palette();
    for (QPalette::ColorRole role : {QPalette::Window, QPalette::Button}) {
        look::SetColour(tabRow, role, desktop.color(QPalette::Button));
    }
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::ButtonText}) {
        look::SetColour(tabRow, role, desktop.color(QPalette::ButtonText));
    }
    look::StyleByRole(*this);
    // Where the opaque advertising labels overlap, the co-branding offer is the one seen.
    ui_->lblCobrand->raise();

    fittedTexts_ = std::make_unique<FittedTexts>(*this);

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
    connect(ui_->mnuAbout, &QAction::triggered, this, &frmDisplay::aboutRequested);

    ui_->mnuHelp->insertSeparator(ui_->mnuUpdate)->setObjectName(QStringLiteral("mnuSep1"));
    ui_->mnuHelp->insertSeparator(ui_->mnuAbout)->setObjectName(QStringLiteral("mnuSep2"));
}

// Every value of the three tabs can be reached with Tab, in reading order, and is labelled by
// the heading above it; the links come after the buttons.
void frmDisplay::makeKeyboardAndReaderReach() {
    static const bool picturesAreImages = (QAccessible::installFactory(PictureBoxes), true);
    Q_UNUSED(picturesAreImages);
    QList<QWidget*> chain;
    for (int side = 0; side < 2; ++side) {
        const bool yours = side == 0;
        ValueLabel* title = yours ? ui_->lblName : ui_->lblPartnerName;
        QLabel* picture = yours ? ui_->picCeltic : ui_->picPartnerCeltic;
        MakeReachable(title, nullptr);
        picture->setFocusPolicy(Qt::StrongFocus);
        chain << title << picture;
        QWidget* page = title->parentWidget();
        QList<QWidget*> below;  // the panels, then the characteristics and its heading
        for (std::size_t i = 0; i < kProfileFieldCount; ++i) {
            const ProfileField& field = kProfileFields[i];
            auto* heading =
                findChild<QLabel*>(ToQString(yours ? field.yourHeading : field.partnersHeading));
            QWidget* value = valueControls_[side][i];
            MakeReachable(value, heading);
            PlaceLastInOrder({heading, value});
            QWidget* holder = value->parentWidget() == page ? value : value->parentWidget();
            if (holder == value) {
                below << heading;
            }
            if (!below.contains(holder)) {
                below << holder;
            }
            chain << value;
        }
        // The title and the picture first, then what lies below them.
        for (QWidget* widget : below) {
            PlaceLastInOrder({widget});
        }
        picture->lower();
        title->lower();
    }
    // The verdict first, so that the tab row is one Shift+Tab away from it when a run shows it;
    // then the rest in reading order.
    chain << ui_->lblCompatibility;
    for (const auto& [headingName, valueName] : kSummaryPairs) {
        auto* heading = findChild<QLabel*>(QLatin1String(headingName));
        auto* value = findChild<ValueLabel*>(QLatin1String(valueName));
        MakeReachable(value, heading);
        PlaceLastInOrder({heading, value});
        if (value != ui_->lblCompatibility) {
            chain << value;
        }
    }
    QList<QWidget*> framed = chain;
    chain << ui_->cmdPrint << ui_->cmdBack;
    const QList<QWidget*> links = {ui_->Label61, ui_->lblCobrand, ui_->lblFullBrand, ui_->Label19};
    chain << links;
    framed << links;
    ChainTabOrder(ui_->TabSelect->tabBar(), chain);
    ShowFocusFrames(*this, framed);
}

std::array<QWidget*, 3> frmDisplay::tabFrames() const {
    return {ui_->frayourDetails, ui_->fraPartnerDetails, ui_->Frame6};
}

bool frmDisplay::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Resize) {
        for (QWidget* frame : tabFrames()) {
            if (QWidget* page = frame->parentWidget(); watched == page) {
                const int top = look::Px(360) - page->mapTo(ui_->TabSelect, QPoint()).y();
                frame->setGeometry(0, top, page->width(), look::Px(6255));
            }
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void frmDisplay::showRunResult(const ComparisonResult& result) {
    fill(result);
    // The verdict is what the person asked for: it has the focus when the window opens, so that
    // a screen reader speaks it, with its heading, at once.
    ui_->lblCompatibility->setFocus(Qt::OtherFocusReason);
    // Every run writes the characteristics boxes afresh, and writing them empties the clipboard.
    // Emptying it asks the display server, so it is done once for the whole run.
    EmptyClipboard();
}

void frmDisplay::fill(const ComparisonResult& result) {
    keepClipboard_ = true;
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
    keepClipboard_ = false;
}

void frmDisplay::renderPerson(const PersonResult& person, Side side) {
    const bool yours = side == Side::You;
    setFittedText(yours ? ui_->lblName : ui_->lblPartnerName, person.signName);
    QLabel* picture = yours ? ui_->picCeltic : ui_->picPartnerCeltic;
    showPicture(picture, person.picture);
    // For a screen reader: whose sign the picture shows, and what it shows.
    QString name = yours ? QStringLiteral("Picture of your sign")
                         : QStringLiteral("Picture of your partner's sign");
    if (person.sign) {
        name += QStringLiteral(", ") + ToQString(DisplayName(*person.sign));
    }
    picture->setAccessibleName(name);
    picture->setAccessibleDescription(content::SignPictureDescription(person.picture));
    const auto& controls = valueControls_[yours ? 0 : 1];
    for (std::size_t i = 0; i < kProfileFieldCount; ++i) {
        const QString& text = person.profile.texts[i];
        if (auto* value = qobject_cast<ValueLabel*>(controls[i])) {
            setFittedText(value, text);
        } else if (auto* box = qobject_cast<QTextEdit*>(controls[i])) {
            // Laying out a long text again costs more than the rest of the window together, so
            // an unchanged text is left as it is; showRunResult() empties the clipboard as a
            // rewrite would.
            if (box->toPlainText() != text) {
                box->setPlainText(text);
            }
        }
    }
}

void frmDisplay::showPicture(QLabel* box, int number) {
    if (number < 1 || number > static_cast<int>(kSignCount)) {
        return;  // a picture that cannot be had leaves the earlier one in place
    }
    pictureNumbers_.insert(box, number);
    // Pictures are decoded when the window is shown, not while it is prepared unseen.
    if (isVisible()) {
        drawPicture(box, number);
    }
}

void frmDisplay::drawPicture(QLabel* box, int number) {
    const QPixmap& picture = pictures_.picture(number, content::DensityFor(devicePixelRatio()));
    if (picture.isNull() || box->pixmap().cacheKey() == picture.cacheKey()) {
        return;  // nothing to draw, or already this very drawing
    }
    box->setPixmap(picture);
    const int border = 2 * box->frameWidth();
    box->resize(picture.deviceIndependentSize().toSize() + QSize(border, border));
}

// Each box shows its picture as drawn for the window's screen; called when the window is shown
// and when it moves to a screen of another density.
void frmDisplay::drawPictures() {
    for (auto it = pictureNumbers_.cbegin(); it != pictureNumbers_.cend(); ++it) {
        drawPicture(it.key(), it.value());
    }
}

const QPixmap& frmDisplay::IMGList(int number) {
    return pictures_.picture(number, content::Density::Standard);
}

void frmDisplay::setFittedText(ValueLabel* value, const QString& text) {
    fittedTexts_->setText(value, text);
}

void frmDisplay::cmdBack_Click() {
    emit backRequested();
}

void frmDisplay::cmdPrint_Click() {
    emit printRequested();
}

void frmDisplay::showEvent(QShowEvent* event) {
    drawPictures();
    if (QWindow* window = windowHandle()) {
        connect(window, &QWindow::screenChanged, this, &frmDisplay::drawPictures,
                Qt::UniqueConnection);
    }
    if (!centred_) {
        centred_ = true;
        look::CentreOnScreen(*this);
    }
    QMainWindow::showEvent(event);
}

}  // namespace lindenmere
