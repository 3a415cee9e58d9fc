// The main window driven as a person would: typing, clicking, menus, links and the keyboard.

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QProxyStyle>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cstdlib>
#include <vector>

#include "app/program.h"
#include "support/saved_files.h"
#include "support/screenshots.h"
#include "support/test_services.h"
#include "windows/frmDisplay.h"
#include "windows/frmFarewell.h"
#include "windows/frmMain.h"
#include "windows/link_label.h"
#include "windows/look.h"
#include "windows/value_label.h"

using namespace lindenmere;

namespace {

// Drives the program's main window as a person would, through a Session that builds a Program on
// test services, shows its window and finds its controls by object name. Each slot builds its own
// Session, or its own Program when start-up is under test, so no window or recorded call carries
// over from one slot to the next. Input arrives as real key and mouse events, QAction triggers,
// and direct calls such as putSavedEntries and CoBrand_Randomize. Results are read from widget
// state, from what the prompts, web and random services record, and from the program's state. Each
// slot ending in _data fills a table of rows, and the slot of the same name runs once per row,
// fetching columns by name.
const QString kOnlyAlphabet = QStringLiteral("Please Enter Only Alphabet");

const QStringList kMonths = {
    QStringLiteral("January"), QStringLiteral("February"), QStringLiteral("March"),
    QStringLiteral("April"),   QStringLiteral("May"),      QStringLiteral("June"),
    QStringLiteral("July"),    QStringLiteral("August"),   QStringLiteral("September"),
    QStringLiteral("October"), QStringLiteral("November"), QStringLiteral("December")};

// Decimal strings from first to last inclusive. For example, Numbers(1900, 2099) gives 200 items,
// "1900" through "2099". When first is greater than last, the list is empty.
QStringList Numbers(int first, int last) {
    QStringList numbers;
    for (int n = first; n <= last; ++n) {
        numbers.append(QString::number(n));
    }
    return numbers;
}

// Collects item texts in index order, so a whole combo box can be checked against a list in one
// QCOMPARE.
QStringList ItemsOf(const QComboBox* list) {
    QStringList items;
    for (int i = 0; i < list->count(); ++i) {
        items.append(list->itemText(i));
    }
    return items;
}

// One program with its main window shown, on services that reach no person and no browser.
struct Session {
    // Declared before program because members are built in declaration order, and Program's
    // constructor is handed t.services, which must already exist.
    testing::TestServices t;
    Program program{t.services};
    // Bound only once program exists; the window belongs to program and lives as long as the
    // Session.
    frmMain& w = program.mainWindow();

    // Showing does not activate the window; slots that need keyboard focus or shortcuts call
    // activate() as well.
    Session() { w.show(); }

    template <typename T>
    T* get(const char* name) const {
        // Searches all descendants for a matching type and object name. A missing or differently
        // typed control ends the whole run through qFatal rather than failing one check, so
        // renaming a control stops every slot that reaches it.
        T* child = w.findChild<T*>(QString::fromLatin1(name));
        if (!child) {
            qFatal("frmMain has no %s", name);
        }
        return child;
    }
    // Shorthands for the three control types reached most often; each fails the same way get does.
    QLineEdit* box(const char* name) const { return get<QLineEdit>(name); }
    QComboBox* list(const char* name) const { return get<QComboBox>(name); }
    QAction* action(const char* name) const { return get<QAction>(name); }

    // Keyboard focus and shortcuts need the window to be the active one.
    bool activate() {
        // Asks for activation at both the application level and the window level. The result tells
        // whether the window system made the window active within QTest's wait.
        QApplication::setActiveWindow(&w);
        w.activateWindow();
        return QTest::qWaitForWindowActive(&w);
    }

    // A click that goes through the window, so it lands on whatever is in front at that point.
    void clickThroughWindow(QWidget* target) {
        // The target's centre is mapped into window coordinates and the click goes to the window
        // handle, so Qt picks the receiver by stacking order. This is how the two bottom banners,
        // which share one rectangle, are told apart; a click sent to the target itself would reach
        // it even when covered.
        const QPoint inWindow = target->mapTo(&w, target->rect().center());
        QTest::mouseClick(w.windowHandle(), Qt::LeftButton, Qt::NoModifier, inWindow);
    }

    // Puts "AB" into the box with the cursor between the letters and types one key there: a
    // key event the way the platform sends it when `text` is given, else as QTest makes it.
    QLineEdit* typeBetweenAAndB(const char* name, int key, int modifiers, const QString& text) {
        QLineEdit* target = box(name);
        // Focus comes first so the box handles the key as the active input would.
        target->setFocus();
        target->setText(QStringLiteral("AB"));
        // Position 1 sits between the letters. Backspace then leaves "B" with the cursor at 0,
        // Delete would leave "A", and a refused key leaves "AB" with the cursor still at 1.
        target->setCursorPosition(1);
        if (text.isEmpty()) {
            QTest::keyClick(target, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        } else {
            // The raw event carries exactly the given text with the given key code, which may be
            // 0. This reproduces keys QTest does not build itself, such as accented letters and
            // control characters.
            QKeyEvent press(QEvent::KeyPress, key, Qt::KeyboardModifiers(modifiers), text);
            QApplication::sendEvent(target, &press);
        }
        return target;
    }

    // Day and month are 1-based and become 0-based indices: 29 February sets day index 28 and
    // month index 1. The year list is not touched.
    void setDate(const char* day, const char* month, int dayOfMonth, int monthNumber) {
        list(day)->setCurrentIndex(dayOfMonth - 1);
        list(month)->setCurrentIndex(monthNumber - 1);
    }
};

}  // namespace

// Each private slot is one test case, and each slot ending in _data supplies the rows its partner
// runs with.
class TestFrmMain : public QObject {
    Q_OBJECT

  private slots:
    // Runs once before any slot, so every window created afterwards gets the program's palette,
    // fonts and style.
    void initTestCase() { look::InstallProgramLook(); }

    void windowFrame() {
        Session s;
        // Sizes and frame geometry are only settled once the window has been exposed.
        QVERIFY(QTest::qWaitForWindowExposed(&s.w));
        // The client area is 591 by 329 pixels, and its top row starts directly below the menu
        // bar's last row, with no gap.
        QCOMPARE(s.w.centralWidget()->size(), QSize(591, 329));
        QCOMPARE(s.w.centralWidget()->geometry().top(), s.w.menuBar()->geometry().bottom() + 1);
        // Equal minimum and maximum sizes make the window fixed-size, and the window must also sit
        // at that size.
        QCOMPARE(s.w.minimumSize(), s.w.maximumSize());
        QCOMPARE(s.w.size(), s.w.minimumSize());
        const Qt::WindowFlags flags = s.w.windowFlags();
        QVERIFY(flags & Qt::WindowCloseButtonHint);
        QVERIFY(!(flags & Qt::WindowMinimizeButtonHint));
        QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
        QVERIFY(!s.w.windowIcon().isNull());
        // Centred before the frame is known, so off by at most the frame's thickness.
        const QPoint offCentre =
            s.w.frameGeometry().center() - s.w.screen()->availableGeometry().center();
        QVERIFY(qAbs(offCentre.x()) <= 8 && qAbs(offCentre.y()) <= 8);
    }

