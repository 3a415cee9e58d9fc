// The flows that cross windows, as the program carries them: the exit flow, from either main
// window and by either way of closing it, the report window opened again and again, windows
// shown again after they were hidden, and a saved comparison handed in from outside (named on
// the command line, or handed over by a later start).

#include <fcntl.h>
#include <unistd.h>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QScopeGuard>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QWindow>
#include <future>

#include "app/program.h"
#include "shell/file_handoff.h"
#include "support/handoff.h"
#include "support/saved_files.h"
#include "support/test_services.h"
#include "windows/frmDisplay.h"
#include "windows/frmFarewell.h"
#include "windows/frmMain.h"
#include "windows/frmSave.h"
#include "windows/look.h"

using namespace lindenmere;
using namespace std::chrono_literals;

namespace {

// Counts the times a window is hidden.
struct HideCounter : QObject {
    explicit HideCounter(QWidget& window) { window.installEventFilter(this); }
    bool eventFilter(QObject*, QEvent* event) override {
        count += event->type() == QEvent::Hide ? 1 : 0;
        return false;
    }
    int count = 0;
};

}  // namespace

namespace {

// How many times the application follows the window's focus object: Qt lists every connection
// of an object in its debug dump, one line per connection, and has no public count of them.
QStringList dumped;
void KeepDump(QtMsgType, const QMessageLogContext&, const QString& text) {
    dumped << text;
}

int FocusFollowers(QWindow& window) {
    dumped.clear();
    const QtMessageHandler before = qInstallMessageHandler(KeepDump);
    window.dumpObjectInfo();
    qInstallMessageHandler(before);
    const QString all = dumped.join(QLatin1Char('\n'));
    if (!all.contains(QStringLiteral("SIGNALS OUT"))) {
        qFatal("the window's connections were not listed: %s", qPrintable(all));
    }
    return static_cast<int>(all.count(QStringLiteral("_q_updateFocusObject")));
}

}  // namespace

class TestProgram : public QObject {
    Q_OBJECT

    // The program of the flows of a file handed in, started by startShown() with its main
    // window on screen; the other flows build their own.
    QTemporaryDir folder;
    std::unique_ptr<testing::TestServices> t;
    std::unique_ptr<Program> program;

    bool startShown() {
        t = std::make_unique<testing::TestServices>();
        program = std::make_unique<Program>(t->services);
        main().show();
        return QTest::qWaitForWindowExposed(&main());
    }
    QString write(const QString& name, const QByteArray& bytes) {
        const QString path = folder.filePath(name);
        if (!testing::WriteFixture(path, bytes)) {
            qFatal("cannot write the fixture %s", qPrintable(path));
        }
        return path;
    }
    frmMain& main() { return program->mainWindow(); }
    QString text(const char* name) {
        if (auto* box = main().findChild<QLineEdit*>(QString::fromLatin1(name))) {
            return box->text();
        }
        return main().findChild<QComboBox*>(QString::fromLatin1(name))->currentText();
    }
    QStringList entries() {
        QStringList texts;
        for (const char* name : {"txtName", "cmbDate", "cmbMonth", "cmbYear", "txtPartnerName",
                                 "cmbPartnerDate", "cmbPartnerMonth", "cmbPartnerYear"}) {
            texts << text(name);
        }
        return texts;
    }
    QString annaAndBob() {
        return write(QStringLiteral("anna-and-bob.lnd"), testing::kAnnaAndBobFile);
    }

  private slots:
    void initTestCase() {
        QVERIFY(folder.isValid());
        look::InstallProgramLook();
    }
    void cleanup() {
        program.reset();
        t.reset();
    }

