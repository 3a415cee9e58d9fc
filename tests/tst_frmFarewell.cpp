// The farewell dialog: how it appears, how every way of closing it ends the program, its links,
// the placeholders and the e-mail filter of the refer-a-friend form, and what the form sends.

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QSet>
#include <QTest>

#include "app/program.h"
#include "support/images.h"
#include "support/screenshots.h"
#include "support/test_services.h"
#include "windows/frmFarewell.h"
#include "windows/look.h"

using namespace lindenmere;

namespace {

// Drives the farewell dialog through Qt Test slots, most of which build their own FarewellFixture.
// In that fixture, a TestServices set records end requests, prompts, opened web addresses,
// scripted random draws and the clock, and a Program made over it hands out the dialog. Tests find
// controls by object name, feed them real key and mouse events or set their text directly, then
// read back both the widgets and what the services recorded. Each foo_data table feeds the slot
// foo, which runs once per row. Tests that depend on focus call showActive first, since
// placeholders, Enter and Tab only act in an active window.
const QString kUntouched = QStringLiteral("(untouched)");

// One farewell dialog over a fresh set of test services; made on demand, so that a test can set
// the clock first.
struct FarewellFixture {
    // Built anew with each fixture, so what one test records never reaches another.
    testing::TestServices t;
    // Declared after t, so the language builds it after the services it is given and destroys it
    // before them.
    Program program{t.services};
    // Declared last, so the dialog is destroyed before the Program and the services it was made
    // from.
    std::unique_ptr<frmFarewell> dialog;

    // Assigning to the unique_ptr destroys any earlier dialog, so tests that call make in a loop
    // always look at the newest one. Settings on t, such as the clock or scripted draws, are made
    // before this call in the tests that depend on them.
    frmFarewell& make() {
        dialog = program.makeFarewellDialog();
        return *dialog;
    }
    // Creates the dialog only if none exists, shows it and asks for activation, then waits until
    // the window system reports it active. Every caller checks the result of that wait with
    // QVERIFY.
    bool showActive() {
        if (!dialog) {
            make();
        }
        dialog->show();
        dialog->activateWindow();
        return QTest::qWaitForWindowActive(dialog.get());
    }
    // Looks up a descendant at any depth by object name and type, giving null when none matches;
    // the type defaults to QWidget for checks that need no more.
    template <typename W = QWidget>
    W* child(const QString& name) {
        return dialog->findChild<W*>(name);
    }
    QLineEdit* box(const QString& name) { return child<QLineEdit>(name); }
    QPlainTextEdit* message() { return child<QPlainTextEdit>(QStringLiteral("txtMessage")); }
    // A real mouse click, so the button's clicked handling runs as it would for a user.
    void submit() {
        QTest::mouseClick(child<QPushButton>(QStringLiteral("cmdSubmit")), Qt::LeftButton);
    }
};

// The four support texts, one of which the dialog shows, in the order they are drawn.
const QStringList kSupportTexts = {
    QStringLiteral("Programs like this one can only be made and kept up with the support of "
                   "their users. The best support you can give is to visit "
                   "www.fernhollowsoftwares.com regularly and take part in its discussions and "
                   "activities."),
    QStringLiteral("Please visit www.fernhollowsoftwares.com regularly and support it by taking "
                   "part in its discussions and activities. Without your regular visits these "
                   "programs cannot be supported and maintained."),
    QStringLiteral("www.fernhollowsoftwares.com is a free online discussion forum. Visit it "
                   "regularly to help us develop and maintain this software."),
    QStringLiteral("www.fernhollowsoftwares.com needs your help: visit it regularly and take part "
                   "in its discussions and activities, so that we can keep it running and "
                   "develop more Fernhollow Softwares programs."),
};

// The refer-a-friend address up to the first value, and its last value (the product folder).
const QByteArray kReferAFriendPage =
    "https://www.fernhollowsoftwares.com/lindenmere/ssd.php?page=tarn-refer-a-friend";
const QByteArray kProductFolderValue =
    "&taf6=https%3A%2F%2Fwww.fernhollowsoftwares.com%2Flindenmere%2F";

}  // namespace

// Qt Test runs the private slots in declaration order, with initTestCase first and each
// data-driven test once per row of its _data slot.
class TestFrmFarewell : public QObject {
    Q_OBJECT

  private slots:
    // Installed once before any test, so every dialog the tests build is styled under it.
    void initTestCase() { look::InstallProgramLook(); }

    // Both icon images are converted to premultiplied ARGB, so the comparison sees pixels in one
    // format. The support label must hold one of the four texts, whichever was drawn.
    void creation() {
        FarewellFixture f;
        frmFarewell& dialog = f.make();
        QCOMPARE(dialog.windowIcon().pixmap(32, 32).toImage().convertToFormat(
                     QImage::Format_ARGB32_Premultiplied),
                 testing::ProgramIconImage(32));
        QCOMPARE(f.child<QLabel>(QStringLiteral("picFarewellIcon"))
                     ->pixmap()
                     .toImage()
                     .convertToFormat(QImage::Format_ARGB32_Premultiplied),
                 testing::ProgramIconImage(32));
        QVERIFY(kSupportTexts.contains(f.child<QLabel>(QStringLiteral("Label2"))->text()));
        QVERIFY(!dialog.isVisible());  // the exit flow shows it
    }

    void windowFrame() {
        FarewellFixture f;
        frmFarewell& dialog = f.make();
        QCOMPARE(dialog.size(), QSize(741, 315));  // 11115 x 4725 twips
        // Equal minimum and maximum sizes fix the window at its designed size, so it cannot be
        // resized.
        QCOMPARE(dialog.minimumSize(), dialog.size());
        QCOMPARE(dialog.maximumSize(), dialog.size());
        const Qt::WindowFlags flags = dialog.windowFlags();
        QVERIFY(flags.testFlag(Qt::WindowStaysOnTopHint));
        QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
        QVERIFY(!flags.testFlag(Qt::WindowMinimizeButtonHint));
        QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
        // The dialog is shown without taking activation, which is why showActive activates it
        // explicitly.
        QVERIFY(dialog.testAttribute(Qt::WA_ShowWithoutActivating));
        QVERIFY(!dialog.isModal());
        QVERIFY(dialog.autoFillBackground());
        QCOMPARE(dialog.palette().color(QPalette::Window), QColor(255, 255, 255));
    }

    // Runs the exit flow twice. The second run must reuse the first dialog and leave it shown,
    // without quitting or asking the program to end.
    void shownByTheExitFlowOnce() {
        FarewellFixture f;
        f.program.exitFlow();
        frmFarewell* first = f.program.farewell();
        QVERIFY(first);
        QVERIFY(QTest::qWaitForWindowExposed(first));
        f.program.exitFlow();
        QCOMPARE(f.program.farewell(), first);
        QVERIFY(first->isVisible());
        QVERIFY(!f.program.isQuitting());
        QCOMPARE(f.t.endRequests, 0);
        // Placed in the middle of the screen; the allowance is for a window frame.
        const QPoint offset =
            first->frameGeometry().center() - first->screen()->availableGeometry().center();
        // Compares the outer frame's centre with the centre of the screen's available area; on
        // failure the message prints the two offsets.
        QVERIFY2(qAbs(offset.x()) <= 20 && qAbs(offset.y()) <= 50,
                 qPrintable(QStringLiteral("%1, %2").arg(offset.x()).arg(offset.y())));
    }

