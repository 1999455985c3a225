/*
 * Checks that a code drawn from its text and symbology reads back as the same text in the same
 * symbology. A Code goes into a store in a temporary directory, gets its fields from CodeText, is
 * drawn as an image or as SVG, and the pixels go to CodeReader or zbar. The helpers make both ends
 * comparable: they flatten or rasterise a drawing, then turn what was read into sorted strings.
 * One test takes its codes from sample photos and reopens their store before drawing; the last
 * measures picture sizes instead of reading them.
 */
#include "Extensions/CodeImages.h"
#include "Extensions/CodeReader.h"
#include "Extensions/CodeSvg.h"
#include "Extensions/CodeText.h"
#include "Extensions/SymbologyWriter.h"
#include "Extensions/ZbarReader.h"
#include "Model/Code.h"
#include "Model/ManagedObjectContext.h"
#include "Model/Style.h"
#include "support/GlimmetTest.h"

#include <QDir>
#include <QDirIterator>
#include <QPainter>
#include <QSet>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QTest>

namespace {

// "symbology: text" of every code found, sorted.
QStringList found(const QList<CodeReader::FoundCode>& codes)
{
    QStringList list;
    // A code without text still gets an entry, shown as "-", so it counts in a comparison of whole
    // lists. Sorting makes the result independent of the order in which a reader finds codes.
    for (const auto& code : codes)
        list << code.symbology + QStringLiteral(": ") + code.text.value_or(QStringLiteral("-"));
    list.sort();
    return list;
}

QStringList zbarRead(const QImage& image)
{
    // One byte a pixel, as the view expects by default. QImage pads its rows, hence bytesPerLine
    // rather than the width; the named copy keeps the bytes alive during the read.
    const QImage grey = image.convertToFormat(QImage::Format_Grayscale8);
    return found(ZbarReader::read(
        LuminanceView(grey.constBits(), grey.width(), grey.height(), int(grey.bytesPerLine()))));
}

QImage onGround(const QImage& image, const QColor& ground)
{
    // RGB32 has no alpha, so whatever is transparent in the image takes the ground's colour.
    QImage flat(image.size(), QImage::Format_RGB32);
    flat.fill(ground);
    // A copy, since the ratio has to change and the argument is const. With a ratio of 2 left on,
    // the picture would be painted at half its pixel size.
    QImage pixels = image;
    pixels.setDevicePixelRatio(1); // at its pixels, whatever its ratio
    QPainter painter(&flat);
    painter.drawImage(QPoint(), pixels);
    return flat;
}

QImage rendered(const QByteArray& svg, qreal scale)
{
    QSvgRenderer renderer(svg);
    // A null image tells the caller that the drawing did not parse.
    if (!renderer.isValid())
        return {};
    // The drawing's modules are 6 points; a third of that, times the ratio.
    QImage image((QSizeF(renderer.defaultSize()) * scale / 3).toSize(), QImage::Format_RGB32);
    // A new QImage holds uninitialised pixels, and the renderer paints only what the drawing
    // contains.
    image.fill(Qt::white);
    QPainter painter(&image);
    renderer.render(&painter);
    return image;
}

} // namespace

class TestSymbologyWriter : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Declared after m_dir and so destroyed before it: the context is gone when the directory is
    // removed.
    std::unique_ptr<ManagedObjectContext> m_context;

