/*
 * Checks the SVG drawings of QR codes and barcodes by sending them through a full loop: a stored
 * code is saved as a file, the file is rendered to pixels, and the code reader must find the same
 * text in those pixels. Colours are checked twice, as pixels of the rendered picture and as
 * opacity attributes in the markup. Texts that cannot be drawn must give an empty drawing, a
 * reason, and no file on disk. The codes live in the shared AMCoreData context, and the tests that
 * insert one delete it at their end.
 */
#include "Extensions/CodeReader.h"
#include "Extensions/CodeSvg.h"
#include "Model/AMCoreData.h"
#include "Model/Code.h"
#include "Model/Style.h"
#include "Platform/HexColor.h"
#include "support/GlimmetTest.h"

#include <QPainter>
#include <QSvgRenderer>
#include <QTemporaryDir>

namespace {

// The drawing as any viewer shows it, at its own size.
QImage rasterise(const QByteArray& svg)
{
    // An SVG the renderer cannot load gives a null image, which the caller tests with isNull
    // before reading any pixel.
    QSvgRenderer renderer(svg);
    if (!renderer.isValid())
        return {};
    QImage image(renderer.defaultSize(), QImage::Format_ARGB32);
    // A new QImage holds uninitialised memory. Without this fill, parts the drawing leaves
    // unpainted would show random pixels.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    renderer.render(&painter);
    return image;
}

} // namespace

class TestCodeSvg : public QObject
{
    Q_OBJECT

private slots:
    // Drawn in the code's colours and read back by the code reader.
    void readsBack_data()
    {
        // The type travels as an int and is cast back in the test. An empty foreground means that
        // the code gets no style at all, so the default black on white is expected; a row that
        // sets a foreground must set a background too.
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("foreground");
        QTest::addColumn<QString>("background");
        QTest::addColumn<QString>("symbology");
        QTest::newRow("QR code, default colours")
            << int(QRCodeType::qr) << "https://example.org/ä?x=1"
            << ""
            << ""
            << "QR Code";
        QTest::newRow("QR code, recoloured") << int(QRCodeType::qr) << "Glimmet SVG"
                                             << "#1073FF"
                                             << "#FFF3E0"
                                             << "QR Code";
        QTest::newRow("barcode") << int(QRCodeType::bar) << "CODE-128 svg"
                                 << "#202020"
                                 << "#FFFFFF"
                                 << "Code 128";
        // 120 digits make a very wide symbol, which must still be readable at the drawing's own
        // size.
        QTest::newRow("long barcode")
            << int(QRCodeType::bar) << QString(120, QLatin1Char('7')) << ""
            << ""
            << "Code 128";
    }
    void readsBack()
    {
        QFETCH(int, type);
        QFETCH(QString, text);
        QFETCH(QString, foreground);
        QFETCH(QString, background);
        QFETCH(QString, symbology);
        auto code = AMCoreData::context()->insert<Code>();
        code->setType(QRCodeType(type));
        code->setRawValue(text);
        if (!foreground.isEmpty()) {
            auto style = AMCoreData::context()->insert<Style>();
            style->setForeground(foreground);
            style->setBackground(background);
            code->setStyle(style);
        }
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("code.svg"));
        // An empty string is save's success value; on failure it returns the text that explains
        // the problem.
        QCOMPARE(CodeSvg::save(*code, path), QString());
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray svg = file.readAll();
        QVERIFY(svg.startsWith("<?xml"));
        QVERIFY(svg.contains("<path")); // vector modules, no embedded picture
        QVERIFY(!svg.contains("<image"));
        const QImage image = rasterise(svg);
        QVERIFY(!image.isNull());
        const auto found = CodeReader::read(image);
        // QCOMPARE leaves the function when it fails, so found[0] below is never reached with an
        // empty list.
        QCOMPARE(found.size(), 1);
        QCOMPARE(found[0].symbology, symbology);
        QCOMPARE(found[0].text, text);
        // The corner is quiet zone: the background colour; the symbol has the foreground.
        const QColor back = HexColor::read(background.isEmpty() ? "#FFFFFF" : background);
        const QColor fore = HexColor::read(foreground.isEmpty() ? "#000000" : foreground);
        QCOMPARE(image.pixelColor(1, 1), back);
        // Walks the middle row until one pixel equals the foreground exactly. Blended pixels at
        // the edge of a module do not count, so at least one pixel must be fully covered.
        bool inked = false;
        for (int x = 0; x < image.width() && !inked; ++x)
            inked = image.pixelColor(x, image.height() / 2) == fore;
        QVERIFY(inked);
        AMCoreData::deleteObject(code, AMCoreData::context());
    }

    void transparentColoursKeepTheirAlpha()
    {
        // SVG states opacity as a fraction: alpha 128 of 255 is 0.50196, written as 0.502, and the
        // transparent background has alpha 0, written as 0.
        const QByteArray svg =
            CodeSvg::qrCodeSvg(QStringLiteral("a"), QColor(0, 0, 0, 128), QColor(Qt::transparent));
        QVERIFY(svg.contains("fill-opacity=\"0\""));
        QVERIFY(svg.contains("fill-opacity=\"0.502\""));
    }

    void undrawableTextsSayWhy_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("problem");
        // The largest QR code holds 2953 bytes at the lowest error correction, and lower-case
        // letters need byte mode, so 2954 is the first length that cannot fit.
        QTest::newRow("too long for QR") << int(QRCodeType::qr) << QString(2954, QLatin1Char('x'))
                                         << int(CodeImages::Problem::TooLong);
        QTest::newRow("barcode outside ASCII")
            << int(QRCodeType::bar) << "Zürich" << int(CodeImages::Problem::NotAscii);
    }
    void undrawableTextsSayWhy()
    {
        QFETCH(int, type);
        QFETCH(QString, text);
        QFETCH(int, problem);
        // Starts at None, so the expected problem can only come from the call below.
        CodeImages::Problem seen = CodeImages::Problem::None;
        const QByteArray svg = type == int(QRCodeType::qr)
                                   ? CodeSvg::qrCodeSvg(text, Qt::black, Qt::white, &seen)
                                   : CodeSvg::barcodeSvg(text, Qt::black, Qt::white, &seen);
        QVERIFY(svg.isEmpty());
        QCOMPARE(int(seen), problem);
        QTemporaryDir dir;
        auto code = AMCoreData::context()->insert<Code>();
        code->setType(QRCodeType(type));
        code->setRawValue(text);
        const QString path = dir.filePath(QStringLiteral("no.svg"));
        // save must report the same problem as the direct call, in words, and must not leave an
        // empty or partial file behind.
        QCOMPARE(CodeSvg::save(*code, path), CodeSvg::problemText(CodeImages::Problem(problem)));
        QVERIFY(!QFile::exists(path));
        AMCoreData::deleteObject(code, AMCoreData::context());
    }
};

GLIMMET_TEST_GUILESS_MAIN(TestCodeSvg)
#include "tst_codesvg.moc"
