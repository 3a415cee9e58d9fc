// The shell's pieces that need no window: web addresses, the update reminder, the
// single-instance guard and the folder it lives in, and socket addresses.

#include <fcntl.h>
#include <linux/fs.h>
#include <pwd.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <memory>
#include <optional>

#include "shell/single_instance.h"
#include "shell/unix_socket_address.h"
#include "shell/update_reminder.h"
#include "shell/web_pages.h"
#include "support/test_services.h"

using namespace lindenmere;

// Checks the shell's window-free pieces against fixed expectations, without a browser, a real
// settings store or a second program. The web page and refer-a-friend addresses are compared byte
// for byte, using a recording web opener in place of a browser. The update reminder runs against
// fake settings, prompts and a clock from testing::TestServices. The single-instance guard's lock
// file is tried with live, dead, later, empty and unmakeable holders, and the private folder for
// the lock and socket is checked and chosen. Each X_data slot fills rows that slot X reads with
// QFETCH, and the metatype declaration lets InstanceLock values be a data column.
Q_DECLARE_METATYPE(lindenmere::InstanceLock)

namespace {

// A user id that is not the one running the tests (nobody's, on Debian).
constexpr uid_t kOtherUser = 65534;

// Returns true only when the file opens for writing and every byte goes out; a short write counts
// as failure. Opening WriteOnly truncates the file, and an empty array yields an empty file once
// the open succeeds.
bool WriteFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Makes `path` a folder of the octal `mode`, or a link to a private folder ("link"); "none" and
// "fresh" make nothing.
bool MakeFolder(const QTemporaryDir& base, const QString& path, const QString& kind) {
    // Neither kind creates anything, so the path stays absent and the code under test must make or
    // reject it itself.
    if (kind == QLatin1String("none") || kind == QLatin1String("fresh")) {
        return true;
    }
    if (kind == QLatin1String("link")) {
        // The real folder sits in the base beside the link and takes "real-" plus the last name,
        // so ".../f" gets ".../real-f". It is 0700, so only its being a link can make the path
        // fail a privacy check.
        const QString real = base.filePath(QStringLiteral("real-") + QFileInfo(path).fileName());
        return QDir().mkdir(real) && ::chmod(QFile::encodeName(real).constData(), 0700) == 0 &&
               QFile::link(real, path);
    }
    // Any other kind is read as octal, so "700" gives 0700 and "1777" also sets the sticky bit.
    // chmod runs after mkdir so that the process umask cannot trim the mode asked for.
    return QDir().mkdir(path) &&
           ::chmod(QFile::encodeName(path).constData(), kind.toUInt(nullptr, 8)) == 0;
}

// A folder nobody can create files in while this lives: mode 0500, which binds everyone but
// root, and the immutable flag, which binds root too (where the file system keeps it).
struct ReadOnlyFolder {
    // made is true when the chmod worked and, for root only, the immutable flag was set too; for
    // other users mode 0500 alone is enough. Callers check made before relying on the folder.
    explicit ReadOnlyFolder(const QString& path) : path_(QFile::encodeName(path)) {
        made = ::chmod(path_.constData(), 0500) == 0 && (::geteuid() != 0 || setImmutable(true));
    }
    // The flag comes off first, because chmod on an immutable folder fails. Mode 0700 then lets
    // QTemporaryDir empty and remove the folder.
    ~ReadOnlyFolder() {
        if (::geteuid() == 0) {
            setImmutable(false);
        }
        ::chmod(path_.constData(), 0700);
    }
    // No copies, so the restoring destructor runs once for the one folder.
    ReadOnlyFolder(const ReadOnlyFolder&) = delete;
    ReadOnlyFolder& operator=(const ReadOnlyFolder&) = delete;

    bool made = false;

  private:
    // Reads the folder's current attribute flags and flips only the immutable bit, keeping the
    // rest. It returns false when the open or either ioctl fails, and the descriptor is closed on
    // every path.
    bool setImmutable(bool on) {
        const int fd = ::open(path_.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        int flags = 0;
        bool done = fd >= 0 && ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
        flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
        done = done && ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        if (fd >= 0) {
            ::close(fd);
        }
        return done;
    }

    // Encoded once, so the constructor and destructor pass the same bytes to the system calls.
    QByteArray path_;
};

}  // namespace

// Qt Test runs each private slot as a test; a slot named X_data supplies the rows, and X runs once
// per row, reading them with QFETCH.
class TestShell : public QObject {
    Q_OBJECT

