#pragma once

#include <QList>
#include <QString>
#include <QUrl>
#include <optional>

class QTextDocument;

namespace lindenmere {

// One web address found in a text.
struct LinkSpan {
    qsizetype start = 0;   // index of its first character
    qsizetype length = 0;  // number of characters
    QString href;          // the address as written, "http://" put before a bare "www."

    friend bool operator==(const LinkSpan&, const LinkSpan&) = default;
};

// Addresses starting with "http://", "https://" or "www." (any letter case) at the start of
// the text or after a character that is neither a letter nor a digit. An address runs up to
// whitespace, a control character or one of < > " '; punctuation at its end (. , ; : ! ? and
// a closing parenthesis that has no opening one in the address) belongs to the sentence, not
// to the address. Nothing else counts: "file:", "mailto:", "javascript:" and made-up schemes
// are never addresses.
QList<LinkSpan> FindWebAddresses(const QString& text);

// Makes every address FindWebAddresses finds in the document's text a link: an anchor to its
// href, underlined and blue, the rest of its format kept.
void MarkWebAddresses(QTextDocument& document);

// The address to hand to the browser for a clicked link, or nothing unless it is an http or
// https address with a host. A bare "www." address is taken as http. Whatever the document
// holds, nothing else is ever opened. A link is never shortened, however long.
std::optional<QUrl> OpenableLink(const QString& href);

}  // namespace lindenmere
