#pragma once

#include <QList>
#include <QString>

#include "comparison/comparison_result.h"

class QTextDocument;

namespace lindenmere {

// One piece of the report with the character attributes it is inserted with. Emphasis is
// shown as bold.
struct ReportRun {
    enum class Colour {
        Default,  // whatever the view starts with: no colour of the report's own
        Black,    // 0, 0, 0
        DarkRed,  // 128, 0, 0
    };

    QString text;  // line breaks are CR LF
    Colour colour = Colour::Default;
    bool emphasis = false;

    friend bool operator==(const ReportRun&, const ReportRun&) = default;
};

// The size of all report text, which is drawn in the program's font.
inline constexpr qreal kReportPointSize = 9.75;

// The report for what the result window shows, in the order it is written: the publisher line,
// your heading and thirteen labelled values, the partner's heading and values, the
// compatibility heading and the verdict, the publisher line again. Texts are copied verbatim,
// blanks included; each heading and value ends with two CR LF.
QList<ReportRun> ComposeReport(const ComparisonResult& result);

// Replaces the document's content with the runs, each in its colour and with bold for
// emphasis, in the report font. A QTextDocument knows paragraphs, not CR LF, so each CR LF pair
// becomes one paragraph break, and so does a CR or an LF on its own; the document's plain text
// therefore has one "\n" where a run had "\r\n".
void WriteReport(QTextDocument& document, const QList<ReportRun>& runs);

}  // namespace lindenmere