    void geometry_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("container");
        // In pixels, worked out by hand from the designed twips in the comments (15 to a pixel).
        QTest::addColumn<QRect>("rect");
        auto row = [](const char* name, const char* container, QRect rect) {
            QTest::newRow(name) << QString::fromLatin1(name) << QString::fromLatin1(container)
                                << rect;
        };
        // Each row gives a control, the object name of its parent widget, and its rectangle in the
        // parent's coordinates. For example, 8865 by 465 twips divided by 15 gives 591 by 31
        // pixels, and 600 twips down gives y 40.
        row("Label61", "centralwidget", QRect(0, 0, 591, 31));   // 0, 0, 8865, 465
        row("Frame1", "centralwidget", QRect(0, 40, 591, 249));  // 0, 600, 8865, 3735
        row("Label5", "Frame1", QRect(8, 24, 561, 33));          // 120, 360, 8415, 495
        row("Frame4", "Frame1", QRect(8, 64, 161, 145));         // 120, 960, 2415, 2175
        row("cmdOpen", "Frame4", QRect(16, 24, 129, 97));
        row("Frame2", "Frame1", QRect(176, 64, 409, 73));  // 2640, 960, 6135, 1095
        // txtName and txtPartnerName both sit at x 184 within their frames, which
        // formLabelsFitTheirCaptions relies on.
        row("txtName", "Frame2", QRect(184, 16, 209, 19));
        row("cmbDate", "Frame2", QRect(184, 40, 49, 21));   // 2760, 600, 735, 315
        row("cmbMonth", "Frame2", QRect(240, 40, 89, 21));  // 3600, 600, 1335, 315
        row("cmbYear", "Frame2", QRect(336, 40, 57, 21));   // 5040, 600, 855, 315
        row("Frame3", "Frame1", QRect(176, 136, 409, 73));  // 2640, 2040, 6135, 1095
        row("txtPartnerName", "Frame3", QRect(184, 16, 209, 19));
        row("cmbPartnerDate", "Frame3", QRect(184, 40, 49, 21));   // 2760, 600, 735, 315
        row("cmbPartnerMonth", "Frame3", QRect(240, 40, 89, 21));  // 3600, 600, 1335, 315
        row("cmbPartnerYear", "Frame3", QRect(336, 40, 57, 21));   // 5040, 600, 855, 315
        row("Command1", "Frame1", QRect(8, 216, 577, 25));
        // Both banners occupy the same rectangle, so only stacking and visibility decide which one
        // is seen and clicked.
        row("lblFullBrand", "centralwidget", QRect(0, 296, 591, 33));  // 0, 4440, 8865, 495
        row("lblCobrand", "centralwidget", QRect(0, 296, 591, 33));
    }
    void geometry() {
        QFETCH(QString, name);
        QFETCH(QString, container);
        QFETCH(QRect, rect);
        Session s;
        // geometry() is relative to the parent, which is why the parent's name is checked before
        // the rectangle.
        const QWidget* control = s.get<QWidget>(name.toLatin1().constData());
        QCOMPARE(control->parentWidget()->objectName(), container);
        QCOMPARE(control->geometry(), rect);
    }

    // The four form labels size themselves to their captions and stay inside their frames.
    void formLabelsFitTheirCaptions() {
        Session s;
        for (const char* name : {"Label2", "Label4", "Label3", "Label1"}) {
            const QLabel* label = s.get<QLabel>(name);
            // A label narrower than its size hint would clip its caption.
            QVERIFY2(label->width() >= label->sizeHint().width(), name);
            // Only txtName's x is read. The partner frame's box has the same x of 184, so the
            // bound also covers Label3 and Label1 in Frame3.
            QVERIFY2(label->geometry().right() < s.box("txtName")->x(), name);
        }
    }

    void captions() {
        Session s;
        // Captions must match to the character, including trailing spaces and the double spaces in
        // lblCobrand; an & marks the mnemonic letter.
        QCOMPARE(s.get<QPushButton>("Command1")->text(),
                 QStringLiteral("Get My &Celtic Astrology Compatibility"));
        QCOMPARE(s.get<QLabel>("Label5")->text(),
                 QStringLiteral("Know your Celtic Astrology Sign. Get your compatibility with "
                                "your partner on the basis of Celtic Astrology! Just enter your "
                                "birth details and you are all set to go! "));
        QCOMPARE(s.get<QLabel>("lblFullBrand")->text(),
                 QStringLiteral("Home Business Opportunity. Start your own Internet business and "
                                "make money online. Get this software fully branded for your "
                                "website. Click here for more details."));
        QCOMPARE(s.get<QLabel>("lblCobrand")->text(),
                 QStringLiteral("Co-brand this software for your site.  Increase loyalty and "
                                "traffic to your site. Put your site's name &  link here. See "
                                "\"Help\" for details.    Click Here for more info on "
                                "co-branding."));
        // For the top banner, only the presence of a caption is checked.
        QVERIFY(!s.get<QLabel>("Label61")->text().isEmpty());
        QCOMPARE(s.get<QLabel>("Label2")->text(), QStringLiteral("Your Name"));
        QCOMPARE(s.get<QLabel>("Label4")->text(), QStringLiteral("Your Date of Birth"));
        QCOMPARE(s.get<QLabel>("Label3")->text(), QStringLiteral("Your Partner's Name"));
        QCOMPARE(s.get<QLabel>("Label1")->text(), QStringLiteral("Your Partner's Date of Birth"));
        const auto* open = s.get<QPushButton>("cmdOpen");
        const QString openCaption = QStringLiteral(
            "Click Here To Open Previously Saved Celtic Astrology Compatibility Interpretation");
        // cmdOpen has no text of its own. Its caption is exposed to assistive tools through
        // accessibleName and drawn on screen by a child label.
        QCOMPARE(open->accessibleName(), openCaption);
        const auto* wrapped = open->findChild<QLabel*>();
        QVERIFY(wrapped);
        QCOMPARE(wrapped->text(), openCaption);
        QVERIFY(wrapped->wordWrap());
        // The wrapped label must lie wholly inside the button, so no part of the caption spills
        // off the face.
        QVERIFY(open->rect().contains(wrapped->geometry()));
    }

