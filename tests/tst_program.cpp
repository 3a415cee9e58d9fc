// The flows that cross windows, as the program carries them: here the exit flow, from either
// main window and by either way of closing it.

#include <QAction>
#include <QLineEdit>
#include <QTest>
#include <QWindow>

#include "app/program.h"
#include "support/test_services.h"
#include "windows/frmDisplay.h"
#include "windows/frmFarewell.h"
#include "windows/frmMain.h"
#include "windows/look.h"

using namespace lindenmere;

class TestProgram : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() { look::InstallProgramLook(); }

    // Exit and the close box both go to the farewell dialog: the window closes, the other main
    // window stays hidden, the dialog is on screen, and the program keeps running until the
    // dialog is closed.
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
