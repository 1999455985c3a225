#include "Extensions/LuminanceBuffer.h"
#include "support/GlimmetTest.h"

#include <QTest>
#include <QTransform>
#include <algorithm>
#include <optional>
#include <vector>

namespace {

LuminanceBuffer filled(int w, int h, std::uint8_t value)
{
    return LuminanceBuffer(w, h, value);
}

// Paints columns left to left + w - 1 and rows top to top + h - 1. Nothing is clipped, so the
// rectangle must lie wholly inside the buffer. Rows follow each other without padding, which puts
// pixel (x, y) at y * width + x.
void fillRect(LuminanceBuffer& buffer, int left, int top, int w, int h, std::uint8_t value)
{
    for (int y = top; y < top + h; ++y)
        for (int x = left; x < left + w; ++x)
            buffer.pixels[size_t(y) * size_t(buffer.width) + size_t(x)] = value;
}

std::uint8_t at(const LuminanceBuffer& buffer, int x, int y)
{
    return buffer.view().at(x, y);
}

} // namespace

class TestLuminanceBuffer : public QObject
{
    Q_OBJECT

private slots:
    void copies_data();
    void copies();
    void binarizesAgainstTheLocalMean();
    void resamples_data();
    void resamples();
    void resamplesLongRowsWithoutDrift_data();
    void resamplesLongRowsWithoutDrift();
    void shrinksByBlockMeans();
    void masksAFoundBarcodeToItsEnds();
};

void TestLuminanceBuffer::copies_data()
{
    QTest::addColumn<int>("pixelStride");
    QTest::addColumn<bool>("invert");
    QTest::addColumn<QByteArray>("expected");
    QTest::newRow("plain") << 1 << false << QByteArray("\x01\x02\x03\x04\x05\x06", 6);
    // Each value v becomes 255 - v, so 0x01 turns into 0xfe.
    QTest::newRow("inverted") << 1 << true << QByteArray("\xfe\xfd\xfc\xfb\xfa\xf9", 6);
    // Packed YUYV: every second byte is luminance.
    QTest::newRow("every second byte") << 2 << false << QByteArray("\x01\x03\x05\x07\x09\x0b", 6);
}

void TestLuminanceBuffer::copies()
{
    QFETCH(int, pixelStride);
    QFETCH(bool, invert);
    QFETCH(QByteArray, expected);
    // Two rows of three pixels, rows padded to 16 bytes.
    std::vector<std::uint8_t> bytes(32, 0xee);
    // The used bytes count up from 1 while the padding stays 0xee, so a copy that ran into the
    // padding would show it. With a pixel stride of 2 the second row starts at 1 * 3 * 2 + 0 + 1 =
    // 7, and its kept bytes are 7, 9 and 11.
    for (int y = 0; y < 2; ++y)
        for (int i = 0; i < 3 * pixelStride; ++i)
            bytes[size_t(y * 16 + i)] = std::uint8_t(y * 3 * pixelStride + i + 1);
    const LuminanceBuffer copy =
        LuminanceBuffer::copyOf(LuminanceView(bytes.data(), 3, 2, 16, pixelStride), invert);
    QCOMPARE(copy.width, 3);
    QCOMPARE(copy.height, 2);
    QCOMPARE(QByteArray(reinterpret_cast<const char*>(copy.pixels.data()), 6), expected);
}

void TestLuminanceBuffer::binarizesAgainstTheLocalMean()
{
    // A dark square on a ground that grows lighter to the right: a global threshold would
    // lose either the square or the ground; the local mean keeps both.
    LuminanceBuffer image(200, 100);
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 200; ++x)
            image.pixels[size_t(y * 200 + x)] = std::uint8_t(60 + x);
    // The square has value 100 on ground of 210 to 229, but the ground left of x = 40 is darker
    // than the square (60 + 39 = 99 at most).
    fillRect(image, 150, 40, 20, 20, 100);
    const LuminanceBuffer binary = LuminanceBuffer::binarized(image.view(), 16);
    QCOMPARE(at(binary, 160, 50), std::uint8_t(0));
    QCOMPARE(at(binary, 100, 50), std::uint8_t(255));
    QCOMPARE(at(binary, 160, 10), std::uint8_t(255));
    // A flat image holds nothing dark.
    const LuminanceBuffer flat = LuminanceBuffer::binarized(filled(50, 50, 128).view(), 16);
    QCOMPARE(std::count(flat.pixels.begin(), flat.pixels.end(), 0), 0);
}