  private slots:
    // Every page key with its whole address, written out.
    void pageAddresses_data() {
        QTest::addColumn<QString>("pageKey");
        QTest::addColumn<QString>("address");
        // The row name is also the page key, so a failing row reports the key it tested.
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
        // The fully encoded form is compared, so any difference in percent-encoding shows up as a
        // failure.
        QCOMPARE(PageAddress(pageKey).toString(QUrl::FullyEncoded), address);
        testing::RecordingWebOpener web;
        OpenWebPage(web, pageKey);
        OpenWebPage(web, pageKey);
        // Each request opens the page again, at exactly that address.
        QCOMPARE(web.openedAddresses(), (QStringList{address, address}));
        // The QUrl handed to the opener is checked in its encoded form as well, not only the
        // strings the recorder reports.
        QCOMPARE(QString::fromLatin1(web.opened.first().toEncoded()), address);
    }

    // The trailing slash is part of the expected value; the refer-a-friend rows expect this same
    // address, percent-encoded, as their last value.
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
        // Every row starts with this page address; the five values and the folder value follow it
        // as separate keys.
        const QByteArray page =
            "https://www.fernhollowsoftwares.com/lindenmere/"
            "ssd.php?page=tarn-refer-a-friend";
        // The product folder address with ':' as %3A and '/' as %2F, since it is a value like the
        // others.
        const QByteArray folder = "&taf6=https%3A%2F%2Fwww.fernhollowsoftwares.com%2Flindenmere%2F";
        // Only '@' changes here, to %40; letters, digits and '.' pass through.
        QTest::newRow("plain values")
            << "Ann"
            << "ann@home.org"
            << "Hello"
            << "Bob"
            << "bob@work.org"
            << page + "&taf1=Ann&taf2=ann%40home.org&taf3=Hello&taf4=Bob&taf5=bob%40work.org" +
                   folder;
        // "A&taf2=x" becomes "A%26taf2%3Dx", so a sender name cannot add a second taf2 key or
        // close its own value.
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
        // Every '+' becomes %2B, so the receiving side cannot read it as a blank; "C++ Fan"
        // becomes "C%2B%2B%20Fan".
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
        // Blanks become %20 and never '+', two blanks stay two, and the CR LF ending the message
        // becomes %0D%0A.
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
        // A '%' is itself escaped as %25, so text that already looks encoded is encoded again:
        // "a%20b" becomes "a%2520b". A '#' becomes %23, so no value can start a fragment.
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
        // The unreserved marks "-._~" and plain ASCII letters and digits are the only characters
        // left as they are.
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
        // Marks that some encoders leave alone, such as ' ( ) ! * $ [ ], are all escaped here.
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
        // The five fields go in order to taf1 through taf5: sender name, sender email, message,
        // friend name, friend email.
        const QUrl sent = ReferAFriendAddress(
            ReferAFriend{senderName, senderEmail, message, friendName, friendEmail});
        QVERIFY(sent.isValid());
        QCOMPARE(sent.toEncoded(), address);
        // Both encoded forms must equal the expected bytes, so neither of them decodes any of the
        // escapes.
        QCOMPARE(sent.toString(QUrl::FullyEncoded), QString::fromLatin1(address));
    }

