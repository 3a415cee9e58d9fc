// What assistive technology and the keyboard reach: every control a person can type into, choose
// from or press says what it is for; every value of the result can be reached with Tab in reading
// order and is labelled by its heading; the verdict has the focus when a result opens; the
// pictures say what they show; the links can be reached and followed from the keyboard.

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTextEdit>
#include <functional>
#include <memory>

#include "app/program.h"
#include "support/sign_tables.h"
#include "support/test_services.h"
#include "windows/frmAbout.h"
#include "windows/frmDisplay.h"
#include "windows/frmFarewell.h"
#include "windows/frmMain.h"
#include "windows/frmSave.h"
#include "windows/link_label.h"
#include "windows/look.h"

using namespace lindenmere;
using lindenmere::testing::kTypedCharacteristics;
using lindenmere::testing::kTypedFields;
using lindenmere::testing::kTypedSigns;
using lindenmere::testing::TypedSign;
using lindenmere::testing::TypedSignOf;

namespace {

// The compatibility tab's headings and values, in reading order.
const char* const kSummary[][2] = {
    {"Your Name", "lblYourName"},
    {"Your Date Of Birth", "lblYourDateOfBirth"},
    {"Your Celtic Tree Sign", "lblYourCelticTreeSign"},
    {"Your Partner's Name", "lblYourPartnerName"},
    {"Your Partner's Date Of Birth", "lblYourPartnerDateOfBirth"},
    {"Your Partner's Celtic Tree Sign", "lblYourPartnerCelticTreeSign"},
    {"Compatibility With Your Partner", "lblCompatibility"},
};

// A program that has compared ANNA, born on `yours` in 1980, with BOB, born on `partners` in
// 1991, and shows the result: by default 15 June (the Oak) and 20 August (the Hazel).
struct Compared {
    testing::TestServices t;
    Program program{t.services};
    frmMain& main = program.mainWindow();

    explicit Compared(testing::CalendarDay yours = {15, 6},
                      testing::CalendarDay partners = {20, 8}) {
        main.show();
        main.findChild<QLineEdit*>(QStringLiteral("txtName"))->setText(QStringLiteral("ANNA"));
        main.findChild<QLineEdit*>(QStringLiteral("txtPartnerName"))
            ->setText(QStringLiteral("BOB"));
        const std::pair<const char*, int> choices[] = {{"cmbDate", yours.day - 1},
                                                       {"cmbMonth", yours.month - 1},
                                                       {"cmbYear", 80},
                                                       {"cmbPartnerDate", partners.day - 1},
                                                       {"cmbPartnerMonth", partners.month - 1},
                                                       {"cmbPartnerYear", 91}};
        for (const auto& [list, index] : choices) {
            main.findChild<QComboBox*>(QLatin1String(list))->setCurrentIndex(index);
        }
        program.compare();
    }
    frmDisplay& display() { return program.displayWindow(); }
    QWidget* control(const QString& name) {
        QWidget* found = display().findChild<QWidget*>(name);
        if (found == nullptr) {
            qFatal("no control %s", qPrintable(name));
        }
        return found;
    }
    bool shownAndActive() {
        display().activateWindow();
        return QTest::qWaitForWindowActive(&display());
    }
    // The names of the widgets Tab visits from the focus as it is, until it comes back to the
    // widget it started from or has gone `limit` steps.
    QStringList tabStops(int limit = 60) {
        QStringList visited;
        QWidget* start = QApplication::focusWidget();
        for (int step = 0; step < limit; ++step) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QWidget* now = QApplication::focusWidget();
            if (now == start) {
                break;
            }
            visited << (qobject_cast<QTabBar*>(now) ? QStringLiteral("tab row")
                                                    : now->objectName());
        }
        return visited;
    }
};

