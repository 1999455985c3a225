/*
 * Draws codes as QR or Code 128 pictures and judges them two ways: by decoding the picture with
 * CodeReader and by sampling single pixels at known places. Most tests take a Code from newCode(),
 * set its text, type and style, draw it through CodeImages and compare. The codes live in a store
 * that init() opens afresh before every test and data row and cleanup() closes and deletes, so
 * newCode() works only between the two. The helpers turn a picture into something comparable: its
 * one text, a count of inked pixels, or the colour at a place given in points.
 */
#include "Extensions/Code128Encoder.h"
#include "Extensions/CodeImages.h"
#include "Extensions/CodeReader.h"
#include "Model/Code.h"
#include "Model/ManagedObjectContext.h"
#include "Model/Style.h"
#include "support/GlimmetTest.h"

#include <QTemporaryDir>
#include <QTest>
#include <ZXing/BitMatrix.h>
#include <ZXing/MultiFormatWriter.h>

namespace {

// Mixes what a careless conversion would damage: letters outside ASCII, CRLF line ends and an
// escaped comma. The expected text is this same string, so even a changed line end fails the row.
const QString vCard = QStringLiteral(
    "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Lindqvist;Åsa;;;\r\nFN:Åsa Lindqvist\r\n"
    "ORG:Glimmet Tröndelag AS\r\nTITLE:Directrice générale\r\n"
    "TEL;TYPE=CELL:+47 912 34 567\r\nEMAIL;TYPE=INTERNET:asa@example.no\r\n"
    "ADR;TYPE=WORK:;;Kongens gate 1;Trondheim;;7011;Norge\r\n"
    "URL:https://example.no/asa\r\nNOTE:Møtes på kontoret\\, 3. etasje\r\nEND:VCARD\r\n");

// Pure ASCII, so that the same text can also go into a bar code, which refuses anything else.
const QString longUrl = QStringLiteral(
    "https://www.example.com/en-gb/store/products/glimmet-scanner/reviews?page=12&sort=newest"
    "&filter=verified&utm_source=newsletter&utm_medium=email&utm_campaign=winter-sale-2024"
    "#review-4815162342");

// The only text found in the image, or "(n codes)".
QString readBack(const QImage& image)
{
    const auto codes = CodeReader::read(image);
    // One code found but not decoded also ends here, as "(1 codes)". The count in place of a text
    // makes a failed comparison say what was seen.
    if (codes.size() != 1 || !codes[0].text)
        return QStringLiteral("(%1 codes)").arg(codes.size());
    return *codes[0].text;
}

// How many pixels are exactly `ink`, and whether every other one is fully transparent.
std::pair<qsizetype, bool> inkAndClear(const QImage& image, QRgb ink)
{
    qsizetype inked = 0;
    bool clear = true;
    for (int y = 0; y < image.height(); ++y) {
        // Reads the stored 32-bit values as they are, without conversion, so for a premultiplied
        // image `ink` must be premultiplied too.
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            // The ink is tested before zero: with ink 0 the clear pixels themselves are counted,
            // which colours() uses to show that a whole picture is transparent.
            if (line[x] == ink)
                ++inked;
            else if (line[x] != 0)
                clear = false;
        }
    }
    return {inked, clear};
}

QRgb pixelAt(const QImage& image, QPointF points)
{
    // Points become pixels through the image's own ratio: at ratio 2, (10, 256) is pixel (20,
    // 512). The same places therefore serve pictures drawn at different scales.
    const QPoint p = (points * image.devicePixelRatio()).toPoint();
    return image.pixel(p);
}

} // namespace

// Qt Test runs init() and cleanup() around each test function, and around each row of those with a
// _data function, so no row sees the codes or styles of another.
class TestCodeImages : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void qrReadsBack_data();
    void qrReadsBack();
    void barcodeReadsBack_data();
    void barcodeReadsBack();
    void ownCode128MatchesTheLibrary();
    void sizesAndScales();
    void colours();
    void limits();
    void styleOnFirstDrawing();
    void tinted();
    void shareImage();
    void badgeAndPin();

private:
    // Gives a code that belongs to m_context and has no style yet; drawing it, or ensureStyle(),
    // makes one.
    std::shared_ptr<Code> newCode(QRCodeType type, const std::optional<QString>& text);

    // Declared before the context and so destroyed after it: the store is closed by the time its
    // directory is removed.
    QTemporaryDir m_dir;
    std::unique_ptr<ManagedObjectContext> m_context;
};

