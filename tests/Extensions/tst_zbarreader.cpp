/*
 * Checks that a symbol found when the reader searches a whole image is also found by exactly one
 * of the partial searches: rows, columns or QR codes. Every data row names a picture, a turn, the
 * expected text and the one part that must find it. The test builds the picture, reads it once
 * whole and once per part, and compares lists of "symbology:text".
 */
#include "Extensions/ZbarReader.h"
#include "support/GlimmetTest.h"

#include <QImage>
#include <QTest>
#include <QTransform>

namespace {

// A symbol of tests/data/symbols on a white field twice its size, turned by `angle` degrees.
QImage picture(const QString& file, int angle)
{
    const QImage symbol = QImage(GlimmetTest::testDataPath(QStringLiteral("symbols/")) + file +
                                 QStringLiteral(".png"))
                              .convertToFormat(QImage::Format_Grayscale8)
                              .transformed(QTransform().rotate(angle));
    // Twice the symbol's size leaves a white margin of half its width and height around it. A file
    // that fails to load gives a null image here, which the test catches before reading.
    QImage image(symbol.size() * 2, QImage::Format_Grayscale8);
    image.fill(255);
    for (int y = 0; y < symbol.height(); ++y)
        std::copy_n(symbol.constScanLine(y), symbol.width(),
                    image.scanLine(y + symbol.height() / 2) + symbol.width() / 2);
    return image;
}

QStringList texts(const QImage& image, ZbarReader::Part part)
{
    QStringList list;
    // The stride is passed apart from the width because QImage pads its lines to four bytes.
    const LuminanceView view(image.constBits(), image.width(), image.height(),
                             int(image.bytesPerLine()));
    for (const auto& code : ZbarReader::read(view, 1, part))
        list << code.symbology + QLatin1Char(':') + code.text.value_or(QString());
    return list;
}

} // namespace

class TestZbarReader : public QObject
{
    Q_OBJECT

private slots:
    void partsFindWhatTheWholeFinds_data();
    void partsFindWhatTheWholeFinds();
};

void TestZbarReader::partsFindWhatTheWholeFinds_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("angle");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QString>("part"); // the one part that finds it

    QTest::newRow("barcode, bars upright") << "code_128" << 0 << "Code 128:Glimmet-128"
                                           << "rows";
    // Turned by 90 degrees the bars lie flat, so a scan along a row no longer crosses them but one
    // down a column does.
    QTest::newRow("barcode, bars lying") << "code_128" << 90 << "Code 128:Glimmet-128"
                                         << "columns";
    QTest::newRow("QR code") << "qr_code" << 0 << "QR Code:Glimmet QR"
                             << "qr";
}

void TestZbarReader::partsFindWhatTheWholeFinds()
{
    QFETCH(QString, file);
    QFETCH(int, angle);
    QFETCH(QString, expected);
    QFETCH(QString, part);

    const QImage image = picture(file, angle);
    QVERIFY(!image.isNull());
    QCOMPARE(texts(image, ZbarReader::Part::All), QStringList{expected});
    // The parts not named must return an empty list, so a symbol reported by two parts fails.
    const auto only = [&](const QString& name) {
        return name == part ? QStringList{expected} : QStringList();
    };
    QCOMPARE(texts(image, ZbarReader::Part::Rows), only(QStringLiteral("rows")));
    QCOMPARE(texts(image, ZbarReader::Part::Columns), only(QStringLiteral("columns")));
    QCOMPARE(texts(image, ZbarReader::Part::QrCodes), only(QStringLiteral("qr")));
}

GLIMMET_TEST_GUILESS_MAIN(TestZbarReader)
#include "tst_zbarreader.moc"