    void look() {
        Session s;
        const QColor black(0, 0, 0), panel(34, 37, 38), strip(33, 48, 92), heading(192, 192, 255),
            green(128, 255, 128);
        QCOMPARE(s.w.centralWidget()->palette().color(QPalette::Window), black);
        QVERIFY(s.w.centralWidget()->autoFillBackground());
        for (const char* name : {"Frame1", "Frame2", "Frame3", "Frame4"}) {
            const auto* frame = s.get<QFrame>(name);
            QCOMPARE(frame->palette().color(QPalette::Window), panel);
            // autoFillBackground is what makes the Window colour actually get painted; without it,
            // the parent's colour shows through.
            QVERIFY(frame->autoFillBackground());
            QCOMPARE(frame->frameShape(), QFrame::NoFrame);
        }
        for (const char* name : {"Label2", "Label4", "Label3", "Label1"}) {
            const auto* label = s.get<QLabel>(name);
            QCOMPARE(label->palette().color(QPalette::WindowText), heading);
            // Form labels leave it off, so the frame's panel colour shows behind their text.
            QVERIFY(!label->autoFillBackground());
            QCOMPARE(label->font().pointSizeF(), 8.25);
            QVERIFY(!label->font().bold());
        }
        const auto* label5 = s.get<QLabel>("Label5");
        QCOMPARE(label5->palette().color(QPalette::WindowText), green);
        QVERIFY(label5->font().bold());
        QVERIFY(label5->alignment() & Qt::AlignHCenter);
        for (const char* name : {"txtName", "txtPartnerName", "cmbDate", "cmbMonth", "cmbYear",
                                 "cmbPartnerDate", "cmbPartnerMonth", "cmbPartnerYear"}) {
            const auto* input = s.get<QWidget>(name);
            // Inputs are checked on the Base and Text roles because line edits and combo boxes
            // paint their field with Base, not Window.
            QCOMPARE(input->palette().color(QPalette::Base), strip);
            QCOMPARE(input->palette().color(QPalette::Text), heading);
            QCOMPARE(input->font().pointSizeF(), 8.25);
        }
        const auto* command1 = s.get<QPushButton>("Command1");
        QCOMPARE(command1->palette().color(QPalette::Button), heading);
        QVERIFY(command1->font().bold());
        QCOMPARE(command1->font().pointSizeF(), 8.25);
        const auto* open = s.get<QPushButton>("cmdOpen");
        // cmdOpen differs from Command1: it has a grey face and a 9-point bold font.
        QCOMPARE(open->palette().color(QPalette::Button), QColor(128, 128, 128));
        QVERIFY(open->font().bold());
        QCOMPARE(open->font().pointSizeF(), 9.0);
        for (const char* name : {"Label61", "lblFullBrand", "lblCobrand"}) {
            const auto* link = s.get<LinkLabel>(name);
            QCOMPARE(link->palette().color(QPalette::Window), strip);
            QCOMPARE(link->palette().color(QPalette::WindowText), heading);
            QVERIFY(link->autoFillBackground());
            QVERIFY(link->font().bold());
            QVERIFY(link->font().underline());
            QCOMPARE(link->font().pointSizeF(), 8.25);
            QVERIFY(link->alignment() & Qt::AlignHCenter);
            // Underline and the pointing hand mark these three labels as links.
            QCOMPARE(link->cursor().shape(), Qt::PointingHandCursor);
        }
        // Every control is drawn in the installed family the design fonts map to.
        QCOMPARE(QFontInfo(command1->font()).family(), QStringLiteral("DejaVu Sans"));
    }

    void listsFilledAndPreselected() {
        Session s;
        // 31 days and 200 years, from 1900 to 2099, are generated rather than spelled out.
        const QStringList days = Numbers(1, 31), years = Numbers(1900, 2099);
        for (const char* prefix : {"cmb", "cmbPartner"}) {
            const QString p = QString::fromLatin1(prefix);
            // Names are built from a prefix: "cmb" plus "Date" gives cmbDate, and "cmbPartner"
            // plus "Date" gives cmbPartnerDate.
            const auto* day = s.list((p + QStringLiteral("Date")).toLatin1().constData());
            const auto* month = s.list((p + QStringLiteral("Month")).toLatin1().constData());
            const auto* year = s.list((p + QStringLiteral("Year")).toLatin1().constData());
            QCOMPARE(ItemsOf(day), days);
            QCOMPARE(ItemsOf(month), kMonths);
            QCOMPARE(ItemsOf(year), years);
            for (const QComboBox* list : {day, month, year}) {
                // Every list starts on its first item and cannot be typed into, so only listed
                // values can be chosen.
                QCOMPARE(list->currentIndex(), 0);
                QVERIFY(!list->isEditable());
            }
        }
        QVERIFY(s.box("txtName")->text().isEmpty());
        QVERIFY(s.box("txtPartnerName")->text().isEmpty());
        // entries() reports each selection as both text and 0-based index; with nothing chosen,
        // that is 1 January 1900 at index 0.
        const BirthEntries entries = s.w.entries();
        QCOMPARE(entries.you.day.text, QStringLiteral("1"));
        QCOMPARE(entries.partner.month.text, QStringLiteral("January"));
        QCOMPARE(entries.partner.year.text, QStringLiteral("1900"));
        QCOMPARE(entries.you.year.index, qint16(0));
    }

    void smallLettersBecomeCapitals_data() {
        QTest::addColumn<QString>("boxName");
        QTest::newRow("your name") << QStringLiteral("txtName");
        QTest::newRow("partner's name") << QStringLiteral("txtPartnerName");
    }
    void smallLettersBecomeCapitals() {
        QFETCH(QString, boxName);
        Session s;
        // keyClicks sends one key event per character, so upper-casing happens as each letter is
        // typed, without leaving the box.
        QLineEdit* box = s.box(boxName.toLatin1().constData());
        QTest::keyClicks(box, QStringLiteral("anna maria"));
        QCOMPARE(box->text(), QStringLiteral("ANNA MARIA"));
        // Capitals stay capital and mixed case becomes all capitals, so " XyZ" appends " XYZ".
        QTest::keyClicks(box, QStringLiteral(" XyZ"));
        QCOMPARE(box->text(), QStringLiteral("ANNA MARIA XYZ"));
        // Neither letters nor spaces raise any prompt.
        QVERIFY(s.t.prompts.messages.isEmpty());
    }