void TestCodeImages::init()
{
    // A failed check here ends init() and keeps the test itself from running, so the tests may use
    // m_context without checking it.
    QVERIFY(m_dir.isValid());
    StoreError error;
    m_context = ManagedObjectContext::open(m_dir.filePath(QStringLiteral("images.sqlite")), &error);
    QVERIFY(m_context);
}

void TestCodeImages::cleanup()
{
    // Closing comes first, as some platforms refuse to delete a file that is still open. Once it
    // is deleted, the next init() does not meet this test's file under the same name.
    m_context.reset();
    QFile::remove(m_dir.filePath(QStringLiteral("images.sqlite")));
}

std::shared_ptr<Code> TestCodeImages::newCode(QRCodeType type, const std::optional<QString>& text)
{
    auto code = m_context->insert<Code>();
    code->setType(type);
    code->setRawValue(text);
    return code;
}

void TestCodeImages::qrReadsBack_data()
{
    QTest::addColumn<std::optional<QString>>("raw");
    QTest::addColumn<QString>("expected");
    // No value and an empty value are different states of the optional, so each has its row; both
    // must draw the placeholder text.
    QTest::newRow("absent") << std::optional<QString>() << QStringLiteral("Glimmet");
    QTest::newRow("empty") << std::optional<QString>(QString()) << QStringLiteral("Glimmet");
    QTest::newRow("word") << std::optional<QString>(QStringLiteral("Glimmet"))
                          << QStringLiteral("Glimmet");
    // Covers characters of two, three and four bytes in UTF-8: ü, 東 and 👋.
    const QString utf8 = QStringLiteral("Grüße aus Köln — 東京 ☕ 👋");
    QTest::newRow("UTF-8") << std::optional<QString>(utf8) << utf8;
    QTest::newRow("long link") << std::optional<QString>(longUrl) << longUrl;
    QTest::newRow("vCard") << std::optional<QString>(vCard) << vCard;
    QString full;
    // Each turn adds 19 ASCII characters, one byte each. For 2953 bytes the loop runs 156 times,
    // reaching 2964, and the cut below removes the last 11. The changing digit keeps the turns
    // from being identical.
    for (int i = 0; full.size() < CodeImages::qrCapacity; ++i)
        full += QString::number(i % 10) + QStringLiteral("ABCDEFGHIJ klmnop ");
    full.truncate(CodeImages::qrCapacity);
    QTest::newRow("2953 bytes") << std::optional<QString>(full) << full;
}

void TestCodeImages::qrReadsBack()
{
    QFETCH(std::optional<QString>, raw);
    QFETCH(QString, expected);
    auto code = newCode(QRCodeType::qr, raw);
    // Starts with a wrong value, so that None afterwards proves codeImage() reports success too,
    // rather than leaving the variable alone.
    CodeImages::Problem problem = CodeImages::Problem::TooLong;
    const QImage image = CodeImages::codeImage(*code, &problem);
    QVERIFY(!image.isNull());
    QCOMPARE(problem, CodeImages::Problem::None);
    QCOMPARE(readBack(image), expected);
}

void TestCodeImages::barcodeReadsBack_data()
{
    QTest::addColumn<std::optional<QString>>("raw");
    QTest::addColumn<QString>("expected");
    QTest::newRow("absent") << std::optional<QString>() << QStringLiteral("Glimmet");
    QTest::newRow("empty") << std::optional<QString>(QString()) << QStringLiteral("Glimmet");
    QTest::newRow("EAN digits") << std::optional<QString>(QStringLiteral("4006381333931"))
                                << QStringLiteral("4006381333931");
    // Needs all three code sets of Code 128: the tab exists only in set A, the lower-case letters
    // and DEL only in set B, and the run of eight digits is shortest as pairs in set C.
    const QString mixed = QStringLiteral("ab12345678cd\tTAB 99 ~{DEL\x7f}");
    QTest::newRow("mixed") << std::optional<QString>(mixed) << mixed;
    // Beyond the 80 characters zxing-cpp's writer takes.
    QTest::newRow("long link") << std::optional<QString>(longUrl) << longUrl;
}

