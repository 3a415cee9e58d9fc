// The shared pieces the windows are built from: styling a form's controls by their role, texts
// that fit themselves to their text, and the order a screen reader reads a window in.

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QTest>
#include <QTextEdit>

#include "windows/fitted_texts.h"
#include "windows/look.h"
#include "windows/reading_order.h"
#include "windows/value_label.h"

using namespace lindenmere;

namespace {

// A 300-pixel-wide container holding one value placed at `left` with `width`.
struct FitFixture {
    QWidget window;
    ValueLabel* value = new ValueLabel(&window);

    FitFixture(const char* fit, int left, int width) {
        window.resize(300, 100);
        value->setText(QStringLiteral("x"));
        value->setGeometry(left, 10, width, 20);
        if (fit != nullptr) {
            value->setProperty("fit", QString::fromLatin1(fit));
        }
    }
};

}  // namespace

class TestWindowLook : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() { look::InstallProgramLook(); }

    // Fonts and colours by role, as the result window's forms give them (colours as red, green,
    // blue).
    void rolesGiveFontAndColours_data() {
        QTest::addColumn<QString>("role");
        QTest::addColumn<qreal>("points");
        QTest::addColumn<bool>("bold");
        QTest::addColumn<bool>("underline");
        QTest::addColumn<QColor>("text");
        QTest::newRow("heading") << "heading" << 8.25 << false << true << QColor(192, 192, 255);
        QTest::newRow("value") << "value" << 8.25 << true << false << QColor(255, 224, 192);
        QTest::newRow("signTitle") << "signTitle" << 12.0 << true << false << QColor(0, 255, 0);
        QTest::newRow("summaryHeading")
            << "summaryHeading" << 11.25 << true << true << QColor(192, 192, 255);
    }
    void rolesGiveFontAndColours() {
        QFETCH(QString, role);
        QFETCH(qreal, points);
        QFETCH(bool, bold);
        QFETCH(bool, underline);
        QFETCH(QColor, text);
        QWidget window;
        auto* label = new QLabel(QStringLiteral("Text"), &window);
        label->setProperty("role", role);
        auto* plain = new QLabel(QStringLiteral("Plain"), &window);
        const QPalette before = plain->palette();
        const QFont beforeFont = plain->font();
        look::StyleByRole(window);
        QCOMPARE(label->font().pointSizeF(), points);
        QCOMPARE(label->font().bold(), bold);
        QCOMPARE(label->font().underline(), underline);
        QCOMPARE(label->palette().color(QPalette::WindowText), text);
        QVERIFY(!label->autoFillBackground());
        // A control without a role is left as it was.
        QCOMPARE(plain->palette(), before);
        QCOMPARE(plain->font(), beforeFont);
    }

    void unknownRoleIsLeftAlone() {
        QWidget window;
        auto* label = new QLabel(QStringLiteral("Text"), &window);
        label->setProperty("role", QStringLiteral("Heading"));  // roles are case-sensitive
        const QPalette before = label->palette();
        look::StyleByRole(window);
        QCOMPARE(label->palette(), before);
    }

    // Panels and pictures get a one-pixel edge, a strip its blue background.
    void framedRoles() {
        QWidget window;
        auto* panel = new QFrame(&window);
        panel->setProperty("role", QStringLiteral("panel"));
        auto* strip = new QFrame(&window);
        strip->setProperty("role", QStringLiteral("strip"));
        auto* box = new QTextEdit(&window);
        box->setProperty("role", QStringLiteral("characteristics"));
        look::StyleByRole(window);
        QCOMPARE(panel->frameStyle(), int(QFrame::Box | QFrame::Plain));
        QCOMPARE(panel->lineWidth(), 1);
        QVERIFY(!panel->autoFillBackground());
        QVERIFY(strip->autoFillBackground());
        QCOMPARE(strip->palette().color(QPalette::Window), QColor(33, 48, 92));
        QCOMPARE(box->palette().color(QPalette::Base), QColor(33, 48, 92));
        QCOMPARE(box->palette().color(QPalette::Text), QColor(255, 192, 128));
        QCOMPARE(box->frameStyle(), int(QFrame::Box | QFrame::Plain));
    }

    // A value keeps its designed centre, a heading its left edge; nothing leaves its container.
    void textsFitTheirText_data() {
        QTest::addColumn<QString>("fit");
        QTest::addColumn<int>("left");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("edge");  // which edge or centre is kept
        QTest::newRow("centre") << "centre" << 100 << "A somewhat longer value"
                                << "centre";
        QTest::newRow("left") << "left" << 40 << "A somewhat longer heading"
                              << "left";
        QTest::newRow("centre near the right edge")
            << "centre" << 250 << "A value far too long to stay centred here"
            << "right";
        QTest::newRow("left near the right edge") << "left" << 280 << "A heading that would run out"
                                                  << "right";
        QTest::newRow("centre near the left edge")
            << "centre" << -20 << "A value far too long to stay centred here"
            << "left0";
    }
    void textsFitTheirText() {
        QFETCH(QString, fit);
        QFETCH(int, left);
        QFETCH(QString, text);
        QFETCH(QString, edge);
        FitFixture f(qPrintable(fit), left, 40);
        const int designedCentre2 = 2 * left + 40;
        FittedTexts texts(f.window);
        texts.setText(f.value, text);
        QCOMPARE(f.value->text(), text);
        const QRect placed = f.value->geometry();
        QCOMPARE(placed.size(), f.value->sizeHint());
        QVERIFY(placed.width() > 40);
        QCOMPARE(placed.top(), 10);
        if (edge == QLatin1String("centre")) {
            QVERIFY(qAbs(2 * placed.x() + placed.width() - designedCentre2) <= 1);
        } else if (edge == QLatin1String("left")) {
            QCOMPARE(placed.x(), left);
        } else if (edge == QLatin1String("right")) {
            QCOMPARE(placed.x() + placed.width(), 300);
        } else {
            QCOMPARE(placed.x(), 0);
        }
    }

    // A value without the property keeps the place and size the form gave it.
    void unmarkedTextKeepsItsPlace() {
        FitFixture f(nullptr, 30, 40);
        FittedTexts texts(f.window);
        texts.setText(f.value, QStringLiteral("A much longer text than before"));
        QCOMPARE(f.value->text(), QStringLiteral("A much longer text than before"));
        QCOMPARE(f.value->geometry(), QRect(30, 10, 40, 20));
    }

    // A heading is read after what was placed before, and labels the value it heads.
    void readingOrderAndHeadings() {
        QWidget window;
        auto* heading = new QLabel(QStringLiteral("Heading"), &window);
        auto* value = new ValueLabel(&window);
        auto* other = new QLabel(QStringLiteral("Other"), &window);
        auto* box = new QTextEdit(&window);
        PlaceLastInOrder({value, heading});
        QCOMPARE(window.children().last(), heading);
        QCOMPARE(window.children().at(window.children().size() - 2), value);
        QVERIFY(window.children().indexOf(other) < window.children().indexOf(value));
        MakeReachable(value, heading);
        QCOMPARE(value->focusPolicy(), Qt::StrongFocus);
        QCOMPARE(heading->buddy(), value);
        MakeReachable(box, nullptr);
        QCOMPARE(box->focusPolicy(), Qt::StrongFocus);
        QCOMPARE(box->textInteractionFlags(),
                 Qt::TextSelectableByKeyboard | Qt::TextSelectableByMouse);
    }
};

QTEST_MAIN(TestWindowLook)
#include "tst_window_look.moc"