void TestLuminanceBuffer::resamples_data()
{
    // The transform leads from a position in the result to the position in the source that is
    // sampled there, not the other way round.
    QTest::addColumn<QTransform>("toImage");
    // A negative number stands for no fill value, in which case the nearest edge pixel is
    // repeated.
    QTest::addColumn<int>("outside");
    QTest::addColumn<QList<int>>("expected"); // the first row of a 4 x 1 result

    // The source row: 0, 100, 200, 40.
    QTest::newRow("identity") << QTransform() << -1 << QList<int>{0, 100, 200, 40};
    // Result pixel 0 is sampled at 0.5, halfway between 0 and 100, which gives 50. The last one
    // falls between 40 and the repeated edge 40.
    QTest::newRow("half a pixel right")
        << QTransform::fromTranslate(0.5, 0) << -1 << QList<int>{50, 150, 120, 40};
    QTest::newRow("edges repeated")
        << QTransform::fromTranslate(-2, 0) << -1 << QList<int>{0, 0, 0, 100};
    QTest::newRow("outside filled")
        << QTransform::fromTranslate(-2, 0) << 7 << QList<int>{7, 7, 0, 100};
    // Result pixels 0 to 3 are sampled at 0, 0.5, 1 and 1.5. Whole numbers are pixel positions
    // here, with no half-pixel shift.
    QTest::newRow("twice as wide")
        << QTransform::fromScale(0.5, 1) << -1 << QList<int>{0, 50, 100, 150};
}

void TestLuminanceBuffer::resamples()
{
    QFETCH(QTransform, toImage);
    QFETCH(int, outside);
    QFETCH(QList<int>, expected);
    LuminanceBuffer source(4, 2);
    const std::uint8_t row[] = {0, 100, 200, 40};
    for (int y = 0; y < 2; ++y)
        std::copy(row, row + 4, source.pixels.begin() + y * 4);
    const auto result = LuminanceBuffer::resampled(
        source.view(), toImage, 4, 1,
        outside < 0 ? std::nullopt : std::optional<std::uint8_t>(std::uint8_t(outside)));
    QList<int> got;
    for (int x = 0; x < 4; ++x)
        got << at(result, x, 0);
    QCOMPARE(got, expected);
}

void TestLuminanceBuffer::resamplesLongRowsWithoutDrift_data()
{
    QTest::addColumn<QTransform>("toImage");
    QTest::addColumn<int>("outside");

    // The copies a still image's extra passes read: turned, a little smaller, a little larger.
    QTest::newRow("turned 30 degrees")
        << QTransform().translate(1000, 20).rotate(-30).translate(-1000, -20) << 0;
    QTest::newRow("0.8") << QTransform::fromScale(1 / 0.8, 1 / 0.8) << -1;
    QTest::newRow("1.25") << QTransform::fromScale(0.8, 0.8) << -1;
    QTest::newRow("sheared, a third of a pixel off")
        << QTransform(0.999, 0.013, 0.021, 1.003, 0.333, -0.25) << 9;
}

