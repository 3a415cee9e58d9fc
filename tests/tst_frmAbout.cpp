// The about window: what it shows and how, its two links, and every way of closing it.

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include "app/program.h"
#include "support/images.h"
#include "support/screenshots.h"
#include "support/test_services.h"
#include "windows/frmAbout.h"
#include "windows/look.h"

using namespace lindenmere;

namespace {

// One about window over a fresh set of test services.
struct AboutFixture {
    // Members are constructed in declaration order, so the test services exist before Program and
    // frmAbout receive them. They are destroyed in the reverse order.
    testing::TestServices t;
    Program program{t.services};
    frmAbout about{t.services};

    template <typename W>
    W* child(const QString& name) {
        // findChild searches all descendants and returns null when no object has that name. Tests
        // that go on to use the result check it with QVERIFY first.
        return about.findChild<W*>(name);
    }
    bool showActive() {
        // Shows the window and asks for activation. It returns whether the window became active
        // before qWaitForWindowActive gave up, and callers wrap it in QVERIFY.
        about.show();
        about.activateWindow();
        return QTest::qWaitForWindowActive(&about);
    }
};

}  // namespace

class TestFrmAbout : public QObject {
    Q_OBJECT

  private slots:
    // Runs once before all the tests, so every window below is built with the program's fonts and
    // colours.
    void initTestCase() { look::InstallProgramLook(); }

    void windowFrame() {
        AboutFixture f;
        // The design sizes divide by 15 twips to the pixel: 6030 / 15 = 402 and 3750 / 15 = 250.
        // Equal minimum and maximum sizes make the window fixed.
        QCOMPARE(f.about.size(), QSize(402, 250));  // 6030 x 3750 twips
        QCOMPARE(f.about.minimumSize(), f.about.size());
        QCOMPARE(f.about.maximumSize(), f.about.size());
        const Qt::WindowFlags flags = f.about.windowFlags();
        // Masking with Qt::WindowType_Mask isolates the window type from the hint bits that are
        // tested next.
        QCOMPARE(flags & Qt::WindowType_Mask, Qt::Dialog);
        QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
        QVERIFY(!flags.testFlag(Qt::WindowMinimizeButtonHint));
        QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
        // Both sides are converted to premultiplied ARGB32, so the comparison sees the same pixel
        // format on each side.
        QCOMPARE(f.about.windowIcon().pixmap(32, 32).toImage().convertToFormat(
                     QImage::Format_ARGB32_Premultiplied),
                 testing::ProgramIconImage(32));
        QVERIFY(f.about.autoFillBackground());
        QCOMPARE(f.about.palette().color(QPalette::Window), QColor(34, 37, 38));
    }

    void placedInTheMiddleOfTheScreen() {
        AboutFixture f;
        QVERIFY(f.showActive());
        // The allowance is for a window frame.
        const QPoint offset =
            f.about.frameGeometry().center() - f.about.screen()->availableGeometry().center();
        QVERIFY2(qAbs(offset.x()) <= 20 && qAbs(offset.y()) <= 50,
                 qPrintable(QStringLiteral("%1, %2").arg(offset.x()).arg(offset.y())));
    }

    void controls_data() {
        // sizesItself marks labels whose size follows their text: only their top-left corner is
        // compared. The other labels must match the whole rectangle.
        QTest::addColumn<QString>("name");
        // The designed rectangles in pixels, worked out by hand from the twips (15 to a pixel).
        QTest::addColumn<QRect>("pixels");
        QTest::addColumn<bool>("sizesItself");
        QTest::addColumn<QString>("text");  // "*" where the text is checked elsewhere
        // 150, 120, 480, 480 twips
        QTest::newRow("picIcon") << "picIcon" << QRect(10, 8, 32, 32) << false << "";
        // 840, 240, 4305, 240 twips
        QTest::newRow("Label2") << "Label2" << QRect(56, 16, 287, 16) << true << "*";
        // 210, 720, 5745, 855 twips
        QTest::newRow("Label1") << "Label1" << QRect(14, 48, 383, 57) << false << "*";
        // 1320, 1800, 4650, 195 twips
        QTest::newRow("lblHomePage") << "lblHomePage" << QRect(88, 120, 310, 13) << true
                                     << "Click here to visit https://www.fernhollowsoftwares.com";
        // 150, 2280, 5925, 615 twips
        QTest::newRow("Label3") << "Label3" << QRect(10, 152, 395, 41) << false
                                << "Home Business Opportunity. Start your own Internet business "
                                   "and make money online. Get this software fully branded for "
                                   "your website.";
        // 3240, 3000, 2670, 195 twips
        QTest::newRow("lblCoBrand")
            << "lblCoBrand" << QRect(216, 200, 178, 13) << true << "Click here for more details.";
    }
    void controls() {
        QFETCH(QString, name);
        QFETCH(QRect, pixels);
        QFETCH(bool, sizesItself);
        QFETCH(QString, text);
        AboutFixture f;
        auto* label = f.child<QLabel>(name);
        QVERIFY(label);
        QCOMPARE(label->parentWidget(), &f.about);
        // Self-sizing labels are compared only by position, because their width and height depend
        // on the font that renders the text.
        if (sizesItself) {
            QCOMPARE(label->pos(), pixels.topLeft());
        } else {
            QCOMPARE(label->geometry(), pixels);
        }
        if (text != QLatin1String("*")) {
            QCOMPARE(label->text(), text);
        }
        // isVisibleTo is judged relative to the about window, so it holds even though this test
        // never shows the window.
        QVERIFY(label->isVisibleTo(&f.about));
    }

