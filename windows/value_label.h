#pragma once

#include <QWidget>

namespace lindenmere {

// A line or a few wrapped lines of plain text that the keyboard can reach and a screen reader
// reads: one value of the result window. It draws its text as a plain QLabel draws it, and a
// screen reader meets it as it meets such a label (static text, named by its text, labelled by
// the label whose buddy it is). A QLabel that takes the focus keeps a whole text document for
// its text; this keeps the text alone.
class ValueLabel : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString text READ text WRITE setText)
    Q_PROPERTY(Qt::Alignment alignment READ alignment WRITE setAlignment)
    Q_PROPERTY(bool wordWrap READ wordWrap WRITE setWordWrap)

  public:
    explicit ValueLabel(QWidget* parent = nullptr);

    QString text() const { return text_; }
    void setText(const QString& text);
    Qt::Alignment alignment() const { return alignment_; }
    void setAlignment(Qt::Alignment alignment);
    bool wordWrap() const { return wordWrap_; }
    void setWordWrap(bool wrap);

    // The size of the text on one line (or, wrapped, at the width a label would choose), as a
    // QLabel without a frame or margins gives it.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    // The height the text takes at `width`, wrapped if it wraps.
    bool hasHeightForWidth() const override { return wordWrap_; }
    int heightForWidth(int width) const override;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

  private:
    // A text that starts right to left is laid out so, as a label lays it out.
    Qt::LayoutDirection textDirection() const;
    // The flags a label draws and measures its text with.
    int textFlags() const;
    void changed();

    QString text_;
    Qt::Alignment alignment_ = Qt::AlignLeft | Qt::AlignVCenter;
    bool wordWrap_ = false;
    mutable QSize hint_;  // measured on demand, forgotten when text or font change
};

}  // namespace lindenmere
