// Composes the report for two arbitrary names, as a saved file or the name boxes can bring them,
// and marks its web addresses: whatever the names hold (markup, entities, line breaks, very long
// words, addresses of any kind), the report carries them as plain text, a name never becomes
// markup, and only http and https addresses inside the text become links.
//
// The input is the two names, split at the first NUL byte, in UTF-8; an input that starts with
// FF FE is the two names in UTF-16 (little endian), so that lone surrogates can be reached too.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QTextBlock>
#include <QTextCharFormat>
#include <QTextDocument>
#include <QTextFrame>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <utility>

#include "comparison/comparison_run.h"
#include "report/report_document.h"
#include "report/web_links.h"
#include "support/document_links.h"

namespace {

using namespace lindenmere;

void Require(bool holds) {
    if (!holds) {
        std::abort();
    }
}

QString Decoded(const char* data, qsizetype size, bool utf16) {
    if (!utf16) {
        return QString::fromUtf8(data, size);
    }
    QString text;
    for (qsizetype i = 0; i + 1 < size; i += 2) {
        text.append(QChar(static_cast<char16_t>(static_cast<unsigned char>(data[i]) |
                                                static_cast<unsigned char>(data[i + 1]) << 8)));
    }
    return text;
}

std::pair<QString, QString> NamesIn(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const bool utf16 = bytes.startsWith("\xff\xfe");
    const QByteArray names = utf16 ? bytes.mid(2) : bytes;
    // In UTF-16 the names are split at the first NUL unit.
    qsizetype split = -1;
    for (qsizetype i = 0; i < names.size(); i += utf16 ? 2 : 1) {
        if (names[i] == '\0' && (!utf16 || (i + 1 < names.size() && names[i + 1] == '\0'))) {
            split = i;
            break;
        }
    }
    if (split < 0) {
        return {Decoded(names.constData(), names.size(), utf16), QString()};
    }
    const qsizetype rest = split + (utf16 ? 2 : 1);
    return {Decoded(names.constData(), split, utf16),
            Decoded(names.constData() + rest, names.size() - rest, utf16)};
}

PersonEntries Person(const QString& name, const char* day, const char* month, const char* year,
                     qint16 dayIndex, qint16 monthIndex, qint16 yearIndex) {
    return {name,
            {QString::fromLatin1(day), dayIndex},
            {QString::fromLatin1(month), monthIndex},
            {QString::fromLatin1(year), yearIndex}};
}

// What the document's plain text shows of `text` written as report runs: a CR LF pair, a CR
// and an LF each one paragraph break, and QTextDocument's own view of its separators (paragraph
// and line separators and frame marks read as a line feed, a no-break space as a blank).
QString AsDocumentText(const QString& text) {
    QString plain;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t unit = text.at(i).unicode();
        if (unit == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n') {
            continue;  // the LF that follows makes the one break
        }
        switch (unit) {
            case u'\r':
            case 0x2028:
            case 0x2029:
            case 0xfdd0:
            case 0xfdd1:
                plain.append(u'\n');
                break;
            case 0x00a0:
                plain.append(u' ');
                break;
            default:
                plain.append(QChar(unit));
        }
    }
    return plain;
}

bool StartsWithPrefix(const QString& text) {
    for (const char* prefix : {"http://", "https://", "www."}) {
        if (text.startsWith(QLatin1String(prefix), Qt::CaseInsensitive) &&
            text.size() > qsizetype(qstrlen(prefix))) {
            return true;
        }
    }
    return false;
}

// A found address: inside the text, after no letter or digit, beginning with one of the three
// prefixes and more, free of anything that ends an address, and linked to itself (a bare
// "www." one to its http form).
void RequireAddress(const QString& text, qsizetype start, qsizetype length, const QString& href) {
    Require(start >= 0 && length > 0 && start + length <= text.size());
    Require(start == 0 || !text.at(start - 1).isLetterOrNumber());
    const QString address = text.mid(start, length);
    Require(StartsWithPrefix(address));
    for (const QChar ch : address) {
        Require(!ch.isSpace() && ch.category() != QChar::Other_Control && ch != u'<' &&
                ch != u'>' && ch != u'"' && ch != u'\'');
    }
    const bool bare = address.startsWith(QLatin1String("www."), Qt::CaseInsensitive);
    Require(href == (bare ? QStringLiteral("http://") + address : address));
    Require(href.startsWith(QLatin1String("http://"), Qt::CaseInsensitive) ||
            href.startsWith(QLatin1String("https://"), Qt::CaseInsensitive));
    // What a click would open is an http or https address with a host, or nothing.
    if (const std::optional<QUrl> url = OpenableLink(href)) {
        Require(url->scheme() == u"http" || url->scheme() == u"https");
        Require(!url->host().isEmpty());
    }
}

void RequireAddressesOf(const QString& text) {
    qsizetype end = 0;
    for (const LinkSpan& span : FindWebAddresses(text)) {
        Require(span.start >= end);  // in order, none inside another
        RequireAddress(text, span.start, span.length, span.href);
        end = span.start + span.length;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto [yourName, partnersName] = NamesIn(data, size);

    // The finder on its own, over whatever text: every address it finds is one.
    RequireAddressesOf(yourName);
    RequireAddressesOf(partnersName);

    const BirthEntries entries{Person(yourName, "15", "June", "1980", 14, 5, 80),
                               Person(partnersName, "20", "August", "1991", 19, 7, 91)};
    if (FirstProblemIn(entries)) {
        return 0;  // an empty name: the program asks for it and makes no report
    }
    CurrentComparison current;
    ComparisonResult result;
    RunComparison(entries, current, result);

    // The runs carry each name verbatim in its heading.
    const QList<ReportRun> runs = ComposeReport(result);
    Require(runs.size() == 59);
    const QString characteristics = QStringLiteral("'s Characteristics\r\n\r\n");
    Require(runs[1] == ReportRun{yourName + characteristics, ReportRun::Colour::Black, true});
    Require(runs[28] == ReportRun{partnersName + characteristics, ReportRun::Colour::Black, true});
    QString joined;
    for (const ReportRun& run : runs) {
        joined += run.text;
    }

    // Written into a document, the text stays plain text: the same characters, and no frame,
    // table, image, object or link of a name's making.
    QTextDocument document;
    WriteReport(document, runs);
    const QString plain = document.toPlainText();
    Require(plain == AsDocumentText(joined));
    Require(document.rootFrame()->childFrames().isEmpty());
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            Require(!format.isAnchor() && !format.isImageFormat() &&
                    format.objectType() == QTextFormat::NoObject);
        }
    }

    // Only addresses become links, each exactly where the text has it and nothing more: the
    // linked stretches, neighbouring fragments with one address joined, are the addresses the
    // finder finds in the document's text.
    MarkWebAddresses(document);
    Require(document.toPlainText() == plain);
    const QList<LinkSpan> linked = testing::LinksIn(document);
    for (const LinkSpan& link : linked) {
        RequireAddress(plain, link.start, link.length, link.href);
    }
    Require(linked == FindWebAddresses(plain));
    return 0;
}
