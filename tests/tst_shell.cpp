// The shell's pieces that need no window: web addresses, the update reminder and the
// single-instance guard.

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include "shell/single_instance.h"
#include "shell/update_reminder.h"
#include "shell/web_pages.h"
#include "support/test_services.h"

using namespace lindenmere;

class TestShell : public QObject {
    Q_OBJECT

  private slots:
    // Every page key with its whole address, written out.
    void pageAddresses_data() {
        QTest::addColumn<QString>("pageKey");
        QTest::addColumn<QString>("address");
        const auto row = [](const char* key, const char* address) {
            QTest::newRow(key) << QString::fromLatin1(key) << QString::fromLatin1(address);
        };
        row("home-page", "https://www.fernhollowsoftwares.com/lindenmere/ssd.php?page=home-page");
        row("help-web-page",
            "https://www.fernhollowsoftwares.com/lindenmere/ssd.php?page=help-web-page");
        row("download-web-page",
            "https://www.fernhollowsoftwares.com/lindenmere/ssd.php?page=download-web-page");
        row("donate", "https://www.fernhollowsoftwares.com/lindenmere/ssd.php?page=donate");
        row("co-brand", "https://www.fernhollowsoftwares.com/lindenmere/ssd.php?page=co-brand");
        row("fully-branded",
            "https://www.fernhollowsoftwares.com/lindenmere/ssd.php?page=fully-branded");
        row("fernhollowsoftwares",
            "https://www.fernhollowsoftwares.com/lindenmere/ssd.php?page=fernhollowsoftwares");
    }
    void pageAddresses() {
        QFETCH(QString, pageKey);
        QFETCH(QString, address);
        QCOMPARE(PageAddress(pageKey).toString(QUrl::FullyEncoded), address);
        testing::RecordingWebOpener web;
        OpenWebPage(web, pageKey);
        OpenWebPage(web, pageKey);
        // Each request opens the page again, at exactly that address.
        QCOMPARE(web.openedAddresses(), (QStringList{address, address}));
        QCOMPARE(QString::fromLatin1(web.opened.first().toEncoded()), address);
    }

    void productFolderAddress() {
        QCOMPARE(ProductFolderAddress(),
                 QStringLiteral("https://www.fernhollowsoftwares.com/lindenmere/"));
    }

