// The result window: what it shows before and after a comparison, its commands, its links and
// the clipboard guard of the characteristics boxes.

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QMap>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QTest>
#include <QTextDocument>
#include <QTextEdit>
#include <QTimer>

#include "app/program.h"
#include "comparison/comparison_run.h"
#include "content/content_resources.h"
#include "core/sign_lookup.h"
#include "support/entries.h"
#include "support/sign_tables.h"
#include "support/test_services.h"
#include "windows/frmDisplay.h"
#include "windows/frmFarewell.h"
#include "windows/frmMain.h"
#include "windows/link_label.h"
#include "windows/look.h"
#include "windows/value_label.h"

using namespace lindenmere;
using lindenmere::testing::kTypedFields;
using lindenmere::testing::kTypedSigns;
using lindenmere::testing::Person;
using lindenmere::testing::TypedSign;
using lindenmere::testing::TypedSignOf;

namespace {

// The result window's colours as the design names them (red, green, blue).
const QColor kBlack(0, 0, 0);
// kStripBlue is the colour read from the middle of an empty characteristics box. kTextOrange is
// that box's text colour. kBlack is the colour near the window's bottom-left corner.
const QColor kStripBlue(33, 48, 92);
const QColor kHeadingBlue(192, 192, 255);
const QColor kValueCream(255, 224, 192);
const QColor kBrightGreen(0, 255, 0);
const QColor kTextOrange(255, 192, 128);

// The first birthday of a sign in the year.
PersonEntries PersonOfSign(const QString& name, TreeSign sign) {
    // Takes the first range found for the sign. Person takes a one-based day and month, so both
    // fields of the range are raised by one. A sign with no range gives default entries.
    for (const SignDateRange& range : kSignDateRanges) {
        if (range.sign == sign) {
            return Person(name, range.firstDay + 1, range.month + 1, 1980);
        }
    }
    return {};
}

// 15 June is the Oak, 20 August the Hazel, 12 December the Elder.
const PersonEntries kAnna = Person(QStringLiteral("ANNA"), 15, 6, 1980);
// 20 August is the Hazel, and the Oak row of the verdict matrix reads 'M' in the Hazel column, so
// the first two people are moderately compatible.
const PersonEntries kBob = Person(QStringLiteral("BOB"), 20, 8, 1991);
const PersonEntries kCleo = Person(QStringLiteral("CLEO"), 12, 12, 1988);

// A program with scripted services and its result window.
struct Fixture {
    // Members are built in order, so d refers to the result window owned by program and stays
    // valid as long as program does.
    testing::TestServices t;
    Program program{t.services};
    frmDisplay& d = program.displayWindow();

    // Reads the result held in the program's state, which both run() and the window share.
    const ComparisonResult& result() { return program.state().result; }

    // What the main window's run does to the result window, without the main window.
    void run(const PersonEntries& you, const PersonEntries& partner) {
        // RunComparison fills the state's current entries and result from the two people.
        // showRunResult then copies that result into the window's controls.
        RunComparison(BirthEntries{you, partner}, program.state().current, program.state().result);
        d.showRunResult(program.state().result);
    }

    template <class T = QWidget>
    T* find(const QString& name) {
        return d.findChild<T*>(name);
    }

    QString shown(const QString& name) {
        // Tries QLabel, then ValueLabel, then QTextEdit. A missing control, or one of another
        // kind, yields a message string, so QCOMPARE prints the problem instead of dereferencing
        // null.
        const QWidget* widget = find(name);
        if (const auto* label = qobject_cast<const QLabel*>(widget)) {
            return label->text();
        }
        if (const auto* value = qobject_cast<const ValueLabel*>(widget)) {
            return value->text();
        }
        if (const auto* box = qobject_cast<const QTextEdit*>(widget)) {
            return box->toPlainText();
        }
        return QStringLiteral("<no text control named %1>").arg(name);
    }

    QTabWidget* tabs() { return find<QTabWidget>(QStringLiteral("TabSelect")); }

    // Waits only for the window to be exposed, not activated. Callers that need keyboard focus
    // also activate it.
    bool showAndWait() {
        d.show();
        return QTest::qWaitForWindowExposed(&d);
    }
};

QImage PictureShownIn(QLabel* box) {
    // A missing box gives a null image, so the comparison fails instead of crashing.
    return box ? box->pixmap().toImage() : QImage();
}

QImage SignPicture(int number) {
    // A picture file that cannot be read gives a null image, which callers check for.
    return QPixmap(content::SignPicturePath(number)).toImage();
}

// Born on the first or the last day of a typed sign's span.
PersonEntries BornOnFirstDay(const QString& name, const TypedSign& sign) {
    // firstDay and lastDay are one-based. The years differ, but a sign depends only on day and
    // month.
    return Person(name, sign.firstDay.day, sign.firstDay.month, 1980);
}
PersonEntries BornOnLastDay(const QString& name, const TypedSign& sign) {
    return Person(name, sign.lastDay.day, sign.lastDay.month, 1975);
}

// Every way one panel of the shown window differs from the typed sign, one line each: its sign
// name, its picture, the twelve profile labels and the characteristics box. Empty when the panel
// shows exactly that sign.
QStringList PanelDifferences(Fixture& f, const TypedSign& typed, Side side) {
    // Collects every mismatch instead of stopping at the first, so one failure message lists the
    // whole panel.
    const bool yours = side == Side::You;
    QStringList differences;
    auto differ = [&](const QString& control, const QString& shown, const QString& expected) {
        if (shown != expected) {
            differences
                << QStringLiteral("%1 shows \"%2\", expected \"%3\"").arg(control, shown, expected);
        }
    };
    // Each side has its own control names, and the typed field table supplies both the user's and
    // the partner's name for each field.
    const QString nameLabel = QLatin1String(yours ? "lblName" : "lblPartnerName");
    differ(nameLabel, f.shown(nameLabel), typed.name());
    for (std::size_t field = 0; field < kTypedFields.size(); ++field) {
        const QString label = QLatin1String(yours ? kTypedFields[field].yourControl
                                                  : kTypedFields[field].partnersControl);
        differ(label, f.shown(label), typed.field(field));
    }
    // The prose is content; the catalogue fixes its length and how it begins.
    const QString box = QLatin1String(yours ? testing::kTypedCharacteristics.yourControl
                                            : testing::kTypedCharacteristics.partnersControl);
    const QString text = f.shown(box);
    const QString opening = QString::fromLatin1(typed.firstSentence);
    // The length is compared as text, so it is reported through the same differ line as the other
    // fields.
    differ(box + QStringLiteral(" length"), QString::number(text.size()),
           QString::number(typed.joinedLength));
    differ(box + QStringLiteral(" opening"), text.left(opening.size()), opening);
    const QString pictureBox = QLatin1String(yours ? "picCeltic" : "picPartnerCeltic");
    const QImage expectedPicture = SignPicture(typed.pictureNumber);
    // An unreadable picture file is reported on its own line, so it is not mistaken for a wrong
    // picture in the box.
    if (expectedPicture.isNull()) {
        differences << QStringLiteral("picture %1 cannot be read").arg(typed.pictureNumber);
    } else if (PictureShownIn(f.find<QLabel>(pictureBox)) != expectedPicture) {
        differences << QStringLiteral("%1 does not show picture %2")
                           .arg(pictureBox)
                           .arg(typed.pictureNumber);
    }
    return differences;
}

// Every text-showing control of a profile tab (or window), keyed by name; the controls of a
// window it owns, such as the report window, are that window's.
QMap<QString, QString> TextsOn(QWidget* tab) {
    QMap<QString, QString> texts;
    // own() keeps only controls whose top-level window is the tab's, so controls of a window that
    // the tab owns are skipped. Value labels are taken without this filter.
    auto own = [tab](const QWidget* control) { return control->window() == tab->window(); };
    for (const QLabel* label : tab->findChildren<QLabel*>()) {
        if (own(label)) {
            texts.insert(label->objectName(), label->text());
        }
    }
    for (const ValueLabel* value : tab->findChildren<ValueLabel*>()) {
        texts.insert(value->objectName(), value->text());
    }
    for (const QTextEdit* box : tab->findChildren<QTextEdit*>()) {
        if (own(box)) {
            texts.insert(box->objectName(), box->toPlainText());
        }
    }
    return texts;
}

// Moves the pointer, with no button held, to `pos` inside `widget`.
void MovePointer(QWidget* widget, QPoint pos) {
    // QTest::mouseMove sends a move with no button held, which is the hover case the clipboard
    // tests need.
    QTest::mouseMove(widget, pos);
}

}  // namespace

