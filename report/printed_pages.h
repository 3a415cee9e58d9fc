#pragma once

class QPagedPaintDevice;
class QTextDocument;

namespace lindenmere {

// Prints `document` onto `printer` exactly as it is, page after page: a copy of it is laid out
// for the printer's page, with 2 cm margins around the text, so that nothing is added to the
// pages: no page number, header or footer.
void PrintPages(const QTextDocument& document, QPagedPaintDevice& printer);

}  // namespace lindenmere