void TestCodeImages::barcodeReadsBack()
{
    QFETCH(std::optional<QString>, raw);
    QFETCH(QString, expected);
    auto code = newCode(QRCodeType::bar, raw);
    const QImage image = CodeImages::codeImage(*code);
    QVERIFY(!image.isNull());
    QCOMPARE(readBack(image), expected);
    // readBack() drops the symbology, so the picture is read once more for it: the 13 digits of
    // the EAN row would read the same from an EAN-13 symbol.
    const auto codes = CodeReader::read(image);
    QCOMPARE(codes.size(), 1);
    QCOMPARE(codes.first().symbology, QStringLiteral("Code 128"));
}

// The texts make the encoder start in, and change between, different code sets: digits in even and
// odd number, control characters between letters, DEL. One literal is split before its "b" because
// "\x02b" would be taken as a single escape.
void TestCodeImages::ownCode128MatchesTheLibrary()
{
    // Our encoder is used beyond the library writer's 80 characters: where both work they
    // must make symbols that read the same.
    const QByteArray texts[] = {"Glimmet",
                                "0123456789",
                                "12345a",
                                "a\x01\x02"
                                "b",
                                "\x1f lower UPPER 77",
                                "999",
                                "abc\x7f\x01xyz"};
    for (const QByteArray& text : texts) {
        const std::vector<bool> ours = Code128Encoder::encode(text);
        // With no margin and a requested width of 0 the library draws one pixel a module, so the
        // matrix's width is its module count and can be compared with the size of ours.
        const ZXing::BitMatrix theirs = ZXing::MultiFormatWriter(ZXing::BarcodeFormat::Code128)
                                            .setMargin(0)
                                            .encode(text.toStdString(), 0, 1);
        // Three pixels a module, with 30 light pixels, or ten modules, on each side as the quiet
        // zone a reader needs. The 112 modules of "Glimmet" make a picture 396 pixels wide.
        QImage image(int(ours.size()) * 3 + 60, 90, QImage::Format_Grayscale8);
        image.fill(255);
        for (size_t x = 0; x < ours.size(); ++x) {
            if (ours[x]) {
                for (int y = 10; y < 80; ++y)
                    memset(image.scanLine(y) + 30 + x * 3, 0, 3);
            }
        }
        QCOMPARE(readBack(image), QString::fromLatin1(text));
        // Same length or shorter than the library's choice of code sets.
        QVERIFY2(int(ours.size()) <= theirs.width(), text.constData());
    }
    // An empty result is how the encoder refuses: here for a text with nothing in it and for one
    // with bytes above 127, the two of é in UTF-8.
    QVERIFY(Code128Encoder::encode("").empty());
    QVERIFY(Code128Encoder::encode("caf\xc3\xa9").empty());
}

void TestCodeImages::sizesAndScales()
{
    // "Glimmet" needs a 21 x 21-module symbol: 4 modules of quiet zone each side, 12 pixels
    // a module, half as many points.
    const QImage qr = CodeImages::makeQRCodeImage(Qt::black, QStringLiteral("Glimmet"));
    // 21 + 2 × 4 = 29 modules, so 348 pixels a side, shown as 174 points at ratio 2.
    QCOMPARE(qr.size(), QSize(29 * 12, 29 * 12));
    QCOMPARE(qr.devicePixelRatio(), 2.0);
    QCOMPARE(qr.deviceIndependentSize(), QSizeF(29 * 6, 29 * 6));
    // The symbol's top-left module is dark, its quiet zone clear.
    QVERIFY(qAlpha(qr.pixel(4 * 12, 4 * 12)) == 255);
    // Pixel 48 is the first column of the symbol and pixel 47 the last of the quiet zone, so a
    // shift by a single pixel fails one of the two checks.
    QVERIFY(qAlpha(qr.pixel(4 * 12 - 1, 4 * 12)) == 0);

    // Code 128 of "Glimmet": start, 7 characters, check, stop = 112 modules, 24 pixels each.
    const QImage bar = CodeImages::makeBarcodeImage(Qt::black, QStringLiteral("Glimmet"));
    // Start, characters and check take 11 modules each and the stop 13: 9 × 11 + 13 = 112. The 20
    // are the quiet zones, ten modules a side, which makes 3168 × 768 pixels.
    QCOMPARE(bar.size(), QSize((112 + 20) * 24, 32 * 24));
    QCOMPARE(bar.devicePixelRatio(), 1.0);

    // A long barcode keeps its size in points but gets fewer pixels a module.
    const QString text(600, QLatin1Char('x'));
    // 600 letters make 602 × 11 + 13 = 6635 modules, 6655 with the quiet zones. At 24 pixels each
    // that would be 159720 pixels, while 16384 leave room for only two whole pixels a module. The
    // size in points can then hold only with a pixel ratio far below 1.
    const QImage wide = CodeImages::makeBarcodeImage(Qt::black, text);
    QVERIFY(!wide.isNull());
    QVERIFY(wide.width() <= 16384);
    const int modules = int(Code128Encoder::encode(text.toLatin1()).size()) + 20;
    QCOMPARE(wide.deviceIndependentSize().toSize(), QSize(modules * 24, 32 * 24));
    QCOMPARE(readBack(wide), text);
}

