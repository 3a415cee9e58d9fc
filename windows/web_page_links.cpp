/*
 * Wires the publisher's pages into a window from a fixed table of object names and page keys. Each
 * name is looked up first as a QAction, then as a LinkLabel, and its trigger or click opens the
 * page by key. Names a window lacks are skipped; several names may share one page.
 */
#include "windows/web_page_links.h"

#include <QAction>
#include <QWidget>

#include "shell/web_pages.h"
#include "windows/link_label.h"

namespace lindenmere {
namespace {

struct PageLink {
    const char* objectName;  // a menu item or a link label
    const char* pageKey;
};

const PageLink kPageLinks[] = {
    {"mnuOnline", "help-web-page"},
    {"mnuVisit", "home-page"},
    {"mnuUpdate", "download-web-page"},
    {"mnuDonate", "donate"},
    {"mnumakemoney", "fully-branded"},
    {"Label61", "home-page"},
    {"lblFullBrand", "fully-branded"},
    {"lblCobrand", "co-brand"},
    {"Label19", "co-brand"},
};

}  // namespace

void ConnectWebPages(QWidget& window, WebOpener& web) {
    for (const PageLink& link : kPageLinks) {
        const QString name = QString::fromLatin1(link.objectName);
        const QString page = QString::fromLatin1(link.pageKey);
        // web is captured by reference, so the WebOpener must outlive the window; the window as
        // context ends the connection when it is destroyed.
        const auto open = [&web, page] { OpenWebPage(web, page); };
        // A name found as an action is never also sought as a label.
        if (auto* action = window.findChild<QAction*>(name)) {
            QObject::connect(action, &QAction::triggered, &window, open);
        } else if (auto* label = window.findChild<LinkLabel*>(name)) {
            QObject::connect(label, &LinkLabel::clicked, &window, open);
        }
    }
}

}  // namespace lindenmere
