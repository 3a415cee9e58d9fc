// On a screen with two device pixels to the pixel: the sign pictures are the drawings made at twice
// the size, not the list pictures enlarged, and the program icon is cut from a drawing large
// enough for the screen. The whole test runs at a scale factor of 2.

#include <QApplication>
#include <QIcon>
#include <QImageReader>
#include <QLabel>
#include <QPainter>
#include <QTabWidget>
#include <QTest>
#include <iterator>
#include <memory>

#include "app/program.h"
#include "comparison/comparison_run.h"
#include "content/content_resources.h"
#include "support/entries.h"
#include "support/images.h"
#include "support/screenshots.h"
#include "support/test_services.h"
#include "windows/frmAbout.h"
#include "windows/frmDisplay.h"
#include "windows/frmFarewell.h"
#include "windows/look.h"

using namespace lindenmere;
using lindenmere::testing::MeanDifference;
using lindenmere::testing::Person;

namespace {

constexpr qreal kRatio = 2.0;

// A sign, a birthday under it (from its calendar span) and the number of its picture in the
// picture list.
struct SignRow {
    const char* sign;
    int day;
    int month;
    int picture;
};

const SignRow kSigns[] = {
    {"Birch", 24, 12, 3},  {"Rowan", 21, 1, 10},   {"Ash", 18, 2, 2}, {"Alder", 18, 3, 1},
    {"Willow", 15, 4, 12}, {"Hawthorn", 13, 5, 4}, {"Oak", 10, 6, 8}, {"Holly", 8, 7, 6},
    {"Hazel", 5, 8, 5},    {"Vine", 2, 9, 11},     {"Ivy", 30, 9, 7}, {"Reed", 28, 10, 9},
    {"Elder", 25, 11, 13},
};

// The sizes the program icon ships in.
const int kShippedIconSizes[] = {16, 22, 24, 32, 48, 64, 128, 256};

// Closer than this, per colour channel on average, two pictures are the same drawing; JPEG's own
// noise between decoders stays well below it, and an enlarged list picture lies far above it.
constexpr double kSameDrawing = 2.0;

// The mean difference of two pictures of one size, per colour channel (0 to 255); the largest

// The device pixels of a pixmap, whatever ratio it is marked with.
QImage PixelsOf(const QPixmap& pixmap) {
    QImage image = pixmap.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(1.0);
    return image;
}

// A built-in picture decoded straight from its resource file.
QImage Decoded(const QString& path) {
    QImageReader reader(path);
    const QImage image = reader.read();
    return image.isNull() ? image : image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

QImage DoubleSizePicture(int number) {
    content::SignPicturePath(1);  // makes sure the built-in files are registered
    return Decoded(QStringLiteral(":/signs/%1@2x.jpg").arg(number));
}
QImage ListPicture(int number) {
    content::SignPicturePath(1);
    return Decoded(QStringLiteral(":/signs/%1.jpg").arg(number));
}
QImage IconDrawing(int size) {
    content::IconPath(size);
    return Decoded(QStringLiteral(":/icon/%1.png").arg(size));
}

// The device pixels of `widget`'s contents in a grab of its window, `size` device pixels from
// `offset` (in pixels of the widget).
QImage DevicePixelsOf(const QImage& shot, const QWidget* window, const QWidget* widget,
                      QPoint offset, QSize size) {
    const QPoint at = widget->mapTo(window, offset) * shot.devicePixelRatio();
    return shot.copy(QRect(at, size));
}

// `drawing` as it would be shown over `background` at `size` device pixels.
QImage OverBackground(const QImage& drawing, const QColor& background, int size) {
    QImage out(size, size, QImage::Format_ARGB32_Premultiplied);
    out.fill(background);
    QPainter painter(&out);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRect(0, 0, size, size), drawing);
    return out;
}

// Saves `shot` when LINDENMERE_SCREENSHOT_DIR names a folder; false when it cannot.
bool KeepDoubledScreenshot(const QImage& shot, const QString& name) {
    return testing::KeepScreenshot(shot, QStringLiteral("hidpi-2x-%1.png").arg(name));
}

struct DisplayFixture {
    testing::TestServices t;
    Program program{t.services};
    frmDisplay& d = program.displayWindow();