    // Pins the list the dialog draws from, in order, so each draw index always maps to the same
    // text.
    void supportTexts() { QCOMPARE(frmFarewell::supportTexts(), kSupportTexts); }

    // The draw from 0 to 3 picks the support text of that number.
    void supportTextOfEachDraw_data() {
        QTest::addColumn<int>("draw");
        QTest::addColumn<QString>("text");
        for (int draw = 0; draw < 4; ++draw) {
            // One row per draw from 0 to 3, each expecting the text at that index.
            QTest::addRow("draw %d", draw) << draw << kSupportTexts.at(draw);
        }
    }
    void supportTextOfEachDraw() {
        QFETCH(int, draw);
        QFETCH(QString, text);
        FarewellFixture f;
        // Scripts the next draw. The dialog must ask for exactly one number in the range 0 to 3
        // and show the text at the scripted index.
        f.t.random.draws = {draw};
        f.make();
        QCOMPARE(f.t.random.ranges, (QList<testing::ScriptedRandomSource::Range>{{0, 3}}));
        QCOMPARE(f.child<QLabel>(QStringLiteral("Label2"))->text(), text);
    }

    // The dialog seeds the program's random source from the clock afresh and draws once: at one
    // moment the text is the same whatever was drawn before.
    void supportTextFollowsTheClock_data() {
        QTest::addColumn<QDateTime>("now");
        QTest::newRow("noon") << QDateTime(QDate(2026, 6, 15), QTime(12, 0));
        QTest::newRow("a millisecond later") << QDateTime(QDate(2026, 6, 15), QTime(12, 0, 0, 1));
        QTest::newRow("new year") << QDateTime(QDate(2027, 1, 1), QTime(0, 0));
        QTest::newRow("leap day evening") << QDateTime(QDate(2028, 2, 29), QTime(21, 17, 3, 412));
    }
    void supportTextFollowsTheClock() {
        QFETCH(QDateTime, now);
        FarewellFixture f;
        f.t.clock.value = now;
        f.make();
        const QString first = f.child<QLabel>(QStringLiteral("Label2"))->text();
        QVERIFY2(kSupportTexts.contains(first), qPrintable(first));
        // Before each new dialog, the shared random source is reseeded and then advanced by seed %
        // 5 throwaway draws. For example, seed 99 gives 4 draws, 65537 gives 2 and 4294967295
        // gives none. Since the dialog reseeds from the same clock value, each new text must equal
        // the first.
        for (std::uint32_t seed : {1u, 99u, 4242u, 65537u, 123456789u, 4294967295u}) {
            f.t.random.seed(seed);
            for (std::uint32_t draw = 0; draw < seed % 5; ++draw) {
                f.t.random.between(0, 9);
            }
            f.make();
            QCOMPARE(f.child<QLabel>(QStringLiteral("Label2"))->text(), first);
        }
    }

    void supportTextVariesWithTheClock() {
        FarewellFixture f;
        QSet<QString> seen;
        // Twelve dialogs at consecutive milliseconds must not all show the same text, so the seed
        // taken from the clock has to change within a second.
        for (int ms = 0; ms < 12; ++ms) {
            f.t.clock.value = QDateTime(QDate(2026, 6, 15), QTime(12, 0, 0, ms));
            f.make();
            seen.insert(f.child<QLabel>(QStringLiteral("Label2"))->text());
        }
        // At least two distinct texts among the twelve; a seed that ignored the milliseconds would
        // give only one.
        QVERIFY(seen.size() >= 2);
    }