// Every pixel of a wide copy as exact bilinear interpolation gives it, to a grey level: the
// positions are stepped along each row, and an error there would grow across the row.
void TestLuminanceBuffer::resamplesLongRowsWithoutDrift()
{
    QFETCH(QTransform, toImage);
    QFETCH(int, outside);
    constexpr int w = 2000, h = 40;
    LuminanceBuffer source(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            source.pixels[size_t(y) * w + size_t(x)] =
                std::uint8_t((x * 37 + y * 91 + x * y) % 251);
    const std::optional<std::uint8_t> fill =
        outside < 0 ? std::nullopt : std::optional<std::uint8_t>(std::uint8_t(outside));
    const LuminanceBuffer copy = LuminanceBuffer::resampled(source.view(), toImage, w, h, fill);
    int worst = 0;
    for (int v = 0; v < h; ++v) {
        for (int u = 0; u < w; ++u) {
            const QPointF p = toImage.map(QPointF(u, v));
            int expected;
            if (fill && (p.x() < 0 || p.y() < 0 || p.x() > w - 1 || p.y() > h - 1)) {
                expected = *fill;
            } else {
                const qreal px = std::clamp<qreal>(p.x(), 0, w - 1);
                const qreal py = std::clamp<qreal>(p.y(), 0, h - 1);
                const int x0 = int(px), y0 = int(py);
                const int x1 = std::min(x0 + 1, w - 1), y1 = std::min(y0 + 1, h - 1);
                const qreal fx = px - x0, fy = py - y0;
                const auto pixel = [&](int x, int y) { return qreal(at(source, x, y)); };
                const qreal top = pixel(x0, y0) * (1 - fx) + pixel(x1, y0) * fx;
                const qreal bottom = pixel(x0, y1) * (1 - fx) + pixel(x1, y1) * fx;
                expected = int(top * (1 - fy) + bottom * fy + 0.5);
            }
            // A position within a hair of the image's edge may fall either side of it.
            if (fill && std::abs(at(copy, u, v) - expected) > 1 &&
                (std::abs(p.x()) < 1e-6 || std::abs(p.y()) < 1e-6 ||
                 std::abs(p.x() - (w - 1)) < 1e-6 || std::abs(p.y() - (h - 1)) < 1e-6))
                continue;
            worst = std::max(worst, std::abs(at(copy, u, v) - expected));
        }
    }
    QVERIFY2(worst <= 1, qPrintable(QStringLiteral("off by %1 grey levels").arg(worst)));
}

void TestLuminanceBuffer::shrinksByBlockMeans()
{
    LuminanceBuffer image(5, 4, 0);
    fillRect(image, 0, 0, 2, 2, 200); // the top-left block, all light
    // Two of the four pixels in that block are 100, so its mean is 200 / 4 = 50.
    fillRect(image, 2, 2, 1, 2, 100); // half of the bottom-right block
    const LuminanceBuffer small = LuminanceBuffer::shrunk(image.view(), 2);
    QCOMPARE(small.width, 2); // the odd column is dropped
    QCOMPARE(small.height, 2);
    QCOMPARE(at(small, 0, 0), std::uint8_t(200));
    QCOMPARE(at(small, 1, 0), std::uint8_t(0));
    QCOMPARE(at(small, 1, 1), std::uint8_t(50));
}

void TestLuminanceBuffer::masksAFoundBarcodeToItsEnds()
{
    // Bars from row 100 to 300 between x 100 and 300; the reader saw them on rows 195-205
    // only. Another dark block lies well away from them.
    LuminanceBuffer image(600, 500, 255);
    // Bars at x = 100, 124 and so on up to 292 are 6 wide, the others 3. The last one ends at
    // column 297, just inside the corners at x = 298.
    for (int x = 100; x < 300; x += 8)
        fillRect(image, x, 100, x % 24 == 4 ? 6 : 3, 200, 0);
    fillRect(image, 500, 400, 40, 40, 0);
    image.maskLinear({QPoint(100, 195), QPoint(298, 195), QPoint(298, 205), QPoint(100, 205)}, 1);
    int dark = 0;
    // The counted window reaches ten pixels or more past the bars on each side, so remains at
    // their ends are counted too.
    for (int y = 90; y < 310; ++y)
        for (int x = 90; x < 310; ++x)
            dark += at(image, x, y) == 0;
    QCOMPARE(dark, 0);
    QCOMPARE(at(image, 520, 420), std::uint8_t(0));
}

// The moc file included below is needed because a class with Q_OBJECT is defined in this source
// file and not in a header.
GLIMMET_TEST_GUILESS_MAIN(TestLuminanceBuffer)
#include "tst_luminancebuffer.moc"
