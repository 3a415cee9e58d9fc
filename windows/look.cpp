#include "windows/look.h"

#include <dlfcn.h>
#include <QApplication>
#include <QBackingStore>
#include <QFontMetrics>
#include <QHash>
#include <QIconEngine>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QProxyStyle>
#include <QScreen>
#include <QStyle>
#include <QStyleFactory>
#include <QStyleOption>
#include <QTextEdit>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <array>
#include <iterator>
#include <string>
#include <string_view>

#include "content/content_resources.h"

namespace lindenmere::look {

void SetColour(QWidget* widget, QPalette::ColorRole role, const QColor& colour) {
    QPalette palette = widget->palette();
    palette.setColor(role, colour);
    widget->setPalette(palette);
}

namespace {

// One colour of a control's palette.
struct Paint {
    QPalette::ColorRole role;
    const QColor* colour;  // null: an unused place in the list
};

// How each kind of control is drawn: its font (none where the point size is 0, so that it keeps
// the one it inherits), the colours of its palette, whether it fills its own background (with
// its Window colour) and whether it has a one-pixel edge in the edge colour.
struct RoleLook {
    const char* role;
    qreal pointSize;
    bool bold;
    bool underline;
    bool fill;
    bool edge;
    std::array<Paint, 6> paints;
};

constexpr auto W = QPalette::Window;
constexpr auto WT = QPalette::WindowText;
constexpr auto B = QPalette::Base;
constexpr auto T = QPalette::Text;
constexpr auto Bn = QPalette::Button;
constexpr auto BT = QPalette::ButtonText;

// A group box's title is drawn in its Text colour, a label's text in its WindowText colour; the
// roles that colour a text give both.
// One role a line: its name, point size, bold, underline, whether it fills its own background,
// whether it has an edge, and the colours of its palette.
// clang-format off
const RoleLook kRoleLooks[] = {
    // The result window.
    {"banner",           9,     true,  true,  true,  false, {{{WT, &kHeadingBlue}, {T, &kHeadingBlue}, {W, &kStripBlue}}}},
    {"advert",           8.25,  true,  true,  true,  false, {{{WT, &kHeadingBlue}, {T, &kHeadingBlue}, {W, &kStripBlue}}}},
    {"signFrame",        8.25,  true,  false, true,  false, {{{WT, &kBrightGreen}, {T, &kBrightGreen}, {W, &kPanelGrey}}}},
    {"resultFrame",      9,     true,  false, true,  false, {{{WT, &kBrightGreen}, {T, &kBrightGreen}, {W, &kPanelGrey}}}},
    {"signTitle",        12,    true,  false, false, false, {{{WT, &kBrightGreen}, {T, &kBrightGreen}}}},
    {"heading",          8.25,  false, true,  false, false, {{{WT, &kHeadingBlue}, {T, &kHeadingBlue}}}},
    {"boxHeading",       8.25,  true,  true,  false, false, {{{WT, &kHeadingBlue}, {T, &kHeadingBlue}}}},
    {"value",            8.25,  true,  false, false, false, {{{WT, &kValueCream}, {T, &kValueCream}}}},
    {"characteristics",  8.25,  false, false, false, true,  {{{B, &kStripBlue}, {T, &kTextOrange}}}},
    {"summaryHeading",   11.25, true,  true,  false, false, {{{WT, &kHeadingBlue}, {T, &kHeadingBlue}}}},
    {"summaryValue",     9.75,  true,  false, false, false, {{{WT, &kValueCream}, {T, &kValueCream}}}},
    {"summaryHighlight", 9.75,  true,  false, false, false, {{{WT, &kBrightGreen}, {T, &kBrightGreen}}}},
    {"panel",            0,     false, false, false, true,  {}},  // on its group's grey
    {"strip",            0,     false, false, true,  false, {{{W, &kStripBlue}}}},
    {"picture",          0,     false, false, false, true,  {}},
    // Any window.
    {"button",           8.25,  true,  false, false, false, {{{Bn, &kHeadingBlue}, {BT, &kBlack}}}},
    {"link",             8.25,  true,  true,  false, false, {{{WT, &kHeadingBlue}}}},
    {"greyPanel",        0,     false, false, true,  false, {{{W, &kPanelGrey}}}},
    // The main window.
    {"blackPage",        0,     false, false, true,  false, {{{W, &kBlack}}}},
    {"caption",          8.25,  false, false, false, false, {{{WT, &kHeadingBlue}}}},
    {"greeting",         8.25,  true,  false, false, false, {{{WT, &kLabelGreen}}}},
    {"field",            0,     false, false, false, false, {{{W, &kStripBlue}, {B, &kStripBlue}, {Bn, &kStripBlue},
                                                              {WT, &kHeadingBlue}, {T, &kHeadingBlue}, {BT, &kHeadingBlue}}}},
    {"fieldLink",        8.25,  true,  true,  false, false, {{{W, &kStripBlue}, {B, &kStripBlue}, {Bn, &kStripBlue},
                                                              {WT, &kHeadingBlue}, {T, &kHeadingBlue}, {BT, &kHeadingBlue}}}},
    {"compareButton",    8.25,  true,  false, false, false, {{{W, &kHeadingBlue}, {B, &kHeadingBlue}, {Bn, &kHeadingBlue},
                                                              {WT, &kBlack}, {T, &kBlack}, {BT, &kBlack}}}},
    {"openButton",       9,     true,  false, false, false, {{{W, &kButtonGrey}, {B, &kButtonGrey}, {Bn, &kButtonGrey},
                                                              {WT, &kBlack}, {T, &kBlack}, {BT, &kBlack}}}},
    // The about window.
    {"aboutTitle",       9.75,  true,  false, false, false, {{{WT, &kHeadingBlue}}}},
    {"aboutText",        8.25,  false, false, false, false, {{{WT, &kValueCream}}}},
    {"aboutNotice",      8.25,  true,  false, false, false, {{{WT, &kValueCream}}}},
    {"rule",             0,     false, false, true,  false, {{{W, &kHeadingBlue}}}},
    // The farewell window.
    {"farewellPage",     0,     false, false, true,  false, {{{W, &kWhite}}}},
    {"farewellCaption",  18,    false, false, false, false, {}},
    {"farewellHeading",  9.75,  true,  false, false, false, {}},
    {"invitation",       14.25, false, false, false, false, {{{BT, &kInviteBlue}}}},
    {"navyFrame",        9.75,  true,  false, true,  false, {{{W, &kNavy}, {WT, &kWhite}}}},
    {"boldButton",       8.25,  true,  false, false, false, {}},
    {"farewellText",     9,     false, false, false, false, {}},
    {"farewellLink",     9,     true,  true,  false, false, {{{WT, &kYellow}}}},
    // The report window.
    {"reportPage",       0,     false, false, false, false, {{{B, &kReportPaper}}}},
};
// clang-format on

// The thin lines around panels, pictures and text boxes.
QColor EdgeColour() {
    return kPanelGrey.lighter(220);
}

// A one-pixel line in the edge colour; a plain box frame draws with the text colour.
void DrawEdge(QFrame* frame) {
    frame->setFrameStyle(QFrame::Box | QFrame::Plain);
    frame->setLineWidth(1);
    SetColour(frame, QPalette::WindowText, EdgeColour());
}

void ApplyRole(QWidget* widget) {
    const QByteArray role = widget->property("role").toByteArray();
    if (role.isEmpty()) {
        return;
    }
    const auto match = std::find_if(std::begin(kRoleLooks), std::end(kRoleLooks),
                                    [&role](const RoleLook& look) { return role == look.role; });
    if (match == std::end(kRoleLooks)) {
        return;
    }
    if (match->pointSize > 0) {
        widget->setFont(ProgramFont(match->pointSize, match->bold, match->underline));
    }
    QPalette palette = widget->palette();
    for (const Paint& paint : match->paints) {
        if (paint.colour != nullptr) {
            palette.setColor(paint.role, *paint.colour);
        }
    }
    widget->setPalette(palette);
    if (match->fill) {
        widget->setAutoFillBackground(true);
    }
    if (auto* frame = qobject_cast<QFrame*>(widget); frame != nullptr && match->edge) {
        DrawEdge(frame);
    }
}

}  // namespace

void StyleByRole(QWidget& window) {
    ApplyRole(&window);
    for (QWidget* widget : window.findChildren<QWidget*>()) {
        ApplyRole(widget);
    }
}

void NarrowToFit(QLabel& label, int width) {
    QFont font = label.font();
    for (int stretch = 100; stretch > QFont::ExtraCondensed &&
                            QFontMetrics(font).horizontalAdvance(label.text()) > width;
         --stretch) {
        font.setStretch(stretch - 1);
    }
    label.setFont(font);
}

namespace {

bool FrameKnown(const QWidget& window) {
    return window.frameGeometry().size() != window.geometry().size();
}

// The frame the window manager will put around `window`: its own once it has been on the screen,
// else that of another window of the program on the screen now (the window manager frames them
// alike), else none.
QMargins ExpectedFrame(const QWidget& window) {
    const auto frameOf = [](const QWidget& framed) {
        const QRect outer = framed.frameGeometry();
        const QRect inner = framed.geometry();
        return QMargins(inner.left() - outer.left(), inner.top() - outer.top(),
                        outer.right() - inner.right(), outer.bottom() - inner.bottom());
    };
    if (FrameKnown(window)) {
        return frameOf(window);
    }
    for (const QWidget* other : QApplication::topLevelWidgets()) {
        if (other != &window && other->isVisible() && other->windowType() != Qt::Popup &&
            other->windowType() != Qt::ToolTip && FrameKnown(*other)) {
            return frameOf(*other);
        }
    }
    return {};
}

void MoveFrameToCentre(QWidget& window, const QMargins& frame) {
    if (const QScreen* screen = window.screen()) {
        QRect outer = window.geometry().marginsAdded(frame);
        outer.moveCenter(screen->availableGeometry().center());
        if (outer.topLeft() != window.frameGeometry().topLeft() || !FrameKnown(window)) {
            window.move(outer.topLeft());  // move() places the frame's corner
        }
    }
}

// The window manager frames a window only once it is on the screen. When that frame turns out
// other than expected, the window is moved once more, before anyone could have moved it.
class CentreOnceFramed final : public QObject {
  public:
    explicit CentreOnceFramed(QWidget& window) : QObject(&window), window_(window) {
        window.installEventFilter(this);
        if (QWindow* handle = window.windowHandle()) {
            handle->installEventFilter(this);
        }
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
            case QEvent::Show:
                if (watched == &window_ && window_.windowHandle() != nullptr) {
                    window_.windowHandle()->installEventFilter(this);
                }
                break;
            case QEvent::Move:
            case QEvent::Resize:
            case QEvent::Expose:
                if (window_.isVisible() && FrameKnown(window_)) {
                    window_.removeEventFilter(this);
                    if (QWindow* handle = window_.windowHandle()) {
                        handle->removeEventFilter(this);
                    }
                    MoveFrameToCentre(window_, ExpectedFrame(window_));
                    deleteLater();
                }
                break;
            default:
                break;
        }
        return false;
    }

