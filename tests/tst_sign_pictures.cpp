// The sign pictures as the result window gets them: one drawing for each sign and screen density,
// decoded once and kept, and the words that tell a screen reader what each shows.

#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QTest>

#include "content/content_resources.h"
#include "content/sign_pictures.h"
#include "core/tree_sign.h"

using namespace lindenmere;
using content::Density;

Q_DECLARE_METATYPE(lindenmere::TreeSign)
Q_DECLARE_METATYPE(lindenmere::content::Density)

class TestSignPictures : public QObject {
    Q_OBJECT

  private slots:
    // Each sign's picture number and ogham letter, as the sign tables give them.
    void eachSignHasItsOwnPicture_data() {
        QTest::addColumn<TreeSign>("sign");
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("ogham");
        QTest::newRow("Birch") << TreeSign::Birch << 3 << "Beith";
        QTest::newRow("Rowan") << TreeSign::Rowan << 10 << "Luis";
        QTest::newRow("Ash") << TreeSign::Ash << 2 << "Nion";
        QTest::newRow("Alder") << TreeSign::Alder << 1 << "Fern";
        QTest::newRow("Willow") << TreeSign::Willow << 12 << "Saille";
        QTest::newRow("Hawthorn") << TreeSign::Hawthorn << 4 << "Uath";
        QTest::newRow("Oak") << TreeSign::Oak << 8 << "Duir";
        QTest::newRow("Holly") << TreeSign::Holly << 6 << "Tinn";
        QTest::newRow("Hazel") << TreeSign::Hazel << 5 << "Coll";
        QTest::newRow("Vine") << TreeSign::Vine << 11 << "Muin";
        QTest::newRow("Ivy") << TreeSign::Ivy << 7 << "Gort";
        QTest::newRow("Reed") << TreeSign::Reed << 9 << "Ngetal";
        QTest::newRow("Elder") << TreeSign::Elder << 13 << "Ruis";
    }
    void eachSignHasItsOwnPicture() {
        QFETCH(TreeSign, sign);
        QFETCH(int, number);
        QFETCH(QString, ogham);
        content::SignPictures pictures;
        for (Density density : {Density::Standard, Density::Double}) {
            const QPixmap& bySign = pictures.picture(sign, density);
            QVERIFY(!bySign.isNull());
            // The very drawing kept under the sign's number in the list.
            QCOMPARE(bySign.cacheKey(), pictures.picture(number, density).cacheKey());
            const int scale = density == Density::Double ? 2 : 1;
            QCOMPARE(
                bySign.toImage(),
                content::ReadSignPicture(number, scale).convertToFormat(bySign.toImage().format()));
        }
        QVERIFY(content::SignPictureDescription(number).endsWith(
            QStringLiteral(", beside a standing stone cut with the ogham letter %1.").arg(ogham)));
    }

    // Both drawings take the list size, 125 x 129, on screen; the double one has twice the
    // pixels for a screen with two device pixels to the pixel.
    void eachDensityHasItsDrawing_data() {
        QTest::addColumn<Density>("density");
        QTest::addColumn<QSize>("pixels");
        QTest::addColumn<qreal>("ratio");
        QTest::newRow("standard") << Density::Standard << QSize(125, 129) << 1.0;
        QTest::newRow("double") << Density::Double << QSize(250, 258) << 2.0;
    }
    void eachDensityHasItsDrawing() {
        QFETCH(Density, density);
        QFETCH(QSize, pixels);
        QFETCH(qreal, ratio);
        content::SignPictures pictures;
        for (int number = 1; number <= 13; ++number) {
            const QPixmap& picture = pictures.picture(number, density);
            QCOMPARE(picture.size(), pixels);
            QCOMPARE(picture.devicePixelRatio(), ratio);
            QCOMPARE(picture.deviceIndependentSize().toSize(), QSize(125, 129));
        }
    }

    // A picture is decoded once for each density and then handed out as kept.
    void drawingsAreKeptApart() {
        content::SignPictures pictures;
        const qint64 standard = pictures.picture(TreeSign::Oak, Density::Standard).cacheKey();
        const qint64 twice = pictures.picture(TreeSign::Oak, Density::Double).cacheKey();
        QVERIFY(standard != twice);
        QCOMPARE(pictures.picture(TreeSign::Oak, Density::Standard).cacheKey(), standard);
        QCOMPARE(pictures.picture(TreeSign::Oak, Density::Double).cacheKey(), twice);
        QVERIFY(pictures.picture(TreeSign::Ash, Density::Standard).cacheKey() != standard);
    }

    void numbersOutsideTheListHaveNoPicture_data() {
        QTest::addColumn<int>("number");
        QTest::newRow("0") << 0;
        QTest::newRow("14") << 14;
        QTest::newRow("-1") << -1;
    }
    void numbersOutsideTheListHaveNoPicture() {
        QFETCH(int, number);
        content::SignPictures pictures;
        QVERIFY(pictures.picture(number, Density::Standard).isNull());
        QVERIFY(pictures.picture(number, Density::Double).isNull());
        QVERIFY(content::SignPictureDescription(number).isEmpty());
    }

    // A screen denser than one device pixel to the pixel gets the double drawing, scaled down
    // where it is less than twice as dense.
    void densityFollowsTheScreen_data() {
        QTest::addColumn<qreal>("ratio");
        QTest::addColumn<Density>("density");
        QTest::newRow("0.75") << 0.75 << Density::Standard;
        QTest::newRow("1") << 1.0 << Density::Standard;
        QTest::newRow("1.25") << 1.25 << Density::Double;
        QTest::newRow("1.5") << 1.5 << Density::Double;
        QTest::newRow("2") << 2.0 << Density::Double;
        QTest::newRow("3") << 3.0 << Density::Double;
    }
    void densityFollowsTheScreen() {
        QFETCH(qreal, ratio);
        QFETCH(Density, density);
        QCOMPARE(content::DensityFor(ratio), density);
    }
};

QTEST_MAIN(TestSignPictures)
#include "tst_sign_pictures.moc"
