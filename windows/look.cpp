#include "windows/look.h"

#include <dlfcn.h>
#include <QApplication>
#include <QFontMetrics>
#include <QHash>
#include <QIconEngine>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QStyle>
#include <QStyleOption>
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

void SetColours(QWidget* widget, const QColor& background, const QColor& text) {
    QPalette palette = widget->palette();
    for (QPalette::ColorRole role : {QPalette::Window, QPalette::Base, QPalette::Button}) {
        palette.setColor(role, background);
    }
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
        palette.setColor(role, text);
    }
    widget->setPalette(palette);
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
        QApplication::setStyle(QStringLiteral("Windows"));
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
