// The shell's pieces that need no window: web addresses, the update reminder and the
// single-instance guard.

#include <QTemporaryDir>
#include <QTest>
#include <QUrlQuery>

#include "shell/single_instance.h"
#include "shell/update_reminder.h"
#include "shell/web_pages.h"
#include "support/test_services.h"

using namespace lindenmere;

class TestShell : public QObject {
    Q_OBJECT

  private slots:
    void pageAddresses() {
        QCOMPARE(PageAddress(QStringLiteral("home-page")).toString(),
                 QStringLiteral(
                     "https://www.fernhollowsoftwares.com/lindenmere/ssd.php?page=home-page"));
        testing::RecordingWebOpener web;
        OpenWebPage(web, QStringLiteral("download-web-page"));
        OpenWebPage(web, QStringLiteral("download-web-page"));
        QCOMPARE(web.opened.size(), 2);  // each request opens the page again
        QCOMPARE(web.opened[0].query(), QStringLiteral("page=download-web-page"));
        QCOMPARE(web.opened[0].scheme(), QStringLiteral("https"));
    }

    void referAFriendValuesArriveAsTyped() {
        ReferAFriend form{QStringLiteral("A&taf2=x"), QStringLiteral("a+b@c.d"),
                          QStringLiteral("Your Message\r\nline two 100%"),
                          QStringLiteral("Zoë O'Neil"), QStringLiteral("f@g.h #1")};
        const QUrl address = ReferAFriendAddress(form);
        QVERIFY(address.isValid());
        const QByteArray encoded = address.toEncoded();
        QVERIFY(
            encoded.startsWith("https://www.fernhollowsoftwares.com/lindenmere/"
                               "ssd.php?page=tarn-refer-a-friend&taf1="));
        // Keys in order, each exactly once.
        qsizetype at = 0;
        for (int n = 1; n <= 6; ++n) {
            const QByteArray key = "&taf" + QByteArray::number(n) + '=';
            const qsizetype found = encoded.indexOf(key, at);
            QVERIFY2(found > at, key.constData());
            QCOMPARE(encoded.count(key), 1);
            at = found;
        }
        QVERIFY(!encoded.contains('\r') && !encoded.contains('\n') && !encoded.contains(' '));
        // A server splitting on "&" and "=" and decoding each value gets back what was typed.
        QStringList values;
        for (const QByteArray& pair : encoded.mid(encoded.indexOf('?') + 1).split('&')) {
            const qsizetype equals = pair.indexOf('=');
            values.append(QUrl::fromPercentEncoding(pair.mid(equals + 1)));
        }
        QCOMPARE(values,
                 (QStringList{QStringLiteral("tarn-refer-a-friend"), form.senderName,
                              form.senderEmail, form.message, form.friendName, form.friendEmail,
                              QStringLiteral("https://www.fernhollowsoftwares.com/lindenmere/")}));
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