void TestCodeImages::colours()
{
    const QColor halfRed(255, 0, 0, 128);
    for (auto type : {QRCodeType::qr, QRCodeType::bar}) {
        auto code = newCode(type, QStringLiteral("Colours"));
        auto style = CodeImages::ensureStyle(*code);
        // The alpha comes last in this notation, as in CSS: 80 is the 128 of halfRed. QColor's own
        // eight-digit form puts alpha first.
        style->setForeground(QStringLiteral("#FF000080"));
        QImage image = CodeImages::codeImage(*code);
        // Premultiplied, half-transparent red is stored as (128, 0, 0, 128); the plain value would
        // match no pixel.
        auto [inked, clear] = inkAndClear(image, qPremultiply(halfRed.rgba()));
        // More than twelve full rows' worth of ink, a low bar that a blank or nearly blank picture
        // still fails.
        QVERIFY(inked > image.width() * 12);
        QVERIFY(clear);
        QCOMPARE(image.pixel(0, 0), 0u);

        // Drawn again after a change: the new colour, nothing reused.
        style->setForeground(QStringLiteral("#00FF00"));
        image = CodeImages::codeImage(*code);
        // The text is the same, so exactly as many pixels must be inked; only their colour may
        // change.
        QCOMPARE(inkAndClear(image, qRgb(0, 255, 0)).first, inked);

        // An unreadable colour text draws the symbol fully transparent.
        style->setForeground(QStringLiteral("green"));
        image = CodeImages::codeImage(*code);
        QVERIFY(!image.isNull());
        // Ink 0 makes the helper count clear pixels, and the count must be the whole area. The
        // cast comes before the product so that it is computed in the wider type.
        QCOMPARE(inkAndClear(image, 0).first, qsizetype(image.width()) * image.height());
    }
}

void TestCodeImages::limits()
{
    using Problem = CodeImages::Problem;
    Problem problem = Problem::None;
    // 2953 bytes fit, also when characters take several bytes each.
    const QString euros = QString(984, QChar(0x20AC)) + QLatin1Char('x');
    // 984 euro signs of three bytes and one letter: 2952 + 1. The text has only 985 characters, so
    // passing at 2953 bytes and failing at 2954 shows that bytes are counted.
    QCOMPARE(euros.toUtf8().size(), 2953);
    QVERIFY(!CodeImages::makeQRCodeImage(Qt::black, euros, &problem).isNull());
    QCOMPARE(problem, Problem::None);
    QVERIFY(CodeImages::makeQRCodeImage(Qt::black, euros + QLatin1Char('x'), &problem).isNull());
    QCOMPARE(problem, Problem::TooLong);

    auto tooLong = newCode(QRCodeType::qr, QString(2954, QLatin1Char('a')));
    QVERIFY(CodeImages::codeImage(*tooLong, &problem).isNull());
    QCOMPARE(problem, Problem::TooLong);
    // No problem is asked for here; the null image alone tells that there is nothing to share.
    QVERIFY(CodeImages::shareImage(*tooLong, 1).isNull());

    auto accented = newCode(QRCodeType::bar, QStringLiteral("Crème brûlée"));
    QVERIFY(CodeImages::codeImage(*accented, &problem).isNull());
    QCOMPARE(problem, Problem::NotAscii);
    // The same text as a QR code is fine.
    accented->setType(QRCodeType::qr);
    QVERIFY(!CodeImages::codeImage(*accented, &problem).isNull());

    // 3000 letters need 33055 modules with the quiet zones, past the 16384 pixels of the widest
    // picture even at one pixel a module.
    QVERIFY(CodeImages::makeBarcodeImage(Qt::black, QString(3000, QLatin1Char('x')), &problem)
                .isNull());
    QCOMPARE(problem, Problem::TooLong);
}