    void refusedKeys_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("text");  // sent as a raw key event when not empty
        QTest::newRow("digit") << int(Qt::Key_7) << int(Qt::NoModifier) << QString();
        QTest::newRow("hyphen") << int(Qt::Key_Minus) << int(Qt::NoModifier) << QString();
        QTest::newRow("apostrophe") << int(Qt::Key_Apostrophe) << int(Qt::NoModifier) << QString();
        QTest::newRow("full stop") << int(Qt::Key_Period) << int(Qt::NoModifier) << QString();
        QTest::newRow("accented letter")
            << int(Qt::Key_Eacute) << int(Qt::NoModifier) << QStringLiteral("é");
        // Key code 0 with only text: the refusal has to come from the typed text, since there is
        // no key code to judge by.
        QTest::newRow("accented capital via a raw event")
            << 0 << int(Qt::NoModifier) << QStringLiteral("Ä");
        QTest::newRow("Ctrl+V") << int(Qt::Key_V) << int(Qt::ControlModifier) << QString();
        QTest::newRow("Ctrl+V as a control character")
            << int(Qt::Key_V) << int(Qt::ControlModifier) << QStringLiteral("\x16");
        // Copy, cut, undo and select-all are refused as well, not only paste.
        QTest::newRow("Ctrl+C") << int(Qt::Key_C) << int(Qt::ControlModifier) << QString();
        QTest::newRow("Ctrl+X") << int(Qt::Key_X) << int(Qt::ControlModifier) << QString();
        QTest::newRow("Ctrl+Z") << int(Qt::Key_Z) << int(Qt::ControlModifier) << QString();
        QTest::newRow("Ctrl+A") << int(Qt::Key_A) << int(Qt::ControlModifier) << QString();
        QTest::newRow("Meta+V") << int(Qt::Key_V) << int(Qt::MetaModifier) << QString();
    }
    void refusedKeys() {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(QString, text);
        Session s;
        QVERIFY(s.activate());
        // With text on the clipboard, a paste that slipped through would change "AB" and fail the
        // compare.
        QApplication::clipboard()->setText(QStringLiteral("PASTED"));
        for (const char* name : {"txtName", "txtPartnerName"}) {
            // Cleared for each box so that exactly one prompt is counted per box.
            s.t.prompts.messages.clear();
            const QLineEdit* box = s.typeBetweenAAndB(name, key, modifiers, text);
            QCOMPARE(box->text(), QStringLiteral("AB"));
            // This guards against Ctrl+A: select-all would leave the text unchanged but selected.
            QVERIFY(!box->hasSelectedText());
            // Exactly one prompt: the fixed message, an information icon, only an OK button, and
            // the main window as parent.
            QCOMPARE(s.t.prompts.messages.size(), 1);
            const testing::ScriptedPrompts::Message& m = s.t.prompts.messages.first();
            QCOMPARE(m.text, kOnlyAlphabet);
            QCOMPARE(m.icon, MessageIcon::Information);
            QCOMPARE(m.buttons, PromptButtons::Ok);
            QCOMPARE(m.parent, &s.w);
        }
    }

    // Alt with a letter is a shortcut, never typing: one that no command answers types nothing
    // and asks nothing of the person (a mistyped name it is not).
    void shortcutsTypeNothing_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("text");  // what the platform reports the key types
        // None of the mnemonics in the captions checked by captions and menus uses Q, Z, 7 or
        // Space. Alt+C does bind one, which is why it is tested separately in altCStartsTheRun.
        QTest::newRow("Alt+Q") << int(Qt::Key_Q) << int(Qt::AltModifier) << QStringLiteral("q");
        QTest::newRow("Alt+Shift+Q")
            << int(Qt::Key_Q) << int(Qt::AltModifier | Qt::ShiftModifier) << QStringLiteral("Q");
        QTest::newRow("Alt+Z") << int(Qt::Key_Z) << int(Qt::AltModifier) << QStringLiteral("z");
        QTest::newRow("Alt+7") << int(Qt::Key_7) << int(Qt::AltModifier) << QStringLiteral("7");
        QTest::newRow("Alt+Space")
            << int(Qt::Key_Space) << int(Qt::AltModifier) << QStringLiteral(" ");
    }
    void shortcutsTypeNothing() {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(QString, text);
        Session s;
        QVERIFY(s.activate());
        for (const char* name : {"txtName", "txtPartnerName"}) {
            QLineEdit* box = s.box(name);
            box->setFocus();
            box->setText(QStringLiteral("AB"));
            box->setCursorPosition(1);
            // The same key arrives twice, once as QTest builds it and once as a raw event carrying
            // the platform's text, and neither path may type a character.
            QTest::keyClick(box, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
            QKeyEvent press(QEvent::KeyPress, key, Qt::KeyboardModifiers(modifiers), text);
            QApplication::sendEvent(box, &press);
            QCOMPARE(box->text(), QStringLiteral("AB"));
        }
        QVERIFY(s.t.prompts.messages.isEmpty());
        QVERIFY(s.w.isVisible());
        // The display window may not exist yet; if it does, it must still be hidden, which shows
        // that no comparison ran.
        QVERIFY(!s.program.hasDisplayWindow() || !s.program.displayWindow().isVisible());
    }

    // The name filter lets two control codes through: 8, the backspace, and 13, the carriage
    // return. Typed with Ctrl (Ctrl+H, Ctrl+M) they do what Backspace and Enter do, and neither
    // is refused.
    void controlCodesEightAndThirteenPass_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("text");  // sent as a raw key event when not empty
        QTest::addColumn<QString>("after");
        // after and cursor are the box's text and cursor position once the key has been handled in
        // "AB" with the cursor at 1.
        QTest::addColumn<int>("cursor");
        QTest::newRow("8: Ctrl+H")
            << int(Qt::Key_H) << int(Qt::ControlModifier) << QString() << QStringLiteral("B") << 0;
        QTest::newRow("8: Ctrl+H as a control character")
            << int(Qt::Key_H) << int(Qt::ControlModifier) << QStringLiteral("\x08")
            << QStringLiteral("B") << 0;
        QTest::newRow("8: Ctrl+Shift+H")
            << int(Qt::Key_H) << int(Qt::ControlModifier | Qt::ShiftModifier) << QString()
            << QStringLiteral("B") << 0;
        QTest::newRow("8: Backspace") << int(Qt::Key_Backspace) << int(Qt::NoModifier)
                                      << QStringLiteral("\b") << QStringLiteral("B") << 0;
        // Code 13 leaves both text and cursor alone, because a line edit inserts nothing for
        // Enter.
        QTest::newRow("13: Ctrl+M")
            << int(Qt::Key_M) << int(Qt::ControlModifier) << QString() << QStringLiteral("AB") << 1;
        QTest::newRow("13: Ctrl+M as a control character")
            << int(Qt::Key_M) << int(Qt::ControlModifier) << QStringLiteral("\r")
            << QStringLiteral("AB") << 1;
        QTest::newRow("13: Enter") << int(Qt::Key_Return) << int(Qt::NoModifier)
                                   << QStringLiteral("\r") << QStringLiteral("AB") << 1;
    }
    void controlCodesEightAndThirteenPass() {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(QString, text);
        QFETCH(QString, after);
        QFETCH(int, cursor);
        Session s;
        QVERIFY(s.activate());
        for (const char* name : {"txtName", "txtPartnerName"}) {
            const QLineEdit* box = s.typeBetweenAAndB(name, key, modifiers, text);
            QCOMPARE(box->text(), after);
            QCOMPARE(box->cursorPosition(), cursor);
        }
        // Neither code raises a prompt or starts a comparison, in either box.
        QVERIFY(s.t.prompts.messages.isEmpty());
        QVERIFY(s.w.isVisible());
        QVERIFY(!s.program.hasDisplayWindow() || !s.program.displayWindow().isVisible());
    }

    // The open button's caption is drawn by a label over the button's face; the keyboard focus
    // must still show on it, plainly, as it does on the other buttons.
    void openButtonShowsTheKeyboardFocus() {
        Session s;
        QVERIFY(s.activate());
        auto* open = s.get<QPushButton>("cmdOpen");
        auto* compare = s.get<QPushButton>("Command1");
        // Command1 holds the focus when the window opens; QTRY waits because focus arrives through
        // events.
        QTRY_COMPARE(QApplication::focusWidget(), compare);
        // Each button is grabbed once with focus and once without, before and after the focus
        // moves, so each pair differs only in focus.
        const QImage openWithout = open->grab().toImage();
        const QImage compareWith = compare->grab().toImage();
        // TabFocusReason makes this count as keyboard focus, which some styles require before they
        // draw a focus frame.
        open->setFocus(Qt::TabFocusReason);
        QTRY_COMPARE(QApplication::focusWidget(), open);
        const QImage openWith = open->grab().toImage();
        const QImage compareWithout = compare->grab().toImage();
        // Pixels that change by more than a quarter of the scale in some channel: a shade that
        // no one can see does not count.
        const auto plainlyChanged = [](const QImage& a, const QImage& b) {
            int changed = 0;
            for (int y = 0; y < std::min(a.height(), b.height()); ++y) {
                for (int x = 0; x < std::min(a.width(), b.width()); ++x) {
                    const QColor p = a.pixelColor(x, y), q = b.pixelColor(x, y);
                    // Only the area both images share is compared, and a pixel counts once no
                    // matter how many of its channels moved.
                    if (std::max({std::abs(p.red() - q.red()), std::abs(p.green() - q.green()),
                                  std::abs(p.blue() - q.blue())}) > 64) {
                        ++changed;
                    }
                }
            }
            return changed;
        };
        const int openChange = plainlyChanged(openWithout, openWith);
        const int compareChange = plainlyChanged(compareWithout, compareWith);
        // At least 100 plainly changed pixels are required on each button, so a mark too faint or
        // too small fails; the message reports the count.
        QVERIFY2(openChange >= 100, qPrintable(QString::number(openChange)));
        QVERIFY2(compareChange >= 100, qPrintable(QString::number(compareChange)));
        // Both images are saved for a person to compare, and KeepScreenshot reports whether saving
        // worked.
        QVERIFY(testing::KeepScreenshot(openWithout, QStringLiteral("cmdOpen-without-focus.png")));
        QVERIFY(testing::KeepScreenshot(openWith, QStringLiteral("cmdOpen-with-focus.png")));
    }

    void keysThatPass() {
        Session s;
        QVERIFY(s.activate());
        QLineEdit* box = s.box("txtName");
        box->setFocus();
        // Trace: "ab" gives "AB"; Space then C give "AB C"; Backspace gives "AB ". Return and
        // keypad Enter change nothing. Home then Right puts the cursor after A, and Delete removes
        // B, leaving "A ". End, Ctrl+Left and a lone Shift change nothing.
        QTest::keyClicks(box, QStringLiteral("ab"));
        QTest::keyClick(box, Qt::Key_Space);
        QTest::keyClick(box, Qt::Key_C);
        QCOMPARE(box->text(), QStringLiteral("AB C"));
        QTest::keyClick(box, Qt::Key_Backspace);
        QCOMPARE(box->text(), QStringLiteral("AB "));
        QTest::keyClick(box, Qt::Key_Return);
        QTest::keyClick(box, Qt::Key_Enter, Qt::KeypadModifier);
        QTest::keyClick(box, Qt::Key_Home);
        QTest::keyClick(box, Qt::Key_Right);
        QTest::keyClick(box, Qt::Key_Delete);
        QCOMPARE(box->text(), QStringLiteral("A "));
        QTest::keyClick(box, Qt::Key_End);
        QTest::keyClick(box, Qt::Key_Left, Qt::ControlModifier);
        QTest::keyClick(box, Qt::Key_Shift);
        QCOMPARE(box->text(), QStringLiteral("A "));
        QVERIFY(s.t.prompts.messages.isEmpty());
    }

    // Whatever puts text into a box without typing it, such as a saved comparison, is not filtered.
    void putSavedEntries_data() {
        QTest::addColumn<CurrentComparison>("saved");
        QTest::addColumn<QStringList>("expected");  // name, day, month, year for each person
        QTest::newRow("all eight")
            << CurrentComparison{{"ANNA", 29, "February", 1984}, {"BOB", 7, "November", 2099}}
            << QStringList{"ANNA", "29", "February", "1984", "BOB", "7", "November", "2099"};
        // Lower case, a digit and an apostrophe are kept as given, though typing would upper-case
        // the letters and refuse the digit and apostrophe.
        QTest::newRow("names as they stand")
            << CurrentComparison{{"anna 2", 1, "January", 1900}, {"o'neil", 1, "January", 1900}}
            << QStringList{"anna 2", "1", "January", "1900", "o'neil", "1", "January", "1900"};
        // 32 is past the last day and -1 is no day; lower-case "february" and "Nov" match no month
        // text exactly; 2100 and 1899 lie outside the years. So the preset 5 June 1950 stays in
        // both rows.
        QTest::newRow("values matching no entry keep the selection")
            << CurrentComparison{{"ANNA", 32, "february", 2100}, {"BOB", -1, "Nov", 1899}}
            << QStringList{"ANNA", "5", "June", "1950", "BOB", "5", "June", "1950"};
        QTest::newRow("0 is no day and no year")
            << CurrentComparison{{"ANNA", 0, "March", 0}, {"BOB", 0, "May", 0}}
            << QStringList{"ANNA", "5", "March", "1950", "BOB", "5", "May", "1950"};
        // A default partner entry: its empty name still replaces EARLIER, while its date leaves
        // the preset selection alone.
        QTest::newRow("missing values")
            << CurrentComparison{{"ANNA", 12, "March", 0}, {}}
            << QStringList{"ANNA", "12", "March", "1950", "", "5", "June", "1950"};
    }
    void putSavedEntries() {
        QFETCH(CurrentComparison, saved);
        QFETCH(QStringList, expected);
        Session s;
        // EARLIER shows that a saved name always replaces the box text, even when the saved name
        // is empty.
        s.box("txtPartnerName")->setText(QStringLiteral("EARLIER"));
        for (const char* prefix : {"cmb", "cmbPartner"}) {
            const QString p = QString::fromLatin1(prefix);
            // Indices 4, 5 and 50 preselect 5, June and 1950 in both rows, which are the values a
            // non-matching saved entry must leave in place.
            s.list((p + QStringLiteral("Date")).toLatin1().constData())->setCurrentIndex(4);
            s.list((p + QStringLiteral("Month")).toLatin1().constData())->setCurrentIndex(5);
            s.list((p + QStringLiteral("Year")).toLatin1().constData())->setCurrentIndex(50);
        }
        s.w.putSavedEntries(saved);
        const BirthEntries e = s.w.entries();
        QCOMPARE((QStringList{e.you.name, e.you.day.text, e.you.month.text, e.you.year.text,
                              e.partner.name, e.partner.day.text, e.partner.month.text,
                              e.partner.year.text}),
                 expected);
        // Indices must agree with the texts: day 29 is index 28, year 1984 is index 84, and a
        // month's index is its place in kMonths.
        QCOMPARE(e.you.day.index, qint16(e.you.day.text.toInt() - 1));
        QCOMPARE(e.partner.year.index, qint16(e.partner.year.text.toInt() - 1900));
        QCOMPARE(e.you.month.index, qint16(kMonths.indexOf(e.you.month.text)));
        QVERIFY(s.t.prompts.messages.isEmpty());
    }

    void validationThroughTheButton_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("day");  // day and month numbers, 1-based
        QTest::addColumn<int>("month");
        QTest::addColumn<QString>("partnerName");
        QTest::addColumn<int>("partnerDay");
        QTest::addColumn<int>("partnerMonth");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("icon");
        QTest::addColumn<QString>("focus");  // the box that gets the focus; empty: none moves
        // Name prompts carry no icon; date prompts carry an information icon.
        const int none = int(MessageIcon::None), info = int(MessageIcon::Information);
        const QString yourName = QStringLiteral("Please Enter Your Name !");
        const QString yourDate = QStringLiteral("Please Enter Correct Date Of Birth");
        const QString yourFebruary = QStringLiteral("Please Enter Your Correct Date Of Birth");
        const QString partnerName = QStringLiteral("Please Enter Your Partner's Name !");
        const QString partnerDate =
            QStringLiteral("Please Enter Correct Date Of Birth Of Your Partner");
        const QString txtName = QStringLiteral("txtName");
        const QString txtPartnerName = QStringLiteral("txtPartnerName");
        // The button applies its checks in this order: your name, your date, partner's name,
        // partner's date. A row that fails an earlier check never reaches the later ones, as "your
        // name empty, wrong date" shows.
        QTest::newRow("both names empty")
            << "" << 1 << 1 << "" << 1 << 1 << yourName << none << txtName;
        QTest::newRow("your name empty, wrong date")
            << "" << 31 << 4 << "B" << 1 << 1 << yourName << none << txtName;
        QTest::newRow("31 April, partner empty")
            << "A" << 31 << 4 << "" << 1 << 1 << yourDate << info << QString();
        QTest::newRow("31 June") << "A" << 31 << 6 << "B" << 1 << 1 << yourDate << info
                                 << QString();
        QTest::newRow("31 September")
            << "A" << 31 << 9 << "B" << 1 << 1 << yourDate << info << QString();
        QTest::newRow("31 November")
            << "A" << 31 << 11 << "B" << 1 << 1 << yourDate << info << QString();
        // February has its own wording for your date, and both 30 and 31 February are refused; the
        // partner's February fault uses the general partner date message.
        QTest::newRow("30 February")
            << "A" << 30 << 2 << "B" << 1 << 1 << yourFebruary << info << QString();
        QTest::newRow("31 February")
            << "A" << 31 << 2 << "B" << 1 << 1 << yourFebruary << info << QString();
        QTest::newRow("partner's name empty")
            << "A" << 1 << 1 << "" << 31 << 4 << partnerName << none << txtPartnerName;
        QTest::newRow("partner's 31 April")
            << "A" << 1 << 1 << "B" << 31 << 4 << partnerDate << info << QString();
        QTest::newRow("partner's 30 February")
            << "A" << 1 << 1 << "B" << 30 << 2 << partnerDate << info << QString();
    }
    void validationThroughTheButton() {
        QFETCH(QString, name);
        QFETCH(int, day);
        QFETCH(int, month);
        QFETCH(QString, partnerName);
        QFETCH(int, partnerDay);
        QFETCH(int, partnerMonth);
        QFETCH(QString, message);
        QFETCH(int, icon);
        QFETCH(QString, focus);
        Session s;
        QVERIFY(s.activate());
        s.box("txtName")->setText(name);
        s.box("txtPartnerName")->setText(partnerName);
        // Years stay at 1900, so only day and month vary between rows.
        s.setDate("cmbDate", "cmbMonth", day, month);
        s.setDate("cmbPartnerDate", "cmbPartnerMonth", partnerDay, partnerMonth);
        auto* command1 = s.get<QPushButton>("Command1");

        // A real mouse click on the button, as a person would make it.
        QTest::mouseClick(command1, Qt::LeftButton);

        // messageTexts holds every prompt shown, so matching a one-item list proves exactly one
        // appeared.
        QCOMPARE(s.t.prompts.messageTexts(), QStringList{message});
        QCOMPARE(int(s.t.prompts.messages.first().icon), icon);
        QCOMPARE(s.t.prompts.messages.first().buttons, PromptButtons::Ok);
        QCOMPARE(s.t.prompts.messages.first().parent, &s.w);
        // With no box named, focus stays on Command1, which has held it since the window opened; a
        // name fault moves focus into the empty name box.
        QWidget* expectedFocus =
            focus.isEmpty() ? static_cast<QWidget*>(command1) : s.box(focus.toLatin1().constData());
        QTRY_COMPARE(QApplication::focusWidget(), expectedFocus);
        QVERIFY(s.w.isVisible());
        // A refused run creates no display window and leaves the program state at its defaults.
        QVERIFY(!s.program.hasDisplayWindow());
        QCOMPARE(s.program.state().current, CurrentComparison{});
        QCOMPARE(s.program.state().result, ComparisonResult{});
        // Calling the check directly again gives the same refusal, since the entries have not
        // changed.
        QVERIFY(!s.w.ValidateBirthDetails());
    }

    // The classic style draws the forms unless the user asked for another one.
    void programStyle_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("chosen");
        QTest::newRow("none") << QStringList{} << false;
        // Other options, including a lone file name, choose no style.
        QTest::newRow("other options") << QStringList{"-platform", "xcb", "x.lnd"} << false;
        QTest::newRow("-style NAME") << QStringList{"-style", "fusion"} << true;
        QTest::newRow("-style=NAME") << QStringList{"-style=fusion"} << true;
        QTest::newRow("--style NAME") << QStringList{"--style", "fusion"} << true;
        // -stylesheet begins with "-style" but is a different option, so it must not count.
        QTest::newRow("a name like it") << QStringList{"-stylesheet", "x.qss"} << false;
    }
    void programStyle() {
        QFETCH(QStringList, arguments);
        QFETCH(bool, chosen);
        // storage owns the bytes and argv only points into them, so storage must stay alive for
        // the call. The first entry stands in the place argv[0] conventionally holds, the program
        // name.
        std::vector<QByteArray> storage{QByteArray("lindenmere")};
        for (const QString& argument : arguments) {
            storage.push_back(argument.toLocal8Bit());
        }
        std::vector<char*> argv;
        for (QByteArray& argument : storage) {
            argv.push_back(argument.data());
        }
        QCOMPARE(look::StyleChosenOnCommandLine(int(argv.size()), argv.data()), chosen);
        // The running application's own style is checked only when the environment does not force
        // one.
        if (qEnvironmentVariableIsEmpty("QT_STYLE_OVERRIDE")) {
            const QStyle* style = QApplication::style();
            if (const auto* program = qobject_cast<const QProxyStyle*>(style)) {
                style = program->baseStyle();  // it hands out some icons itself
            }
            QCOMPARE(style->name(), QStringLiteral("windows"));
        }
    }

    // Start shows the main window; once it is on screen the result window is made ready,
    // hidden, and the first comparison shows that very window.
    void startPreparesTheResultWindowOnceShown() {
        testing::TestServices t;
        Program program(t.services);
        program.start();
        frmMain& w = program.mainWindow();
        QVERIFY(w.isVisible());
        QVERIFY(t.prompts.messages.isEmpty());  // no reminder on a first start
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QClipboard* clipboard = QApplication::clipboard();
        clipboard->setText(QStringLiteral("copied before the start"));
        // QTRY because the display window is created once the main window has been exposed, not
        // during start() itself.
        QTRY_VERIFY(program.hasDisplayWindow());
        frmDisplay& display = program.displayWindow();
        QVERIFY(!display.isVisible());
        // Preparing the window is no comparison: what the person copied stays on the clipboard.
        QTest::qWait(200);
        // The 200 ms wait lets deferred work from preparing the window run before the clipboard is
        // read.
        QCOMPARE(clipboard->text(), QStringLiteral("copied before the start"));
        // The native window already exists even though the display window has never been shown.
        QVERIFY(display.testAttribute(Qt::WA_WState_Created));
        QVERIFY(w.isVisible());

        w.findChild<QLineEdit*>(QStringLiteral("txtName"))->setText(QStringLiteral("ANNA"));
        w.findChild<QLineEdit*>(QStringLiteral("txtPartnerName"))->setText(QStringLiteral("BOB"));
        // Command1_Click is called directly, bypassing the button, with both dates left at 1
        // January 1900.
        w.Command1_Click();
        QCOMPARE(clipboard->text(), QString());  // the first run empties it
        // The first comparison reuses the prepared window instead of creating another.
        QCOMPARE(&program.displayWindow(), &display);
        QVERIFY(display.isVisible());
        QVERIFY(!w.isVisible());
        QCOMPARE(display.findChild<ValueLabel*>(QStringLiteral("lblYourName"))->text(),
                 QStringLiteral("ANNA"));
        // The pictures, held back while the window was prepared unseen, are there once shown.
        for (const char* box : {"picCeltic", "picPartnerCeltic"}) {
            QVERIFY(!display.findChild<QLabel*>(QString::fromLatin1(box))->pixmap().isNull());
        }
    }

    void validRun_data() {
        QTest::addColumn<bool>("fromMenu");
        QTest::newRow("Command1") << false;
        QTest::newRow("mnuAstro") << true;
    }
    void validRun() {
        QFETCH(bool, fromMenu);
        Session s;
        QVERIFY(s.activate());
        // The trailing space survives typing. The stored name below drops it, while the summary
        // name and tab caption keep it.
        QTest::keyClicks(s.box("txtName"), QStringLiteral("anna "));
        QTest::keyClicks(s.box("txtPartnerName"), QStringLiteral("bob"));
        s.setDate("cmbDate", "cmbMonth", 29, 2);
        // Year index 84 is 1984, and index 199 is 2099, the last year in the list.
        s.list("cmbYear")->setCurrentIndex(84);
        s.setDate("cmbPartnerDate", "cmbPartnerMonth", 15, 8);
        s.list("cmbPartnerYear")->setCurrentIndex(199);

        // Both routes, the File menu action and the button, must produce the same run.
        if (fromMenu) {
            s.action("mnuAstro")->trigger();
        } else {
            QTest::mouseClick(s.get<QPushButton>("Command1"), Qt::LeftButton);
        }

        // A valid run raises no prompt, hides the main window and shows the display window.
        QVERIFY(s.t.prompts.messages.isEmpty());
        QVERIFY(!s.w.isVisible());
        QVERIFY(s.program.hasDisplayWindow());
        QVERIFY(s.program.displayWindow().isVisible());
        const ProgramState& state = s.program.state();
        QCOMPARE(state.current.you,
                 (BirthDetails{QStringLiteral("ANNA"), 29, QStringLiteral("February"), 1984}));
        QCOMPARE(state.current.partner,
                 (BirthDetails{QStringLiteral("BOB"), 15, QStringLiteral("August"), 2099}));
        QCOMPARE(state.result.you.summaryName, QStringLiteral("ANNA "));
        QCOMPARE(state.result.you.summaryDateOfBirth, QStringLiteral("29/February/1984"));
        QCOMPARE(state.result.partner.summaryDateOfBirth, QStringLiteral("15/August/2099"));
        QCOMPARE(state.result.you.characteristicsTabCaption,
                 QStringLiteral("ANNA 's Characteristics"));
        QCOMPARE(state.result.selectedTab, 2);
        QVERIFY(state.result.verdict.has_value());
        // Hidden, not emptied: the entries are there when the window comes back.
        QCOMPARE(s.box("txtName")->text(), QStringLiteral("ANNA "));
        QCOMPARE(s.box("txtPartnerName")->text(), QStringLiteral("BOB"));
        QCOMPARE(s.list("cmbDate")->currentIndex(), 28);
        QCOMPARE(s.list("cmbPartnerYear")->currentText(), QStringLiteral("2099"));
    }

    void altCStartsTheRun() {
        Session s;
        QVERIFY(s.activate());
        // Sent to the window handle, so the active window resolves Alt+C as a mnemonic, bound by
        // the & before C in Command1's caption. Both names are empty, so the run stops at its
        // first check.
        QTest::keyClick(s.w.windowHandle(), Qt::Key_C, Qt::AltModifier);
        // The mnemonic presses the button visibly and clicks it a moment later.
        QTRY_COMPARE(s.t.prompts.messageTexts(),
                     QStringList{QStringLiteral("Please Enter Your Name !")});
    }

    void menus() {
        Session s;
        QMenuBar* bar = s.w.menuBar();
        auto* file = s.get<QMenu>("mnuFile");
        auto* help = s.get<QMenu>("mnuHelp");
        // On the bar come the two menus first, then two actions placed directly on the bar.
        QCOMPARE(bar->actions(),
                 (QList<QAction*>{file->menuAction(), help->menuAction(), s.action("mnuDonate"),
                                  s.action("mnumakemoney")}));
        QCOMPARE(file->title(), QStringLiteral("&File"));
        QCOMPARE(help->title(), QStringLiteral("&Help"));
        QCOMPARE(file->actions(), (QList<QAction*>{s.action("mnuopenprevious"),
                                                   s.action("mnuAstro"), s.action("mnuExit")}));
        QCOMPARE(help->actions(), (QList<QAction*>{s.action("mnuOnline"), s.action("mnuVisit"),
                                                   s.action("mnuHelp1"), s.action("mnuUpdate"),
                                                   s.action("mnuHelp2"), s.action("mnuAbout")}));
        // mnuHelp1 and mnuHelp2 are separators, which is why they have no entry in the caption
        // table below.
        QVERIFY(s.action("mnuHelp1")->isSeparator());
        QVERIFY(s.action("mnuHelp2")->isSeparator());
        const std::pair<const char*, const char*> texts[] = {
            {"mnuopenprevious",
             "Click Here To Open Previously Saved Celtic Astrology Compatibility Interpretation"},
            {"mnuAstro", "Get My &Celtic Astrology Compatibility"},
            {"mnuExit", "E&xit"},
            {"mnuOnline", "&Online Help"},
            {"mnuVisit", "&Visit Us Online"},
            {"mnuUpdate", "Check for Software &Update"},
            {"mnuAbout", "&About Software"},
            {"mnuDonate", "&Donate"},
            {"mnumakemoney", "Make Money &Online"}};
        for (const auto& [name, text] : texts) {
            QCOMPARE(s.action(name)->text(), QString::fromUtf8(text));
        }
        // Make Money Online exists but is hidden; lblFullBrand opens the same page, as pagesOpened
        // shows.
        QVERIFY(!s.action("mnumakemoney")->isVisible());
        QVERIFY(s.action("mnuDonate")->isVisible());
    }

    void pagesOpened_data() {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("page");
        // Each row pairs a menu action or link label with the page name the web service must
        // receive.
        QTest::newRow("mnuOnline") << "mnuOnline"
                                   << "help-web-page";
        QTest::newRow("mnuVisit") << "mnuVisit"
                                  << "home-page";
        QTest::newRow("mnuUpdate") << "mnuUpdate"
                                   << "download-web-page";
        QTest::newRow("mnuDonate") << "mnuDonate"
                                   << "donate";
        QTest::newRow("mnumakemoney") << "mnumakemoney"
                                      << "fully-branded";
        QTest::newRow("Label61") << "Label61"
                                 << "home-page";
        QTest::newRow("lblFullBrand") << "lblFullBrand"
                                      << "fully-branded";
        QTest::newRow("lblCobrand") << "lblCobrand"
                                    << "co-brand";
    }
    void pagesOpened() {
        QFETCH(QString, control);
        QFETCH(QString, page);
        Session s;
        QVERIFY(QTest::qWaitForWindowExposed(&s.w));
        const QByteArray name = control.toLatin1();
        // Running twice shows a second command opens the page again rather than being ignored;
        // openedAddresses grows by one each time.
        for (int time = 1; time <= 2; ++time) {  // each command opens the page again
            // Link labels are raised and clicked through the window, because lblFullBrand and
            // lblCobrand share one rectangle and only the one in front takes the click. Any other
            // name is an action, and it is triggered.
            if (auto* link = s.w.findChild<LinkLabel*>(control)) {
                link->raise();
                s.clickThroughWindow(link);
            } else {
                s.action(name.constData())->trigger();
            }
            // QStringList(time, url) is time copies of one address, so the second pass expects
            // two.
            QCOMPARE(s.t.web.openedAddresses(), QStringList(time, testing::PageUrl(page)));
        }
        QVERIFY(s.t.prompts.messages.isEmpty());
        QVERIFY(s.w.isVisible());
    }

    void aboutIsModal() {
        Session s;
        QString seen;  // the modal window's name; the window itself is gone once closed
        QTimer closer;
        closer.setInterval(10);
        // Fires every 10 ms while the About command runs, closing each visible modal top-level
        // window and keeping its object name.
        connect(&closer, &QTimer::timeout, &closer, [&] {
            for (QWidget* window : QApplication::topLevelWidgets()) {
                if (window->isVisible() && window->isModal()) {
                    seen = window->objectName();
                    window->close();
                }
            }
        });
        closer.start();
        s.action("mnuAbout")->trigger();
        closer.stop();
        // Only the object name is compared, because it was read before the window closed.
        QCOMPARE(seen, QStringLiteral("frmAbout"));
        // About opens no web page.
        QVERIFY(s.t.web.opened.isEmpty());
        QVERIFY(s.w.isVisible());
    }

    // The banner for each of the six draws: odd ones bring lblCobrand to the front, even ones
    // lblFullBrand, and the banner in front opens its own page.
    void coBrandRandomize_data() {
        QTest::addColumn<int>("draw");
        QTest::addColumn<QString>("front");
        QTest::addColumn<QString>("behind");
        QTest::addColumn<QString>("address");
        // Full addresses are spelled out here, whereas pagesOpened builds them from page names
        // through testing::PageUrl.
        const QString coBrand =
            QStringLiteral("https://www.fernhollowsoftwares.com/lindenmere/ssd.php?page=co-brand");
        const QString fullyBranded = QStringLiteral(
            "https://www.fernhollowsoftwares.com/lindenmere/ssd.php?page=fully-branded");
        // addRow names each row from its draw, for example "draw 3".
        const auto row = [](int draw, const char* front, const char* behind, const QString& page) {
            QTest::addRow("draw %d", draw)
                << draw << QString::fromLatin1(front) << QString::fromLatin1(behind) << page;
        };
        row(1, "lblCobrand", "lblFullBrand", coBrand);
        row(2, "lblFullBrand", "lblCobrand", fullyBranded);
        row(3, "lblCobrand", "lblFullBrand", coBrand);
        row(4, "lblFullBrand", "lblCobrand", fullyBranded);
        row(5, "lblCobrand", "lblFullBrand", coBrand);
        row(6, "lblFullBrand", "lblCobrand", fullyBranded);
    }
    void coBrandRandomize() {
        QFETCH(int, draw);
        QFETCH(QString, front);
        QFETCH(QString, behind);
        QFETCH(QString, address);
        Session s;
        QVERIFY(QTest::qWaitForWindowExposed(&s.w));
        // Both orders before the draw, so that neither banner is in front by chance.
        for (const char* first : {"lblCobrand", "lblFullBrand"}) {
            s.get<LinkLabel>(first)->show();
            s.get<LinkLabel>(first)->raise();
            // The scripted source hands out this one draw. ranges records every range asked for,
            // and is cleared so only this call's request is checked.
            s.t.random.draws = {draw};
            s.t.random.ranges.clear();
            s.t.web.opened.clear();

            s.w.CoBrand_Randomize();

            // Exactly one draw is requested, over the range 1 to 6.
            QCOMPARE(s.t.random.ranges, (QList<testing::ScriptedRandomSource::Range>{{1, 6}}));
            QCOMPARE(int(s.w.intCoBrandRandomNumber()), draw);
            auto* inFront = s.get<LinkLabel>(front.toLatin1().constData());
            auto* covered = s.get<LinkLabel>(behind.toLatin1().constData());
            QVERIFY(inFront->isVisible());
            QVERIFY(!covered->isVisible());
            // children() lists siblings from bottom to top, and raise moves a widget to the end,
            // so a higher index means drawn in front.
            const QObjectList stacking = s.w.centralWidget()->children();
            QVERIFY(stacking.indexOf(inFront) > stacking.indexOf(covered));
            // childAt confirms that the front banner is what a click at its centre would reach.
            QCOMPARE(s.w.centralWidget()->childAt(inFront->geometry().center()), inFront);

            s.clickThroughWindow(inFront);
            QCOMPARE(s.t.web.openedAddresses(), QStringList{address});
        }
    }

    // Start shows the main window and then draws its banner, once.
    void startPicksTheBanner_data() {
        QTest::addColumn<int>("draw");
        QTest::addColumn<QString>("front");
        QTest::newRow("odd") << 3 << "lblCobrand";
        QTest::newRow("even") << 6 << "lblFullBrand";
    }
    void startPicksTheBanner() {
        QFETCH(int, draw);
        QFETCH(QString, front);
        testing::TestServices t;
        // Draws are scripted before the program exists, so start() consumes this one.
        t.random.draws = {draw};
        Program program(t.services);
        program.start();
        frmMain& w = program.mainWindow();
        QVERIFY(w.isVisible());
        // A single range in the log shows that start() draws the banner exactly once.
        QCOMPARE(t.random.ranges, (QList<testing::ScriptedRandomSource::Range>{{1, 6}}));
        QCOMPARE(int(program.mainWindow().intCoBrandRandomNumber()), draw);
        auto* shown = w.findChild<LinkLabel*>(front);
        QVERIFY(shown);
        QVERIFY(shown->isVisible());
        for (const char* banner : {"lblCobrand", "lblFullBrand"}) {
            auto* label = w.findChild<LinkLabel*>(QString::fromLatin1(banner));
            // Only the drawn banner is visible; the other one is hidden.
            QCOMPARE(label->isVisible(), label == shown);
        }
    }

    void bothBannersComeUp() {
        Session s;
        bool seen[2] = {false, false};
        // Reseeds the random source with successive seeds, up to 100, and stops as soon as both an
        // odd and an even draw have appeared.
        for (quint32 seed = 0; seed < 100 && !(seen[0] && seen[1]); ++seed) {
            s.t.random.seed(seed);
            s.w.CoBrand_Randomize();
            // Indexed by parity: even draws, which show lblFullBrand, set seen[0], and odd draws,
            // which show lblCobrand, set seen[1].
            seen[s.w.intCoBrandRandomNumber() % 2] = true;
            // Adding the two bools counts the visible banners, and after each draw the count must
            // be exactly one.
            QCOMPARE(s.get<QWidget>("lblCobrand")->isVisible() +
                         s.get<QWidget>("lblFullBrand")->isVisible(),
                     1);
        }
        QVERIFY(seen[0] && seen[1]);
    }

    void tabOrder() {
        Session s;
        QVERIFY(s.activate());
        // Command1 has focus at the start, so the first Tab wraps to txtName and the last one
        // returns to Command1.
        QTRY_COMPARE(QApplication::focusWidget(), s.get<QWidget>("Command1"));
        // The links come after the controls of the form: the top banner, then the bottom banner
        // that start-up brought to the front.
        s.w.CoBrand_Randomize();
        // Which banner is in front depends on the draw, so the expected order reads it back from
        // the window.
        const QString banner =
            s.get<QWidget>("lblCobrand")->isVisible() ? "lblCobrand" : "lblFullBrand";
        const QString order[] = {"txtName",         "cmbDate",        "cmbMonth",
                                 "cmbYear",         "txtPartnerName", "cmbPartnerDate",
                                 "cmbPartnerMonth", "cmbPartnerYear", "cmdOpen",
                                 "Label61",         banner,           "Command1"};
        for (const QString& name : order) {
            // Tab goes to whichever widget has focus now, so each step builds on the one before.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QTRY_COMPARE(QApplication::focusWidget()->objectName(), name);
        }
        QVERIFY(s.t.prompts.messages.isEmpty());
        // Frames and caption labels never take focus, so Tab never stops on them.
        for (const char* name : {"Frame1", "Label5", "Frame4", "Frame2", "Label2", "Label4",
                                 "Frame3", "Label3", "Label1"}) {
            QCOMPARE(s.get<QWidget>(name)->focusPolicy(), Qt::NoFocus);
        }
    }
};

// Creates the application object and runs the private slots of TestFrmMain in declaration order;
// the moc include supplies the meta-object code that Q_OBJECT needs.
QTEST_MAIN(TestFrmMain)
#include "tst_frmMain.moc"