    // The home page link starts at 1320 twips (88 pixels) and shows the whole address, scheme
    // and all, on one line that ends inside the window.
    void homePageLinkWholeAtItsLeftEdge() {
        // 1320 / 15 = 88 and 1800 / 15 = 120 give the link's corner. A width of at least the
        // text's advance means nothing is cut off. A height under two line spacings means a single
        // line.
        AboutFixture f;
        QVERIFY(f.showActive());
        auto* link = f.child<QLabel>(QStringLiteral("lblHomePage"));
        QCOMPARE(link->text(),
                 QStringLiteral("Click here to visit https://www.fernhollowsoftwares.com"));
        QCOMPARE(link->pos(), QPoint(88, 120));
        QVERIFY(!link->wordWrap());
        const QFontMetrics metrics(link->font());
        QVERIFY(link->width() >= metrics.horizontalAdvance(link->text()));
        QVERIFY(link->height() < 2 * metrics.lineSpacing());
        // right() is the last column inside the label, so it must be below the window's width of
        // 402.
        QVERIFY2(link->geometry().right() < 402, qPrintable(QString::number(link->width())));
        QCOMPARE(link->font().pointSizeF(), 8.25);
        QVERIFY(link->font().bold() && link->font().underline());
    }

    void rightsNotice() {
        AboutFixture f;
        // Only the opening sentences are fixed word for word. The remainder must name the holder,
        // contain the word "rights", and contain exactly one full stop.
        const QString text = f.child<QLabel>(QStringLiteral("Label1"))->text();
        const QString given = QStringLiteral(
            "Lindenmere is a freeware that finds your compatibility with your partner on the basis "
            "of Celtic astrology. Celtic zodiac is based on the Druid zodiac or Celtic Ogham Tree "
            "signs. ");
        QVERIFY(text.startsWith(given));
        // mid(given.size()) leaves exactly the text that follows the fixed opening.
        const QString notice = text.mid(given.size());
        QVERIFY2(notice.contains(QStringLiteral("Fernhollow Softwares")), qPrintable(notice));
        QVERIFY2(notice.contains(QStringLiteral("rights")), qPrintable(notice));
        QCOMPARE(notice.count(QLatin1Char('.')), 1);  // one sentence
    }