// The tree each sign's picture shows, as a person would name it (the Hawthorn's display name
// is spelled otherwise).
const std::pair<TreeSign, const char*> kTreesDrawn[] = {
    {TreeSign::Birch, "birch"}, {TreeSign::Rowan, "rowan"},   {TreeSign::Ash, "ash"},
    {TreeSign::Alder, "alder"}, {TreeSign::Willow, "willow"}, {TreeSign::Hawthorn, "hawthorn"},
    {TreeSign::Oak, "oak"},     {TreeSign::Holly, "holly"},   {TreeSign::Hazel, "hazel"},
    {TreeSign::Vine, "vine"},   {TreeSign::Ivy, "ivy"},       {TreeSign::Reed, "reed"},
    {TreeSign::Elder, "elder"},
};

// Whether `drawing` describes the picture of `sign`: it names that sign's tree and no other, and
// ends with the ogham letter on the stone, which is the sign's ogham term (the fourth field).
bool DrawingShows(const QString& drawing, const TypedSign& sign) {
    for (const auto& [tree, word] : kTreesDrawn) {
        const QRegularExpression named(QStringLiteral("\\b%1\\b").arg(QLatin1String(word)),
                                       QRegularExpression::CaseInsensitiveOption);
        if (drawing.contains(named) != (tree == sign.sign)) {
            return false;
        }
    }
    return drawing.endsWith(QStringLiteral("ogham letter %1.").arg(sign.field(3)));
}

QAccessibleInterface* Accessible(QWidget* widget) {
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(widget);
    if (iface == nullptr) {
        qFatal("%s has no accessible interface", qPrintable(widget->objectName()));
    }
    return iface;
}