    void run(const SignRow& you, const SignRow& partner) {
        RunComparison(BirthEntries{Person(QStringLiteral("ANNA"), you.day, you.month, 1980),
                                   Person(QStringLiteral("BOB"), partner.day, partner.month, 1982)},
                      program.state().current, program.state().result);
        d.showRunResult(program.state().result);
    }
};

}  // namespace

class TestHiDpi : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() {
        look::InstallProgramLook();
        QCOMPARE(qApp->devicePixelRatio(), kRatio);
    }

    // Each row: the user's sign, and the next sign in the year for the partner.
    void pictureBoxesShowTheDoubleSizeDrawings_data() {
        QTest::addColumn<int>("row");
        for (int row = 0; row < int(std::size(kSigns)); ++row) {
            QTest::newRow(kSigns[row].sign) << row;
        }
    }
    void pictureBoxesShowTheDoubleSizeDrawings() {
        QFETCH(int, row);
        const SignRow& you = kSigns[row];
        const SignRow& partner = kSigns[(row + 1) % std::size(kSigns)];
        DisplayFixture f;
        f.run(you, partner);
        f.d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f.d));
        QCOMPARE(f.d.devicePixelRatio(), kRatio);
        auto* tabs = f.d.findChild<QTabWidget*>(QStringLiteral("TabSelect"));
        QVERIFY(tabs);

        const struct {
            int tab;
            const char* box;
            const SignRow& sign;
        } sides[] = {{0, "picCeltic", you}, {1, "picPartnerCeltic", partner}};
        for (const auto& side : sides) {
            tabs->setCurrentIndex(side.tab);
            auto* box = f.d.findChild<QLabel*>(QString::fromLatin1(side.box));
            QVERIFY(box);
            QTRY_VERIFY(box->isVisible());
            // The box keeps the list size on screen, its border around it.
            QCOMPARE(box->contentsRect().size(), QSize(125, 129));
            QCOMPARE(box->size(), QSize(127, 131));

            const QImage shot = f.d.grab().toImage();
            QCOMPARE(shot.devicePixelRatio(), kRatio);
            if (row == 0) {
                QVERIFY(
                    KeepDoubledScreenshot(shot, QStringLiteral("frmDisplay-tab%1").arg(side.tab)));
            }
            const QImage shown =
                DevicePixelsOf(shot, &f.d, box, box->contentsRect().topLeft(), QSize(250, 258));
            const QImage large = DoubleSizePicture(side.sign.picture);
            QCOMPARE(large.size(), QSize(250, 258));
            const double fromLarge = MeanDifference(shown, large);
            QVERIFY2(fromLarge < kSameDrawing,
                     qPrintable(QStringLiteral("%1: %2").arg(side.box).arg(fromLarge)));

            // The list picture enlarged, smoothly or pixel by pixel, is told apart from it.
            const QImage small = ListPicture(side.sign.picture);
            QCOMPARE(small.size(), QSize(125, 129));
            for (Qt::TransformationMode mode : {Qt::SmoothTransformation, Qt::FastTransformation}) {
                const double fromSmall =
                    MeanDifference(shown, small.scaled(250, 258, Qt::IgnoreAspectRatio, mode));
                QVERIFY2(fromSmall > 2 * kSameDrawing,
                         qPrintable(QStringLiteral("%1: %2").arg(side.box).arg(fromSmall)));
            }
        }
    }

    // Every size the icon ships in is in the program icon and serves a request for its size.
    void programIconHoldsEveryShippedSize_data() {
        QTest::addColumn<int>("size");
        for (int size : kShippedIconSizes) {
            QTest::addRow("%d px", size) << size;
        }
    }
    void programIconHoldsEveryShippedSize() {
        QFETCH(int, size);
        const QIcon icon = look::ProgramIcon();
        const QPixmap picture = icon.pixmap(QSize(size, size), 1.0);
        QCOMPARE(picture.size(), QSize(size, size));
        QCOMPARE(PixelsOf(picture), IconDrawing(size));
        // Half the size at this screen's ratio is the same drawing.
        if (size % 2 == 0) {
            const QPixmap onScreen = icon.pixmap(QSize(size / 2, size / 2), kRatio);
            QCOMPARE(onScreen.devicePixelRatio(), kRatio);
            QCOMPARE(PixelsOf(onScreen), IconDrawing(size));
        }
    }

    // A picture of the icon at 32 pixels is cut from the 64-pixel drawing on this screen.
    void iconAt32PixelsUsesTheLargerDrawing() {
        const QPixmap picture = look::ProgramIcon().pixmap(32);
        QCOMPARE(picture.size(), QSize(64, 64));
        QCOMPARE(picture.deviceIndependentSize(), QSizeF(32, 32));
        QCOMPARE(PixelsOf(picture), IconDrawing(64));
        // Between two drawings a picture is reduced from the larger, never enlarged.
        const QPixmap between = look::ProgramIcon().pixmap(QSize(40, 40), 1.0);
        QCOMPARE(between.size(), QSize(40, 40));
        QCOMPARE(PixelsOf(between),
                 IconDrawing(48).scaled(40, 40, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    }

    // The window system is handed every size a window's icon names, decoded, for each window;
    // sizes beyond what title bars draw would be decoded at every start for nothing.
    void windowSystemIsOfferedTitleBarSizes() {
        const QList<QSize> offered = look::ProgramIcon().availableSizes();
        QCOMPARE(offered, (QList<QSize>{QSize(16, 16), QSize(22, 22), QSize(24, 24), QSize(32, 32),
                                        QSize(48, 48)}));
    }

    // The about window's and the farewell dialog's icons, at 32 pixels on screen, show the
    // 64-pixel drawing pixel for pixel, not a smaller one enlarged.
    void windowIconsAreDrawnFromTheLargerDrawing_data() {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("box");
        QTest::newRow("about") << QStringLiteral("frmAbout") << QStringLiteral("picIcon");
        QTest::newRow("farewell") << QStringLiteral("frmFarewell")
                                  << QStringLiteral("picFarewellIcon");
    }
    void windowIconsAreDrawnFromTheLargerDrawing() {
        QFETCH(QString, window);
        QFETCH(QString, box);
        testing::TestServices t;
        Program program{t.services};
        std::unique_ptr<QWidget> shown;
        if (window == QLatin1String("frmAbout")) {
            shown = std::make_unique<frmAbout>(t.services);
        } else {
            shown = std::make_unique<frmFarewell>(t.services);
        }
        shown->show();
        QVERIFY(QTest::qWaitForWindowExposed(shown.get()));
        auto* label = shown->findChild<QLabel*>(box);
        QVERIFY(label);
        const QImage shot = shown->grab().toImage();
        QCOMPARE(shot.devicePixelRatio(), kRatio);
        QVERIFY(KeepDoubledScreenshot(shot, window));

        // The icon sits in the middle of its box, over what lies just outside the box.
        const QSize margin = (label->size() - QSize(32, 32)) / 2;
        const QPoint offset(margin.width(), margin.height());
        const QColor behind =
            DevicePixelsOf(shot, shown.get(), label, QPoint(-1, -1), QSize(1, 1)).pixelColor(0, 0);
        const QImage icon = DevicePixelsOf(shot, shown.get(), label, offset, QSize(64, 64));
        const double fromLarge = MeanDifference(icon, OverBackground(IconDrawing(64), behind, 64));
        QVERIFY2(fromLarge < kSameDrawing, qPrintable(QString::number(fromLarge)));
        for (int smaller : {32, 48}) {
            const double fromSmaller =
                MeanDifference(icon, OverBackground(IconDrawing(smaller), behind, 64));
            QVERIFY2(fromSmaller > kSameDrawing,
                     qPrintable(QStringLiteral("%1 px: %2").arg(smaller).arg(fromSmaller)));
        }
    }
};

int main(int argc, char** argv) {
    // Before the application exists: the scale factor is read when it starts.
    qputenv("QT_SCALE_FACTOR", "2");
    QApplication application(argc, argv);
    QApplication::setAttribute(Qt::AA_Use96Dpi, true);
    TestHiDpi test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_hidpi.moc"
