#include "Extensions/BullseyeFinder.h"
#include "support/GlimmetTest.h"

#include <QImage>
#include <QPainter>
#include <QTest>
#include <algorithm>
#include <cmath>

namespace {

// Concentric squares one module wide, nine modules across, dark in the middle (or light when
// inverted), centred at `centre` and turned by `angle` degrees, on a light ground.
QImage bullseye(QSize size, QPointF centre, qreal module, qreal angle, bool darkCentre)
{
    QImage image(size, QImage::Format_Grayscale8);
    const QColor ground = darkCentre ? Qt::white : Qt::black;
    const QColor ink = darkCentre ? Qt::black : Qt::white;
    image.fill(ground);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.translate(centre);
    painter.rotate(angle);
    for (int side = 11; side >= 1; side -= 2) {
        painter.setBrush((side / 2) % 2 == 0 ? ink : ground);
        painter.drawRect(
            QRectF(-side * module / 2, -side * module / 2, side * module, side * module));
    }
    return image;
}

LuminanceView viewOf(const QImage& image)
{
    return LuminanceView(image.constBits(), image.width(), image.height(),
                         int(image.bytesPerLine()));
}

} // namespace

class TestBullseyeFinder : public QObject
{
    Q_OBJECT

private slots:
    void findsBullseyes_data();
    void findsBullseyes();
    void findsNothingInPlainImagesOrBars();
};

void TestBullseyeFinder::findsBullseyes_data()
{
    QTest::addColumn<QPointF>("centre");
    QTest::addColumn<qreal>("module");
    QTest::addColumn<qreal>("angle");
    QTest::addColumn<bool>("darkCentre");

    QTest::newRow("middle, upright") << QPointF(320, 240) << 6.0 << 0.0 << true;
    QTest::newRow("corner, small modules") << QPointF(60, 50) << 3.0 << 0.0 << true;
    QTest::newRow("tilted 20 degrees") << QPointF(400, 300) << 8.0 << 20.0 << true;
    QTest::newRow("tilted -30 degrees") << QPointF(200, 150) << 8.0 << -30.0 << true;
    QTest::newRow("light on dark") << QPointF(500, 120) << 5.0 << 10.0 << false;
}

void TestBullseyeFinder::findsBullseyes()
{
    QFETCH(QPointF, centre);
    QFETCH(qreal, module);
    QFETCH(qreal, angle);
    QFETCH(bool, darkCentre);

    const QImage image = bullseye(QSize(640, 480), centre, module, angle, darkCentre);
    const LuminanceView view = viewOf(image);
    const auto found = BullseyeFinder(view).find(4);
    QVERIFY(!found.empty());
    // A turned bull's-eye may be met on more than one row; every sighting is on it.
    for (const Bullseye& other : found) {
        QVERIFY(std::hypot(other.centre.x() - centre.x(), other.centre.y() - centre.y()) <=
                3 * module);
    }
    const auto distance = [&](const Bullseye& b) {
        return std::hypot(b.centre.x() - centre.x(), b.centre.y() - centre.y());
    };
    const Bullseye& eye =
        *std::min_element(found.begin(), found.end(), [&](const Bullseye& a, const Bullseye& b) {
            return distance(a) < distance(b);
        });
    // Within a module and a half: the reader's window around it is many modules wide.
    QVERIFY2(distance(eye) <= 1.5 * module,
             qPrintable(QStringLiteral("centre %1, %2").arg(eye.centre.x()).arg(eye.centre.y())));
    QVERIFY2(eye.module > module * 0.7 && eye.module < module * 1.5,
             qPrintable(QString::number(eye.module)));
    QCOMPARE(eye.darkCentre, darkCentre);
    // The angle is measured on the dark-centred picture.
    QImage dark = image;
    if (!darkCentre)
        dark.invertPixels();
    const qreal measured = BullseyeFinder::angle(viewOf(dark), eye);
    QVERIFY2(std::abs(measured - angle) <= 4, qPrintable(QString::number(measured)));
}

void TestBullseyeFinder::findsNothingInPlainImagesOrBars()
{
    QImage plain(320, 240, QImage::Format_Grayscale8);
    plain.fill(200);
    QVERIFY(BullseyeFinder(viewOf(plain)).find(4).empty());
    // Bars: even runs along the rows, none down the columns.
    QImage bars(320, 240, QImage::Format_Grayscale8);
    for (int y = 0; y < bars.height(); ++y) {
        uchar* line = bars.scanLine(y);
        for (int x = 0; x < bars.width(); ++x)
            line[x] = (x / 5) % 2 ? 230 : 20;
    }
    QVERIFY(BullseyeFinder(viewOf(bars)).find(4).empty());
}

GLIMMET_TEST_GUILESS_MAIN(TestBullseyeFinder)
#include "tst_bullseyefinder.moc"