    // The stored times lie at fixed distances from the test clock's time, as the row names give. A
    // value missing or empty asks nothing and records now. One within 14 days either way asks
    // nothing and stays. One 15 days or more away asks and records now, whatever the answer. An
    // unreadable value asks nothing and is kept.
    void updateReminder_data() {
        QTest::addColumn<QString>("stored");  // "-" for nothing stored
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("asks");
        QTest::addColumn<QString>("storedAfter");  // "now" for the clock's time
        QTest::addColumn<bool>("opensDownload");
        // The answers go in as int because the column holds int; updateReminder turns them back
        // into PromptAnswer.
        const int yes = int(PromptAnswer::Yes), no = int(PromptAnswer::No);
        const QString now = QStringLiteral("now");
        // Nothing is asked on a first start, but the clock's time is stored, so the next check
        // measures from now.
        QTest::newRow("first start") << "-" << no << false << now << false;
        QTest::newRow("empty value") << "" << no << false << now << false;
        QTest::newRow("same day") << "2026-06-15T08:00:00" << no << false << "2026-06-15T08:00:00"
                                  << false;
        // Fourteen days counts as recent on either side; the queued yes is never used because no
        // prompt appears.
        QTest::newRow("14 days ago")
            << "2026-06-01T23:59:00" << yes << false << "2026-06-01T23:59:00" << false;
        QTest::newRow("14 days ahead")
            << "2026-06-29T00:00:00" << yes << false << "2026-06-29T00:00:00" << false;
        // The only row that opens the download page: a prompt appears and the answer is yes.
        QTest::newRow("15 days ago, yes") << "2026-05-31T23:59:00" << yes << true << now << true;
        QTest::newRow("15 days ago, no") << "2026-05-31T00:00:00" << no << true << now << false;
        // A stored time in the future is judged by its distance too, so 15 days ahead also
        // prompts.
        QTest::newRow("15 days ahead") << "2026-06-30T00:00:00" << no << true << now << false;
        QTest::newRow("a year ago") << "2025-06-15T12:00:00" << no << true << now << false;
        // Values that are not ISO dates are left untouched and no prompt appears, so the queued
        // yes goes unused.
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
        // "-" leaves the key unset, which differs from the "" row that stores an empty string.
        if (stored != QLatin1String("-")) {
            t.settings.setValue(kReminderDateKey, stored);
        }
        // One answer is queued for the single prompt a row may raise.
        t.prompts.answers = {PromptAnswer(answer)};
        RemindOfUpdate(t.services);
        QCOMPARE(t.prompts.messages.size(), asks ? 1 : 0);
        if (asks) {
            const auto& m = t.prompts.messages.first();
            // The text is compared exactly, including "maybe" and the lone "\r" between its two
            // lines.
            QCOMPARE(m.text, QStringLiteral("There maybe an update to this software available\r"
                                            "Do you want to check for an update?"));
            QCOMPARE(m.icon, MessageIcon::Information);
            QCOMPARE(m.buttons, PromptButtons::YesNo);
        }
        const QString expectedStored =
            storedAfter == QLatin1String("now") ? t.clock.now().toString(Qt::ISODate) : storedAfter;
        QCOMPARE(t.settings.value(kReminderDateKey).toString(), expectedStored);
        // testing::PageUrl gives the expected download address, so the check does not repeat the
        // address text here.
        QCOMPARE(t.web.openedAddresses(),
                 opensDownload ? QStringList{testing::PageUrl(QStringLiteral("download-web-page"))}
                               : QStringList{});
    }

    void reminderAskedOnlyOnceAfterAnswer() {
        testing::TestServices t;
        t.settings.setValue(kReminderDateKey, QStringLiteral("2026-01-01T00:00:00"));
        // The stored time is far from the clock's, so the first call asks. It then stores now, so
        // the second call sees a recent time and asks nothing.
        RemindOfUpdate(t.services);
        RemindOfUpdate(t.services);
        QCOMPARE(t.prompts.messages.size(), 1);
    }