  private:
    QWidget& window_;
};

}  // namespace

void CentreOnScreen(QWidget& window) {
    MoveFrameToCentre(window, ExpectedFrame(window));
    // A Wayland compositor places every window itself; there is nothing to correct.
    if (!FrameKnown(window) && !QGuiApplication::platformName().startsWith(u"wayland")) {
        new CentreOnceFramed(window);
    }
}

void ReleaseHiddenPicture(QWidget& window) {
    QBackingStore* store = window.isVisible() ? nullptr : window.backingStore();
    if (store != nullptr && store->size() != QSize(1, 1)) {
        // The window is painted whole when it is next exposed, and the store takes the window's
        // size again then.
        store->resize(QSize(1, 1));
    }
}

namespace {

// The program icon in every size it was drawn in, each drawing decoded the first time a picture
// near its size is asked for.
//
// Whenever a window gets its icon, the window system is handed the icon decoded in every size the
// icon names as available (on X11, for every window). Title bars and task lists draw it at 48
// pixels at most, and naming the larger drawings would decode and send them at every start. So
// only the sizes up to 48 are named; on a high-density screen Qt asks for those at the screen's
// ratio, which the larger drawings serve. Any picture of the icon, at any size, is still cut from
// the nearest drawing at least as large, so that nothing is enlarged that need not be.
class ProgramIconEngine final : public QIconEngine {
  public:
    ProgramIconEngine() = default;

