/*
 * Builds the publisher's page addresses from the product folder and a page key, adds the
 * refer-a-friend form's values, and hands a page to a WebOpener.
 */
#include "shell/web_pages.h"

#include "shell/web_opener.h"

namespace lindenmere {

QString ProductFolderAddress() {
    return kPublisherSite + QStringLiteral("/lindenmere/");
}

QUrl PageAddress(const QString& pageKey) {
    // Page keys are fixed words of letters, digits and hyphens, so they go in as they are.
    return QUrl(ProductFolderAddress() + QStringLiteral("ssd.php?page=") + pageKey,
                QUrl::StrictMode);
}

QUrl ReferAFriendAddress(const ReferAFriend& form) {
    QByteArray address = PageAddress(QStringLiteral("tarn-refer-a-friend")).toEncoded();
    const QString values[] = {form.senderName, form.senderEmail, form.message,
                              form.friendName, form.friendEmail, ProductFolderAddress()};
    // Values are appended to the already encoded address as taf1 to taf6; a sender name "A&B"
    // becomes taf1=A%26B, so the final fromEncoded parse sees no extra separators.
    int number = 1;
    for (const QString& value : values) {
        address += "&taf" + QByteArray::number(number++) + '=' + QUrl::toPercentEncoding(value);
    }
    return QUrl::fromEncoded(address, QUrl::StrictMode);
}

void OpenWebPage(WebOpener& web, const QString& pageKey) {
    web.open(PageAddress(pageKey));
}

}  // namespace lindenmere