    void programIconPicture() {
        AboutFixture f;
        auto* picture = f.child<QLabel>(QStringLiteral("picIcon"));
        // The picture must be 32 x 32 pixels and identical to the program icon rendered at that
        // size.
        QCOMPARE(picture->pixmap().size(), QSize(32, 32));
        QCOMPARE(picture->pixmap().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied),
                 testing::ProgramIconImage(32));
    }

    void looks_data() {
        // The role column picks which palette entry carries the colour: WindowText for the labels
        // and Button for the OK button.
        QTest::addColumn<QString>("name");
        QTest::addColumn<qreal>("points");
        QTest::addColumn<bool>("bold");
        QTest::addColumn<bool>("underline");
        QTest::addColumn<int>("role");
        QTest::addColumn<QColor>("colour");
        const int text = QPalette::WindowText;
        const QColor heading(192, 192, 255), cream(255, 224, 192);
        QTest::newRow("Label2") << "Label2" << 9.75 << true << false << text << heading;
        QTest::newRow("Label1") << "Label1" << 8.25 << false << false << text << cream;
        QTest::newRow("lblHomePage") << "lblHomePage" << 8.25 << true << true << text << heading;
        QTest::newRow("Label3") << "Label3" << 8.25 << true << false << text << cream;
        QTest::newRow("lblCoBrand") << "lblCoBrand" << 8.25 << true << true << text << heading;
        QTest::newRow("cmdOK") << "cmdOK" << 8.25 << true << false << int(QPalette::Button)
                               << heading;
    }
    void looks() {
        QFETCH(QString, name);
        QFETCH(qreal, points);
        QFETCH(bool, bold);
        QFETCH(bool, underline);
        QFETCH(int, role);
        QFETCH(QColor, colour);
        AboutFixture f;
        auto* widget = f.child<QWidget>(name);
        QVERIFY(widget);
        QCOMPARE(widget->font().pointSizeF(), points);
        QCOMPARE(widget->font().bold(), bold);
        QCOMPARE(widget->font().underline(), underline);
        // Every control in the table uses the same font family, whatever its size or weight.
        QCOMPARE(widget->font().family(), QStringLiteral("DejaVu Sans"));
        QCOMPARE(widget->palette().color(QPalette::ColorRole(role)), colour);
        // Labels are transparent: the window's background shows through.
        if (qobject_cast<QLabel*>(widget)) {
            QVERIFY(!widget->autoFillBackground());
        }
    }

    // Every caption can be read in full inside the window.
    void textsFit() {
        AboutFixture f;
        const QRect window = f.about.rect();
        // Checks every label in the window that has a caption, whatever its name.
        for (QLabel* label : f.about.findChildren<QLabel*>()) {
            if (label->text().isEmpty()) {
                continue;
            }
            const QString name = label->objectName();
            // Only the part of the label left of the window's right edge counts. A label at x 88
            // that is 400 wide, in the 402-wide window, counts as 401 + 1 - 88 = 314 pixels.
            const int visibleWidth = qMin(label->width(), window.right() + 1 - label->x());
            if (label->wordWrap()) {
                // A wrapping label needs room for all its lines at the visible width; a
                // single-line label needs its whole size hint.
                QVERIFY2(label->heightForWidth(visibleWidth) <= label->height(), qPrintable(name));
            } else {
                QVERIFY2(label->sizeHint().width() <= visibleWidth, qPrintable(name));
                QVERIFY2(label->sizeHint().height() <= label->height(), qPrintable(name));
            }
            QVERIFY2(label->geometry().bottom() <= window.bottom(), qPrintable(name));
        }
        // The two links do not run into the texts below them.
        const auto* home = f.child<QLabel>(QStringLiteral("lblHomePage"));
        const auto* below = f.child<QLabel>(QStringLiteral("Label3"));
        // bottom() is the last row inside the link, so a strict less-than keeps the two labels
        // from sharing any pixel row.
        QVERIFY(home->geometry().bottom() < below->y());
    }

    void horizontalRule() {
        AboutFixture f;
        // The rule is a QFrame that is one pixel high and painted by filling its own background in
        // the heading colour.
        auto* line = f.child<QFrame>(QStringLiteral("Line2"));
        QVERIFY(line);
        // 3270 / 15 = 218. The next two checks make the rule span from x 0 or less to the window's
        // last column.
        QCOMPARE(line->y(), 218);  // 3270 twips
        QCOMPARE(line->height(), 1);
        QVERIFY(line->x() <= 0);
        QVERIFY(line->geometry().right() >= f.about.width() - 1);
        QVERIFY(line->autoFillBackground());
        QCOMPARE(line->palette().color(QPalette::Window), QColor(192, 192, 255));
    }

    void okButton() {
        AboutFixture f;
        auto* ok = f.child<QPushButton>(QStringLiteral("cmdOK"));
        QVERIFY(ok);
        // 4650, 3360, 1260 and 345 twips, each divided by 15, give 310, 224, 84 and 23.
        QCOMPARE(ok->geometry(), QRect(310, 224, 84, 23));  // 4650, 3360, 1260, 345 twips
        QCOMPARE(ok->text(), QStringLiteral("&OK"));
        // A default, auto-default button is pressed by Enter. QTRY_COMPARE below waits because
        // focus arrives only after the window is activated.
        QVERIFY(ok->isDefault());
        QVERIFY(ok->autoDefault());
        QVERIFY(f.showActive());
        QTRY_COMPARE(QApplication::focusWidget(), ok);
    }

    void links_data() {
        // pageKey names the page that testing::PageUrl turns into the address expected to be
        // opened.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("pageKey");
        QTest::newRow("home page") << "lblHomePage"
                                   << "home-page";
        QTest::newRow("fully branded") << "lblCoBrand"
                                       << "fully-branded";
    }
    void links() {
        // Each click opens the page again, so after two clicks the same address is listed twice.
        // The window stays open and finished is never emitted.
        QFETCH(QString, name);
        QFETCH(QString, pageKey);
        AboutFixture f;
        QVERIFY(f.showActive());
        QSignalSpy finished(&f.about, &QDialog::finished);
        auto* link = f.child<QLabel>(name);
        QCOMPARE(link->cursor().shape(), Qt::PointingHandCursor);
        QTest::mouseClick(link, Qt::LeftButton);
        QCOMPARE(f.t.web.openedAddresses(), QStringList{testing::PageUrl(pageKey)});
        QTest::mouseClick(link, Qt::LeftButton);
        QCOMPARE(f.t.web.openedAddresses(),
                 (QStringList{testing::PageUrl(pageKey), testing::PageUrl(pageKey)}));
        QVERIFY(f.about.isVisible());
        QCOMPARE(finished.count(), 0);
    }

    void closing_data() {
        // result holds the QDialog::DialogCode as an int: OK and Enter accept, while Esc and the
        // close box reject.
        QTest::addColumn<QString>("how");
        QTest::addColumn<int>("result");
        QTest::newRow("OK button") << "click" << int(QDialog::Accepted);
        QTest::newRow("Enter") << "enter" << int(QDialog::Accepted);
        QTest::newRow("Esc") << "escape" << int(QDialog::Rejected);
        QTest::newRow("close box") << "close" << int(QDialog::Rejected);
    }
    void closing() {
        QFETCH(QString, how);
        QFETCH(int, result);
        AboutFixture f;
        QVERIFY(f.showActive());
        QSignalSpy finished(&f.about, &QDialog::finished);
        if (how == QLatin1String("click")) {
            QTest::mouseClick(f.child<QPushButton>(QStringLiteral("cmdOK")), Qt::LeftButton);
        } else if (how == QLatin1String("enter")) {
            // The key is sent to the dialog itself. Enter then reaches the default OK button, and
            // Esc the dialog's rejection.
            QTest::keyClick(&f.about, Qt::Key_Return);
        } else if (how == QLatin1String("escape")) {
            QTest::keyClick(&f.about, Qt::Key_Escape);
        } else {
            // close() returns true when the close event was accepted; the rows expect this to
            // reject the dialog.
            QVERIFY(f.about.close());
        }
        QVERIFY(!f.about.isVisible());
        QCOMPARE(finished.count(), 1);
        // finished passes the result code as its only argument: first() is the first emission and
        // its first() is that argument.
        QCOMPARE(finished.first().first().toInt(), result);
        // No way of closing the window may open a page.
        QVERIFY(f.t.web.opened.isEmpty());
    }

    // A click on a link opens its page and leaves the keyboard focus on OK: Enter and Esc, typed
    // right after it, close the window as they do before any click.
    void clickedLinkLeavesEnterAndEscToOK_data() {
        // Each link is paired with each key: Enter must still accept and Esc must still reject
        // after a link is clicked.
        QTest::addColumn<QString>("link");
        QTest::addColumn<QString>("pageKey");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("result");
        QTest::newRow("home page, Enter")
            << "lblHomePage"
            << "home-page" << int(Qt::Key_Return) << int(QDialog::Accepted);
        QTest::newRow("home page, Esc")
            << "lblHomePage"
            << "home-page" << int(Qt::Key_Escape) << int(QDialog::Rejected);
        QTest::newRow("fully branded, Enter")
            << "lblCoBrand"
            << "fully-branded" << int(Qt::Key_Return) << int(QDialog::Accepted);
        QTest::newRow("fully branded, Esc")
            << "lblCoBrand"
            << "fully-branded" << int(Qt::Key_Escape) << int(QDialog::Rejected);
    }
    void clickedLinkLeavesEnterAndEscToOK() {
        QFETCH(QString, link);
        QFETCH(QString, pageKey);
        QFETCH(int, key);
        QFETCH(int, result);
        AboutFixture f;
        QVERIFY(f.showActive());
        auto* ok = f.child<QPushButton>(QStringLiteral("cmdOK"));
        // Focus is waited for before the click, so the later check shows that the click did not
        // take focus from OK.
        QTRY_COMPARE(QApplication::focusWidget(), ok);
        QSignalSpy finished(&f.about, &QDialog::finished);
        QTest::mouseClick(f.child<QLabel>(link), Qt::LeftButton);
        QCOMPARE(f.t.web.openedAddresses(), QStringList{testing::PageUrl(pageKey)});
        QCOMPARE(QApplication::focusWidget(), ok);
        // The key goes where a typed one goes: to the window, and in it to the focus.
        QTest::keyClick(f.about.windowHandle(), Qt::Key(key));
        // QTRY_VERIFY polls until the window hides or the wait times out.
        QTRY_VERIFY(!f.about.isVisible());
        QCOMPARE(finished.count(), 1);
        QCOMPARE(finished.first().first().toInt(), result);
        QCOMPARE(f.t.web.openedAddresses(), QStringList{testing::PageUrl(pageKey)});
    }

    // The menu command shows the window modally and returns once it is closed, leaving none.
    void showAboutReturnsWhenAccepted() {
        // showAbout blocks in a modal loop, and during that loop only the timers run test code.
        // answer ticks every 10 ms until a visible about window is the active modal widget,
        // records it, and clicks OK. rescue closes any modal window after 10000 ms, so a failure
        // still lets showAbout return.
        testing::TestServices t;
        Program program(t.services);
        QPointer<frmAbout> shown;
        bool applicationModal = false;
        QTimer answer;  // plays the user: clicks OK as soon as the modal window is up
        answer.setInterval(10);
        connect(&answer, &QTimer::timeout, this, [&] {
            auto* about = qobject_cast<frmAbout*>(QApplication::activeModalWidget());
            // The first ticks can come before the window is up, so the timer keeps ticking until
            // it finds a visible about window.
            if (about == nullptr || !about->isVisible()) {
                return;
            }
            answer.stop();
            shown = about;
            applicationModal = about->windowModality() == Qt::ApplicationModal;
            QTest::mouseClick(about->findChild<QPushButton*>(QStringLiteral("cmdOK")),
                              Qt::LeftButton);
        });
        QTimer rescue;  // ends a modal loop nobody answered, so a failure cannot hang the run
        rescue.setSingleShot(true);
        connect(&rescue, &QTimer::timeout, this, [] {
            if (QWidget* modal = QApplication::activeModalWidget()) {
                modal->close();
            }
        });
        answer.start();
        rescue.start(10000);
        program.showAbout();
        answer.stop();
        // rescue still running after showAbout returns shows that answer, not the rescue, ended
        // the modal loop.
        QVERIFY(rescue.isActive());
        rescue.stop();
        QVERIFY(applicationModal);
        QVERIFY(shown.isNull());  // destroyed on closing
        // Also checks that no about window is left among the top-level widgets after the call.
        for (QWidget* window : QApplication::topLevelWidgets()) {
            QVERIFY(!qobject_cast<frmAbout*>(window));
        }
        QVERIFY(QApplication::activeModalWidget() == nullptr);
    }

    // grab() renders the shown window, and at() scales logical coordinates by the image's device
    // pixel ratio. At a ratio of 2, the point (201, 218) reads pixel (402, 436).
    void rendering() {
        AboutFixture f;
        QVERIFY(f.showActive());
        const QImage image = f.about.grab().toImage();
        // The screenshot is kept on disk; the check fails if it cannot be written.
        QVERIFY(testing::KeepScreenshot(image, QStringLiteral("frmAbout.png")));
        const qreal scale = image.devicePixelRatio();
        const auto at = [&](int x, int y) {
            return image.pixelColor(qRound(x * scale), qRound(y * scale));
        };
        // 5 pixels in from the top-right corner must show the plain window background.
        QCOMPARE(at(f.about.width() - 5, 5), QColor(34, 37, 38));        // background
        const int rule = 218;                                            // 3270 twips
        QCOMPARE(at(f.about.width() / 2, rule), QColor(192, 192, 255));  // the rule
        QCOMPARE(at(0, rule), QColor(192, 192, 255));                    // from one edge ...
        QCOMPARE(at(f.about.width() - 1, rule), QColor(192, 192, 255));  // ... to the other
    }
};

// QTEST_MAIN creates a QApplication, which the widgets, focus and clipboard used here require.
QTEST_MAIN(TestFrmAbout)
#include "tst_frmAbout.moc"