    void oneHolderOfTheInstanceLock() {
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("instance.lock"));
        // Held through a unique_ptr so the holder can be destroyed midway, standing in for the
        // first copy ending.
        auto first = std::make_unique<SingleInstanceGuard>(path);
        QCOMPARE(first->acquire(), InstanceLock::Held);
        // Asking again while already holding the lock still reports Held.
        QCOMPARE(first->acquire(), InstanceLock::Held);
        SingleInstanceGuard second(path);
        // A second guard on the same path sees the first as a running copy.
        QCOMPARE(second.acquire(), InstanceLock::HeldByRunningCopy);
        first.reset();  // the holder ends
        // Once the first guard is destroyed, the lock is free and the same second guard takes it
        // on retry.
        QCOMPARE(second.acquire(), InstanceLock::Held);
    }

    // Age alone never makes a lock stale: a copy that has run for an hour still holds it. A
    // holder also keeps a flock on the lock file, which on a local file system stops a takeover
    // by itself; where none is kept (a network file system), only the stale time does. So the
    // lock here is one that names a live process, an hour old, with no flock on it.
    void lockOfALiveHolderIsKeptHoweverOld() {
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("instance.lock"));
        QProcess holder;
        // A real process, so the pid written into the lock file names a live process.
        holder.start(QStringLiteral("sleep"), {QStringLiteral("600")});
        QVERIFY(holder.waitForStarted());
        QFile lock(path);
        QVERIFY(lock.open(QIODevice::WriteOnly));
        // The lock file holds three lines: the pid, a program name and this machine's host name.
        // The test writes it directly, not through a guard, so no flock is held on it.
        lock.write(QByteArray::number(holder.processId()) + "\nsleep\n" +
                   QSysInfo::machineHostName().toUtf8() + "\n");
        QVERIFY(lock.flush());  // so that closing writes nothing after the time is set
        const QDateTime anHourAgo = QDateTime::currentDateTime().addSecs(-3600);
        QVERIFY(lock.setFileTime(anHourAgo, QFileDevice::FileModificationTime));
        lock.close();
        // Confirms the modification time really moved back an hour, to the second, before the
        // guard looks at it.
        QCOMPARE(QFileInfo(path).lastModified().secsTo(anHourAgo), 0);

        SingleInstanceGuard second(path);
        QCOMPARE(second.acquire(), InstanceLock::HeldByRunningCopy);
        QVERIFY(QFileInfo::exists(path));

        holder.kill();  // once the holder is gone, its lock is taken over at once
        QVERIFY(holder.waitForFinished());
        // The same guard that was refused now gets Held on its next acquire, with no waiting
        // period.
        QCOMPARE(second.acquire(), InstanceLock::Held);
    }

    // A copy whose lock file was deleted, and taken since by a later copy, leaves the later
    // copy's lock alone when it ends; the later copy's own end removes it.
    void lockOfALaterCopyIsLeftAlone() {
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("instance.lock"));
        const QByteArray name = QFile::encodeName(path);
        auto first = std::make_unique<SingleInstanceGuard>(path);
        QCOMPARE(first->acquire(), InstanceLock::Held);
        // The first copy still holds its lock while its file is deleted from the folder.
        QVERIFY(QFile::remove(path));
        {
            SingleInstanceGuard later(path);
            // With the file gone, a later guard makes a new lock file at the same path and holds
            // it.
            QCOMPARE(later.acquire(), InstanceLock::Held);
            struct stat made {};
            QCOMPARE(::lstat(name.constData(), &made), 0);
            first.reset();
            struct stat after {};
            QCOMPARE(::lstat(name.constData(), &after), 0);
            // The same inode after the first guard ends proves that its cleanup left the later
            // copy's file in place and did not delete it.
            QCOMPARE(after.st_ino, made.st_ino);
            SingleInstanceGuard third(path);
            // The later copy's lock still counts, so a third guard is refused.
            QCOMPARE(third.acquire(), InstanceLock::HeldByRunningCopy);
        }
        // The block's end destroys the later guard, and its own cleanup removes the file.
        QVERIFY(!QFileInfo::exists(path));
    }

    void lockOfADeadHolderIsTakenOver() {
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("instance.lock"));
        // A lock file left behind by a process that no longer exists (pid far above pid_max).
        QVERIFY(WriteFile(path,
                          "99999999\nlindenmere\n" + QSysInfo::machineHostName().toUtf8() + "\n"));
        SingleInstanceGuard guard(path);
        QCOMPARE(guard.acquire(), InstanceLock::Held);
    }

    // A lock file that names no process: one that has been so for seconds holds nobody; one
    // made this moment may be the lock of a copy that is starting and has not yet written it.
    void unnamedLock_data() {
        // ageSeconds sets how far back the empty file's modification time is put; 0 means this
        // very moment.
        QTest::addColumn<int>("ageSeconds");
        QTest::addColumn<InstanceLock>("expected");
        QTest::newRow("empty for 5 s: nobody holds it") << 5 << InstanceLock::Held;
        QTest::newRow("empty this moment: a copy starting") << 0 << InstanceLock::HeldByRunningCopy;
    }
    void unnamedLock() {
        QFETCH(int, ageSeconds);
        QFETCH(InstanceLock, expected);
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("instance.lock"));
        // An empty file names no process at all.
        QVERIFY(WriteFile(path, ""));
        QFile file(path);
        // setFileTime works on an open file, so the file is reopened for reading and writing only
        // to set its time.
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.setFileTime(QDateTime::currentDateTime().addSecs(-ageSeconds),
                                 QFileDevice::FileModificationTime));
        file.close();
        SingleInstanceGuard guard(path);
        QCOMPARE(guard.acquire(), expected);
    }

    // A lock that cannot be made is no copy running: the program starts without it.
    void lockThatCannotBeMade_data() {
        QTest::addColumn<QString>("where");
        QTest::newRow("a folder that is missing") << "missing";
        QTest::newRow("a folder others may enter") << "0755";
        QTest::newRow("a read-only folder") << "read-only";
    }
    void lockThatCannotBeMade() {
        QFETCH(QString, where);
        QTemporaryDir folder;
        // By default the lock goes into a folder that is never made, which is the "missing" row.
        QString lockFolder = folder.filePath(QStringLiteral("missing"));
        std::optional<ReadOnlyFolder> readOnly;
        if (where == QLatin1String("0755")) {
            // For the 0755 row the lock goes into the temporary folder itself, opened so that
            // group and others may read and enter.
            lockFolder = folder.path();
            QVERIFY(QFile::setPermissions(lockFolder, QFile::ReadOwner | QFile::WriteOwner |
                                                          QFile::ExeOwner | QFile::ReadGroup |
                                                          QFile::ExeGroup | QFile::ReadOther |
                                                          QFile::ExeOther));
        } else if (where == QLatin1String("read-only")) {
            lockFolder = folder.path();
            // Emplaced here and declared before the guard, so the folder is made writable again
            // only after the guard is gone.
            readOnly.emplace(lockFolder);
            // The read-only setup failed; for a non-root user this needs only the chmod to 0500.
            if (!readOnly->made) {
                QSKIP("this file system cannot make a folder read-only for root (immutable flag)");
            }
        }
        // The lock path comes from InstanceLockPath for the folder, the same path the shell itself
        // would build.
        SingleInstanceGuard guard(InstanceLockPath(lockFolder));
        QCOMPARE(guard.acquire(), InstanceLock::Unavailable);
        // Unavailable must leave no lock file behind in the folder.
        QVERIFY(!QFile::exists(InstanceLockPath(lockFolder)));
    }

    // -- the folder of the lock and the socket -------------------------------------------------
    void privateFolders_data() {
        // Only a real folder, not a link, of exactly mode 0700 and owned by the owner asked about
        // passes.
        QTest::addColumn<QString>("kind");  // an octal mode, or what the name is instead
        QTest::addColumn<bool>("passes");
        QTest::newRow("0700") << "700" << true;
        QTest::newRow("0750: the group may look in") << "750" << false;
        QTest::newRow("0701: others may pass through") << "701" << false;
        QTest::newRow("0720: the group may write") << "720" << false;
        QTest::newRow("1777, as /tmp") << "1777" << false;
        QTest::newRow("a link to a 0700 folder") << "link" << false;
        QTest::newRow("a file") << "file" << false;
        QTest::newRow("missing") << "missing" << false;
        QTest::newRow("0700, checked for another user") << "other user" << false;
    }
    void privateFolders() {
        QFETCH(QString, kind);
        QFETCH(bool, passes);
        QTemporaryDir base;
        const QString folder = base.filePath(QStringLiteral("f"));
        uid_t owner = ::geteuid();
        bool isMode = false;
        // Parsed as octal: "750" gives 0750. The words "link", "file", "missing" and "other user"
        // fail to parse and are handled by name below. "missing" makes nothing at all.
        const uint mode = kind.toUInt(&isMode, 8);
        if (isMode) {
            QVERIFY(QDir().mkdir(folder));
            QCOMPARE(::chmod(QFile::encodeName(folder).constData(), mode), 0);
        } else if (kind == QLatin1String("link")) {
            QVERIFY(MakeFolder(base, folder, kind));
        } else if (kind == QLatin1String("file")) {
            QVERIFY(WriteFile(folder, "not a folder"));
        } else if (kind == QLatin1String("other user")) {
            QVERIFY(MakeFolder(base, folder, QStringLiteral("700")));
            // One above the effective uid is a different owner from the one that actually owns the
            // folder.
            owner = ::geteuid() + 1;
        }
        QCOMPARE(OpenPrivateFolder(folder, owner).valid(), passes);
        // A folder that fails the check must also be refused as the runtime folder when no cache
        // folder is given.
        QVERIFY(passes || !ChooseInstanceFolder(folder, QString(), owner).folder);
    }

    void folderOfAnotherUser() {
        // QSKIP ends the test as skipped, not as failed.
        if (::geteuid() != 0) {
            QSKIP("giving a folder to another user needs root");
        }
        QTemporaryDir base;
        const QByteArray folder = QFile::encodeName(base.path());
        QCOMPARE(::chown(folder.constData(), kOtherUser, kOtherUser), 0);
        // QTemporaryDir makes its folder 0700, so between these two checks only the owner asked
        // about differs.
        QVERIFY(!OpenPrivateFolder(base.path(), ::geteuid()).valid());
        QVERIFY(OpenPrivateFolder(base.path(), kOtherUser).valid());
        // Ownership goes back to the running user before QTemporaryDir removes the folder.
        QCOMPARE(::chown(folder.constData(), ::geteuid(), ::getegid()), 0);
    }

    // A private runtime folder is chosen first. Otherwise the "lindenmere" folder inside the cache
    // folder is used, either made fresh or found already private. An open or linked cache
    // subfolder, or a cache path that is a file, leaves no folder chosen.
    void instanceFolder_data() {
        QTest::addColumn<QString>("runtime");  // "private", an octal mode, "link" or "none"
        QTest::addColumn<QString>("cache");    // "fresh", "private", an octal mode, "link", "file"
        QTest::addColumn<QString>("chosen");   // "runtime", "cache" or "none"
        QTest::newRow("a private runtime folder") << "private"
                                                  << "fresh"
                                                  << "runtime";
        QTest::newRow("a runtime folder others may read") << "755"
                                                          << "fresh"
                                                          << "cache";
        QTest::newRow("a shared temporary folder") << "1777"
                                                   << "fresh"
                                                   << "cache";
        QTest::newRow("a runtime folder that is a link") << "link"
                                                         << "fresh"
                                                         << "cache";
        QTest::newRow("no runtime folder") << "none"
                                           << "fresh"
                                           << "cache";
        QTest::newRow("the cache folder made before") << "none"
                                                      << "private"
                                                      << "cache";
        QTest::newRow("the cache folder open to others") << "none"
                                                         << "755"
                                                         << "none";
        QTest::newRow("the cache folder a link") << "none"
                                                 << "link"
                                                 << "none";
        QTest::newRow("no cache folder can be made") << "755"
                                                     << "file"
                                                     << "none";
    }
    void instanceFolder() {
        QFETCH(QString, runtime);
        QFETCH(QString, cache);
        QFETCH(QString, chosen);
        QTemporaryDir base;
        const QString runtimeFolder = base.filePath(QStringLiteral("runtime"));
        QString cacheFolder = base.filePath(QStringLiteral("cache"));
        // The shell's own subfolder of the cache folder; this is the cache candidate that
        // ChooseInstanceFolder reports.
        const QString own = cacheFolder + QStringLiteral("/lindenmere");
        // "private" stands for mode 700, and every other runtime kind goes to MakeFolder as it is.
        QVERIFY(MakeFolder(base, runtimeFolder,
                           runtime == QLatin1String("private") ? QStringLiteral("700") : runtime));
        if (cache == QLatin1String("file")) {
            // The cache path itself is a file, so no subfolder can be made inside it.
            QVERIFY(WriteFile(cacheFolder, "not a folder"));
        } else if (cache != QLatin1String("fresh")) {
            // For the other kinds the cache folder exists, and its subfolder is then made of the
            // given kind.
            QVERIFY(QDir().mkdir(cacheFolder));
            QVERIFY(MakeFolder(base, own,
                               cache == QLatin1String("private") ? QStringLiteral("700") : cache));
        }
        const InstanceFolderChoice choice = ChooseInstanceFolder(
            runtime == QLatin1String("none") ? QString() : runtimeFolder, cacheFolder, ::geteuid());
        // "-" stands for no folder chosen, matching the value_or on the result below.
        const QString expected = chosen == QLatin1String("runtime") ? runtimeFolder
                                 : chosen == QLatin1String("cache") ? own
                                                                    : QStringLiteral("-");
        QCOMPARE(choice.folder.value_or(QStringLiteral("-")), expected);
        if (chosen == QLatin1String("cache")) {
            struct stat info {};
            QCOMPARE(::lstat(QFile::encodeName(own).constData(), &info), 0);
            // A chosen cache subfolder is 0700 whether it was just made or found.
            QCOMPARE(info.st_mode & 07777, 0700u);
        }
        if (chosen == QLatin1String("runtime")) {
            QVERIFY(!QFileInfo::exists(own));  // nothing made that is not needed
        }
        // tried lists the candidates in the order they were looked at. An empty runtime path is
        // not listed, and the cache subfolder is listed only when the runtime folder was refused;
        // the "a runtime folder others may read" row expects {runtime, own}.
        QStringList tried =
            runtime == QLatin1String("none") ? QStringList() : QStringList{runtimeFolder};
        if (chosen != QLatin1String("runtime")) {
            tried.append(own);
        }
        QCOMPARE(choice.tried, tried);
    }

    // A relative XDG_RUNTIME_DIR or XDG_CACHE_HOME is ignored, as the base-directory rules say,
    // even where the working folder holds a private folder of that name: an unset runtime
    // folder's replacement ("runtime-" and the user's name in the temporary folder) and
    // ~/.cache take their places.
    void relativeBaseFoldersAreIgnored_data() {
        QTest::addColumn<QByteArray>("variable");
        QTest::addColumn<QString>("value");     // "relative" or "absolute"
        QTest::addColumn<QString>("expected");  // "replacement", "given", "home cache"
        QTest::newRow("relative runtime folder") << QByteArray("XDG_RUNTIME_DIR") << "relative"
                                                 << "replacement";
        QTest::newRow("absolute runtime folder") << QByteArray("XDG_RUNTIME_DIR") << "absolute"
                                                 << "given";
        QTest::newRow("relative cache folder") << QByteArray("XDG_CACHE_HOME") << "relative"
                                               << "home cache";
        QTest::newRow("absolute cache folder") << QByteArray("XDG_CACHE_HOME") << "absolute"
                                               << "given";
    }
    void relativeBaseFoldersAreIgnored() {
        QFETCH(QByteArray, variable);
        QFETCH(QString, value);
        QFETCH(QString, expected);
        QTemporaryDir base;
        // A private folder named "xdg" inside the base; with the base as the working folder, the
        // relative value "xdg" would otherwise lead straight to it.
        const QString given = base.filePath(QStringLiteral("xdg"));
        QVERIFY(MakeFolder(base, given, QStringLiteral("700")));
        // Whether the variable was set is kept apart from its value, so that an unset variable is
        // restored as unset and not as empty.
        const bool wasSet = qEnvironmentVariableIsSet(variable.constData());
        const QByteArray before = qgetenv(variable.constData());
        const QString folderBefore = QDir::currentPath();
        // The guard runs on every way out of the test, including the early return of a failed
        // QVERIFY.
        const auto restore = qScopeGuard([&] {
            QDir::setCurrent(folderBefore);
            if (wasSet) {
                qputenv(variable.constData(), before);
            } else {
                qunsetenv(variable.constData());
            }
        });
        QVERIFY(QDir::setCurrent(base.path()));
        qputenv(variable.constData(),
                value == QLatin1String("relative") ? QByteArray("xdg") : QFile::encodeName(given));
        const bool runtime = variable == "XDG_RUNTIME_DIR";
        // RuntimeFolder and CacheFolder read the environment, which was just changed.
        const QString found = runtime ? RuntimeFolder() : CacheFolder();
        const passwd* user = ::getpwuid(::geteuid());
        QVERIFY(user != nullptr);
        // The replacement runtime folder is "runtime-" plus the user's login name in the temporary
        // folder, and the home cache is ".cache" in the home folder.
        const QString wanted = expected == QLatin1String("given") ? given
                               : expected == QLatin1String("home cache")
                                   ? QDir::homePath() + QStringLiteral("/.cache")
                                   : QDir::tempPath() + QStringLiteral("/runtime-") +
                                         QString::fromLocal8Bit(user->pw_name);
        QCOMPARE(found, wanted);
        if (runtime) {
            // Without arguments ChooseInstanceFolder reads the environment itself; the relative
            // value must not appear among its candidates, and the folder chosen must be absolute.
            const InstanceFolderChoice choice = ChooseInstanceFolder();
            QVERIFY(!choice.tried.contains(QStringLiteral("xdg")));
            QVERIFY(choice.folder.has_value());
            QVERIFY(QFileInfo(*choice.folder).isAbsolute());
        }
    }

    // A umask that takes the owner's right to enter (0177) still gives a folder of mode 0700.
    void madeFolderIsTheUsersAloneWhateverTheUmask() {
        QTemporaryDir base;
        const QString cache = base.filePath(QStringLiteral("cache"));
        QVERIFY(QDir().mkdir(cache));
        // The umask 0177 is set only around the call and put back before the checks, so a failing
        // check does not leave it in place for later tests.
        const mode_t before = ::umask(0177);
        const InstanceFolderChoice choice = ChooseInstanceFolder(QString(), cache, ::geteuid());
        ::umask(before);
        // The cache folder exists but its subfolder does not, so this call makes it.
        QCOMPARE(choice.folder.value_or(QString()), cache + QStringLiteral("/lindenmere"));
        struct stat info {};
        QCOMPARE(::lstat(QFile::encodeName(*choice.folder).constData(), &info), 0);
        QCOMPARE(info.st_mode & 07777, 0700u);
    }

    // -- socket addresses ----------------------------------------------------------------------
    void socketAddress_data() {
        QTest::addColumn<int>("length");
        QTest::addColumn<bool>("fits");
        // sun_path holds 108 bytes, the terminating NUL among them.
        QTest::newRow("1 byte") << 1 << true;
        QTest::newRow("107 bytes") << 107 << true;
        QTest::newRow("108 bytes") << 108 << false;
        QTest::newRow("4000 bytes") << 4000 << false;
        QTest::newRow("empty") << 0 << false;
    }
    void socketAddress() {
        QFETCH(int, length);
        QFETCH(bool, fits);
        // A path of exactly length bytes: a "/" followed by length-1 letters, so length 107 gives
        // "/" and 106 letters; length 0 gives an empty array.
        const QByteArray path = length == 0 ? QByteArray() : "/" + QByteArray(length - 1, 'a');
        const std::optional<sockaddr_un> address = UnixSocketAddress(path);
        QCOMPARE(address.has_value(), fits);
        if (fits) {
            QCOMPARE(address->sun_family, sa_family_t(AF_UNIX));
            // sun_path is read up to its first NUL, so equality shows the whole path was copied
            // and then terminated.
            QCOMPARE(QByteArray(address->sun_path), path);
        }
    }

    void socketAddressInAFolder_data() {
        // folderLength counts the whole folder path including its leading "/". The full path is
        // folderLength + 1 + the name's length, so 89 + 1 + 17 = 107 fits and 90 + 1 + 17 = 108
        // does not.
        QTest::addColumn<int>("folderLength");
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<int>("descriptor");
        QTest::addColumn<QByteArray>("expected");  // "=": the whole path; "-": nothing
        QTest::newRow("107 bytes: the path itself")
            << 89 << QByteArray("lindenmere.socket") << 7 << QByteArray("=");
        // Too long by one byte, so the address goes through the open folder's descriptor, as
        // "/proc/self/fd/", the descriptor number and the name.
        QTest::newRow("108 bytes: through the descriptor")
            << 90 << QByteArray("lindenmere.socket") << 7
            << QByteArray("/proc/self/fd/7/lindenmere.socket");
        QTest::newRow("a folder of 3000 bytes") << 3000 << QByteArray("lindenmere.socket") << 12
                                                << QByteArray("/proc/self/fd/12/lindenmere.socket");
        // A name containing a "/" is kept whole after the descriptor prefix.
        QTest::newRow("a name inside a folder within it")
            << 200 << QByteArray(".lm-abcdef/s") << 7 << QByteArray("/proc/self/fd/7/.lm-abcdef/s");
        // The direct path is too long and the descriptor is -1, so no address can be built.
        QTest::newRow("too long, no descriptor")
            << 90 << QByteArray("lindenmere.socket") << -1 << QByteArray("-");
        // Both forms are too long: 10 + 1 + 100 = 111 bytes directly and 16 + 100 = 116 through
        // "/proc/self/fd/7/".
        QTest::newRow("a name too long for any address")
            << 10 << QByteArray(100, 'n') << 7 << QByteArray("-");
    }
    void socketAddressInAFolder() {
        QFETCH(int, folderLength);
        QFETCH(QByteArray, name);
        QFETCH(int, descriptor);
        QFETCH(QByteArray, expected);
        // The folder is "/" followed by folderLength-1 letters, so the whole folder is
        // folderLength bytes.
        const QByteArray folder = "/" + QByteArray(folderLength - 1, 'f');
        if (expected == "=") {
            expected = folder + "/" + name;
        }
        const std::optional<sockaddr_un> address = UnixSocketAddressIn(folder, descriptor, name);
        // An absent address is shown as "-", so it compares with the rows that expect none.
        QCOMPARE(address ? QByteArray(address->sun_path) : QByteArray("-"), expected);
    }
};

// Builds a main that runs every test slot under a QCoreApplication, with no GUI; the moc file is
// included because the Q_OBJECT class is declared in this .cpp.
QTEST_GUILESS_MAIN(TestShell)
#include "tst_shell.moc"
