#pragma once

#include <QString>
#include <QUrl>

namespace lindenmere {

class WebOpener;

// The publisher's web site. Served over https: the refer-a-friend page carries people's names
// and e-mail addresses, which do not belong on the wire in the clear.
inline const QString kPublisherSite = QStringLiteral("https://www.fernhollowsoftwares.com");

// The site's folder for this program; every page of it is addressed from here.
QString ProductFolderAddress();

// The publisher's page for a page key such as "home-page".
QUrl PageAddress(const QString& pageKey);

// What the refer-a-friend form sends, each value as captured from the form.
struct ReferAFriend {
    QString senderName;
    QString senderEmail;
    QString message;
    QString friendName;
    QString friendEmail;
};

// The refer-a-friend page with the form's values as query values "taf1" to "taf6". Every value is
// percent-encoded on its own, so that whatever was typed ("&", "=", "+", line breaks) arrives as
// typed and cannot change what the address says.
QUrl ReferAFriendAddress(const ReferAFriend& form);

// Opens the page for `pageKey` in the default browser; whether that worked is not examined.
void OpenWebPage(WebOpener& web, const QString& pageKey);

}  // namespace lindenmere