    // Exit and the close box both go to the farewell dialog: the window closes, the other main
    // window stays hidden, the dialog is on screen, and the program keeps running until the
    // dialog is closed.
    // The report window opens each time as a new one would: the report of the comparison of the
    // moment with the caret at its start, the focus where a new window puts it, links that
    // open, and its place over the result window, whatever was done in it the time before.
    void reportOpensAsNewEachTime() {
        testing::TestServices t;
        Program program(t.services);
        frmMain& main = program.mainWindow();
        main.show();
        auto* partner = main.findChild<QLineEdit*>(QStringLiteral("txtPartnerName"));
        main.findChild<QLineEdit*>(QStringLiteral("txtName"))->setText(QStringLiteral("ANNA"));
        partner->setText(QStringLiteral("BOB"));
        program.compare();
        QVERIFY(QTest::qWaitForWindowExposed(&program.displayWindow()));

        struct Seen {
            QString report;
            QString focused;
            int caret = -1;
            bool linksHooked = false;
            QPoint place;
        };
        // Opens the report, notes what it shows once it is up, then (as a person might) moves
        // the focus to a link, the caret to the end and the window aside, and closes it.
        auto open = [&program]() {
            Seen seen;
            QTimer::singleShot(0, [&seen] {
                auto* report = qobject_cast<frmSave*>(QApplication::activeModalWidget());
                QVERIFY(report);
                QVERIFY(QTest::qWaitForWindowActive(report));
                QTRY_VERIFY(report->focusWidget() != nullptr);
                auto* view = report->findChild<QTextEdit*>(QStringLiteral("RTB"));
                seen = {view->toPlainText(), report->focusWidget()->objectName(),
                        view->textCursor().position(), report->linksHooked(), report->pos()};
                report->findChild<QWidget*>(QStringLiteral("Label2"))->setFocus();
                view->moveCursor(QTextCursor::End);
                report->move(report->pos() + QPoint(40, 30));
                report->close();
            });
            program.showReport();
            return seen;
        };
        const Seen first = open();
        QVERIFY(first.report.contains(QStringLiteral("BOB")));
        program.back();
        partner->setText(QStringLiteral("CLEO"));
        program.compare();
        QVERIFY(QTest::qWaitForWindowExposed(&program.displayWindow()));
        const Seen second = open();
        QVERIFY(second.report.contains(QStringLiteral("CLEO")));
        QVERIFY(!second.report.contains(QStringLiteral("BOB")));
        QVERIFY(!first.focused.isEmpty());
        QCOMPARE(second.focused, first.focused);
        QCOMPARE(second.caret, 0);
        QVERIFY(second.linksHooked);
        QCOMPARE(second.place, first.place);
    }

    // The report window, opened again and again, is followed for its focus once while it is
    // active, as any window is, and not once more for every time it was opened before.
    void reportFollowedOnceForItsFocus() {
        testing::TestServices t;
        Program program(t.services);
        frmMain& main = program.mainWindow();
        main.show();
        main.findChild<QLineEdit*>(QStringLiteral("txtName"))->setText(QStringLiteral("ANNA"));
        main.findChild<QLineEdit*>(QStringLiteral("txtPartnerName"))
            ->setText(QStringLiteral("BOB"));
        program.compare();
        QVERIFY(QTest::qWaitForWindowExposed(&program.displayWindow()));
        QList<int> followers;
        for (int opening = 0; opening < 5; ++opening) {
            QTimer::singleShot(0, [&followers] {
                QWidget* report = QApplication::activeModalWidget();
                QVERIFY(report);
                QVERIFY(QTest::qWaitForWindowActive(report));
                QTRY_COMPARE(QGuiApplication::focusWindow(), report->windowHandle());
                followers << FocusFollowers(*report->windowHandle());
                report->close();
            });
            program.showReport();
        }
        QCOMPARE(followers, QList<int>({1, 1, 1, 1, 1}));
    }

    // A window shown again after it was hidden is painted whole: the result window and the main
    // window look on screen as they looked the first time.
    void windowsShownAgainArePaintedWhole() {
        testing::TestServices t;
        Program program(t.services);
        frmMain& main = program.mainWindow();
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        main.findChild<QLineEdit*>(QStringLiteral("txtName"))->setText(QStringLiteral("ANNA"));
        main.findChild<QLineEdit*>(QStringLiteral("txtPartnerName"))
            ->setText(QStringLiteral("BOB"));
        auto onScreen = [](QWidget& window) {
            QCoreApplication::processEvents();
            return window.screen()->grabWindow(window.winId()).toImage();
        };
        const QImage mainBefore = onScreen(main);
        program.compare();
        frmDisplay& display = program.displayWindow();
        QVERIFY(QTest::qWaitForWindowExposed(&display));
        const QImage resultBefore = onScreen(display);
        program.back();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        QCOMPARE(onScreen(main), mainBefore);
        program.compare();
        QVERIFY(QTest::qWaitForWindowExposed(&display));
        QCOMPARE(onScreen(display), resultBefore);
    }