void TestCodeImages::styleOnFirstDrawing()
{
    auto code = newCode(QRCodeType::qr, QStringLiteral("style"));
    // Guards the test's premise: the style found further down must come from the drawing.
    QVERIFY(!code->style());
    const QImage image = CodeImages::codeImage(*code);
    const auto style = code->style();
    QVERIFY(style);
    QCOMPARE(style->background(), std::optional<QString>(QStringLiteral("#FFFFFF")));
    QCOMPARE(style->foreground(), std::optional<QString>(QStringLiteral("#000000")));
    QCOMPARE(style->managedObjectContext(), m_context.get());
    QVERIFY(m_context->fetch<Style>().contains(style));
    // The style's white background is recorded but not painted by codeImage(): everything that is
    // not ink stays transparent.
    QVERIFY(inkAndClear(image, qRgb(0, 0, 0)).second);
    // Drawing again keeps that style.
    CodeImages::codeImage(*code);
    // Compares pointers, so a second style with equal colours would fail, and the count below
    // would also catch one left behind in the context.
    QCOMPARE(code->style(), style);
    QCOMPARE(m_context->fetch<Style>().size(), 1);

    // A code in no context gets a style in no context.
    auto loose = std::make_shared<Code>();
    QVERIFY(!CodeImages::codeImage(*loose).isNull());
    QVERIFY(loose->style());
    QVERIFY(!loose->style()->managedObjectContext());
}

void TestCodeImages::tinted()
{
    // One pixel for each case: darkness becomes opacity and the tint gives the colour. Black takes
    // the tint whole, white vanishes, mid-grey gets about half of it, and a clear pixel stays
    // clear although its colour is black.
    QImage source(4, 1, QImage::Format_ARGB32);
    source.setPixel(0, 0, qRgb(0, 0, 0));
    source.setPixel(1, 0, qRgb(255, 255, 255));
    source.setPixel(2, 0, qRgb(128, 128, 128));
    source.setPixel(3, 0, qRgba(0, 0, 0, 0));
    source.setDevicePixelRatio(2);
    const QImage result = CodeImages::tinted(source, QColor(0, 0, 255, 200));
    QCOMPARE(result.devicePixelRatio(), 2.0);
    QCOMPARE(result.pixel(0, 0), qPremultiply(qRgba(0, 0, 255, 200)));
    QCOMPARE(qAlpha(result.pixel(1, 0)), 0);
    // Grey 128 keeps (255 − 128) / 255 of the tint's alpha of 200, about 100; the range leaves
    // room for rounding and for the choice of grey formula.
    QVERIFY(qAlpha(result.pixel(2, 0)) > 80 && qAlpha(result.pixel(2, 0)) < 120);
    QCOMPARE(qAlpha(result.pixel(3, 0)), 0);
    QVERIFY(CodeImages::tinted(QImage(), Qt::red).isNull());
}

