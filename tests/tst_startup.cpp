// What a start does before the person sees the main window, in a process of its own: nothing is
// drawn twice, and nothing is loaded that the first window does not show.

#include <QFile>
#include <QTest>
#include <QWindow>

#include "app/program.h"
#include "support/test_services.h"
#include "windows/frmMain.h"
#include "windows/look.h"

using namespace lindenmere;

namespace {

// Counts the paint passes a widget receives.
class PaintCounter final : public QObject {
  public:
    int paints = 0;

    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            ++paints;
        }
        return false;
    }
};

}  // namespace

class TestStartup : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() { look::InstallProgramLook(); }

    // From the start until the result window has been made ready in the idle time after it,
    // the main window is painted once, on screen, and no image plugin of the system is loaded:
    // its menu bar's icon and the program's own pictures are read by their known kind.
    void startPaintsOnceAndLoadsNoImagePlugin() {
        testing::TestServices t;
        Program program(t.services);
        frmMain& main = program.mainWindow();
        PaintCounter counter;
        main.installEventFilter(&counter);
        program.start();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        QTRY_VERIFY(program.hasDisplayWindow());
        QTest::qWait(50);  // anything still queued for the main window
        QCOMPARE(counter.paints, 1);

        QFile maps(QStringLiteral("/proc/self/maps"));
        QVERIFY(maps.open(QIODevice::ReadOnly));
        const QByteArray mapped = maps.readAll();
        QVERIFY(mapped.contains("libQt6Gui"));  // the reading works
        QVERIFY2(!mapped.contains("/imageformats/"), "an image plugin was loaded at start-up");
    }
};

QTEST_MAIN(TestStartup)
#include "tst_startup.moc"