    void exitShowsTheFarewellDialog_data() {
        QTest::addColumn<bool>("fromResult");
        QTest::addColumn<bool>("closeBox");
        QTest::newRow("frmMain mnuExit") << false << false;
        QTest::newRow("frmMain close box") << false << true;
        QTest::newRow("frmDisplay mnuExit") << true << false;
        QTest::newRow("frmDisplay close box") << true << true;
    }
    void exitShowsTheFarewellDialog() {
        QFETCH(bool, fromResult);
        QFETCH(bool, closeBox);
        testing::TestServices t;
        Program program(t.services);
        frmMain& main = program.mainWindow();
        main.show();
        QWidget* window = &main;
        if (fromResult) {
            main.findChild<QLineEdit*>(QStringLiteral("txtName"))->setText(QStringLiteral("ANNA"));
            main.findChild<QLineEdit*>(QStringLiteral("txtPartnerName"))
                ->setText(QStringLiteral("BOB"));
            program.compare();
            QVERIFY(program.hasDisplayWindow());
            window = &program.displayWindow();
        }
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QVERIFY(!program.farewell());
        if (closeBox) {
            // What the window system sends when the close box is pressed.
            QVERIFY(window->windowHandle()->close());
        } else {
            auto* exit = window->findChild<QAction*>(QStringLiteral("mnuExit"));
            QVERIFY(exit);
            exit->trigger();
        }
        QVERIFY(!main.isVisible());
        QVERIFY(!program.hasDisplayWindow() || !program.displayWindow().isVisible());
        QWidget* farewell = program.farewell();
        QVERIFY(farewell);
        QCOMPARE(farewell->objectName(), QStringLiteral("frmFarewell"));
        QVERIFY(farewell->isVisible());
        QVERIFY(QTest::qWaitForWindowExposed(farewell));
        QVERIFY(!program.isQuitting());
        QCOMPARE(t.endRequests, 0);
    }

    // -- a file handed in from outside ------------------------------------------------------------
    void handedFileRunsTheComparison() {
        QVERIFY(startShown());
        program->openFileFromOutside(annaAndBob());
        QCOMPARE(entries(),
                 (QStringList{"ANNA", "15", "June", "1980", "BOB", "20", "August", "1991"}));
        QVERIFY(t->prompts.messages.isEmpty());
        QVERIFY(t->prompts.openRequests.isEmpty());  // no dialog: the file is already chosen
        QVERIFY(program->hasDisplayWindow() && program->displayWindow().isVisible());
        QVERIFY(!main().isVisible());
        // 15 June is the Oak, 20 August the Hazel; the Oak with the Hazel is moderate.
        QCOMPARE(program->state().result.you.signName, QStringLiteral("The Oak Tree"));
        QCOMPARE(program->state().result.partner.signName, QStringLiteral("The Hazel Tree"));
        QCOMPARE(program->state().result.verdict, CompatibilityLevel::Moderate);
    }

    void fileHandedInWhileAResultIsShownReplacesIt() {
        QVERIFY(startShown());
        program->openFileFromOutside(annaAndBob());
        program->openFileFromOutside(
            write(QStringLiteral("zed.lnd"),
                  QByteArray::fromHex("a1 8c 8b 0d0a 7a 0d0a"                 // ZED 3
                                      "94 a8 b9 aa af 0d0a 78 80 7e 77 0d0a"  // March 1970
                                      "a0 9d 96 95 95 8c 0d0a 7a 77 0d0a"     // YVONNE 30
                                      "9a ac b7 bb ac b4 a9 ac b9 0d0a"       // September
                                      "78 80 7f 7c 0d0a")));                  // 1985
        QVERIFY(t->prompts.messages.isEmpty());
        QCOMPARE(program->state().result.you.signName, QStringLiteral("The Ash Tree"));
        QCOMPARE(program->state().result.partner.signName, QStringLiteral("The Ivy Tree"));
        QVERIFY(program->displayWindow().isVisible());
        QVERIFY(!main().isVisible());
    }

    // Over the result window a new result takes the old one's place: the window is not hidden
    // and shown again. Entries with a problem bring the main window back to show it.
    void fileOverTheResultReplacesItInPlace() {
        QVERIFY(startShown());
        program->openFileFromOutside(annaAndBob());
        frmDisplay& display = program->displayWindow();
        QVERIFY(display.isVisible());
        HideCounter hides(display);
        program->openFileFromOutside(write(
            QStringLiteral("zed.lnd"), testing::SavedFile({"ZED", "3", "March", "1970", "YVONNE",
                                                           "30", "September", "1985"})));
        QCOMPARE(program->state().result.you.signName, QStringLiteral("The Ash Tree"));
        QVERIFY(display.isVisible());
        QCOMPARE(hides.count, 0);
        QVERIFY(!main().isVisible());

        program->openFileFromOutside(write(
            QStringLiteral("blank.lnd"),
            testing::SavedFile({"", "3", "March", "1970", "YVONNE", "30", "September", "1985"})));
        QCOMPARE(t->prompts.messageTexts(),
                 QStringList{QStringLiteral("Please Enter Your Name !")});
        QCOMPARE(t->prompts.messages.first().parent, &main());
        QVERIFY(main().isVisible());
        QVERIFY(!display.isVisible());
    }