    // The refer-a-friend address, byte for byte as it goes to the browser. Each value is
    // percent-encoded on its own: letters, digits and "-._~" stay, every other byte of its UTF-8
    // form becomes "%" and two capital hex digits, so no value can add a key, end the query or
    // be read as something else ("+" as a blank).
    void referAFriendAddress_data() {
        QTest::addColumn<QString>("senderName");
        QTest::addColumn<QString>("senderEmail");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("friendName");
        QTest::addColumn<QString>("friendEmail");
        QTest::addColumn<QByteArray>("address");
        const QByteArray page =
            "https://www.fernhollowsoftwares.com/lindenmere/"
            "ssd.php?page=tarn-refer-a-friend";
        const QByteArray folder = "&taf6=https%3A%2F%2Fwww.fernhollowsoftwares.com%2Flindenmere%2F";
        QTest::newRow("plain values")
            << "Ann"
            << "ann@home.org"
            << "Hello"
            << "Bob"
            << "bob@work.org"
            << page + "&taf1=Ann&taf2=ann%40home.org&taf3=Hello&taf4=Bob&taf5=bob%40work.org" +
                   folder;
        QTest::newRow("ampersand and equals sign")
            << "A&taf2=x"
            << "x&y=z@home.org"
            << "Hi & bye = ok"
            << "D=E"
            << "b&b@work.org"
            << page +
                   "&taf1=A%26taf2%3Dx&taf2=x%26y%3Dz%40home.org&taf3=Hi%20%26%20bye%20%3D%20ok"
                   "&taf4=D%3DE&taf5=b%26b%40work.org" +
                   folder;
        QTest::newRow("plus sign")
            << "C++ Fan"
            << "a+b@c.d"
            << "1+1=2"
            << "+"
            << "bob+tag@work.org"
            << page +
                   "&taf1=C%2B%2B%20Fan&taf2=a%2Bb%40c.d&taf3=1%2B1%3D2&taf4=%2B"
                   "&taf5=bob%2Btag%40work.org" +
                   folder;
        QTest::newRow("blanks and line breaks")
            << "Ann Lee"
            << "ann@home.org"
            << "Your Message\r\n"
            << "Bob  Day"
            << "bob@work.org"
            << page +
                   "&taf1=Ann%20Lee&taf2=ann%40home.org&taf3=Your%20Message%0D%0A"
                   "&taf4=Bob%20%20Day&taf5=bob%40work.org" +
                   folder;
        QTest::newRow("percent sign and hash")
            << "100%"
            << "a%20b@c.d"
            << "#1 & 50%"
            << "%2B"
            << "f@g.h#top"
            << page +
                   "&taf1=100%25&taf2=a%2520b%40c.d&taf3=%231%20%26%2050%25&taf4=%252B"
                   "&taf5=f%40g.h%23top" +
                   folder;
        QTest::newRow("letters beyond ASCII")
            << QStringLiteral("Zo\u00EB") << QStringLiteral("j\u00FCrgen@m\u00FCnchen.de")
            << QStringLiteral("Gr\u00FC\u00DFe \u20AC") << QStringLiteral("\u00C5sa")
            << "bob@work.org"
            << page +
                   "&taf1=Zo%C3%AB&taf2=j%C3%BCrgen%40m%C3%BCnchen.de"
                   "&taf3=Gr%C3%BC%C3%9Fe%20%E2%82%AC&taf4=%C3%85sa&taf5=bob%40work.org" +
                   folder;
        QTest::newRow("marks that stay")
            << "Mary-Jane_O.~"
            << "m.j-o_k~@x.y"
            << "-._~"
            << "AZaz09"
            << "q@r.s"
            << page +
                   "&taf1=Mary-Jane_O.~&taf2=m.j-o_k~%40x.y&taf3=-._~&taf4=AZaz09"
                   "&taf5=q%40r.s" +
                   folder;
        QTest::newRow("other marks")
            << "O'Neil (Jr.)"
            << "a/b?c@d.e"
            << "\"quoted\" <b>;:,!*$"
            << "[x]"
            << "q@r.s"
            << page +
                   "&taf1=O%27Neil%20%28Jr.%29&taf2=a%2Fb%3Fc%40d.e"
                   "&taf3=%22quoted%22%20%3Cb%3E%3B%3A%2C%21%2A%24&taf4=%5Bx%5D&taf5=q%40r.s" +
                   folder;
    }
    void referAFriendAddress() {
        QFETCH(QString, senderName);
        QFETCH(QString, senderEmail);
        QFETCH(QString, message);
        QFETCH(QString, friendName);
        QFETCH(QString, friendEmail);
        QFETCH(QByteArray, address);
        const QUrl sent = ReferAFriendAddress(
            ReferAFriend{senderName, senderEmail, message, friendName, friendEmail});
        QVERIFY(sent.isValid());
        QCOMPARE(sent.toEncoded(), address);
        QCOMPARE(sent.toString(QUrl::FullyEncoded), QString::fromLatin1(address));
    }