    void controls_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("container");
        // The designed rectangles in pixels, worked out by hand from the twips (15 to a pixel,
        // rounded to the nearest).
        QTest::addColumn<QRect>("pixels");
        QTest::addColumn<bool>("sizesItself");  // then only the left edge is fixed
        // The row tag doubles as the object name that controls looks up.
        auto row = [](const char* name, const char* container, QRect pixels, bool sizesItself) {
            QTest::newRow(name) << QString::fromLatin1(name) << QString::fromLatin1(container)
                                << pixels << sizesItself;
        };
        // Each pixel value is the twips divided by 15 and rounded. For example, Label2's 6975 x
        // 1095 twips give 465 x 73 pixels.
        row("picFarewellIcon", "frmFarewell", QRect(24, 8, 36, 36), false);  // 360, 120, 540, 540
        // 1080, 240, 720, 435
        row("lblFarewellCaption", "frmFarewell", QRect(72, 16, 48, 29), true);
        row("Label2", "frmFarewell", QRect(8, 56, 465, 73), false);       // 120, 840, 6975, 1095
        row("Check1", "frmFarewell", QRect(2, 136, 479, 37), false);      // 30, 2040, 7185, 555
        row("cmdClose", "frmFarewell", QRect(400, 184, 83, 25), false);   // 6000, 2760, 1245, 375
        row("Frame2", "frmFarewell", QRect(8, 216, 471, 97), false);      // 120, 3240, 7065, 1455
        // Positions inside Frame2 are relative to the frame, not the window: 85 twips give 5.67
        // pixels, rounded to 6.
        row("txtName", "Frame2", QRect(6, 24, 225, 19), false);           // 85, 360, 3375, 285
        row("txtEmail", "Frame2", QRect(240, 24, 225, 19), false);        // 3600, 360, 3375, 285
        row("txtFriendName", "Frame2", QRect(6, 48, 225, 19), false);     // 85, 720, 3375, 285
        row("txtFriendEmail", "Frame2", QRect(240, 48, 225, 19), false);  // 3600, 720, 3375, 285
        row("cmdSubmit", "Frame2", QRect(128, 72, 225, 19), false);       // 1920, 1080, 3375, 285
        // At y 240 this box lies below Frame2's 97-pixel height, which tabOrder relies on when it
        // checks that the box is out of sight.
        row("txtMessage", "Frame2", QRect(320, 240, 121, 33), false);     // 4800, 3600, 1815, 495
        row("Frame6", "frmFarewell", QRect(488, 8, 249, 305), false);     // 7320, 120, 3735, 4575
        row("Label3", "Frame6", QRect(8, 24, 233, 257), false);           // 120, 360, 3495, 3855
    }
    // Checks each control's parent by object name, its geometry, and that it is enabled and
    // visible relative to the dialog. txtMessage passes isVisibleTo even though its frame clips it
    // out of sight.
    void controls() {
        QFETCH(QString, name);
        QFETCH(QString, container);
        QFETCH(QRect, pixels);
        QFETCH(bool, sizesItself);
        FarewellFixture f;
        f.make();
        QWidget* widget = f.child(name);
        QVERIFY(widget);
        QCOMPARE(widget->parentWidget()->objectName(), container);
        if (sizesItself) {
            QCOMPARE(widget->x(), pixels.x());
        } else {
            QCOMPARE(widget->geometry(), pixels);
        }
        QVERIFY(widget->isVisibleTo(f.dialog.get()));
        QVERIFY(widget->isEnabled());
    }

    // The ampersands in the button captions mark mnemonic letters. The invitation must name the
    // site's address on a single line, and the catalogue paragraph must mention each listed
    // subject.
    void captions() {
        FarewellFixture f;
        f.make();
        QCOMPARE(f.child<QPushButton>(QStringLiteral("cmdClose"))->text(), QStringLiteral("E&xit"));
        QCOMPARE(f.child<QPushButton>(QStringLiteral("cmdSubmit"))->text(),
                 QStringLiteral("Refer A Friend &Now"));
        QCOMPARE(f.child<QGroupBox>(QStringLiteral("Frame2"))->title(),
                 QStringLiteral("Refer A Friend"));
        QCOMPARE(f.child<QGroupBox>(QStringLiteral("Frame6"))->title(),
                 QStringLiteral("Download Fernhollow Softwares"));
        QCOMPARE(f.child<QLabel>(QStringLiteral("lblGoToHome"))->text(),
                 QStringLiteral("Click Here To Visit Fernhollow Softwares"));
        const QString invitation = f.child<QPushButton>(QStringLiteral("Check1"))->text();
        QVERIFY2(invitation.contains(QStringLiteral("www.fernhollowsoftwares.com")),
                 qPrintable(invitation));
        QVERIFY(!invitation.contains(QLatin1Char('\n')));
        const QString catalogue = f.child<QLabel>(QStringLiteral("Label3"))->text();
        for (const char* subject : {"astrology", "psychic", "tarot", "numerology", "occult"}) {
            QVERIFY2(catalogue.contains(QLatin1String(subject)), subject);
        }
        // The line edits start out holding their placeholders as real text in text(), which is
        // what the later placeholder and submit tests read and compare.
        QCOMPARE(f.box(QStringLiteral("txtName"))->text(), QStringLiteral("Your Name"));
        QCOMPARE(f.box(QStringLiteral("txtEmail"))->text(), QStringLiteral("Your Email Address"));
        QCOMPARE(f.box(QStringLiteral("txtFriendName"))->text(), QStringLiteral("Friend's Name"));
        QCOMPARE(f.box(QStringLiteral("txtFriendEmail"))->text(),
                 QStringLiteral("Friend's Email Address"));
        // The message box always shows its vertical scroll bar.
        QCOMPARE(f.message()->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    }

    void looks_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<qreal>("points");
        QTest::addColumn<bool>("bold");
        QTest::addColumn<bool>("underline");
        QTest::addColumn<int>("role");  // -1: no colour of its own to check
        QTest::addColumn<QColor>("colour");
        // A role of -1 skips the colour check. The others store a palette role as an int so it
        // fits a table column, and looks turns it back with QPalette::ColorRole.
        const int text = QPalette::WindowText;
        // An invalid QColor, only ever paired with role -1, so it is never compared.
        const QColor none;
        QTest::newRow("lblFarewellCaption")
            << "lblFarewellCaption" << 18.0 << false << false << -1 << none;
        QTest::newRow("Label2") << "Label2" << 9.75 << true << false << -1 << none;
        // Check1 is a push button, so its caption colour is read from ButtonText rather than
        // WindowText.
        QTest::newRow("Check1") << "Check1" << 14.25 << false << false << int(QPalette::ButtonText)
                                << QColor(0, 0, 192);
        QTest::newRow("Frame2") << "Frame2" << 9.75 << true << false << text << QColor(Qt::white);
        QTest::newRow("Frame6") << "Frame6" << 9.75 << true << false << text << QColor(Qt::white);
        QTest::newRow("txtName") << "txtName" << 8.25 << false << false << -1 << none;
        QTest::newRow("txtMessage") << "txtMessage" << 8.25 << false << false << -1 << none;
        QTest::newRow("cmdSubmit") << "cmdSubmit" << 8.25 << true << false << -1 << none;
        QTest::newRow("Label3") << "Label3" << 9.0 << false << false << text << QColor(Qt::white);
        QTest::newRow("lblGoToHome")
            << "lblGoToHome" << 9.0 << true << true << text << QColor(255, 255, 0);
    }
    // Point sizes are compared exactly as qreal, so each font must carry the fractional size given
    // in the table, and every control must use the DejaVu Sans family.
    void looks() {
        QFETCH(QString, name);
        QFETCH(qreal, points);
        QFETCH(bool, bold);
        QFETCH(bool, underline);
        QFETCH(int, role);
        QFETCH(QColor, colour);
        FarewellFixture f;
        f.make();
        QWidget* widget = f.child(name);
        QVERIFY(widget);
        QCOMPARE(widget->font().pointSizeF(), points);
        QCOMPARE(widget->font().bold(), bold);
        QCOMPARE(widget->font().underline(), underline);
        QCOMPARE(widget->font().family(), QStringLiteral("DejaVu Sans"));
        if (role >= 0) {
            QCOMPARE(widget->palette().color(QPalette::ColorRole(role)), colour);
        }
    }

    // Both frames fill their background from the palette's Window colour.
    void framesAreNavy() {
        FarewellFixture f;
        f.make();
        for (const char* name : {"Frame2", "Frame6"}) {
            QWidget* frame = f.child(QLatin1String(name));
            QVERIFY(frame->autoFillBackground());
            QCOMPARE(frame->palette().color(QPalette::Window), QColor(0, 0, 128));
        }
        // The text boxes inside keep the default text box colours.
        QCOMPARE(f.box(QStringLiteral("txtName"))->palette().color(QPalette::Base),
                 QApplication::palette().color(QPalette::Base));
        QCOMPARE(f.box(QStringLiteral("txtName"))->palette().color(QPalette::Text),
                 QApplication::palette().color(QPalette::Text));
    }

    // Every caption can be read in full where it stands.
    void textsFit() {
        // A new dialog is made for each support text, and the text is set on Label2 by hand, so
        // all four are checked whatever the draw gives.
        FarewellFixture f;
        for (const QString& supportText : frmFarewell::supportTexts()) {
            f.make();
            auto* label = f.child<QLabel>(QStringLiteral("Label2"));
            label->setText(supportText);
            // For a label that wraps, heightForWidth at its present width is the height its text
            // needs, which must not exceed the label's height.
            QVERIFY2(label->heightForWidth(label->width()) <= label->height(),
                     qPrintable(supportText));
        }
        // Runs over the last dialog made above. Labels with no text, such as one showing only a
        // picture, are skipped.
        for (QLabel* label : f.dialog->findChildren<QLabel*>()) {
            if (label->text().isEmpty()) {
                continue;
            }
            const QString name = label->objectName();
            if (label->wordWrap()) {
                QVERIFY2(label->heightForWidth(label->width()) <= label->height(),
                         qPrintable(name));
            } else {
                // A label that does not wrap must be at least as wide as its preferred width, so
                // no caption is cut off.
                QVERIFY2(label->sizeHint().width() <= label->width(), qPrintable(name));
            }
            // Each label must also lie wholly within its parent, or the parent would clip part of
            // it.
            QVERIFY2(label->parentWidget()->rect().contains(label->geometry()), qPrintable(name));
        }
        auto* invitation = f.child<QPushButton>(QStringLiteral("Check1"));
        // At Check1's 479 pixels, the caption must advance less than 471 pixels, leaving more than
        // 8 pixels inside the button.
        QVERIFY(invitation->fontMetrics().horizontalAdvance(invitation->text()) <
                invitation->width() - 8);
        // The catalogue link sits under the paragraph's text.
        auto* paragraph = f.child<QLabel>(QStringLiteral("Label3"));
        auto* link = f.child<QLabel>(QStringLiteral("lblGoToHome"));
        // Label3 starts at y 24, and the height its text needs at 233 pixels wide is added to
        // that; the sum must not pass the link's y of 283.
        QVERIFY(paragraph->y() + paragraph->heightForWidth(paragraph->width()) <= link->y());
    }

    // The catalogue link is one line, sized to its caption, at 75, 4250 twips (5, 283 pixels)
    // on its frame, where the frame shows all of it.
    void catalogueLinkOnOneLine() {
        FarewellFixture f;
        QVERIFY(f.showActive());
        auto* link = f.child<QLabel>(QStringLiteral("lblGoToHome"));
        QCOMPARE(link->text(), QStringLiteral("Click Here To Visit Fernhollow Softwares"));
        QCOMPARE(link->pos(), QPoint(5, 283));
        QVERIFY(!link->wordWrap());
        const QFontMetrics metrics(link->font());
        QVERIFY2(link->width() >= metrics.horizontalAdvance(link->text()),
                 qPrintable(QString::number(link->width())));
        // At least one line tall but under two line spacings, so the caption cannot have wrapped
        // onto a second line.
        QVERIFY2(link->height() >= metrics.height() && link->height() < 2 * metrics.lineSpacing(),
                 qPrintable(QString::number(link->height())));
        // All of it inside its frame and the frame inside the window.
        QWidget* frame = link->parentWidget();
        QVERIFY2(
            frame->rect().contains(link->geometry()),
            qPrintable(
                QStringLiteral("%1 wide on a frame of %2").arg(link->width()).arg(frame->width())));
        // The frame itself must lie inside the dialog, so nothing of the link is clipped at either
        // level.
        QVERIFY(f.dialog->rect().contains(frame->geometry()));
    }

    void focusOnExitWhenShown() {
        FarewellFixture f;
        QVERIFY(f.showActive());
        // QTRY waits because focus arrives through events after activation. Showing the dialog
        // must put the keyboard focus on the Exit button.
        QTRY_COMPARE(QApplication::focusWidget(), f.child(QStringLiteral("cmdClose")));
    }

    void closingEndsTheProgramOnce_data() {
        QTest::addColumn<QString>("how");
        QTest::newRow("Enter on Exit") << "enter";
        QTest::newRow("Exit clicked") << "click";
        QTest::newRow("close box") << "close";
        QTest::newRow("program quits elsewhere") << "quit";
    }
    // Whichever way is taken, the program must be quitting, exactly one end request recorded and
    // the dialog hidden, with no prompt. The quit row shows that a quit started outside the dialog
    // also hides it and still counts a single end request.
    void closingEndsTheProgramOnce() {
        QFETCH(QString, how);
        FarewellFixture f;
        QVERIFY(f.showActive());
        auto* exit = f.child<QPushButton>(QStringLiteral("cmdClose"));
        if (how == QLatin1String("enter")) {
            // Return is sent only once the focus has reached Exit, so the key acts on that button.
            QTRY_COMPARE(QApplication::focusWidget(), exit);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        } else if (how == QLatin1String("click")) {
            QTest::mouseClick(exit, Qt::LeftButton);
        } else if (how == QLatin1String("close")) {
            f.dialog->close();
        } else {
            f.program.QuitProgram();
        }
        QVERIFY(f.program.isQuitting());
        QCOMPARE(f.t.endRequests, 1);
        QVERIFY(!f.dialog->isVisible());
        QVERIFY(f.t.prompts.messages.isEmpty());
    }

    // The dialog has no cancel button and no default button: Esc, and Enter anywhere but on a
    // command button, do nothing, and what was typed into the form stays.
    void keysThatKeepTheDialog_data() {
        QTest::addColumn<QString>("box");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        // Enter and keypad Enter are tried in two line edits and in the invitation button; Esc is
        // also tried on Exit itself.
        for (const char* box : {"txtName", "txtFriendEmail", "Check1"}) {
            QTest::addRow("Enter in %s", box)
                << QString::fromLatin1(box) << int(Qt::Key_Return) << int(Qt::NoModifier);
            QTest::addRow("keypad Enter in %s", box)
                << QString::fromLatin1(box) << int(Qt::Key_Enter) << int(Qt::KeypadModifier);
        }
        for (const char* box : {"cmdClose", "txtName", "txtFriendEmail", "Check1"}) {
            QTest::addRow("Esc in %s", box)
                << QString::fromLatin1(box) << int(Qt::Key_Escape) << int(Qt::NoModifier);
        }
    }
    void keysThatKeepTheDialog() {
        QFETCH(QString, box);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        FarewellFixture f;
        QVERIFY(f.showActive());
        QWidget* widget = f.child(box);
        // TabFocusReason makes the box behave as if reached by Tab. The placeholder is cleared on
        // entry, so after typing, the box holds exactly the typed text.
        widget->setFocus(Qt::TabFocusReason);
        QTRY_COMPARE(QApplication::focusWidget(), widget);
        // Check1 is a button, not a line edit, so nothing is typed into it and only the key's
        // effect is checked.
        auto* line = qobject_cast<QLineEdit*>(widget);
        if (line != nullptr) {
            // The typed text has no space, so the space filter of the e-mail boxes raises no
            // message.
            QTest::keyClicks(line, QStringLiteral("ann@ex"));
        }
        QTest::keyClick(widget, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QVERIFY(!f.program.isQuitting());
        QCOMPARE(f.t.endRequests, 0);
        QVERIFY(f.dialog->isVisible());
        // Focus must stay where it was: neither Enter nor Esc moves it.
        QCOMPARE(QApplication::focusWidget(), widget);
        if (line != nullptr) {
            QCOMPARE(line->text(), QStringLiteral("ann@ex"));
        }
        QVERIFY(f.t.prompts.messages.isEmpty());
        // Enter or Esc on the invitation button must not open the site either.
        QVERIFY(f.t.web.opened.isEmpty());
    }

    // Each row is a state of the form; "(untouched)" leaves the message box as created.
    void submitChecks_data() {
        // Taken together, the rows fix the order of the checks: distinct addresses, proper
        // addresses, sender's name, message, friend's name. Each submit reports only the first
        // failure.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("friendName");
        QTest::addColumn<QString>("friendEmail");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("problem");  // empty: the form is sent
        const QString name = QStringLiteral("Your Name"),
                      email = QStringLiteral("Your Email Address"),
                      friendName = QStringLiteral("Friend's Name"),
                      friendEmail = QStringLiteral("Friend's Email Address");
        const QString proper = QStringLiteral("Please Enter Proper Email Address");
        const QString distinct = QStringLiteral("Please Enter Distinct Email Addresses");
        // A form whose fields are all still placeholders fails on its addresses, not its names, so
        // addresses are checked before names.
        QTest::newRow("untouched form")
            << name << email << friendName << friendEmail << kUntouched << proper;
        QTest::newRow("same address twice") << "Ann"
                                            << "ann@home.org"
                                            << "Bob"
                                            << "ann@home.org" << kUntouched << distinct;
        // Identical improper text is reported as not distinct rather than as improper, so the
        // distinct check comes first.
        QTest::newRow("same improper text twice") << "Ann"
                                                  << "nothing"
                                                  << "Bob"
                                                  << "nothing" << kUntouched << distinct;
        // Addresses are trimmed before comparing, so leading spaces on one and a trailing space on
        // the other still leave them equal.
        QTest::newRow("same address once padded with spaces")
            << "Ann"
            << "  ann@home.org"
            << "Bob"
            << "ann@home.org " << kUntouched << distinct;
        // Two empty addresses are equal, so they fail the distinct check before their form is
        // looked at.
        QTest::newRow("both empty") << "Ann"
                                    << ""
                                    << "Bob"
                                    << "" << kUntouched << distinct;
        // A proper address needs both an at sign and a full stop, and each of these rows lacks one
        // of them.
        QTest::newRow("at sign without full stop") << "Ann"
                                                   << "ann@home"
                                                   << "Bob"
                                                   << "bob@work.org" << kUntouched << proper;
        QTest::newRow("full stop without at sign") << "Ann"
                                                   << "ann@home.org"
                                                   << "Bob"
                                                   << "bob.work.org" << kUntouched << proper;
        // The friend's placeholder has no at sign, so it fails as improper.
        QTest::newRow("friend's address left as placeholder")
            << "Ann"
            << "ann@home.org"
            << "Bob" << friendEmail << kUntouched << proper;
        // Addresses differing only in letter case count as distinct, and both are proper, so the
        // first failure is the sender's name left as its placeholder.
        QTest::newRow("addresses differing in case only, names left")
            << name << "Ann@Home.org" << friendName << "ann@home.org" << kUntouched
            << "Please Enter Your Name";
        // A name of only spaces counts as not entered, just like the placeholder.
        QTest::newRow("sender's name only spaces")
            << "   "
            << "ann@home.org"
            << "Bob"
            << "bob@work.org" << kUntouched << "Please Enter Your Name";
        QTest::newRow("friend's name left") << "Ann"
                                            << "ann@home.org" << friendName << "bob@work.org"
                                            << kUntouched << "Please Enter Your Friend's Name";
        QTest::newRow("friend's name empty")
            << "Ann"
            << "ann@home.org"
            << ""
            << "bob@work.org" << kUntouched << "Please Enter Your Friend's Name";
        // Placeholders are compared with case, so a placeholder in other letters passes as a real
        // name.
        QTest::newRow("placeholders in other letter case pass")
            << "your name"
            << "ann@home.org"
            << "FRIEND'S NAME"
            << "bob@work.org" << kUntouched << "";
        // An emptied message box counts as no message, as does the placeholder without its line
        // break, even when padded with spaces.
        QTest::newRow("message emptied") << "Ann"
                                         << "ann@home.org"
                                         << "Bob"
                                         << "bob@work.org"
                                         << ""
                                         << "Please Enter Your Message";
        QTest::newRow("message placeholder without line break") << "Ann"
                                                                << "ann@home.org"
                                                                << "Bob"
                                                                << "bob@work.org"
                                                                << "Your Message"
                                                                << "Please Enter Your Message";
        QTest::newRow("message placeholder padded with spaces") << "Ann"
                                                                << "ann@home.org"
                                                                << "Bob"
                                                                << "bob@work.org"
                                                                << "  Your Message "
                                                                << "Please Enter Your Message";
        // With both the friend's name and the message missing, the message is reported, so the
        // message is checked before the friend's name.
        QTest::newRow("message before the friend's name") << "Ann"
                                                          << "ann@home.org"
                                                          << ""
                                                          << "bob@work.org"
                                                          << ""
                                                          << "Please Enter Your Message";
        QTest::newRow("everything filled") << "Ann"
                                           << "ann@home.org"
                                           << "Bob"
                                           << "bob@work.org"
                                           << "Hello"
                                           << "";
    }
    // Fields are filled with setText while the focus stays on Exit, so no focus handling clears or
    // restores them. An untouched message keeps its created text.
    void submitChecks() {
        QFETCH(QString, name);
        QFETCH(QString, email);
        QFETCH(QString, friendName);
        QFETCH(QString, friendEmail);
        QFETCH(QString, message);
        QFETCH(QString, problem);
        FarewellFixture f;
        QVERIFY(f.showActive());
        f.box(QStringLiteral("txtName"))->setText(name);
        f.box(QStringLiteral("txtEmail"))->setText(email);
        f.box(QStringLiteral("txtFriendName"))->setText(friendName);
        f.box(QStringLiteral("txtFriendEmail"))->setText(friendEmail);
        if (message != kUntouched) {
            f.message()->setPlainText(message);
        }
        f.submit();
        if (problem.isEmpty()) {
            QVERIFY(f.t.prompts.messages.isEmpty());
            QCOMPARE(f.t.web.opened.size(), 1);
        } else {
            // Exactly one message, with the error icon and a single OK button, and nothing opened.
            QCOMPARE(f.t.prompts.messageTexts(), QStringList{problem});
            QCOMPARE(f.t.prompts.messages.first().icon, MessageIcon::Error);
            QCOMPARE(f.t.prompts.messages.first().buttons, PromptButtons::Ok);
            QVERIFY(f.t.web.opened.isEmpty());
        }
        // The entries stay as they were and the dialog stays open.
        QCOMPARE(f.box(QStringLiteral("txtName"))->text(), name);
        QCOMPARE(f.box(QStringLiteral("txtFriendEmail"))->text(), friendEmail);
        // Whether it failed or not, submitting neither closes the dialog nor ends the program.
        QVERIFY(f.dialog->isVisible());
        QVERIFY(!f.program.isQuitting());
    }

    // What the user types arrives at the refer-a-friend page as typed.
    void submitSendsTheTypedValues_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("friendName");
        QTest::addColumn<QString>("friendEmail");
        // The expected bytes are the values taf1 to taf5 in the order name, own address, message,
        // friend's name, friend's address, each percent-encoded.
        QTest::addColumn<QStringList>("messageLines");  // empty: the message box is not touched
        QTest::addColumn<QByteArray>("values");         // taf1 to taf5 as they go to the browser
        // An untouched message box sends its created text, the placeholder followed by its line
        // break sent as CRLF, %0D%0A.
        QTest::newRow("message box untouched")
            << "Ann Lee"
            << "ann@home.org"
            << "Bob"
            << "bob@work.org" << QStringList{}
            << QByteArray(
                   "&taf1=Ann%20Lee&taf2=ann%40home.org&taf3=Your%20Message%0D%0A"
                   "&taf4=Bob&taf5=bob%40work.org");
        // Characters with a meaning in a query, such as &, =, +, % and ?, are percent-encoded, and
        // spaces become %20. The leading and trailing spaces typed into the name are dropped.
        QTest::newRow("awkward characters")
            << "  A & B = C  "
            << "x&y=z@home.org"
            << "D+E 100%"
            << "bob@work.org?x=1" << QStringList{"Hi & bye = ok", "line two"}
            << QByteArray(
                   "&taf1=A%20%26%20B%20%3D%20C&taf2=x%26y%3Dz%40home.org"
                   "&taf3=Hi%20%26%20bye%20%3D%20ok%0D%0Aline%20two"
                   "&taf4=D%2BE%20100%25&taf5=bob%40work.org%3Fx%3D1");
        // Lines are joined with CRLF, so an empty last line leaves a trailing %0D%0A.
        QTest::newRow("message with an empty last line")
            << "Ann"
            << "ann@home.org"
            << "Bob"
            << "bob@work.org" << QStringList{"Come", ""}
            << QByteArray(
                   "&taf1=Ann&taf2=ann%40home.org&taf3=Come%0D%0A&taf4=Bob"
                   "&taf5=bob%40work.org");
        // Letters outside ASCII are sent as their UTF-8 bytes, each percent-encoded, and # becomes
        // %23.
        QTest::newRow("plus signs, hashes and accented letters")
            << QStringLiteral("Zo\u00EB #1") << QStringLiteral("zo\u00EB+news@h\u00E9l.fr")
            << QStringLiteral("\u00C5sa") << "a+b@c.d" << QStringList{"50% off #deal"}
            << QByteArray(
                   "&taf1=Zo%C3%AB%20%231&taf2=zo%C3%AB%2Bnews%40h%C3%A9l.fr"
                   "&taf3=50%25%20off%20%23deal&taf4=%C3%85sa&taf5=a%2Bb%40c.d");
    }
    // Values are typed key by key, as a user would type them, so the placeholders clear on entry
    // and the space filter sees every key.
    void submitSendsTheTypedValues() {
        QFETCH(QString, name);
        QFETCH(QString, email);
        QFETCH(QString, friendName);
        QFETCH(QString, friendEmail);
        QFETCH(QStringList, messageLines);
        QFETCH(QByteArray, values);
        FarewellFixture f;
        QVERIFY(f.showActive());
        // MouseFocusReason mirrors a click into the box. The wait makes sure the focus-in handling
        // has run before the first key arrives.
        const auto type = [&](QWidget* box, const QString& text) {
            box->setFocus(Qt::MouseFocusReason);
            QTRY_COMPARE(QApplication::focusWidget(), box);
            for (const QChar ch : text) {
                // ASCII characters go through keyClick with their Latin-1 code, from which Qt Test
                // derives a key code and text.
                if (ch.unicode() < 0x80) {
                    QTest::keyClick(box, ch.toLatin1());
                } else {
                    // A letter from a keyboard layout that has it: no key code, only its text.
                    QTest::sendKeyEvent(QTest::Click, box, Qt::Key_unknown, QString(ch),
                                        Qt::NoModifier);
                }
            }
        };
        type(f.box(QStringLiteral("txtName")), name);
        type(f.box(QStringLiteral("txtEmail")), email);
        type(f.box(QStringLiteral("txtFriendName")), friendName);
        type(f.box(QStringLiteral("txtFriendEmail")), friendEmail);
        // An empty list leaves the message box alone. Otherwise Ctrl+A selects the created text so
        // that the first line typed replaces it, and Return separates the lines.
        if (!messageLines.isEmpty()) {
            QPlainTextEdit* message = f.message();
            message->setFocus(Qt::TabFocusReason);
            QTRY_COMPARE(QApplication::focusWidget(), message);
            QTest::keyClick(message, Qt::Key_A, Qt::ControlModifier);
            for (qsizetype line = 0; line < messageLines.size(); ++line) {
                if (line > 0) {
                    QTest::keyClick(message, Qt::Key_Return);
                }
                QTest::keyClicks(message, messageLines.at(line));
            }
        }
        f.submit();
        QCOMPARE(f.t.prompts.messageTexts(), QStringList{});
        QCOMPARE(f.t.web.opened.size(), 1);
        const QUrl sent = f.t.web.opened.first();
        QVERIFY(sent.isValid());
        // The whole sent URL must match byte for byte: the page address, then the five values,
        // then the product folder value.
        QCOMPARE(sent.toEncoded(), kReferAFriendPage + values + kProductFolderValue);
        // Sending again sends again.
        f.submit();
        // A second submit opens an identical URL, so sending neither disables nor clears the form.
        QCOMPARE(f.t.web.opened.size(), 2);
        QCOMPARE(f.t.web.opened.at(1), sent);
    }

    // Tabbing into the hidden message box, emptying it and tabbing out leaves the placeholder
    // without its line break, which then counts as no message.
    void messageEmptiedThroughTheKeyboard() {
        FarewellFixture f;
        QVERIFY(f.showActive());
        f.box(QStringLiteral("txtName"))->setText(QStringLiteral("Ann"));
        f.box(QStringLiteral("txtEmail"))->setText(QStringLiteral("ann@home.org"));
        f.box(QStringLiteral("txtFriendName"))->setText(QStringLiteral("Bob"));
        f.box(QStringLiteral("txtFriendEmail"))->setText(QStringLiteral("bob@work.org"));
        QWidget* friendName = f.box(QStringLiteral("txtFriendName"));
        // Tab from the friend's name reaches the message box, matching the order checked in
        // tabOrder.
        friendName->setFocus(Qt::TabFocusReason);
        QTRY_COMPARE(QApplication::focusWidget(), friendName);
        QTest::keyClick(friendName, Qt::Key_Tab);
        QTRY_COMPARE(QApplication::focusWidget(), f.message());
        QCOMPARE(f.message()->toPlainText(), QStringLiteral("Your Message\n"));  // not cleared
        QTest::keyClick(f.message(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(f.message(), Qt::Key_Delete);
        // Leaving the emptied box with Tab puts the placeholder back without the line break the
        // created text had, and the focus moves on to the catalogue link.
        QTest::keyClick(f.message(), Qt::Key_Tab);
        QTRY_COMPARE(QApplication::focusWidget(), f.child(QStringLiteral("lblGoToHome")));
        QCOMPARE(f.message()->toPlainText(), QStringLiteral("Your Message"));
        f.submit();
        QCOMPARE(f.t.prompts.messageTexts(), QStringList{"Please Enter Your Message"});
        QVERIFY(f.t.web.opened.isEmpty());
    }

    void placeholders_data() {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("before");   // kUntouched: as created
        QTest::addColumn<QString>("onFocus");  // the box's text once it has the focus
        QTest::addColumn<QString>("afterLeaving");
        // For the line edits, text equal to the placeholder after trimming is cleared on entry.
        // Text that is empty or only spaces on leaving gets the placeholder back.
        QTest::newRow("name placeholder") << "txtName"
                                          << "Your Name"
                                          << ""
                                          << "Your Name";
        // The padded placeholder is cleared on entry and comes back without its spaces.
        QTest::newRow("name placeholder padded") << "txtName"
                                                 << "  Your Name "
                                                 << ""
                                                 << "Your Name";
        // Case matters: the placeholder in small letters is left as it stands.
        QTest::newRow("name placeholder in other case") << "txtName"
                                                        << "your name"
                                                        << "your name"
                                                        << "your name";
        // Spaces alone are kept on entry but are replaced by the placeholder on leaving.
        QTest::newRow("name only spaces") << "txtName"
                                          << "   "
                                          << "   "
                                          << "Your Name";
        QTest::newRow("name typed") << "txtName"
                                    << "Ann"
                                    << "Ann"
                                    << "Ann";
        QTest::newRow("email placeholder") << "txtEmail"
                                           << "Your Email Address"
                                           << ""
                                           << "Your Email Address";
        QTest::newRow("email placeholder in other case") << "txtEmail"
                                                         << "Your email address"
                                                         << "Your email address"
                                                         << "Your email address";
        QTest::newRow("friend's name placeholder") << "txtFriendName"
                                                   << "Friend's Name"
                                                   << ""
                                                   << "Friend's Name";
        QTest::newRow("friend's email placeholder") << "txtFriendEmail"
                                                    << "Friend's Email Address"
                                                    << ""
                                                    << "Friend's Email Address";
        QTest::newRow("friend's email typed") << "txtFriendEmail"
                                              << "bob@work.org"
                                              << "bob@work.org"
                                              << "bob@work.org";
        // The message box's created text, placeholder plus line break, is neither cleared on entry
        // nor changed on leaving.
        QTest::newRow("message as created, with its line break")
            << "txtMessage" << kUntouched << "Your Message\n"
            << "Your Message\n";
        QTest::newRow("message placeholder") << "txtMessage"
                                             << "Your Message"
                                             << ""
                                             << "Your Message";
        QTest::newRow("message placeholder in other case") << "txtMessage"
                                                           << "YOUR MESSAGE"
                                                           << "YOUR MESSAGE"
                                                           << "YOUR MESSAGE";
    }
    // Focus leaves the box by moving to the Exit button, a move within the form, unlike the loss
    // of activation tested next.
    void placeholders() {
        QFETCH(QString, box);
        QFETCH(QString, before);
        QFETCH(QString, onFocus);
        QFETCH(QString, afterLeaving);
        FarewellFixture f;
        QVERIFY(f.showActive());
        QWidget* widget = f.child(box);
        auto* line = qobject_cast<QLineEdit*>(widget);
        const auto shown = [&] { return line ? line->text() : f.message()->toPlainText(); };
        if (before != kUntouched) {
            line ? line->setText(before) : f.message()->setPlainText(before);
        }
        widget->setFocus(Qt::MouseFocusReason);
        QTRY_COMPARE(QApplication::focusWidget(), widget);
        QTRY_COMPARE(shown(), onFocus);  // once the focus has been announced
        f.child(QStringLiteral("cmdClose"))->setFocus(Qt::MouseFocusReason);
        // Waits until the box has really lost focus, so its focus-out handling has run before the
        // text is read.
        QTRY_VERIFY(!widget->hasFocus());
        QCOMPARE(shown(), afterLeaving);
        // Clearing or restoring a placeholder must never raise a prompt.
        QVERIFY(f.t.prompts.messages.isEmpty());
    }

    // The window losing and regaining the activation is no move within the form.
    void placeholdersKeptWhileAnotherWindowIsActive() {
        FarewellFixture f;
        QVERIFY(f.showActive());
        QLineEdit* name = f.box(QStringLiteral("txtName"));
        name->setFocus(Qt::MouseFocusReason);
        QTRY_COMPARE(QApplication::focusWidget(), name);
        QTRY_COMPARE(name->text(), QString());
        // A separate top-level widget takes the activation away from the dialog and later gives it
        // back.
        QWidget other;
        other.show();
        other.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&other));
        // Losing the activation must not restore the placeholder, even though the box is empty.
        QCOMPARE(name->text(), QString());
        f.dialog->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(f.dialog.get()));
        QTRY_COMPARE(QApplication::focusWidget(), name);
        QCOMPARE(name->text(), QString());
    }

    // A space typed into an e-mail box is refused with a message and the box keeps what it had,
    // however the message took the focus away.
    void spaceRefusedInEmailBoxes_data() {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("typedBefore");
        QTest::addColumn<QString>("focusTakenBy");  // "", "a box" or "a window"
        QTest::newRow("own address, typed text") << "txtEmail"
                                                 << "ann"
                                                 << "";
        QTest::newRow("own address, empty") << "txtEmail"
                                            << ""
                                            << "";
        QTest::newRow("friend's address, typed text") << "txtFriendEmail"
                                                      << "bob@"
                                                      << "";
        QTest::newRow("focus moved to another box, typed text") << "txtEmail"
                                                                << "ann@h"
                                                                << "a box";
        QTest::newRow("focus moved to another box, empty") << "txtFriendEmail"
                                                           << ""
                                                           << "a box";
        QTest::newRow("another window activated, typed text") << "txtFriendEmail"
                                                              << "bob"
                                                              << "a window";
        QTest::newRow("another window activated, empty") << "txtEmail"
                                                         << ""
                                                         << "a window";
    }
    void spaceRefusedInEmailBoxes() {
        QFETCH(QString, box);
        QFETCH(QString, typedBefore);
        QFETCH(QString, focusTakenBy);
        FarewellFixture f;
        QVERIFY(f.showActive());
        QLineEdit* email = f.box(box);
        QLineEdit* name = f.box(QStringLiteral("txtName"));
        QWidget messageWindow;
        // Runs when the scripted prompt records the message. It moves the focus while the message
        // is up, either into the name box or into a separate window that it activates.
        f.t.prompts.onMessage = [&](const testing::ScriptedPrompts::Message&) {
            if (focusTakenBy == QLatin1String("a box")) {
                name->setFocus(Qt::OtherFocusReason);
            } else if (focusTakenBy == QLatin1String("a window")) {
                messageWindow.show();
                messageWindow.activateWindow();
                QVERIFY(QTest::qWaitForWindowActive(&messageWindow));
            }
        };
        email->setFocus(Qt::MouseFocusReason);
        QTRY_COMPARE(QApplication::focusWidget(), email);
        QTest::keyClicks(email, typedBefore);
        // One space after the typed text must be refused, giving exactly one message.
        QTest::keyClick(email, ' ');
        QCOMPARE(f.t.prompts.messageTexts(),
                 QStringList{QStringLiteral("Email Address Cannot Contain Space")});
        QCOMPARE(f.t.prompts.messages.first().icon, MessageIcon::Error);
        QCOMPARE(f.t.prompts.messages.first().buttons, PromptButtons::Ok);
        // The message is raised with the dialog itself as its parent.
        QCOMPARE(f.t.prompts.messages.first().parent, f.dialog.get());
        messageWindow.hide();  // the message box goes away
        // Reactivating the dialog must bring the focus back to the e-mail box, even when the
        // callback moved it into the name box.
        f.dialog->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(f.dialog.get()));
        QTRY_COMPARE(QApplication::focusWidget(), email);
        QTRY_COMPARE(email->text(), typedBefore);
        // In the row where a box takes the focus, the name box was entered and left empty, so its
        // placeholder was cleared and restored.
        QCOMPARE(name->text(), QStringLiteral("Your Name"));
        // Typing goes on where it stopped.
        QTest::keyClicks(email, QStringLiteral("x.y"));
        // Typing resumes after the kept text with no further message, since the new characters
        // hold no space.
        QCOMPARE(email->text(), typedBefore + QStringLiteral("x.y"));
        QCOMPARE(f.t.prompts.messages.size(), 1);
    }

    void otherCharactersPass_data() {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("kept");
        // Counts the spaces typed into an e-mail box, one refusal message each.
        QTest::addColumn<int>("refused");
        // Only the space is dropped; the characters on either side of it join up.
        QTest::newRow("space inside an address") << "txtEmail"
                                                 << "a b@c.d"
                                                 << "ab@c.d" << 1;
        QTest::newRow("two spaces") << "txtFriendEmail"
                                    << " x y"
                                    << "xy" << 2;
        // Other symbols pass the filter, and the name boxes accept spaces freely.
        QTest::newRow("symbols") << "txtEmail"
                                 << "a+b_c-d!#@e.f"
                                 << "a+b_c-d!#@e.f" << 0;
        QTest::newRow("spaces in a name") << "txtName"
                                          << "Ann Lee "
                                          << "Ann Lee " << 0;
        QTest::newRow("spaces in the friend's name") << "txtFriendName"
                                                     << " B  C"
                                                     << " B  C" << 0;
    }
    void otherCharactersPass() {
        QFETCH(QString, box);
        QFETCH(QString, typed);
        QFETCH(QString, kept);
        QFETCH(int, refused);
        FarewellFixture f;
        QVERIFY(f.showActive());
        QLineEdit* edit = f.box(box);
        edit->setFocus(Qt::MouseFocusReason);
        QTRY_COMPARE(QApplication::focusWidget(), edit);
        QTest::keyClicks(edit, typed);
        QCOMPARE(edit->text(), kept);
        QCOMPARE(f.t.prompts.messages.size(), refused);
    }

    void visitBoxOpensTheSiteOncePerPress_data() {
        QTest::addColumn<bool>("byKeyboard");
        QTest::newRow("mouse") << false;
        QTest::newRow("space bar") << true;
    }
    // Check1 is a checkable button yet must never stay checked. Each press, by mouse or space bar,
    // unchecks it again and opens the home page once more.
    void visitBoxOpensTheSiteOncePerPress() {
        QFETCH(bool, byKeyboard);
        FarewellFixture f;
        QVERIFY(f.showActive());
        auto* visit = f.child<QPushButton>(QStringLiteral("Check1"));
        QVERIFY(visit->isCheckable());
        QCOMPARE(visit->cursor().shape(), Qt::PointingHandCursor);
        const QString home = testing::PageUrl(QStringLiteral("home-page"));
        if (byKeyboard) {
            visit->setFocus(Qt::TabFocusReason);
            QTRY_COMPARE(QApplication::focusWidget(), visit);
        }
        // Three presses must record three openings of the same address; QStringList(press, home)
        // holds press copies of it.
        for (int press = 1; press <= 3; ++press) {
            if (byKeyboard) {
                QTest::keyClick(visit, Qt::Key_Space);
            } else {
                QTest::mouseClick(visit, Qt::LeftButton);
            }
            QVERIFY(!visit->isChecked());
            QCOMPARE(f.t.web.openedAddresses(), QStringList(press, home));
        }
        QVERIFY(f.dialog->isVisible());
    }

    // A click on the link label opens the catalogue page once, and neither closes the dialog nor
    // starts quitting.
    void catalogueLink() {
        FarewellFixture f;
        QVERIFY(f.showActive());
        auto* link = f.child<QLabel>(QStringLiteral("lblGoToHome"));
        QCOMPARE(link->cursor().shape(), Qt::PointingHandCursor);
        QTest::mouseClick(link, Qt::LeftButton);
        QCOMPARE(f.t.web.openedAddresses(),
                 QStringList{testing::PageUrl(QStringLiteral("fernhollowsoftwares"))});
        QVERIFY(f.dialog->isVisible());
        QVERIFY(!f.program.isQuitting());
    }

    // The message box lies outside its frame, out of sight, yet Tab reaches it.
    void tabOrder() {
        FarewellFixture f;
        QVERIFY(f.showActive());
        QWidget* exit = f.child(QStringLiteral("cmdClose"));
        QTRY_COMPARE(QApplication::focusWidget(), exit);
        QStringList visited;
        // Nine Tab presses from Exit make one full round, whose last stop is Exit again.
        for (int step = 0; step < 9; ++step) {
            QWidget* from = QApplication::focusWidget();
            QTest::keyClick(from, Qt::Key_Tab);
            // Each press must move the focus, so a stop that swallowed Tab would fail here rather
            // than be listed twice.
            QTRY_VERIFY(QApplication::focusWidget() != from);
            visited.append(QApplication::focusWidget()->objectName());
        }
        // The link to the publisher's catalogue comes after the form's own stops.
        QCOMPARE(visited,
                 (QStringList{"Check1", "txtName", "cmdSubmit", "txtEmail", "txtFriendEmail",
                              "txtFriendName", "txtMessage", "lblGoToHome", "cmdClose"}));
        // The message box is shown, yet its rectangle lies wholly outside its parent frame's, so
        // it takes a Tab stop without being seen.
        QPlainTextEdit* message = f.message();
        QVERIFY(message->isVisible());
        QVERIFY(!message->parentWidget()->rect().intersects(message->geometry()));
    }

    // Grabs the shown dialog as an image, keeps it as a screenshot, and samples pixels at points
    // mapped from widget coordinates into the window.
    void rendering() {
        FarewellFixture f;
        QVERIFY(f.showActive());
        const QImage image = f.dialog->grab().toImage();
        QVERIFY(testing::KeepScreenshot(image, QStringLiteral("frmFarewell.png")));
        // The grab holds device pixels, so logical points are scaled by the device pixel ratio: at
        // ratio 2, point 400, 8 is read at 800, 16.
        const qreal scale = image.devicePixelRatio();
        const auto at = [&](const QWidget* widget, QPoint point) {
            const QPoint inWindow = widget->mapTo(f.dialog.get(), point);
            return image.pixelColor(qRound(inWindow.x() * scale), qRound(inWindow.y() * scale));
        };
        // The style may shade a frame's panel a little.
        const auto near = [](const QColor& actual, const QColor& expected) {
            return qAbs(actual.red() - expected.red()) <= 8 &&
                   qAbs(actual.green() - expected.green()) <= 8 &&
                   qAbs(actual.blue() - expected.blue()) <= 8;
        };
        const QColor navy(0, 0, 128);
        QCOMPARE(at(f.dialog.get(), QPoint(400, 8)), QColor(Qt::white));  // 6000 twips in
        // Inside each frame, away from its border and from what it holds.
        const QColor inReferFrame = at(f.child(QStringLiteral("Frame2")), QPoint(60, 84));
        QVERIFY2(near(inReferFrame, navy), qPrintable(inReferFrame.name()));
        QWidget* catalogue = f.child(QStringLiteral("Frame6"));
        const QColor inCatalogueFrame =
            at(catalogue, QPoint(catalogue->width() / 2, catalogue->height() - 4));
        QVERIFY2(near(inCatalogueFrame, navy), qPrintable(inCatalogueFrame.name()));
    }
};

// QTEST_MAIN supplies main, which creates the QApplication the widgets need and runs the test
// slots.
QTEST_MAIN(TestFrmFarewell)
#include "tst_frmFarewell.moc"