    void refusedFiles_data() { testing::AddRefusedFileRows(); }
    void refusedFiles() {
        QVERIFY(startShown());
        QFETCH(testing::RefusedFile, file);
        main().findChild<QLineEdit*>(QStringLiteral("txtName"))->setText(QStringLiteral("TYPED"));
        main().findChild<QComboBox*>(QStringLiteral("cmbYear"))->setCurrentIndex(80);
        const QStringList before = entries();
        const QString path = file.make(folder.path());
        QVERIFY(!path.isEmpty());
        program->openFileFromOutside(path);
        QCOMPARE(t->prompts.messageTexts(), QStringList{QStringLiteral("Please Check The File.")});
        QCOMPARE(t->prompts.messages.first().icon, MessageIcon::Error);
        QCOMPARE(entries(), before);
        QVERIFY(main().isVisible());
        QVERIFY(!program->hasDisplayWindow() || !program->displayWindow().isVisible());
    }

    void refusedFileLeavesTheResultShown() {
        QVERIFY(startShown());
        program->openFileFromOutside(annaAndBob());
        QVERIFY(program->displayWindow().isVisible());
        program->openFileFromOutside(folder.filePath(QStringLiteral("gone.lnd")));
        QCOMPARE(t->prompts.messageTexts(), QStringList{QStringLiteral("Please Check The File.")});
        QCOMPARE(t->prompts.messages.first().parent, &program->displayWindow());
        QVERIFY(program->displayWindow().isVisible());
        QVERIFY(!main().isVisible());
        QCOMPARE(text("txtName"), QStringLiteral("ANNA"));
    }

    void fileWaitsForAModalWindowToClose() {
        QVERIFY(startShown());
        QDialog modal(&main());
        modal.setWindowModality(Qt::ApplicationModal);
        modal.open();
        QVERIFY(QTest::qWaitForWindowExposed(&modal));
        QCOMPARE(QApplication::activeModalWidget(), &modal);
        program->openFileFromOutside(annaAndBob());
        QTest::qWait(300);
        QCOMPARE(text("txtName"), QString());  // untouched while the modal window is open
        QVERIFY(!program->hasDisplayWindow() || !program->displayWindow().isVisible());
        modal.accept();
        QTRY_VERIFY(program->hasDisplayWindow() && program->displayWindow().isVisible());
        QCOMPARE(text("txtName"), QStringLiteral("ANNA"));
    }

    // Each file in its turn: a second file handed in while the first waits does not replace it.
    void filesWaitTheirTurn() {
        QVERIFY(startShown());
        QDialog modal(&main());
        modal.setWindowModality(Qt::ApplicationModal);
        modal.open();
        QVERIFY(QTest::qWaitForWindowExposed(&modal));
        program->openFileFromOutside(folder.filePath(QStringLiteral("gone.lnd")));
        program->openFileFromOutside(annaAndBob());
        QTest::qWait(300);
        QVERIFY(t->prompts.messages.isEmpty());
        modal.accept();
        QTRY_VERIFY(program->hasDisplayWindow() && program->displayWindow().isVisible());
        // The first was refused in its turn, then the second opened.
        QCOMPARE(t->prompts.messageTexts(), QStringList{QStringLiteral("Please Check The File.")});
        QCOMPARE(text("txtName"), QStringLiteral("ANNA"));
    }

    // The command line's file, handed in before the program has started, waits for the main
    // window.
    void fileBeforeStartWaitsForTheMainWindow() {
        program.reset();
        t = std::make_unique<testing::TestServices>();
        program = std::make_unique<Program>(t->services);
        program->openFileFromOutside(annaAndBob());
        QVERIFY(!program->hasDisplayWindow());
        program->start();
        QVERIFY(main().isVisible());
        QTRY_VERIFY(program->hasDisplayWindow() && program->displayWindow().isVisible());
        QVERIFY(t->prompts.messages.isEmpty());
        QCOMPARE(text("txtName"), QStringLiteral("ANNA"));
    }