private slots:
    void init()
    {
        // Qt Test calls init before every data row. The file name stays the same, and the new
        // context is opened before the assignment lets go of the previous one.
        m_context =
            ManagedObjectContext::open(m_dir.filePath(QStringLiteral("codes.sqlite")), nullptr);
        QVERIFY(m_context);
    }

    // Every symbology, recoloured, read back in it from the code image, the share image and
    // the SVG drawing, at device-pixel ratios 1, 1.5 and 2; zbar too where it reads it.
    void drawnInItsSymbology_data()
    {
        QTest::addColumn<QString>("symbology");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("zbar");
        QTest::addColumn<qreal>("ratio");
        // Check characters are part of the text, because the whole text is compared. For Code 39
        // Mod 43, GLIMMET has the values 16, 21, 18, 22, 22, 14 and 29, sum 142, and 142 mod 43 is
        // 13, which is D.
        const struct
        {
            const char* symbology;
            const char* text;
            bool zbar;
        } cases[] = {
            {"QR Code", "https://glimmet.example/ticket/42", true},
            {"Aztec", "M1LEE/ANN EABCDEF LHRCDGAF 0123 123Y012A0001 100", false},
            {"Data Matrix", "PARCEL 00340434161234567890", false},
            {"PDF417", "M1LEE/ANN EABCDEF LHRCDGAF 0123 123Y012A0001 100", false},
            {"Code 128", "GLIMMET-0042", true},
            {"Code 39", "LIB 12345", true},
            {"Code 39 Mod 43", "GLIMMETD", true},
            {"Code 93", "GLIMMET 93", true},
            {"EAN-8", "12345670", true},
            {"EAN-13", "4006381333931", true},
            {"UPC-E", "01234565", true},
            {"Interleaved 2 of 5", "12345670", true},
            {"ITF-14", "12345678901231", true},
        };
        for (const auto& c : cases) {
            // Thirteen cases at three ratios make 39 rows, with names such as "Aztec @1.5".
            for (qreal ratio : {1.0, 1.5, 2.0})
                QTest::addRow("%s @%g", c.symbology, ratio)
                    << QString::fromLatin1(c.symbology) << QString::fromLatin1(c.text) << c.zbar
                    << ratio;
        }
    }
    void drawnInItsSymbology()
    {
        QFETCH(QString, symbology);
        QFETCH(QString, text);
        QFETCH(bool, zbar);
        QFETCH(qreal, ratio);
        const auto code = m_context->insert<Code>();
        CodeText::fillInSymbology(*code, text, symbology);
        const auto style = m_context->insert<Style>();
        style->setForeground(QStringLiteral("#1C4E80"));
        style->setBackground(QStringLiteral("#FFF6E0"));
        code->setStyle(style);
        // Exactly one entry, so a second code found in the same picture fails the comparison as
        // well.
        const QStringList expected{symbology + QStringLiteral(": ") + text};
        // The style's background #FFF6E0 again, as a QColor; change the two together.
        const QColor ground(0xFF, 0xF6, 0xE0);

        // Starts as a failure, so that None below proves codeImage has set it.
        CodeImages::Problem problem = CodeImages::Problem::TooLong;
        const QImage symbol = CodeImages::codeImage(*code, &problem);
        QCOMPARE(problem, CodeImages::Problem::None);
        QCOMPARE(found(CodeReader::read(onGround(symbol, ground))), expected);

        // Goes to the reader as it comes, with no ground painted under it, unlike the code image
        // and the fitted one.
        const QImage share = CodeImages::shareImage(*code, ratio);
        QVERIFY(!share.isNull());
        QCOMPARE(found(CodeReader::read(share)), expected);

        const QImage fitted = CodeImages::fittedImage(*code, QSizeF(300, 300), ratio);
        QCOMPARE(found(CodeReader::read(onGround(fitted, ground))), expected);

        // Modules come out 2 pixels wide at ratio 1, 3 at 1.5 and 4 at 2.
        const QImage drawing = rendered(CodeSvg::svg(*code), ratio);
        QVERIFY(!drawing.isNull());
        QCOMPARE(found(CodeReader::read(drawing)), expected);

        if (zbar) {
            QCOMPARE(zbarRead(share), expected);
            QCOMPARE(zbarRead(drawing), expected);
        }
    }

    // The photos of the shared samples that Glimmet reads, saved as scanned: each page's
    // picture, the share image and the drawing read back in the photo's symbology.
    void scannedSamplesReadBackInTheirSymbology()
    {
        GLIMMET_REQUIRE_SHARED("samples/barcodes");
        const QDir samples(GlimmetTest::sharedPath(QStringLiteral("samples/barcodes")));
        QSet<QString> symbologies;
        int saved = 0;
        // Not the file init opens, so the count fetched later covers these samples alone.
        const QString file = m_dir.filePath(QStringLiteral("samples.sqlite"));
        {
            // The block closes this store before the file is opened again, so the codes drawn
            // below come from disk.
            auto store = ManagedObjectContext::open(file, nullptr);
            QVERIFY(store);
            QDirIterator it(samples.path(), {QStringLiteral("*.png"), QStringLiteral("*.jpg")},
                            QDir::Files, QDirIterator::Subdirectories);
            while (it.hasNext()) {
                const QString photo = it.next();
                // Only the first code found in a photo is saved, even if there are more.
                const auto read = CodeReader::readImageFile(photo);
                if (read.isEmpty() || !read.first().text)
                    continue; // not one Glimmet reads
                const auto code = store->insert<Code>();
                CodeText::fillInSymbology(*code, *read.first().text, read.first().symbology);
                code->setPicturePath(photo);
                symbologies.insert(read.first().symbology);
                ++saved;
            }
            QVERIFY(store->save());
        }
        auto store = ManagedObjectContext::open(file, nullptr);
        const auto codes = store->fetch<Code>();
        QCOMPARE(codes.size(), saved);
        int undrawable = 0;
        for (const auto& code : codes) {
            const QString expected = *code->symbology() + QStringLiteral(": ") + *code->rawValue();
            const QString why = *code->picturePath() + QStringLiteral(" as ") + expected;
            // Starts as None, so the NotAscii expected for a null page must come from fittedImage.
            CodeImages::Problem problem = CodeImages::Problem::None;
            // The box is in device-independent units: at ratio 2 it is 686 by 480 pixels.
            const QImage page = CodeImages::fittedImage(*code, QSizeF(343, 240), 2, &problem);
            if (page.isNull()) {
                // A Code 128 read with characters beyond ASCII (FNC4): no writer of ours
                // draws those; the page says so.
                QCOMPARE(problem, CodeImages::Problem::NotAscii);
                ++undrawable;
                continue;
            }
            // Asks only that the expected code is among those found; further finds are tolerated
            // here. The ground is white because these codes are saved without a style.
            QVERIFY2(found(CodeReader::read(onGround(page, Qt::white))).contains(expected),
                     qPrintable(why));
            QVERIFY2(found(CodeReader::read(CodeImages::shareImage(*code, 1))).contains(expected),
                     qPrintable(why));
            QVERIFY2(found(CodeReader::read(rendered(CodeSvg::svg(*code), 1))).contains(expected),
                     qPrintable(why));
        }
        // Also guards against an empty run: with no photo read, the loop above would check nothing
        // and pass.
        for (const char* kind : {"EAN-13", "UPC-E", "PDF417", "Aztec", "Data Matrix"})
            QVERIFY2(symbologies.contains(QString::fromLatin1(kind)), kind);
        qInfo("%d photos read and saved, in %d symbologies; %d not drawable", saved,
              int(symbologies.size()), undrawable);
        // Caps the codes skipped above, so that drawing cannot fail widely unnoticed.
        QVERIFY(undrawable <= 2);
    }

    // A module is a whole number of device pixels at any ratio, and the picture never
    // exceeds its box unless one device pixel a module already does.
    void fittedOnWholeDevicePixels_data()
    {
        QTest::addColumn<QString>("symbology");
        QTest::addColumn<QString>("text");
        QTest::addColumn<qreal>("ratio");
        QTest::addColumn<QSizeF>("box");
        // The box times the ratio, divided by the modules and rounded down, but at least 1. QR at
        // 1.5: 150 / 29 gives 5; at 3: 300 / 29 gives 10. EAN-13 by width: 400 / 113 gives 3,
        // while 60 / 113 gives 0 and is raised to 1.
        QTest::addColumn<int>("modulePixels");
        // QR "Glimmet": 21 modules + 8 quiet = 29.
        QTest::newRow("QR 1.5") << "QR Code"
                                << "Glimmet" << 1.5 << QSizeF(100, 100) << 5;
        QTest::newRow("QR 3") << "QR Code"
                              << "Glimmet" << 3.0 << QSizeF(100, 100) << 10;
        // EAN-13: 95 + 18 quiet = 113 modules.
        QTest::newRow("EAN-13 2") << "EAN-13"
                                  << "4006381333931" << 2.0 << QSizeF(200, 90) << 3;
        QTest::newRow("EAN-13 too small") << "EAN-13"
                                          << "4006381333931" << 1.0 << QSizeF(60, 40) << 1;
    }
    void fittedOnWholeDevicePixels()
    {
        QFETCH(QString, symbology);
        QFETCH(QString, text);
        QFETCH(qreal, ratio);
        QFETCH(QSizeF, box);
        QFETCH(int, modulePixels);
        const auto code = m_context->insert<Code>();
        CodeText::fillInSymbology(*code, text, symbology);
        const QImage image = CodeImages::fittedImage(*code, box, ratio);
        const QSize modules =
            CodeImages::symbolModules(symbology, SymbologyWriter::symbol(symbology, text));
        // size() counts device pixels: the QR row at 1.5 expects 29 * 5 = 145, which is about 96.7
        // units of its 100 wide box.
        QCOMPARE(image.size(), modules * modulePixels);
        QCOMPARE(image.devicePixelRatio(), ratio);
        // At one pixel a module the picture may exceed its box: EAN-13 needs 113 pixels where the
        // box has 60.
        if (modulePixels > 1) {
            QVERIFY(image.deviceIndependentSize().width() <= box.width());
            QVERIFY(image.deviceIndependentSize().height() <= box.height());
        }
    }
};

GLIMMET_TEST_GUILESS_MAIN(TestSymbologyWriter)
#include "tst_symbologywriter.moc"