void TestCodeImages::shareImage()
{
    for (auto type : {QRCodeType::qr, QRCodeType::bar}) {
        auto code = newCode(type, QStringLiteral("Share me"));
        CodeImages::ensureStyle(*code)->setBackground(QStringLiteral("#336699"));
        const QImage image = CodeImages::shareImage(*code, 2);
        // A QR code is shared on a square, a bar code on a card half as high.
        const qreal height = type == QRCodeType::qr ? 512 : 256;
        QCOMPARE(image.devicePixelRatio(), 2.0);
        QCOMPARE(image.deviceIndependentSize(), QSizeF(512, height));
        // Rounded corners: clear outside, the background inside the margin.
        QCOMPARE(qAlpha(pixelAt(image, {1, 1})), 0);
        // Ten points in is halfway across the 20-point margin that the 472-point box leaves in
        // 512, so no part of the symbol can lie here.
        QCOMPARE(pixelAt(image, {10, height / 2}), qRgb(0x33, 0x66, 0x99));
        QCOMPARE(pixelAt(image, {256, 10}), qRgb(0x33, 0x66, 0x99));
        QCOMPARE(readBack(image), QStringLiteral("Share me"));
    }
    // A bar code's symbol is as wide as whole pixels a module allow in the 472-point width
    // of its box, centred.
    auto bar = newCode(QRCodeType::bar, QStringLiteral("Share me"));
    // At scale 1 a pixel is a point, so the corners found can be compared with sizes in points
    // directly.
    const QImage image = CodeImages::shareImage(*bar, 1);
    const auto codes = CodeReader::read(image);
    QCOMPARE(codes.size(), 1);
    const auto corners = codes.first().corners;
    const int modules = CodeImages::barcodeSymbol(QStringLiteral("Share me")).width;
    // Whole pixels only, rounded down: "Share me" has 123 modules, 143 with the quiet zones, and
    // 472 / 143 gives 3. The symbol is then 369 points wide, not the full 472.
    const int scale = 472 / (modules + 2 * CodeImages::barcodeQuietZone);
    QVERIFY(scale >= 3);
    // The first two corners are taken as the ends of the symbol's top side; one module of error is
    // allowed for where the reader sets them.
    QVERIFY(qAbs(corners[1].x() - corners[0].x() - modules * scale) <= scale);
    QVERIFY(qAbs((corners[0].x() + corners[1].x()) / 2 - 256) <= scale);
}

void TestCodeImages::badgeAndPin()
{
    auto code = newCode(QRCodeType::qr, QStringLiteral("Badge"));
    CodeImages::ensureStyle(*code)->setBackground(QStringLiteral("#FFCC00"));
    const QImage badge = CodeImages::badgeImage(*code, 2);
    QCOMPARE(badge.deviceIndependentSize(), QSizeF(64, 64));
    QCOMPARE(badge.size(), QSize(128, 128));
    QCOMPARE(qAlpha(pixelAt(badge, {3, 3})), 0); // outside the circle
    // This place and the next are inside the circle but before 12.8 points, where the symbol's box
    // begins, so only background can show.
    QCOMPARE(pixelAt(badge, {32, 8}), qRgb(0xFF, 0xCC, 0x00));
    QCOMPARE(pixelAt(badge, {8, 32}), qRgb(0xFF, 0xCC, 0x00));
    // The symbol sits in the middle 60 %: dark modules there, none outside.
    bool dark = false;
    for (int y = 0; y < badge.height(); ++y) {
        for (int x = 0; x < badge.width(); ++x) {
            // Only opaque, clearly dark pixels count as modules; the yellow background has a grey
            // value near 190, and softened edges of the circle are not opaque.
            if (qGray(badge.pixel(x, y)) < 60 && qAlpha(badge.pixel(x, y)) == 255) {
                dark = true;
                // 60 % of 64 points is 38.4, which leaves 12.8 on each side. Halving turns the
                // pixel's place into points at scale 2.
                QVERIFY(QRectF(12.8, 12.8, 38.4, 38.4).contains(QPointF(x, y) / 2));
            }
        }
    }
    // Without this a badge with no symbol at all would pass, as the check in the loop would never
    // run.
    QVERIFY(dark);

    const QImage pin = CodeImages::pinImage(*code, 3);
    QCOMPARE(pin.deviceIndependentSize(), QSizeF(42, 42));
    QCOMPARE(pin.size(), QSize(126, 126));
    QCOMPARE(qAlpha(pixelAt(pin, {1, 1})), 0);
    // The pin picture below the badge, the badge's background in its middle.
    QCOMPARE(pixelAt(pin, {21, 35}), qRgb(0x29, 0x94, 0xFF));
    QCOMPARE(pixelAt(pin, {21, 6}), qRgb(0xFF, 0xCC, 0x00));
    // Text and style stay as they are, so the other colour of the pin can come only from the type.
    code->setType(QRCodeType::bar);
    QCOMPARE(pixelAt(CodeImages::pinImage(*code, 1), {21, 35}), qRgb(0xF7, 0x52, 0x8E));
}

// The test class is declared in a .cpp, so moc's output for it has to be included after the class,
// as below.
GLIMMET_TEST_GUILESS_MAIN(TestCodeImages)
#include "tst_codeimages.moc"
