/*
 * Finds web addresses in plain text and turns them into links. FindWebAddresses scans for an
 * allowed prefix that does not follow a letter or digit, extends each match to a stop character,
 * then trims trailing sentence punctuation. MarkWebAddresses applies link formatting over those
 * spans in a document. OpenableLink decides which clicked href may go to the browser.
 */
#include "report/web_links.h"

#include <QColor>
#include <QStringView>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <array>

namespace lindenmere {
namespace {

const std::array<QStringView, 3> kPrefixes = {u"http://", u"https://", u"www."};

bool IsBare(QStringView address) {
    return address.startsWith(u"www.", Qt::CaseInsensitive);
}

QString HrefOf(QStringView address) {
    return IsBare(address) ? QStringLiteral("http://") + address.toString() : address.toString();
}

bool EndsAddress(QChar ch) {
    return ch.isSpace() || ch.category() == QChar::Other_Control || ch == u'<' || ch == u'>' ||
           ch == u'"' || ch == u'\'';
}

// The length of the prefix `text` has at `at`, or 0 without one.
qsizetype PrefixAt(const QString& text, qsizetype at) {
    // A prefix glued to a word, as in "xwww.", does not start an address.
    if (at > 0 && text.at(at - 1).isLetterOrNumber()) {
        return 0;
    }
    const QStringView rest = QStringView(text).mid(at);
    for (const QStringView prefix : kPrefixes) {
        if (rest.startsWith(prefix, Qt::CaseInsensitive)) {
            return prefix.size();
        }
    }
    return 0;
}

// Drops sentence punctuation from the end of an address candidate; a closing parenthesis
// stays while the address opens one, as in ".../Oak_(tree)". The parentheses are counted once:
// counting them again for each one dropped made a name of thousands of them take seconds.
qsizetype TrimmedLength(QStringView candidate) {
    // Worked example: for "Oak_(tree))." the count gives opened 1 and closed 2. The '.' is
    // dropped, then one ')' is dropped and closed becomes 1. The next ')' stops the loop because
    // opened >= closed.
    const qsizetype opened = candidate.count(u'(');
    qsizetype closed = candidate.count(u')');
    qsizetype length = candidate.size();
    while (length > 0) {
        const QChar last = candidate.at(length - 1);
        if (last == u')') {
            if (opened >= closed) {
                break;
            }
            --closed;
        } else if (!QStringView(u".,;:!?").contains(last)) {
            break;
        }
        --length;
    }
    return length;
}

}  // namespace

QList<LinkSpan> FindWebAddresses(const QString& text) {
    QList<LinkSpan> spans;
    qsizetype at = 0;
    while (at < text.size()) {
        const qsizetype prefix = PrefixAt(text, at);
        if (prefix == 0) {
            ++at;
            continue;
        }
        qsizetype end = at + prefix;
        while (end < text.size() && !EndsAddress(text.at(end))) {
            ++end;
        }
        const QStringView candidate = QStringView(text).mid(at, end - at);
        const qsizetype length = TrimmedLength(candidate);
        if (length > prefix) {
            spans.append({at, length, HrefOf(candidate.first(length))});
        }
        // Scanning resumes after the whole candidate, so a prefix inside an address never starts a
        // second span.
        at = end;
    }
    return spans;
}

void MarkWebAddresses(QTextDocument& document) {
    const QList<LinkSpan> spans = FindWebAddresses(document.toPlainText());
    QTextCursor cursor(&document);
    // The edit block makes all the link formats a single undo step.
    cursor.beginEditBlock();
    for (const LinkSpan& span : spans) {
        QTextCharFormat link;
        link.setAnchor(true);
        link.setAnchorHref(span.href);
        link.setFontUnderline(true);
        link.setForeground(QColor(0, 0, 255));
        // toPlainText gives one character per document position, so span indices address the
        // document directly.
        cursor.setPosition(static_cast<int>(span.start));
        cursor.setPosition(static_cast<int>(span.start + span.length), QTextCursor::KeepAnchor);
        cursor.mergeCharFormat(link);
    }
    cursor.endEditBlock();
}

std::optional<QUrl> OpenableLink(const QString& href) {
    const QUrl url(HrefOf(href));
    const QString scheme = url.scheme();
    if (!url.isValid() || (scheme != u"http" && scheme != u"https") || url.host().isEmpty()) {
        return std::nullopt;
    }
    return url;
}

}  // namespace lindenmere
