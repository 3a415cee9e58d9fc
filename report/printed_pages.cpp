#include "report/printed_pages.h"

#include <QAbstractTextDocumentLayout>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QPagedPaintDevice>
#include <QScreen>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextFrameFormat>
#include <memory>

namespace lindenmere {
namespace {

// The resolution in which a text layout gives fixed lengths such as margins, and which it scales
// to its paint device's: Qt takes the primary screen's logical resolution.
qreal LayoutDpi() {
    if (QCoreApplication::testAttribute(Qt::AA_Use96Dpi)) {
        return 96;
    }
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        return qRound(screen->logicalDotsPerInchY());
    }
    return 100;
}

}  // namespace

void PrintPages(const QTextDocument& document, QPagedPaintDevice& printer) {
    // A document without a page size of its own is paginated by QTextDocument::print, which then
    // numbers every page. A copy laid out for the printer's page is printed as it stands.
    const std::unique_ptr<QTextDocument> copy(document.clone());
    copy->documentLayout()->setPaintDevice(&printer);
    constexpr qreal kMarginInches = 2.0 / 2.54;  // 2 cm around the text, as Qt's own pagination
    QTextFrameFormat frame = copy->rootFrame()->frameFormat();
    frame.setMargin(kMarginInches * LayoutDpi());
    copy->rootFrame()->setFrameFormat(frame);
    copy->setPageSize(QSizeF(printer.width(), printer.height()));
    copy->print(&printer);
}

}  // namespace lindenmere
