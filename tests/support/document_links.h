#pragma once

#include <QList>
#include <QTextBlock>
#include <QTextCharFormat>
#include <QTextDocument>

#include "report/web_links.h"

namespace lindenmere::testing {

// Every link in the document as it is marked: where it starts, how long it is and its address,
// neighbouring fragments with one address joined (a link's fragments differ where the text it
// lies on changes format).
inline QList<LinkSpan> LinksIn(const QTextDocument& document) {
    QList<LinkSpan> links;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QTextCharFormat format = fragment.charFormat();
            if (!format.isAnchor()) {
                continue;
            }
            if (!links.isEmpty() && links.last().href == format.anchorHref() &&
                links.last().start + links.last().length == fragment.position()) {
                links.last().length += fragment.length();
            } else {
                links.append({fragment.position(), fragment.length(), format.anchorHref()});
            }
        }
    }
    return links;
}

}  // namespace lindenmere::testing
