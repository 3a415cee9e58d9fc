// Every control a person can type into, choose from or press says what it is for, so that a
// screen reader reads "Your Name", not an internal control name.

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextEdit>

#include "app/program.h"
#include "support/test_services.h"
#include "windows/frmAbout.h"
#include "windows/frmDisplay.h"
#include "windows/frmFarewell.h"
#include "windows/frmMain.h"
#include "windows/frmSave.h"
#include "windows/look.h"

using namespace lindenmere;

class TestAccessibility : public QObject {
    Q_OBJECT

    static QStringList Unnamed(QWidget& window) {
        QStringList missing;
        for (QWidget* control : window.findChildren<QWidget*>()) {
            const bool input =
                qobject_cast<QLineEdit*>(control) || qobject_cast<QComboBox*>(control) ||
                qobject_cast<QTextEdit*>(control) || qobject_cast<QPlainTextEdit*>(control);
            const auto* button = qobject_cast<QAbstractButton*>(control);
            // Qt's own helpers (a menu bar's overflow button, a scroll area's corner) are
            // named by Qt, not by this program.
            if ((!input && !button) || control->objectName().startsWith(QLatin1String("qt_"))) {
                continue;
            }
            QString said = control->accessibleName();
            if (said.isEmpty() && button) {
                said = button->text();
            }
            if (said.remove(QLatin1Char('&')).trimmed().isEmpty()) {
                missing << control->objectName();
            }
        }
        return missing;
    }

  private slots:
    void initTestCase() { look::InstallProgramLook(); }

    void everyInputSaysWhatItIsFor() {
        testing::TestServices t;
        Program program(t.services);
        frmSave report(t.services, program.state().result, program.state().current);
        frmAbout about(t.services);
        frmFarewell farewell(t.services);
        for (QWidget* window : std::initializer_list<QWidget*>{
                 &program.mainWindow(), &program.displayWindow(), &report, &about, &farewell}) {
            QVERIFY2(Unnamed(*window).isEmpty(),
                     qPrintable(window->metaObject()->className() + QStringLiteral(": ") +
                                Unnamed(*window).join(QLatin1Char(' '))));
        }
        auto* name = program.mainWindow().findChild<QLineEdit*>(QStringLiteral("txtName"));
        QCOMPARE(name->accessibleName(), QStringLiteral("Your Name"));
    }
};

QTEST_MAIN(TestAccessibility)
#include "tst_accessibility.moc"