// The names of what labels `widget` for assistive technology, first first.
QStringList LabelledBy(QWidget* widget) {
    QStringList labels;
    for (const auto& [label, relation] : Accessible(widget)->relations(QAccessible::Label)) {
        labels << label->text(QAccessible::Name);
    }
    return labels;
}

}  // namespace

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

    // When a run shows its result, the verdict has the focus, so that a screen reader speaks it
    // with its heading at once; the tab row is one Shift+Tab away.
    void verdictHasTheFocusWhenTheResultOpens() {
        Compared c;
        QVERIFY(c.shownAndActive());
        QCOMPARE(c.display().findChild<QTabWidget*>(QStringLiteral("TabSelect"))->currentIndex(),
                 2);
        QCOMPARE(QApplication::focusWidget(), c.control(QStringLiteral("lblCompatibility")));
        QCOMPARE(Accessible(QApplication::focusWidget())->text(QAccessible::Name),
                 QStringLiteral("You both are moderately compatible"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
        QVERIFY(qobject_cast<QTabBar*>(QApplication::focusWidget()));
    }

    // Tab from the tab row visits every value of the tab in front in reading order, then the
    // buttons, then the links, and comes back to the tab row.
    void tabReachesEveryValueInReadingOrder_data() {
        QTest::addColumn<int>("tab");
        QTest::addColumn<QStringList>("stops");
        const QStringList buttonsAndLinks = {"cmdPrint", "cmdBack", "Label61", "lblCobrand",
                                             "lblFullBrand"};
        QStringList yours = {"lblName", "picCeltic"};
        QStringList partners = {"lblPartnerName", "picPartnerCeltic"};
        for (const auto& field : kTypedFields) {
            yours << QString::fromLatin1(field.yourControl);
            partners << QString::fromLatin1(field.partnersControl);
        }
        yours << QString::fromLatin1(kTypedCharacteristics.yourControl);
        partners << QString::fromLatin1(kTypedCharacteristics.partnersControl);
        QStringList summary = {"lblCompatibility"};
        for (const auto& [heading, value] : kSummary) {
            if (qstrcmp(value, "lblCompatibility") != 0) {
                summary << QString::fromLatin1(value);
            }
        }
        QTest::newRow("your tab") << 0 << yours + buttonsAndLinks;
        // The heading "Ogham Term" on the partner's tab is a link as well.
        QTest::newRow("partner's tab") << 1 << partners + buttonsAndLinks + QStringList{"Label19"};
        QTest::newRow("compatibility tab") << 2 << summary + buttonsAndLinks;
    }
    void tabReachesEveryValueInReadingOrder() {
        QFETCH(int, tab);
        QFETCH(QStringList, stops);
        Compared c;
        QVERIFY(c.shownAndActive());
        auto* tabs = c.display().findChild<QTabWidget*>(QStringLiteral("TabSelect"));
        tabs->setCurrentIndex(tab);
        tabs->tabBar()->setFocus(Qt::TabFocusReason);
        QStringList visited = c.tabStops();
        // Only the banner in front of the other can be reached.
        for (const char* banner : {"lblCobrand", "lblFullBrand"}) {
            if (!c.control(QLatin1String(banner))->isVisible()) {
                stops.removeAll(QLatin1String(banner));
            }
        }
        QCOMPARE(visited, stops);
    }

    // Each value can take the focus, is labelled by the heading above it, and reads as its own
    // text (an accessible name of its own would hide the value).
    void valuesAreLabelledByTheirHeadings_data() {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("heading");
        for (const auto& field : kTypedFields) {
            QTest::newRow(field.yourControl) << field.yourControl << field.heading;
            QTest::newRow(field.partnersControl) << field.partnersControl << field.heading;
        }
        for (const char* box :
             {kTypedCharacteristics.yourControl, kTypedCharacteristics.partnersControl}) {
            QTest::newRow(box) << box << kTypedCharacteristics.heading;
        }
        for (const auto& [heading, value] : kSummary) {
            QTest::newRow(value) << value << heading;
        }
    }
    void valuesAreLabelledByTheirHeadings() {
        QFETCH(QString, value);
        QFETCH(QString, heading);
        Compared c;
        QWidget* control = c.control(value);
        QCOMPARE(control->focusPolicy(), Qt::StrongFocus);
        const QStringList labels = LabelledBy(control);
        QVERIFY2(!labels.isEmpty(), "no label");
        QCOMPARE(labels.first(), heading);
        if (auto* label = qobject_cast<QLabel*>(control)) {
            QVERIFY(label->accessibleName().isEmpty());
            QCOMPARE(Accessible(control)->text(QAccessible::Name), label->text());
        } else {
            QVERIFY(qobject_cast<QTextEdit*>(control)->textInteractionFlags() &
                    Qt::TextSelectableByKeyboard);
        }
    }

    // A screen reader meets the sign's title first on each profile tab, then the picture, then
    // each heading just before its value.
    void readingOrderOfTheProfileTabs_data() {
        QTest::addColumn<bool>("yours");
        QTest::newRow("yours") << true;
        QTest::newRow("partner's") << false;
    }
    void readingOrderOfTheProfileTabs() {
        QFETCH(bool, yours);
        Compared c;
        QWidget* title = c.control(QLatin1String(yours ? "lblName" : "lblPartnerName"));
        QWidget* picture = c.control(QLatin1String(yours ? "picCeltic" : "picPartnerCeltic"));
        // Every accessible object of the tab's frame, depth first, by the widget it stands for.
        QList<QWidget*> order;
        std::function<void(QAccessibleInterface*)> walk = [&](QAccessibleInterface* node) {
            for (int i = 0; i < node->childCount(); ++i) {
                QAccessibleInterface* child = node->child(i);
                order << qobject_cast<QWidget*>(child->object());
                walk(child);
            }
        };
        walk(Accessible(title->parentWidget()));
        QCOMPARE(order.indexOf(title), 0);
        QCOMPARE(order.indexOf(picture), 1);
        for (const auto& field : kTypedFields) {
            QWidget* value =
                c.control(QLatin1String(yours ? field.yourControl : field.partnersControl));
            const int at = order.indexOf(value);
            QVERIFY2(at > 1, field.name);
            QCOMPARE(qobject_cast<QLabel*>(order.at(at - 1))->text(), QLatin1String(field.heading));
        }
    }

    // A one-line farewell box that shows its placeholder is announced by its name when it gets
    // the focus:
    // the placeholder goes only after the focus has been told (which Qt does as setFocus()
    // ends), for a screen reader takes a change of the text heard first as the focus already
    // announced.
    void farewellBoxesAreAnnouncedBeforeTheirPlaceholderGoes_data() {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("placeholder");
        QTest::newRow("txtName") << "txtName"
                                 << "Your Name";
        QTest::newRow("txtEmail") << "txtEmail"
                                  << "Your Email Address";
        QTest::newRow("txtFriendName") << "txtFriendName"
                                       << "Friend's Name";
        QTest::newRow("txtFriendEmail") << "txtFriendEmail"
                                        << "Friend's Email Address";
    }
    void farewellBoxesAreAnnouncedBeforeTheirPlaceholderGoes() {
        QFETCH(QString, box);
        QFETCH(QString, placeholder);
        testing::TestServices t;
        Program program(t.services);
        std::unique_ptr<frmFarewell> dialog = program.makeFarewellDialog();
        dialog->show();
        dialog->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(dialog.get()));
        QWidget* widget = dialog->findChild<QWidget*>(box);
        const auto text = [widget] {
            auto* line = qobject_cast<QLineEdit*>(widget);
            return (line ? line->text() : qobject_cast<QPlainTextEdit*>(widget)->toPlainText())
                .trimmed();
        };
        widget->setFocus(Qt::TabFocusReason);
        QCOMPARE(QApplication::focusWidget(), widget);
        QCOMPARE(text(), placeholder);  // still there while the focus is announced
        QTRY_COMPARE(text(), QString());
        // A key typed at once goes into the empty box.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        widget->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(widget, QStringLiteral("Q"));
        QCOMPARE(text(), QStringLiteral("Q"));
    }

    // Every link label can be reached with Tab, is a link to assistive technology, and opens its
    // page with Enter, with Space and with the screen reader's press action.
    void linksAreFollowedFromTheKeyboard_data() {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("link");
        QTest::addColumn<QString>("page");
        const char* const links[][3] = {
            {"frmMain", "Label61", "home-page"},
            {"frmMain", "lblCobrand", "co-brand"},
            {"frmMain", "lblFullBrand", "fully-branded"},
            {"frmDisplay", "Label61", "home-page"},
            {"frmDisplay", "lblCobrand", "co-brand"},
            {"frmDisplay", "lblFullBrand", "fully-branded"},
            {"frmDisplay", "Label19", "co-brand"},
            {"frmAbout", "lblHomePage", "home-page"},
            {"frmAbout", "lblCoBrand", "fully-branded"},
            {"frmSave", "Label14", "home-page"},
            {"frmSave", "Label1", "home-page"},
            {"frmSave", "Label2", "fully-branded"},
            {"frmFarewell", "lblGoToHome", "fernhollowsoftwares"},
        };
        for (const auto& [window, link, page] : links) {
            QTest::addRow("%s %s", window, link) << window << link << testing::PageUrl(page);
        }
    }
    void linksAreFollowedFromTheKeyboard() {
        QFETCH(QString, window);
        QFETCH(QString, link);
        QFETCH(QString, page);
        testing::TestServices t;
        Program program(t.services);
        std::unique_ptr<QWidget> own;
        QWidget* shown = nullptr;
        if (window == QLatin1String("frmMain")) {
            shown = &program.mainWindow();
        } else if (window == QLatin1String("frmDisplay")) {
            shown = &program.displayWindow();
        } else if (window == QLatin1String("frmAbout")) {
            own = std::make_unique<frmAbout>(t.services);
        } else if (window == QLatin1String("frmSave")) {
            own = std::make_unique<frmSave>(t.services, program.state().result,
                                            program.state().current);
        } else {
            own = program.makeFarewellDialog();
        }
        if (own) {
            shown = own.get();
        }
        shown->show();
        shown->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(shown));
        auto* label = shown->findChild<LinkLabel*>(link);
        QVERIFY(label);
        QAccessibleInterface* iface = Accessible(label);
        QCOMPARE(iface->role(), QAccessible::Link);
        QCOMPARE(iface->text(QAccessible::Name), label->text());
        if (auto* tabs = shown->findChild<QTabWidget*>(QStringLiteral("TabSelect"))) {
            tabs->setCurrentIndex(1);  // the partner's tab, where one heading is a link
        }
        // Tab reaches it from the stop before it.
        QWidget* before = label;
        do {
            before = before->previousInFocusChain();
        } while (!before->isVisible() || !(before->focusPolicy() & Qt::TabFocus));
        before->setFocus(Qt::TabFocusReason);
        QTest::keyClick(before, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), label);
        QTest::keyClick(label, Qt::Key_Return);
        QTest::keyClick(label, Qt::Key_Space);
        iface->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QCOMPARE(t.web.openedAddresses(), QStringList(3, page));
        // A click follows the link too, but leaves the keyboard focus where it was, so that
        // Enter and Esc still reach the window's own buttons.
        before->setFocus(Qt::TabFocusReason);
        QTest::mouseClick(label, Qt::LeftButton);
        QCOMPARE(t.web.openedAddresses(), QStringList(4, page));
        QCOMPARE(QApplication::focusWidget(), before);
        QVERIFY(t.prompts.messages.isEmpty());
    }

    // The result window made ready unseen at start-up shows its front tab, and everything on it,
    // as visible once a run shows the window; the tabs behind stay hidden.
    void preparedWindowIsVisibleOnceShown() {
        testing::TestServices t;
        Program program(t.services);
        program.start();
        QTRY_VERIFY(program.hasDisplayWindow());  // prepared in the idle time
        frmDisplay& display = program.displayWindow();
        QVERIFY(!display.isVisible());
        QVERIFY(
            Accessible(display.findChild<QWidget*>(QStringLiteral("Frame6")))->state().invisible);
        program.mainWindow().findChild<QLineEdit*>(QStringLiteral("txtName"))->setText("ANNA");
        program.mainWindow()
            .findChild<QLineEdit*>(QStringLiteral("txtPartnerName"))
            ->setText("BOB");
        program.compare();
        QVERIFY(QTest::qWaitForWindowExposed(&display));
        for (const char* shown : {"Frame6", "lblCompatibility", "Label20", "cmdPrint", "Label61"}) {
            QVERIFY2(
                !Accessible(display.findChild<QWidget*>(QLatin1String(shown)))->state().invisible,
                shown);
        }
        for (const char* behind : {"frayourDetails", "lblRullingPlanet", "fraPartnerDetails"}) {
            QVERIFY2(
                Accessible(display.findChild<QWidget*>(QLatin1String(behind)))->state().invisible,
                behind);
        }
    }

    // The pictures name the sign they show and say what the drawing shows: the tree and the
    // ogham letter cut into the stone beside it. The two persons' pictures are told apart.
    // Every sign on each side once.
    void picturesSayWhatTheyShow_data() { testing::AddEverySignOnEachSide(); }
    void picturesSayWhatTheyShow() {
        QFETCH(int, yours);
        QFETCH(int, partners);
        const TypedSign& you = kTypedSigns[yours];
        const TypedSign& partner = kTypedSigns[partners];
        Compared c(you.firstDay, partner.lastDay);
        const struct {
            const char* control;
            QString name;
            const TypedSign& sign;
        } pictures[] = {
            {"picCeltic", QStringLiteral("Picture of your sign, ") + you.name(), you},
            {"picPartnerCeltic",
             QStringLiteral("Picture of your partner's sign, ") + partner.name(), partner},
        };
        for (const auto& [control, name, sign] : pictures) {
            QWidget* widget = c.control(QLatin1String(control));
            QAccessibleInterface* picture = Accessible(widget);
            QCOMPARE(picture->text(QAccessible::Name), name);
            QCOMPARE(picture->role(), QAccessible::Graphic);
            QCOMPARE(widget->focusPolicy(), Qt::StrongFocus);
            const QString drawing = picture->text(QAccessible::Description);
            QVERIFY2(DrawingShows(drawing, sign), qPrintable(drawing));
        }
    }
};

QTEST_MAIN(TestAccessibility)
#include "tst_accessibility.moc"
