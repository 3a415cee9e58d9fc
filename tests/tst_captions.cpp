// Every caption that names the program's version, in every window: one release changes them all.

#include <QLabel>
#include <QTest>
#include <memory>

#include "app/program.h"
#include "support/test_services.h"
#include "windows/frmAbout.h"
#include "windows/frmDisplay.h"
#include "windows/frmFarewell.h"
#include "windows/frmMain.h"
#include "windows/frmSave.h"
#include "windows/look.h"

using namespace lindenmere;

namespace {

// The version of debian/changelog's newest entry, as the person reads it.
const QString kCaption = QStringLiteral("Lindenmere v1.10");

// A fresh program over scripted services, holding whichever window a row asks for.
struct Windows {
    // Declared before program, so the services are built before it and destroyed after it.
    testing::TestServices t;
    Program program{t.services};
    // Declared after program, so a window made here is destroyed before the program whose state it
    // was given.
    std::unique_ptr<QWidget> owned;

    // Main and result windows belong to the program and come back from it; the others are built
    // fresh into owned, so the returned reference lasts as long as this Windows. A name no row
    // uses ends the whole run through qFatal.
    QWidget& make(const QString& name) {
        if (name == QLatin1String("frmMain")) {
            return program.mainWindow();
        }
        if (name == QLatin1String("frmDisplay")) {
            return program.displayWindow();
        }
        if (name == QLatin1String("frmSave")) {
            owned = std::make_unique<frmSave>(t.services, program.state().result,
                                              program.state().current);
        } else if (name == QLatin1String("frmAbout")) {
            owned = std::make_unique<frmAbout>(t.services);
        } else if (name == QLatin1String("frmFarewell")) {
            owned = program.makeFarewellDialog();
        } else {
            qFatal("no window called %s", qPrintable(name));
        }
        return *owned;
    }
};

}  // namespace

class TestCaptions : public QObject {
    Q_OBJECT

  private slots:
    // Runs once before the first row, so every window below is built under the program's look.
    void initTestCase() { look::InstallProgramLook(); }

    // An empty label compares the window's title; a name compares the text of the QLabel child
    // with that object name.
    void caption_data() {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("label");  // empty: the window's own title
        QTest::newRow("main window") << "frmMain"
                                     << "";
        QTest::newRow("result window") << "frmDisplay"
                                       << "";
        QTest::newRow("report window") << "frmSave"
                                       << "";
        QTest::newRow("about window") << "frmAbout"
                                      << "";
        QTest::newRow("about window's heading") << "frmAbout"
                                                << "Label2";
        QTest::newRow("farewell dialog") << "frmFarewell"
                                         << "";
        QTest::newRow("farewell dialog's heading") << "frmFarewell"
                                                   << "lblFarewellCaption";
    }

    void caption() {
        QFETCH(QString, window);
        QFETCH(QString, label);
        // A new program for each row, so no window or state carries over from the row before.
        Windows w;
        QWidget& shown = w.make(window);
        if (label.isEmpty()) {
            QCOMPARE(shown.windowTitle(), kCaption);
            return;
        }
        auto* heading = shown.findChild<QLabel*>(label);
        // findChild returns null when no QLabel has that name; the message then names both the
        // window and the label.
        QVERIFY2(heading, qPrintable(window + QStringLiteral(" has no ") + label));
        QCOMPARE(heading->text(), kCaption);
    }
};

QTEST_MAIN(TestCaptions)
#include "tst_captions.moc"