    QIconEngine* clone() const override { return new ProgramIconEngine(*this); }
    QString key() const override { return QStringLiteral("LindenmereProgramIcon"); }
    bool isNull() override { return false; }

    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override {
        QList<QSize> sizes;
        for (int size : content::kIconSizes) {
            if (size <= kLargestNamedSize) {
                sizes.append(QSize(size, size));
            }
        }
        return sizes;
    }

    // Sizes here are in device pixels, as QIcon asks for them.
    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override {
        const int edge = std::min(Edge(size), content::kIconSizes.back());
        return QSize(edge, edge);
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return scaledPixmap(size, mode, state, 1.0);
    }

    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State, qreal) override {
        const int edge = std::min(Edge(size), content::kIconSizes.back());
        if (edge <= 0) {
            return {};
        }
        QPixmap& picture = pictures_[edge];
        if (picture.isNull()) {
            const QPixmap& drawing = drawingFor(edge);
            picture = drawing.width() == edge ? drawing
                                              : drawing.scaled(edge, edge, Qt::KeepAspectRatio,
                                                               Qt::SmoothTransformation);
        }
        if (mode == QIcon::Normal ||
            qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr) {
            return picture;
        }
        // Greyed out for a disabled control, as the style draws every other icon.
        QStyleOption option;
        option.palette = QGuiApplication::palette();
        return QApplication::style()->generatedIconPixmap(mode, picture, &option);
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode,
               QIcon::State state) override {
        const qreal ratio = painter->device()->devicePixelRatio();
        QPixmap picture = scaledPixmap(rect.size() * ratio, mode, state, ratio);
        picture.setDevicePixelRatio(ratio);
        QRect target(QPoint(), picture.deviceIndependentSize().toSize());
        target.moveCenter(rect.center());
        painter->drawPixmap(target, picture);
    }

