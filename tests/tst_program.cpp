// The flows that cross windows, as the program carries them: the exit flow, from either main
// window and by either way of closing it, the report window opened again and again, and windows
// shown again after they were hidden.

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QScreen>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QWindow>

#include "app/program.h"
#include "support/test_services.h"
#include "windows/frmDisplay.h"
#include "windows/frmFarewell.h"
#include "windows/frmMain.h"
#include "windows/frmSave.h"
#include "windows/look.h"

using namespace lindenmere;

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

  private slots:
    void initTestCase() { look::InstallProgramLook(); }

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
};

QTEST_MAIN(TestProgram)
#include "tst_program.moc"