    // A relative name (a start whose working folder was removed gives one) names no file: it is
    // refused, even where the process's folder happens to hold a file of that name.
    void relativeNameIsRefused() {
        QVERIFY(startShown());
        annaAndBob();
        const QString before = QDir::currentPath();
        QVERIFY(QDir::setCurrent(folder.path()));
        const auto restore = qScopeGuard([&before] { QDir::setCurrent(before); });
        QVERIFY(QFile::exists(QStringLiteral("anna-and-bob.lnd")));
        program->openFileFromOutside(QByteArray("anna-and-bob.lnd"));
        QCOMPARE(t->prompts.messageTexts(), QStringList{QStringLiteral("Please Check The File.")});
        QCOMPARE(text("txtName"), QString());
        QVERIFY(!program->hasDisplayWindow() || !program->displayWindow().isVisible());
    }

    // Once the farewell dialog is up, a later start hears that the program is closing, and
    // nothing is opened; before, the same start is taken.
    void aCopyThatIsClosingSaysSo() {
        QVERIFY(startShown());
        FileHandoffServer server;
        QVERIFY(server.listen(folder.filePath(QStringLiteral("closing.socket"))));
        server.setTakesFiles([this] { return program->takesFiles(); });
        connect(&server, &FileHandoffServer::fileHandedOver, program.get(),
                [this](const QByteArray& path) { program->openFileFromOutside(path); });
        const QByteArray anna = QFile::encodeName(annaAndBob());
        QCOMPARE(testing::HandOverMeanwhile(server.socketPath(), anna, 5s), HandoffResult::Taken);
        QTRY_VERIFY(program->hasDisplayWindow() && program->displayWindow().isVisible());
        program->displayWindow().close();  // the exit flow: the farewell dialog appears
        QVERIFY(program->farewell() != nullptr && program->farewell()->isVisible());
        main().findChild<QLineEdit*>(QStringLiteral("txtName"))->setText(QStringLiteral("KEPT"));
        QCOMPARE(testing::HandOverMeanwhile(server.socketPath(), anna, 5s), HandoffResult::Closing);
        QTest::qWait(300);
        QCOMPARE(text("txtName"), QStringLiteral("KEPT"));
        QVERIFY(!program->displayWindow().isVisible());
        QVERIFY(t->prompts.messages.isEmpty());
    }

    void fileIsDroppedOnceTheFarewellIsUp() {
        QVERIFY(startShown());
        main().close();  // the exit flow: the farewell dialog appears
        QVERIFY(program->farewell() != nullptr && program->farewell()->isVisible());
        program->openFileFromOutside(annaAndBob());
        QTest::qWait(300);
        QCOMPARE(text("txtName"), QString());
        QVERIFY(!program->hasDisplayWindow() || !program->displayWindow().isVisible());
        QVERIFY(!main().isVisible());
        QVERIFY(t->prompts.messages.isEmpty());
    }

    void handedFileWithALatin1NameIsOpened() {
        QVERIFY(startShown());
        const QByteArray name = QFile::encodeName(folder.path()) + "/caf\xe9.lnd";
        const QByteArray bytes =
            testing::SavedFile({"ANNA", "15", "June", "1980", "BOB", "20", "August", "1991"});
        const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        QVERIFY(fd >= 0);
        const auto remove = qScopeGuard([&name] { ::unlink(name.constData()); });
        QCOMPARE(::write(fd, bytes.constData(), size_t(bytes.size())), ssize_t(bytes.size()));
        ::close(fd);
        FileHandoffServer server;
        QVERIFY(server.listen(folder.filePath(QStringLiteral("latin1.socket"))));
        connect(&server, &FileHandoffServer::fileHandedOver, program.get(),
                [this](const QByteArray& path) { program->openFileFromOutside(path); });
        auto handing = std::async(std::launch::async, [&] {
            return HandFileToRunningCopy(server.socketPath(), name, 5s);
        });
        QVERIFY(QTest::qWaitFor([&] { return handing.wait_for(0s) == std::future_status::ready; },
                                10000));
        QCOMPARE(handing.get(), HandoffResult::Taken);
        QTRY_VERIFY(program->hasDisplayWindow() && program->displayWindow().isVisible());
        QVERIFY(t->prompts.messages.isEmpty());
        QCOMPARE(entries(),
                 (QStringList{"ANNA", "15", "June", "1980", "BOB", "20", "August", "1991"}));
    }
};

QTEST_MAIN(TestProgram)
#include "tst_program.moc"