  private:
    static constexpr int kLargestNamedSize = 48;

    // A square icon fits a request by its shorter side.
    static int Edge(const QSize& size) { return std::min(size.width(), size.height()); }

    // The smallest drawing at least `edge` pixels large, or failing that the largest one.
    const QPixmap& drawingFor(int edge) {
        const auto found = std::find_if(content::kIconSizes.begin(), content::kIconSizes.end(),
                                        [edge](int size) { return size >= edge; });
        const auto index = static_cast<std::size_t>(std::distance(
            content::kIconSizes.begin(), found == content::kIconSizes.end() ? found - 1 : found));
        QPixmap& drawing = drawings_[index];
        if (drawing.isNull()) {
            drawing = QPixmap::fromImage(
                content::ReadPicture(content::IconPath(content::kIconSizes[index]), "PNG"));
        }
        return drawing;
    }

    std::array<QPixmap, content::kIconSizes.size()> drawings_;
    QHash<int, QPixmap> pictures_;  // by edge, cut from the drawings
};

// The classic Windows style, with the toolbar extension arrows handed over ready made. A menu bar
// asks the style for that icon when it is made, for the overflow button it shows only when its
// menus do not fit; the toolkit's own style would name the icon's files and have their kind
// guessed, which asks every image plugin of the system and so loads them all at start-up. Here
// the same files are read as what they are.
class ProgramStyle final : public QProxyStyle {
  public:
    ProgramStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Windows"))) {}

    QIcon standardIcon(StandardPixmap which, const QStyleOption* option,
                       const QWidget* widget) const override {
        const bool rightToLeft = (option != nullptr && option->direction == Qt::RightToLeft) ||
                                 (option == nullptr && widget != nullptr &&
                                  widget->layoutDirection() == Qt::RightToLeft);
        switch (which) {
            case SP_ToolBarHorizontalExtensionButton:
                return rightToLeft ? Arrows("toolbar-ext-h-rtl", {8, 16, 32}, rightToLeftH_)
                                   : Arrows("toolbar-ext-h", {8, 16, 32}, horizontal_);
            case SP_ToolBarVerticalExtensionButton:
                return Arrows("toolbar-ext-v", {5, 10, 20}, vertical_);
            default:
                return QProxyStyle::standardIcon(which, option, widget);
        }
    }

  private:
    // The drawings of one arrow in the toolkit's resources, read once.
    static QIcon Arrows(const char* name, std::initializer_list<int> sizes, QIcon& kept) {
        if (kept.isNull()) {
            for (int size : sizes) {
                const QImage drawing = content::ReadPicture(
                    QStringLiteral(":/qt-project.org/styles/commonstyle/images/%1-%2.png")
                        .arg(QLatin1String(name))
                        .arg(size),
                    "PNG");
                if (!drawing.isNull()) {
                    kept.addPixmap(QPixmap::fromImage(drawing));
                }
            }
        }
        return kept;
    }

    mutable QIcon horizontal_, rightToLeftH_, vertical_;
};

}  // namespace

QIcon ProgramIcon() {
    // Made once and kept as the application's icon.
    QIcon icon = QGuiApplication::windowIcon();
    if (icon.isNull()) {
        icon = QIcon(new ProgramIconEngine);
        QGuiApplication::setWindowIcon(icon);
    }
    return icon;
}

std::jthread PreloadFontConfiguration() {
    // Qt draws text through fontconfig, which is loaded with it; looking the call up rather than
    // linking it keeps the program free of a direct dependency on the font system. Loading the
    // configuration twice is harmless, so Qt needs no word of it.
    using FcInitCall = int (*)();
    auto* load = reinterpret_cast<FcInitCall>(dlsym(RTLD_DEFAULT, "FcInit"));
    if (load == nullptr) {
        return {};
    }
    return std::jthread([load] { load(); });
}

void InstallProgramLook(bool styleChosen) {
    for (const char* designed : {"Verdana", "MS Sans Serif"}) {
        QFont::insertSubstitution(QString::fromLatin1(designed), FontFamily());
    }
    QApplication::setFont(ProgramFont(8.25));
    if (!styleChosen && qEnvironmentVariableIsEmpty("QT_STYLE_OVERRIDE")) {
        QApplication::setStyle(new ProgramStyle);
    }
}

bool StyleChosenOnCommandLine(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument(argv[i]);
        for (std::string_view option : {"-style", "--style"}) {
            if (argument == option || argument.starts_with(std::string(option) + "=")) {
                return true;
            }
        }
    }
    return false;
}

}  // namespace lindenmere::look
