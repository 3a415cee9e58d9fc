/*
 * ValueLabel keeps its plain text, alignment and wrap flag itself, measures them with the widget's
 * font metrics and draws them through the style, as a frameless label does. Each setter that
 * alters something calls changed(), which drops the cached size hint, asks the layout to recompute
 * and schedules a repaint. The first construction installs an accessibility factory that gives
 * each ValueLabel an AccessibleValue. Its name falls back to the text, so setText announces a name
 * change when no explicit accessible name is set.
 */
#include "windows/value_label.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>

namespace lindenmere {
namespace {

// How a screen reader meets a value: as static text named by its text, read only, as it meets
// a QLabel (the image part of a label's interface, with no picture, included).
class AccessibleValue final : public QAccessibleWidget, public QAccessibleImageInterface {
  public:
    explicit AccessibleValue(ValueLabel* value)
        : QAccessibleWidget(value, QAccessible::StaticText) {}

    // With no accessible name set, the name is the current text, which is why setText raises
    // NameChanged in that case.
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name) {
            const QString name = widget()->accessibleName();
            return name.isEmpty() ? static_cast<ValueLabel*>(widget())->text() : name;
        }
        return QAccessibleWidget::text(t);
    }

    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        // Read only is forced on top of whatever the widget state reports.
        state.readOnly = true;
        return state;
    }

    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::ImageInterface) {
            return static_cast<QAccessibleImageInterface*>(this);
        }
        return QAccessibleWidget::interface_cast(type);
    }

    QString imageDescription() const override { return widget()->toolTip(); }
    // No picture is drawn, so the image interface reports an empty size; only the tooltip
    // describes it.
    QSize imageSize() const override { return QSize(0, 0); }
    QPoint imagePosition() const override { return QPoint(); }
};

// Matches by class name string; returning nullptr for anything else leaves other objects to Qt's
// other factories.
QAccessibleInterface* AccessibleValues(const QString& className, QObject* object) {
    if (className == QLatin1String("lindenmere::ValueLabel") && object->isWidgetType()) {
        return new AccessibleValue(static_cast<ValueLabel*>(object));
    }
    return nullptr;
}

}  // namespace

ValueLabel::ValueLabel(QWidget* parent) : QWidget(parent) {
    // A function-local static runs the comma expression once per process, at the first
    // construction, so the factory is installed once however many labels exist.
    static const bool answered = (QAccessible::installFactory(AccessibleValues), true);
    Q_UNUSED(answered);
    setSizePolicy(QSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred, QSizePolicy::Label));
}

void ValueLabel::setText(const QString& text) {
    // Equal text returns early: no relayout, repaint or accessibility event.
    if (text_ == text) {
        return;
    }
    text_ = text;
    changed();
    // An explicit accessible name does not follow the text, so no event is sent then.
    if (accessibleName().isEmpty()) {
        QAccessibleEvent event(this, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&event);
    }
}

void ValueLabel::setAlignment(Qt::Alignment alignment) {
    // Only alignment bits are kept; this always calls changed(), even for the same value.
    alignment_ = alignment & (Qt::AlignVertical_Mask | Qt::AlignHorizontal_Mask);
    changed();
}

void ValueLabel::setWordWrap(bool wrap) {
    wordWrap_ = wrap;
    QSizePolicy policy = sizePolicy();
    // Keeps the size policy's height-for-width flag in step with hasHeightForWidth().
    policy.setHeightForWidth(wrap);
    setSizePolicy(policy);
    changed();
}

Qt::LayoutDirection ValueLabel::textDirection() const {
    return text_.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight;
}

int ValueLabel::textFlags() const {
    // visualAlignment mirrors left and right for right-to-left text, so the default
    // AlignLeft|AlignVCenter draws Hebrew text as AlignRight|AlignVCenter.
    return static_cast<int>(QStyle::visualAlignment(textDirection(), alignment_)) |
           (wordWrap_ ? Qt::TextWordWrap : 0) | Qt::TextExpandTabs;
}

void ValueLabel::changed() {
    hint_ = QSize();
    updateGeometry();
    update();
}

QSize ValueLabel::sizeHint() const {
    if (hint_.isValid()) {
        return hint_;
    }
    // Measured as a label measures text without a frame: centring is left out, since it only
    // moves the text and its division by two would round the size.
    const int flags = textFlags() & ~(Qt::AlignVCenter | Qt::AlignHCenter);
    const QFontMetrics metrics = fontMetrics();
    QRect bounds;
    if (wordWrap_) {
        // The label's own choice of width for wrapped text: a line of 80 average characters,
        // narrowed while the text stays short.
        const int width = std::min(metrics.averageCharWidth() * 80, maximumSize().width());
        bounds = metrics.boundingRect(0, 0, width, 2000, flags, text_);
        if (bounds.height() < 4 * metrics.lineSpacing() && bounds.width() > width / 2) {
            bounds = metrics.boundingRect(0, 0, width / 2, 2000, flags, text_);
        }
        if (bounds.height() < 2 * metrics.lineSpacing() && bounds.width() > width / 4) {
            bounds = metrics.boundingRect(0, 0, width / 4, 2000, flags, text_);
        }
    } else {
        bounds = metrics.boundingRect(0, 0, 2000, 2000, flags, text_);
    }
    // The hint never falls below a minimum size set on the widget.
    hint_ = bounds.size().expandedTo(minimumSize());
    return hint_;
}

int ValueLabel::heightForWidth(int width) const {
    const int flags = textFlags() & ~(Qt::AlignVCenter | Qt::AlignHCenter);
    // Not cached and not raised to the minimum size, unlike sizeHint().
    return fontMetrics().boundingRect(0, 0, width, 2000, flags, text_).height();
}

QSize ValueLabel::minimumSizeHint() const {
    // With Preferred policy a layout therefore does not squeeze the text below its measured size.
    return sizeHint();
}

void ValueLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    QStyleOption option;
    option.initFrom(this);
    // The direction comes from the text, not the widget's layout direction, matching the mirroring
    // in textFlags().
    const int direction =
        textDirection() == Qt::LeftToRight ? Qt::TextForceLeftToRight : Qt::TextForceRightToLeft;
    style()->drawItemText(&painter, rect(), textFlags() | direction, option.palette, isEnabled(),
                          text_, foregroundRole());
}

void ValueLabel::changeEvent(QEvent* event) {
    // Font changes alter the metrics, so the cached hint must be dropped.
    if (event->type() == QEvent::FontChange || event->type() == QEvent::ApplicationFontChange) {
        changed();
    }
    QWidget::changeEvent(event);
}

}  // namespace lindenmere