class TestFrmDisplay : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() { look::InstallProgramLook(); }

    void placeholdersBeforeFirstRun_data() {
        // Each profile row gives the user's control, the partner's control and the design-time
        // text that both show. The summary labels show their own object names until the first run.
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("text");
        const char* const placeholders[][3] = {
            {"lblName", "lblPartnerName", "Label1"},
            {"lblRullingPlanet", "lblPartnerRullingPlanet", "Planet"},
            {"lblRullingDeity", "lblPartnerRullingDeity",
             "The sea god and the god of disguise - Manannan Mac Lir"},
            {"lblRullingAnimal", "lblPartnerRullingAnimal",
             "The White Stag which symbolizes ambition and ideals. The White Stag which "
             "symbolizes ambition and ideals"},
            {"lblOghamTerm", "lblPartnerOghamTerm", "Ogham Tetm"},
            {"lblLuckyColor", "lblPartnerLuckyColor", "Color"},
            {"lblLuckyMonth", "lblPartnerLuckyMonth", "The month of Samhain"},
            {"lblLuckyLetter", "lblPartnerLuckyLetter", "Letter"},
            {"lblLuckyGemStone", "lblPartnerLuckyGemStone", "Gemstone"},
            {"lblLuckyFlower", "lblPartnerLuckyFlower", "Flower"},
            {"lblClass", "lblPartnerClass", "class"},
            {"lblPolarity", "lblPartnerPolarity", "Polarity"},
            {"lblFamousPersonBorn", "lblPartnerFamousPersonBorn",
             "John F. Kennedy, Sir Arthur Conan Doyle, Florence Nightingale."},
            {"txtCharacterstic", "txtPartnerCharacterstic", ""},
        };
        for (const auto& [you, partner, text] : placeholders) {
            QTest::newRow(you) << QString::fromLatin1(you) << QString::fromLatin1(text);
            QTest::newRow(partner) << QString::fromLatin1(partner) << QString::fromLatin1(text);
        }
        for (const char* summary :
             {"lblYourName", "lblYourDateOfBirth", "lblYourCelticTreeSign", "lblYourPartnerName",
              "lblYourPartnerDateOfBirth", "lblYourPartnerCelticTreeSign", "lblCompatibility"}) {
            // Before any run, each summary control shows its own object name as its text.
            QTest::newRow(summary) << QString::fromLatin1(summary) << QString::fromLatin1(summary);
        }
    }
    void placeholdersBeforeFirstRun() {
        QFETCH(QString, control);
        QFETCH(QString, text);
        // No run happens, so the window shows the texts it was built with.
        Fixture f;
        QCOMPARE(f.shown(control), text);
    }

    void tabsAndPicturesBeforeFirstRun() {
        Fixture f;
        QTabWidget* tabs = f.tabs();
        QVERIFY(tabs);
        // Before any run, the three tabs carry their design-time captions.
        QCOMPARE(tabs->count(), 3);
        QCOMPARE(tabs->tabText(0), QStringLiteral("Tab 0"));
        QCOMPARE(tabs->tabText(1), QStringLiteral("Tab 1"));
        QCOMPARE(tabs->tabText(2), QStringLiteral("Tab 2"));
        // A window prepared unseen has decoded no picture yet; showing it shows the first one.
        QVERIFY(PictureShownIn(f.find<QLabel>(QStringLiteral("picCeltic"))).isNull());
        QVERIFY(PictureShownIn(f.find<QLabel>(QStringLiteral("picPartnerCeltic"))).isNull());
        QVERIFY(f.showAndWait());
        const QImage first = SignPicture(1);
        QVERIFY(!first.isNull());
        QCOMPARE(PictureShownIn(f.find<QLabel>(QStringLiteral("picCeltic"))), first);
        QCOMPARE(PictureShownIn(f.find<QLabel>(QStringLiteral("picPartnerCeltic"))), first);
    }

    // Headings are the form's own texts; they never change.
    void headings_data() {
        // Profile headings come in pairs, the user's and the partner's, with the same text. The
        // seven summary headings appear once each.
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("text");
        const char* const profile[][3] = {
            {"Label1", "Label16", "The Ruling Planet"},
            {"Label2", "Label17", "The Ruling Deity"},
            {"Label3", "Label18", "The Ruling Animal"},
            {"Label4", "Label19", "Ogham Term"},
            {"Label5", "Label25", "Lucky Color"},
            {"Label6", "Label27", "Lucky Month"},
            {"Label7", "Label28", "Lucky Letter"},
            {"Label8", "Label29", "Lucky Gemstone"},
            {"Label9", "Label30", "Lucky Flower"},
            {"Label10", "Label31", "Class"},
            {"Label11", "Label32", "Polarity"},
            {"Label12", "Label33", "Some Famous People born under this Sign"},
            {"Label13", "Label40", "Characteristics :-"},
        };
        for (const auto& [you, partner, text] : profile) {
            QTest::newRow(you) << QString::fromLatin1(you) << QString::fromLatin1(text);
            QTest::newRow(partner) << QString::fromLatin1(partner) << QString::fromLatin1(text);
        }
        const char* const summary[][2] = {
            {"Label26", "Your Name"},
            {"Label15", "Your Date Of Birth"},
            {"Label22", "Your Celtic Tree Sign"},
            {"Label24", "Your Partner's Name"},
            {"Label23", "Your Partner's Date Of Birth"},
            {"Label21", "Your Partner's Celtic Tree Sign"},
            {"Label20", "Compatibility With Your Partner"},
        };
        for (const auto& [name, text] : summary) {
            QTest::newRow(name) << QString::fromLatin1(name) << QString::fromLatin1(text);
        }
    }
    void headings() {
        QFETCH(QString, control);
        QFETCH(QString, text);
        Fixture f;
        // The headings are read after a run, so a run must leave them untouched.
        f.run(kAnna, kBob);
        QCOMPARE(f.shown(control), text);
    }

    // Every sign in each panel once: the user's sign with the sign five places further on as
    // the partner's. The panels are read in the shown window and compared with the typed signs.
    void runFillsEveryProfileField_data() { testing::AddEverySignOnEachSide(); }
    void runFillsEveryProfileField() {
        QFETCH(int, yours);
        QFETCH(int, partners);
        // yours and partners are indices into kTypedSigns, in catalogue order.
        const TypedSign& you = kTypedSigns[yours];
        const TypedSign& partner = kTypedSigns[partners];
        Fixture f;
        QVERIFY(f.showAndWait());
        // The signs the other way round first, so that a text the run fails to replace still
        // shows the other sign's.
        f.run(BornOnLastDay(QStringLiteral("ANNA"), partner),
              BornOnFirstDay(QStringLiteral("BOB"), you));
        f.run(BornOnFirstDay(QStringLiteral("ANNA"), you),
              BornOnLastDay(QStringLiteral("BOB"), partner));
        const QStringList yourPanel = PanelDifferences(f, you, Side::You);
        // Joining with newlines shows every difference in one failure message.
        QVERIFY2(yourPanel.isEmpty(), qPrintable(yourPanel.join(u'\n')));
        const QStringList partnersPanel = PanelDifferences(f, partner, Side::Partner);
        QVERIFY2(partnersPanel.isEmpty(), qPrintable(partnersPanel.join(u'\n')));
    }

    void runFillsSignsPicturesSummaryAndVerdict() {
        Fixture f;
        QVERIFY(f.showAndWait());
        // 15 June is the Oak and 20 August the Hazel. The Oak row of the matrix has 'M' in the
        // Hazel column, hence the moderate verdict checked below.
        f.run(kAnna, kBob);
        const TypedSign& oak = TypedSignOf(TreeSign::Oak);
        const TypedSign& hazel = TypedSignOf(TreeSign::Hazel);
        QCOMPARE(f.shown(QStringLiteral("lblName")), oak.name());
        QCOMPARE(f.shown(QStringLiteral("lblPartnerName")), hazel.name());
        QCOMPARE(f.shown(QStringLiteral("lblYourName")), QStringLiteral("ANNA"));
        // Dates in the summary are shown as day/full month name/year.
        QCOMPARE(f.shown(QStringLiteral("lblYourDateOfBirth")), QStringLiteral("15/June/1980"));
        QCOMPARE(f.shown(QStringLiteral("lblYourCelticTreeSign")), oak.name());
        QCOMPARE(f.shown(QStringLiteral("lblYourPartnerName")), QStringLiteral("BOB"));
        QCOMPARE(f.shown(QStringLiteral("lblYourPartnerDateOfBirth")),
                 QStringLiteral("20/August/1991"));
        QCOMPARE(f.shown(QStringLiteral("lblYourPartnerCelticTreeSign")), hazel.name());
        QCOMPARE(f.shown(QStringLiteral("lblCompatibility")),
                 QStringLiteral("You both are moderately compatible"));

        QTabWidget* tabs = f.tabs();
        QCOMPARE(tabs->tabText(0), QStringLiteral("ANNA's Characteristics"));
        QCOMPARE(tabs->tabText(1), QStringLiteral("BOB's Characteristics"));
        QCOMPARE(tabs->tabText(2), QStringLiteral("Compatibility With Partner"));
        // A run brings the third tab, the verdict, to the front.
        QCOMPARE(tabs->currentIndex(), 2);

        const QImage oakPicture = SignPicture(oak.pictureNumber);
        const QImage hazelPicture = SignPicture(hazel.pictureNumber);
        QVERIFY(!oakPicture.isNull());
        // The two pictures must differ; otherwise the next two checks could pass with the panels
        // swapped.
        QVERIFY(oakPicture != hazelPicture);
        QCOMPARE(PictureShownIn(f.find<QLabel>(QStringLiteral("picCeltic"))), oakPicture);
        QCOMPARE(PictureShownIn(f.find<QLabel>(QStringLiteral("picPartnerCeltic"))), hazelPicture);
    }

    void picturesComeFromTheNumberedList_data() {
        QTest::addColumn<int>("number");
        for (int number = 1; number <= 13; ++number) {
            QTest::addRow("picture %d", number) << number;
        }
    }
    void picturesComeFromTheNumberedList() {
        QFETCH(int, number);
        Fixture f;
        // IMGList is one-based. Numbers 1 to 13 give 125 x 129 pictures, and 0 or 14 give a null
        // pixmap.
        const QPixmap& picture = f.d.IMGList(number);
        QCOMPARE(picture.size(), QSize(125, 129));
        QCOMPARE(picture.toImage(), SignPicture(number));
        QVERIFY(f.d.IMGList(0).isNull());
        QVERIFY(f.d.IMGList(14).isNull());
    }

    void pictureBoxFitsItsPicture() {
        Fixture f;
        f.run(kAnna, kBob);
        for (const char* name : {"picCeltic", "picPartnerCeltic"}) {
            QLabel* box = f.find<QLabel>(QString::fromLatin1(name));
            QVERIFY(box);
            // contentsRect excludes the frame, so the inner area is exactly the picture size with
            // a frame of positive width around it.
            QCOMPARE(box->contentsRect().size(), QSize(125, 129));
            QVERIFY2(box->frameWidth() > 0, name);
        }
    }

    void tabCaptionsShowNamesAsTyped() {
        Fixture f;
        // Works on a copy, so the program's own result is left unchanged.
        ComparisonResult r = f.result();
        r.you.characteristicsTabCaption = QStringLiteral("R&D's Characteristics");
        r.partner.characteristicsTabCaption = QStringLiteral("  's Characteristics");
        f.d.showRunResult(r);
        // A lone & in a tab text marks a shortcut, so the shown caption doubles it to display it
        // literally: "R&D's" becomes "R&&D's". Leading blanks are kept.
        QCOMPARE(f.tabs()->tabText(0), QStringLiteral("R&&D's Characteristics"));
        QCOMPARE(f.tabs()->tabText(1), QStringLiteral("  's Characteristics"));
    }

    void rerunWithOtherPartnerKeepsTheUsersTab() {
        Fixture f;
        QVERIFY(f.showAndWait());
        f.run(kAnna, kBob);
        // The user's tab is snapshotted, and a second run with only the partner changed must leave
        // every text on it, its caption and the summary name as they were.
        QWidget* yourTab = f.find(QStringLiteral("frayourDetails"));
        QVERIFY(yourTab);
        const QMap<QString, QString> yours = TextsOn(yourTab);
        const QString yourCaption = f.tabs()->tabText(0);
        const QString yourSummary = f.shown(QStringLiteral("lblYourName"));

        f.run(kAnna, kCleo);
        QCOMPARE(TextsOn(yourTab), yours);
        QCOMPARE(f.tabs()->tabText(0), yourCaption);
        QCOMPARE(f.shown(QStringLiteral("lblYourName")), yourSummary);

        // 12 December is the Elder, picture 13. The Oak row of the matrix has 'L' in the Elder
        // column, hence the "less compatible" verdict.
        QCOMPARE(f.shown(QStringLiteral("lblPartnerName")), QStringLiteral("The Elder Tree"));
        QCOMPARE(f.shown(QStringLiteral("lblPartnerLuckyMonth")),
                 QStringLiteral("The month of Samhain"));
        QCOMPARE(f.shown(QStringLiteral("txtPartnerCharacterstic")),
                 f.result().partner.profile[&SignProfile::characteristics]);
        QCOMPARE(f.tabs()->tabText(1), QStringLiteral("CLEO's Characteristics"));
        QCOMPARE(f.shown(QStringLiteral("lblYourPartnerName")), QStringLiteral("CLEO"));
        QCOMPARE(f.shown(QStringLiteral("lblYourPartnerDateOfBirth")),
                 QStringLiteral("12/December/1988"));
        QCOMPARE(f.shown(QStringLiteral("lblYourPartnerCelticTreeSign")),
                 QStringLiteral("The Elder Tree"));
        QCOMPARE(f.shown(QStringLiteral("lblCompatibility")),
                 QStringLiteral("You both are less compatible"));
        QCOMPARE(PictureShownIn(f.find<QLabel>(QStringLiteral("picPartnerCeltic"))),
                 SignPicture(13));
    }

    void compatibilityTabComesBackToFront() {
        Fixture f;
        f.run(kAnna, kBob);
        QVERIFY(f.showAndWait());
        f.tabs()->setCurrentIndex(0);
        // Calls the Back handler directly, which hides the window without any click.
        f.d.cmdBack_Click();
        // The choice survives while the window is hidden...
        QCOMPARE(f.tabs()->currentIndex(), 0);
        // ...until the next run brings the verdict to the front.
        f.run(kAnna, kBob);
        QCOMPARE(f.tabs()->currentIndex(), 2);
    }

    void backHidesResultAndShowsMainWindow_data() {
        QTest::addColumn<QString>("command");
        QTest::newRow("button") << QStringLiteral("cmdBack");
        QTest::newRow("menu") << QStringLiteral("mnuBack");
    }
    void backHidesResultAndShowsMainWindow() {
        // The name is looked up first as a button and otherwise as a menu action with the same
        // object name.
        QFETCH(QString, command);
        Fixture f;
        f.run(kAnna, kBob);
        QVERIFY(f.showAndWait());
        // While the result window is up, the main window stays hidden.
        QVERIFY(!f.program.mainWindow().isVisible());
        if (auto* button = f.find<QPushButton>(command)) {
            QTest::mouseClick(button, Qt::LeftButton);
        } else {
            auto* action = f.d.findChild<QAction*>(command);
            QVERIFY(action);
            action->trigger();
        }
        QVERIFY(!f.d.isVisible());
        QVERIFY(f.program.mainWindow().isVisible());
        // Nothing is cleared by going back.
        QCOMPARE(f.shown(QStringLiteral("lblYourName")), QStringLiteral("ANNA"));
        // Going back does not ask the program to end.
        QCOMPARE(f.t.endRequests, 0);
    }

    void renderingEmptiesTheClipboard() {
        Fixture f;
        QClipboard* clipboard = QGuiApplication::clipboard();
        clipboard->setText(QStringLiteral("copied in another program"));
        QCOMPARE(clipboard->text(), QStringLiteral("copied in another program"));
        f.run(kAnna, kBob);
        // The clipboard must be empty after the run.
        QCOMPARE(clipboard->text(), QString());
        // Running again with the very same entries writes the profiles again: the clipboard is
        // emptied once more, though no text changed.
        clipboard->setText(QStringLiteral("copied after the first run"));
        f.run(kAnna, kBob);
        QCOMPARE(clipboard->text(), QString());
    }

    void mouseOverCharacteristicsEmptiesTheClipboard_data() {
        // Two boxes by four mouse actions gives eight rows. tab is the page that holds the box, so
        // it can be brought to the front.
        QTest::addColumn<QString>("box");
        QTest::addColumn<int>("tab");
        QTest::addColumn<QString>("action");
        for (const auto& [box, tab] :
             {std::pair{"txtCharacterstic", 0}, std::pair{"txtPartnerCharacterstic", 1}}) {
            for (const char* action : {"move", "press", "release", "click"}) {
                QTest::addRow("%s %s", box, action)
                    << QString::fromLatin1(box) << tab << QString::fromLatin1(action);
            }
        }
    }
    void mouseOverCharacteristicsEmptiesTheClipboard() {
        QFETCH(QString, box);
        QFETCH(int, tab);
        QFETCH(QString, action);
        Fixture f;
        f.run(kAnna, kBob);
        // The box's tab is selected before showing, so its viewport is visible and receives the
        // mouse events.
        f.tabs()->setCurrentIndex(tab);
        QVERIFY(f.showAndWait());
        auto* characteristics = f.find<QTextEdit>(box);
        QVERIFY(characteristics);
        QWidget* viewport = characteristics->viewport();
        QClipboard* clipboard = QGuiApplication::clipboard();

        // Moving elsewhere in the window leaves the clipboard alone.
        QWidget* elsewhere =
            f.find(tab == 0 ? QStringLiteral("lblName") : QStringLiteral("lblPartnerName"));
        // The first move puts the pointer on the label before the text is set. The second move,
        // one pixel further, is then a move inside that same label.
        MovePointer(elsewhere, elsewhere->rect().center());
        clipboard->setText(QStringLiteral("copied"));
        MovePointer(elsewhere, elsewhere->rect().center() + QPoint(1, 0));
        QCOMPARE(clipboard->text(), QStringLiteral("copied"));

        const QPoint inside = viewport->rect().center();
        if (action == QLatin1String("move")) {
            MovePointer(viewport, inside);
        } else if (action == QLatin1String("press")) {
            QTest::mousePress(viewport, Qt::LeftButton, {}, inside);
        } else if (action == QLatin1String("release")) {
            QTest::mouseRelease(viewport, Qt::LeftButton, {}, inside);
        } else {
            QTest::mouseClick(viewport, Qt::LeftButton, {}, inside);
        }
        // Polls, so an emptying that happens in a later event still counts.
        QTRY_COMPARE(clipboard->text(), QString());
        // The press row releases the button afterwards, so no button stays held.
        if (action == QLatin1String("press")) {
            QTest::mouseRelease(viewport, Qt::LeftButton, {}, inside);
        }
    }

    void characteristicsCannotBeEdited_data() {
        QTest::addColumn<QString>("box");
        QTest::newRow("user") << QStringLiteral("txtCharacterstic");
        QTest::newRow("partner") << QStringLiteral("txtPartnerCharacterstic");
    }
    void characteristicsCannotBeEdited() {
        QFETCH(QString, box);
        Fixture f;
        f.run(kAnna, kBob);
        auto* characteristics = f.find<QTextEdit>(box);
        QVERIFY(characteristics);
        // The box is read-only, always shows its vertical scroll bar, and wraps at its own width.
        // Typed letters and Delete must leave its text as it was.
        QVERIFY(characteristics->isReadOnly());
        QCOMPARE(characteristics->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
        QCOMPARE(characteristics->lineWrapMode(), QTextEdit::WidgetWidth);
        const QString before = characteristics->toPlainText();
        QTest::keyClicks(characteristics, QStringLiteral("xyz"));
        QTest::keyClick(characteristics, Qt::Key_Delete);
        QCOMPARE(characteristics->toPlainText(), before);
    }

    void commandsOpenTheirPages_data() {
        // Menu actions and link labels share the page keys: mnuVisit and Label61 open the same
        // page. Label19 is also the partner's Ogham Term heading, yet a click on it opens the
        // co-brand page.
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("pageKey");
        const char* const commands[][2] = {
            {"mnuOnline", "help-web-page"},
            {"mnuVisit", "home-page"},
            {"mnuUpdate", "download-web-page"},
            {"mnuDonate", "donate"},
            {"mnumakemoney", "fully-branded"},
            {"Label61", "home-page"},
            {"lblCobrand", "co-brand"},
            {"lblFullBrand", "fully-branded"},
            {"Label19", "co-brand"},
        };
        for (const auto& [control, key] : commands) {
            QTest::newRow(control) << QString::fromLatin1(control) << QString::fromLatin1(key);
        }
    }
    void commandsOpenTheirPages() {
        QFETCH(QString, control);
        QFETCH(QString, pageKey);
        Fixture f;
        // The partner tab is chosen before showing, so labels on that page are visible and can be
        // clicked.
        f.tabs()->setCurrentIndex(1);
        QVERIFY(f.showAndWait());
        // Names are looked up as actions first and then as labels; a label must show the
        // pointing-hand cursor.
        if (auto* action = f.d.findChild<QAction*>(control)) {
            action->trigger();
        } else {
            auto* link = f.find<QLabel>(control);
            QVERIFY(link);
            QCOMPARE(link->cursor().shape(), Qt::PointingHandCursor);
            QTest::mouseClick(link, Qt::LeftButton);
        }
        QCOMPARE(f.t.web.openedAddresses(), QStringList{testing::PageUrl(pageKey)});
    }

    void menus() {
        Fixture f;
        // For an entry that opens a submenu, the submenu's object name is reported instead of the
        // action's.
        const auto names = [](const QList<QAction*>& actions) {
            QStringList list;
            for (const QAction* action : actions) {
                list.append(action->menu() ? action->menu()->objectName() : action->objectName());
            }
            return list;
        };
        const auto texts = [](const QList<QAction*>& actions) {
            QStringList list;
            for (const QAction* action : actions) {
                list.append(action->text());
            }
            return list;
        };
        const QList<QAction*> bar = f.d.menuBar()->actions();
        QCOMPARE(texts(bar), (QStringList{"&File", "&Help", "&Donate", "Make Money &Online"}));
        // mid(2) skips the File and Help entries, whose names are not checked here.
        QCOMPARE(names(bar).mid(2), (QStringList{"mnuDonate", "mnumakemoney"}));

        QMenu* file = bar.at(0)->menu();
        QMenu* help = bar.at(1)->menu();
        QVERIFY(file && help);
        QCOMPARE(names(file->actions()), (QStringList{"mnuPrint", "mnuBack", "mnuExit"}));
        QCOMPARE(texts(file->actions()), (QStringList{"Print", "Back", "E&xit"}));
        QCOMPARE(names(help->actions()), (QStringList{"mnuOnline", "mnuVisit", "mnuSep1",
                                                      "mnuUpdate", "mnuSep2", "mnuAbout"}));
        QCOMPARE(texts(help->actions()),
                 (QStringList{"&Online Help", "&Visit Us Online", "", "Check for Software &Update",
                              "", "&About Software"}));
        // The separators at positions 2 and 4 carry empty text in the list above.
        QVERIFY(help->actions().at(2)->isSeparator());
        QVERIFY(help->actions().at(4)->isSeparator());

        QVERIFY(f.showAndWait());
        // Once the window is shown, the fourth bar entry is hidden while Donate stays visible.
        QVERIFY(!bar.at(3)->isVisible());
        QVERIFY(bar.at(2)->isVisible());
    }

    // Print and About open their windows modally; the result window is unchanged afterwards.
    void modalWindows_data() {
        // window holds the class name as metaObject reports it, namespace included.
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("window");
        QTest::newRow("cmdPrint") << QStringLiteral("cmdPrint")
                                  << QStringLiteral("lindenmere::frmSave");
        QTest::newRow("mnuPrint") << QStringLiteral("mnuPrint")
                                  << QStringLiteral("lindenmere::frmSave");
        QTest::newRow("mnuAbout") << QStringLiteral("mnuAbout")
                                  << QStringLiteral("lindenmere::frmAbout");
    }
    void modalWindows() {
        QFETCH(QString, command);
        QFETCH(QString, window);
        Fixture f;
        f.run(kAnna, kBob);
        QVERIFY(f.showAndWait());
        const QMap<QString, QString> before = TextsOn(&f.d);

        // Closes the modal window as soon as it is up, noting which one it was.
        QString opened;
        // The command runs a modal loop. Every 10 ms the timer looks for the active modal widget,
        // records its class name and closes it, which lets the command return.
        QTimer closer;
        closer.setInterval(10);
        // The timer itself is the connection's context object, so the connection ends with the
        // timer.
        connect(&closer, &QTimer::timeout, &closer, [&] {
            if (QWidget* modal = QApplication::activeModalWidget()) {
                opened = QString::fromLatin1(modal->metaObject()->className());
                closer.stop();
                modal->close();
            }
        });
        closer.start();
        if (auto* button = f.find<QPushButton>(command)) {
            QTest::mouseClick(button, Qt::LeftButton);
        } else {
            auto* action = f.d.findChild<QAction*>(command);
            QVERIFY(action);
            action->trigger();
        }
        // An empty name means no modal window appeared before the command returned.
        QCOMPARE(opened, window);
        QVERIFY(f.d.isVisible());
        QCOMPARE(TextsOn(&f.d), before);
        // The third tab, the verdict, is still current after the modal window closes.
        QCOMPARE(f.tabs()->currentIndex(), 2);
    }

    void buttonsAndTheirCaptions() {
        Fixture f;
        QCOMPARE(f.find<QPushButton>(QStringLiteral("cmdPrint"))->text(), QStringLiteral("&Print"));
        QCOMPARE(f.find<QPushButton>(QStringLiteral("cmdBack"))->text(), QStringLiteral("&Back"));
    }

    void window() {
        Fixture f;
        QVERIFY(f.showAndWait());
        // The client area below the menu bar is 746 x 531, and equal minimum and maximum sizes fix
        // the window's size.
        QCOMPARE(f.d.centralWidget()->size(), QSize(746, 531));
        QCOMPARE(f.d.minimumSize(), f.d.maximumSize());
        const Qt::WindowFlags flags = f.d.windowFlags();
        QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
        QVERIFY(!flags.testFlag(Qt::WindowMinimizeButtonHint));
        QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
        const QPoint offset =
            f.d.frameGeometry().center() - f.d.screen()->availableGeometry().center();
        // manhattanLength adds the x and y offsets, so their sum may be at most 2 pixels.
        QVERIFY2(offset.manhattanLength() <= 2, "the window is centred when first shown");
        const QImage shown = f.d.grab().toImage();
        // The pixel two in from the left and two up from the bottom must be black.
        QCOMPARE(QColor(shown.pixel(2, shown.height() - 2)), kBlack);
    }

    // Colours and fonts of each kind of control.
    void look_data() {
        // Headings and links are blue. Sign names, the user's sign and the verdict are bright
        // green. Other values are cream.
        QTest::addColumn<QString>("control");
        QTest::addColumn<QColor>("colour");
        QTest::addColumn<qreal>("pointSize");
        QTest::addColumn<bool>("bold");
        QTest::addColumn<bool>("underline");
        const auto row = [](const char* name, const QColor& colour, qreal size, bool bold,
                            bool underline) {
            QTest::newRow(name) << QString::fromLatin1(name) << colour << size << bold << underline;
        };
        row("Label61", kHeadingBlue, 9, true, true);
        row("lblCobrand", kHeadingBlue, 8.25, true, true);
        row("lblFullBrand", kHeadingBlue, 8.25, true, true);
        row("lblName", kBrightGreen, 12, true, false);
        row("lblPartnerName", kBrightGreen, 12, true, false);
        row("Label1", kHeadingBlue, 8.25, false, true);
        row("Label19", kHeadingBlue, 8.25, false, true);
        row("Label33", kHeadingBlue, 8.25, false, true);
        row("lblRullingPlanet", kValueCream, 8.25, true, false);
        row("lblPartnerFamousPersonBorn", kValueCream, 8.25, true, false);
        row("Label13", kHeadingBlue, 8.25, true, true);
        row("Label40", kHeadingBlue, 8.25, true, true);
        row("Label26", kHeadingBlue, 11.25, true, true);
        row("Label20", kHeadingBlue, 11.25, true, true);
        row("lblYourName", kValueCream, 9.75, true, false);
        row("lblYourCelticTreeSign", kBrightGreen, 9.75, true, false);
        row("lblYourPartnerCelticTreeSign", kValueCream, 9.75, true, false);
        row("lblCompatibility", kBrightGreen, 9.75, true, false);
    }
    void look() {
        QFETCH(QString, control);
        QFETCH(QColor, colour);
        QFETCH(qreal, pointSize);
        QFETCH(bool, bold);
        QFETCH(bool, underline);
        Fixture f;
        QVERIFY(f.showAndWait());
        auto* label = f.find<QWidget>(control);  // a heading, a link or a value
        QVERIFY(label);
        QCOMPARE(label->palette().color(QPalette::WindowText), colour);
        QCOMPARE(label->font().pointSizeF(), pointSize);
        QCOMPARE(label->font().bold(), bold);
        QCOMPARE(label->font().underline(), underline);
    }

    void characteristicsColours() {
        Fixture f;
        QVERIFY(f.showAndWait());
        auto* box = f.find<QTextEdit>(QStringLiteral("txtCharacterstic"));
        QVERIFY(box);
        QCOMPARE(box->palette().color(QPalette::Text), kTextOrange);
        // Still empty before the first run, so the middle shows the background.
        const QImage empty = box->viewport()->grab().toImage();
        // The centre pixel of the box's viewport must show the strip blue.
        QCOMPARE(QColor(empty.pixel(empty.rect().center())), kStripBlue);
    }

    // Every text is shown whole, for every sign: labels that size themselves are at least as
    // wide as their text and stay inside their panel; fixed boxes have room for their lines.
    void everyTextFits_data() {
        // The -1 row checks the window as built. Each sign row runs both people with that sign, so
        // both panels show its texts.
        QTest::addColumn<int>("sign");
        QTest::newRow("before the first run") << -1;
        for (TreeSign sign : kAllSigns) {
            QTest::newRow(DisplayName(sign).data()) << int(sign);
        }
    }
    void everyTextFits() {
        QFETCH(int, sign);
        Fixture f;
        if (sign >= 0) {
            // Both people share the sign, so the check below on the user's panel name confirms
            // which texts are being measured.
            f.run(PersonOfSign(QStringLiteral("ANNA"), TreeSign(sign)),
                  PersonOfSign(QStringLiteral("BOB"), TreeSign(sign)));
            QCOMPARE(f.shown(QStringLiteral("lblName")),
                     QString::fromLatin1(DisplayName(TreeSign(sign)).data()));
        }
        QVERIFY(f.showAndWait());
        // The headings and links, and the values.
        QList<std::tuple<const QWidget*, QString, bool>> texts;
        for (const QLabel* label : f.d.findChildren<QLabel*>()) {
            texts.append({label, label->text(), label->wordWrap()});
        }
        for (const ValueLabel* value : f.d.findChildren<ValueLabel*>()) {
            texts.append({value, value->text(), value->wordWrap()});
        }
        for (const auto& [label, text, wraps] : texts) {
            if (text.isEmpty()) {
                continue;
            }
            const QString name = label->objectName();
            const QRect box = label->geometry();
            const QRect container = label->parentWidget()->rect();
            // The geometry is in the parent's coordinates, so containment in the parent's rect
            // means nothing is cut off by its container.
            QVERIFY2(container.contains(box), qPrintable(name + " lies outside its container"));
            if (wraps) {
                QVERIFY2(label->heightForWidth(box.width()) <= box.height(),
                         qPrintable(name + " has no room for its lines"));
            } else {
                // Measured with the label's own font metrics, so a text that is too wide for the
                // label's font fails.
                const int advance = label->fontMetrics().horizontalAdvance(text);
                QVERIFY2(box.width() >= advance, qPrintable(name + " is narrower than its text"));
                QVERIFY2(box.height() >= label->fontMetrics().height(),
                         qPrintable(name + " is lower than its text"));
            }
        }
    }

    void framesFillTheirPages_data() {
        // frame names the widget on each tab page, and tab is the index of that page.
        QTest::addColumn<QString>("frame");
        QTest::addColumn<int>("tab");
        QTest::newRow("user") << QStringLiteral("frayourDetails") << 0;
        QTest::newRow("partner") << QStringLiteral("fraPartnerDetails") << 1;
        QTest::newRow("compatibility") << QStringLiteral("Frame6") << 2;
    }
    void framesFillTheirPages() {
        QFETCH(QString, frame);
        QFETCH(int, tab);
        Fixture f;
        // Each tab is shown in turn, because a page's size is reliable only once it has been
        // shown.
        f.tabs()->setCurrentIndex(tab);
        QVERIFY(f.showAndWait());
        QWidget* panel = f.find(frame);
        QVERIFY(panel);
        QCOMPARE(panel->parentWidget(), f.tabs()->widget(tab));
        // The frame keeps to its page: as wide, and its lower edge not cut off.
        QCOMPARE(panel->width(), panel->parentWidget()->width());
        QVERIFY(panel->parentWidget()->rect().contains(panel->geometry()));
        // Nothing on the frame reaches past its edges.
        for (const QWidget* child : panel->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            QVERIFY2(panel->rect().contains(child->geometry()), qPrintable(child->objectName()));
        }
    }

    // Each tab's frame sits 24 pixels (360 twips) below the top of the tab control, which is 40
    // pixels below the top of the client area: what is on a frame sits 64 pixels lower than its
    // place on the frame. Places in pixels of the client area, below the menu bar.
    void tabFramesStartBelowTheTopOfTheTabs_data() {
        // Example: Frame2 at y 80 is 16 on its frame plus 64; txtCharacterstic at 408 is 344 plus
        // 64. An empty size means only the position is compared.
        QTest::addColumn<QString>("control");
        QTest::addColumn<int>("tab");
        QTest::addColumn<QRect>("place");  // an empty size: the control sizes itself
        QTest::newRow("frayourDetails") << "frayourDetails" << 0 << QRect(0, 64, 745, 417);
        QTest::newRow("fraPartnerDetails") << "fraPartnerDetails" << 1 << QRect(0, 64, 745, 417);
        QTest::newRow("Frame6") << "Frame6" << 2 << QRect(0, 64, 745, 417);
        QTest::newRow("Frame2") << "Frame2" << 0 << QRect(4, 80, 269, 313);
        QTest::newRow("Frame8") << "Frame8" << 1 << QRect(464, 80, 277, 313);
        QTest::newRow("picCeltic") << "picCeltic" << 0 << QRect(304, 112, 0, 0);
        QTest::newRow("Label13") << "Label13" << 0 << QRect(8, 392, 0, 0);
        QTest::newRow("txtCharacterstic") << "txtCharacterstic" << 0 << QRect(4, 408, 736, 65);
        QTest::newRow("txtPartnerCharacterstic")
            << "txtPartnerCharacterstic" << 1 << QRect(4, 408, 736, 65);
        QTest::newRow("Label26") << "Label26" << 2 << QRect(72, 120, 0, 0);
        QTest::newRow("Label20") << "Label20" << 2 << QRect(232, 368, 0, 0);
        QTest::newRow("lblCompatibility") << "lblCompatibility" << 2 << QRect(306, 400, 0, 0);
    }
    void tabFramesStartBelowTheTopOfTheTabs() {
        QFETCH(QString, control);
        QFETCH(int, tab);
        QFETCH(QRect, place);
        Fixture f;
        f.tabs()->setCurrentIndex(tab);
        QVERIFY(f.showAndWait());
        QWidget* widget = f.find(control);
        QVERIFY(widget);
        QVERIFY(widget->isVisible());
        // Mapping to the central widget gives the place in client-area pixels, below the menu bar.
        const QPoint at = widget->mapTo(f.d.centralWidget(), QPoint());
        if (place.size().isEmpty()) {
            QCOMPARE(at.y(), place.y());
            // lblCompatibility is centred as its text grows, so only its y is compared.
            if (control != QLatin1String("lblCompatibility")) {  // centred as it grows
                QCOMPARE(at.x(), place.x());
            }
        } else {
            QCOMPARE(QRect(at, widget->size()), place);
        }
    }

    // A long name grows its label past the frame's edge on one side; it is kept inside instead.
    void longNameStaysInsideTheFrame_data() {
        // Forty 'W's make a name wider than the label's designed place. The label must still widen
        // to the whole text and stay inside its parent.
        QTest::addColumn<QString>("control");
        QTest::addColumn<int>("side");
        QTest::newRow("user") << QStringLiteral("lblYourName") << int(Side::You);
        QTest::newRow("partner") << QStringLiteral("lblYourPartnerName") << int(Side::Partner);
    }
    void longNameStaysInsideTheFrame() {
        QFETCH(QString, control);
        QFETCH(int, side);
        Fixture f;
        ComparisonResult r = f.result();
        const QString name(40, QLatin1Char('W'));
        // PersonOf selects the side's person within the result copy, whose summary name is then
        // replaced.
        PersonOf(r, Side(side)).summaryName = name;
        f.d.showRunResult(r);
        auto* label = f.find<ValueLabel>(control);
        QVERIFY(label);
        QCOMPARE(label->text(), name);
        QVERIFY(label->width() >= label->fontMetrics().horizontalAdvance(name));
        QVERIFY(label->parentWidget()->rect().contains(label->geometry()));
    }

    // The values are light: reading the whole result with Tab, every value taking the focus in
    // turn, leaves the window with the text documents of its two characteristics boxes and its
    // four links alone.
    void valuesKeepNoTextDocument() {
        Fixture f;
        f.run(kAnna, kBob);
        QVERIFY(f.showAndWait());
        f.d.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&f.d));
        const QList<ValueLabel*> values = f.d.findChildren<ValueLabel*>();
        QCOMPARE(values.size(), 33);  // 2 x (title and 12 values) and 7 on the summary
        // Every tab is brought to the front in turn, so the values on each page become visible and
        // can take the focus.
        for (int tab = 0; tab < f.tabs()->count(); ++tab) {
            f.tabs()->setCurrentIndex(tab);
            for (ValueLabel* value : values) {
                // isVisibleTo checks visibility relative to the window, and isVisible checks that
                // the value is actually shown.
                if (value->isVisibleTo(&f.d) && value->isVisible()) {
                    value->setFocus(Qt::TabFocusReason);
                    QTRY_VERIFY(value->hasFocus());
                }
            }
        }
        // The documents left are those of the two characteristics boxes and of the links.
        const QList<QTextDocument*> documents = f.d.findChildren<QTextDocument*>();
        // Six documents: one for each of the two characteristics boxes and one for each of the
        // four links.
        QCOMPARE(documents.size(), 6);
        for (const QTextDocument* document : documents) {
            const QObject* owner = document->parent();
            // A document's direct parent need not be a widget, so the loop climbs to the nearest
            // widget ancestor.
            while (owner != nullptr && !owner->isWidgetType()) {
                owner = owner->parent();
            }
            QVERIFY(owner != nullptr);
            QVERIFY2(qobject_cast<const QTextEdit*>(owner) || qobject_cast<const LinkLabel*>(owner),
                     qPrintable(owner->objectName() + " keeps a text document"));
        }
    }

    // A value looks exactly as a focusable plain-text QLabel with its font, colours, alignment
    // and wrapping would: the same pixels, and where it fits itself to its text, the same size.
    void valuesDrawAsLabels_data() {
        // Each sign is run with the sign five places further on as the partner's, so every sign is
        // drawn on both sides.
        QTest::addColumn<int>("sign");
        for (TreeSign sign : kAllSigns) {
            QTest::newRow(DisplayName(sign).data()) << int(sign);
        }
    }
    void valuesDrawAsLabels() {
        QFETCH(int, sign);
        Fixture f;
        // The partner's index wraps with the sign count: the Elder, at index 12, gives (12 + 5) %
        // 13 = 4, the Willow.
        f.run(PersonOfSign(QStringLiteral("ANNA"), TreeSign(sign)),
              PersonOfSign(QStringLiteral("BOB"), TreeSign((sign + 5) % int(kSignCount))));
        QVERIFY(f.showAndWait());
        for (const ValueLabel* value : f.d.findChildren<ValueLabel*>()) {
            // A reference QLabel receives the value's font, palette, alignment, wrapping and text,
            // plain text and focusable.
            QLabel label;
            label.setFont(value->font());
            label.setPalette(value->palette());
            label.setTextFormat(Qt::PlainText);
            label.setAlignment(value->alignment());
            label.setWordWrap(value->wordWrap());
            label.setFocusPolicy(Qt::StrongFocus);
            label.setText(value->text());
            const QString name = value->objectName();
            // A non-empty "fit" property marks the values that size themselves; only those must
            // equal the label's size hint.
            if (!value->property("fit").toString().isEmpty()) {
                QVERIFY2(value->size() == label.sizeHint(), qPrintable(name));
            }
            label.resize(value->size());
            // Both images start black, so pixels that neither widget paints compare equal and only
            // drawn pixels count.
            QImage drawn(value->size(), QImage::Format_RGB32);
            QImage expected(value->size(), QImage::Format_RGB32);
            drawn.fill(Qt::black);
            expected.fill(Qt::black);
            // render is not a const member function, so the const value is cast for drawing.
            const_cast<ValueLabel*>(value)->render(&drawn, QPoint(), QRegion(),
                                                   QWidget::DrawChildren);
            label.render(&expected, QPoint(), QRegion(), QWidget::DrawChildren);
            QVERIFY2(drawn == expected, qPrintable(name + " is drawn unlike a label"));
        }
    }

    void monthOfSamhainShownWhole_data() {
        QTest::addColumn<QString>("control");
        QTest::newRow("user") << QStringLiteral("lblLuckyMonth");
        QTest::newRow("partner") << QStringLiteral("lblPartnerLuckyMonth");
    }
    void monthOfSamhainShownWhole() {
        QFETCH(QString, control);
        Fixture f;
        // 12 December is the Elder for both people, so both panels show the Elder's lucky month,
        // the month of Samhain.
        f.run(kCleo, kCleo);
        QVERIFY(f.showAndWait());
        auto* month = f.find<ValueLabel>(control);
        QVERIFY(month);
        QCOMPARE(month->text(), QStringLiteral("The month of Samhain"));
        // The label must be at least as wide as its text in its own font.
        QVERIFY(month->width() >= month->fontMetrics().horizontalAdvance(month->text()));
        // It stays centred under its heading's panel position.
        // Designed at 907, 4320, 2190, 195 twips: 60, 288, 146, 13 pixels, centred at x 132.
        QVERIFY(qAbs(month->geometry().center().x() - 132) <= 1);
    }
};

// QTEST_MAIN creates the QApplication that the windows, timers and clipboard need.
QTEST_MAIN(TestFrmDisplay)
#include "tst_frmDisplay.moc"