    void updateReminder_data() {
        QTest::addColumn<QString>("stored");  // "-" for nothing stored
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("asks");
        QTest::addColumn<QString>("storedAfter");  // "now" for the clock's time
        QTest::addColumn<bool>("opensDownload");
        const int yes = int(PromptAnswer::Yes), no = int(PromptAnswer::No);
        const QString now = QStringLiteral("now");
        QTest::newRow("first start") << "-" << no << false << now << false;
        QTest::newRow("empty value") << "" << no << false << now << false;
        QTest::newRow("same day") << "2026-06-15T08:00:00" << no << false << "2026-06-15T08:00:00"
                                  << false;
        QTest::newRow("14 days ago")
            << "2026-06-01T23:59:00" << yes << false << "2026-06-01T23:59:00" << false;
        QTest::newRow("14 days ahead")
            << "2026-06-29T00:00:00" << yes << false << "2026-06-29T00:00:00" << false;
        QTest::newRow("15 days ago, yes") << "2026-05-31T23:59:00" << yes << true << now << true;
        QTest::newRow("15 days ago, no") << "2026-05-31T00:00:00" << no << true << now << false;
        QTest::newRow("15 days ahead") << "2026-06-30T00:00:00" << no << true << now << false;
        QTest::newRow("a year ago") << "2025-06-15T12:00:00" << no << true << now << false;
        QTest::newRow("unreadable")
            << "15/05/2026 10:00" << yes << false << "15/05/2026 10:00" << false;
        QTest::newRow("garbage") << "not a date" << yes << false << "not a date" << false;
    }
    void updateReminder() {
        QFETCH(QString, stored);
        QFETCH(int, answer);
        QFETCH(bool, asks);
        QFETCH(QString, storedAfter);
        QFETCH(bool, opensDownload);
        testing::TestServices t;
        if (stored != QLatin1String("-")) {
            t.settings.setValue(kReminderDateKey, stored);
        }
        t.prompts.answers = {PromptAnswer(answer)};
        RemindOfUpdate(t.services);
        QCOMPARE(t.prompts.messages.size(), asks ? 1 : 0);
        if (asks) {
            const auto& m = t.prompts.messages.first();
            QCOMPARE(m.text, QStringLiteral("There maybe an update to this software available\r"
                                            "Do you want to check for an update?"));
            QCOMPARE(m.icon, MessageIcon::Information);
            QCOMPARE(m.buttons, PromptButtons::YesNo);
        }
        const QString expectedStored =
            storedAfter == QLatin1String("now") ? t.clock.now().toString(Qt::ISODate) : storedAfter;
        QCOMPARE(t.settings.value(kReminderDateKey).toString(), expectedStored);
        QCOMPARE(t.web.openedAddresses(),
                 opensDownload ? QStringList{testing::PageUrl(QStringLiteral("download-web-page"))}
                               : QStringList{});
    }

    void reminderAskedOnlyOnceAfterAnswer() {
        testing::TestServices t;
        t.settings.setValue(kReminderDateKey, QStringLiteral("2026-01-01T00:00:00"));
        RemindOfUpdate(t.services);
        RemindOfUpdate(t.services);
        QCOMPARE(t.prompts.messages.size(), 1);
    }

    void oneHolderOfTheInstanceLock() {
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("instance.lock"));
        auto first = std::make_unique<SingleInstanceGuard>(path);
        QVERIFY(first->acquire());
        QVERIFY(first->acquire());
        SingleInstanceGuard second(path);
        QVERIFY(!second.acquire());
        first.reset();  // the holder ends
        QVERIFY(second.acquire());
    }

    // Age alone never makes a lock stale: a copy that has run for an hour still holds it. A
    // holder also keeps a flock on the lock file, which on a local file system stops a takeover
    // by itself; where none is kept (a network file system), only the stale time does. So the
    // lock here is one that names a live process, an hour old, with no flock on it.
    void lockOfALiveHolderIsKeptHoweverOld() {
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("instance.lock"));
        QProcess holder;
        holder.start(QStringLiteral("sleep"), {QStringLiteral("600")});
        QVERIFY(holder.waitForStarted());
        QFile lock(path);
        QVERIFY(lock.open(QIODevice::WriteOnly));
        lock.write(QByteArray::number(holder.processId()) + "\nsleep\n" +
                   QSysInfo::machineHostName().toUtf8() + "\n");
        QVERIFY(lock.flush());  // so that closing writes nothing after the time is set
        const QDateTime anHourAgo = QDateTime::currentDateTime().addSecs(-3600);
        QVERIFY(lock.setFileTime(anHourAgo, QFileDevice::FileModificationTime));
        lock.close();
        QCOMPARE(QFileInfo(path).lastModified().secsTo(anHourAgo), 0);

        SingleInstanceGuard second(path);
        QVERIFY(!second.acquire());
        QVERIFY(QFileInfo::exists(path));

        holder.kill();  // once the holder is gone, its lock is taken over at once
        QVERIFY(holder.waitForFinished());
        QVERIFY(second.acquire());
    }

    void lockOfADeadHolderIsTakenOver() {
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("instance.lock"));
        // A lock file left behind by a process that no longer exists (pid far above pid_max).
        QFile stale(path);
        QVERIFY(stale.open(QIODevice::WriteOnly));
        stale.write("99999999\nlindenmere\n" + QSysInfo::machineHostName().toUtf8() + "\n");
        stale.close();
        SingleInstanceGuard guard(path);
        QVERIFY(guard.acquire());
    }
};

QTEST_GUILESS_MAIN(TestShell)
#include "tst_shell.moc"
