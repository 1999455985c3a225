/*
 * Reads codes with CodeReader from painted scenes, photos, image files and raw camera-like frames,
 * and compares symbology, text and sometimes corners. scene() builds pictures from the symbol
 * images, texts() flattens a result into one string so that a single comparison covers the number
 * of codes and their contents, and firstDecodedFrame() plays a still picture to a FrameReader as a
 * run of camera frames. Many pictures are read twice, with the default scope and with
 * Scope::FirstCode, and the data tables flag the cases where the quicker read must find nothing.
 * The later tests work on files with known answers, where a wrong text is as much a failure as a
 * missing one.
 */
#include "Extensions/CodeReader.h"
#include "support/GlimmetTest.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QImage>
#include <QImageReader>
#include <QJsonArray>
#include <QJsonDocument>
#include <QPainter>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <cstring>
#include <vector>

namespace {

QString symbolPath(const QString& name)
{
    return GlimmetTest::testDataPath(QStringLiteral("symbols/")) + name + QStringLiteral(".png");
}

// Callers append a relative file name directly, so the slash at the end has to stay.
QString samplesDir()
{
    return GlimmetTest::sharedPath(QStringLiteral("samples/barcodes/"));
}

// The symbol drawn `scale` times larger (hard pixel edges) into a white scene, its centre at
// `centre` (fractions of the scene), turned by `angle` degrees.
QImage scene(const QImage& symbol, QSize size, QPointF centre, qreal angle = 0, int scale = 3,
             bool inverted = false)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    // Painter transforms act on the drawing in reverse order: the symbol is centred on the origin,
    // scaled, turned about its own centre and only then moved. With the move last in the code, it
    // would swing around the scene's corner. A centre of {0.3, 0.2} in a 1280 x 720 scene is the
    // point (384, 144).
    painter.translate(centre.x() * size.width(), centre.y() * size.height());
    painter.rotate(angle);
    painter.scale(scale, scale);
    painter.drawImage(QPointF(-symbol.width() / 2.0, -symbol.height() / 2.0), symbol);
    // Painting has to end before the pixels are changed directly. The inversion covers the whole
    // scene, so the ground turns black along with the symbol's modules turning white.
    painter.end();
    if (inverted)
        image.invertPixels();
    return image;
}

// "Symbology: text" of each code found, joined by " | ".
QString texts(const QList<CodeReader::FoundCode>& codes, bool sorted = false)
{
    QStringList result;
    for (const auto& code : codes)
        result << code.symbology + QStringLiteral(": ") + code.text.value_or(QStringLiteral("-"));
    // Sorting is for callers that do not care in which order the codes were found.
    if (sorted)
        result.sort();
    return result.join(QStringLiteral(" | "));
}

// The image fed to a fresh frame reader as consecutive camera frames, as many as the reader
// has extra passes: the first decoded code ("Symbology: text"), if any.
QString firstDecodedFrame(const QImage& image)
{
    const QImage gray = image.convertToFormat(QImage::Format_Grayscale8);
    // The stride is passed separately because QImage pads its rows to multiples of four bytes: a
    // width of 1281 has 1284 bytes a row.
    const LuminanceView frame(gray.constBits(), gray.width(), gray.height(),
                              int(gray.bytesPerLine()));
    // One reader serves all the frames, because it moves on to another extra pass from frame to
    // frame; a new one for each frame would repeat the same pass.
    CodeReader::FrameReader reader;
    for (int n = 1; n <= CodeReader::FrameReader::extraPasses; ++n) {
        const auto codes = reader.read(frame);
        // A code seen but not decoded has no text and does not end the loop, as a later pass may
        // still decode it. If none does, the result is an empty string.
        if (!codes.isEmpty() && codes[0].text)
            return texts(codes);
    }
    return {};
}

// One symbol picture and what reading it must give.
struct Symbol
{
    // Name without folder or extension, as symbolPath() takes it; the placement rules in
    // everySymbology_data() also compare against it.
    const char* file;
    const char* symbology;
    const char* text;
    // Lets the symbol take part in the placements marked matrixOnly. PDF417 has it set too, but
    // its own rules there rule those placements out.
    bool matrix;
};

// The UPC-A symbol is expected as EAN-13 with a zero in front. In "GLIMMETD" the D is the check
// character: the values of the seven letters add up to 142, and 142 mod 43 is 13, which stands for
// D.
const Symbol symbols[] = {
    {"upc_e", "UPC-E", "01234565", false},
    {"code_39", "Code 39", "GLIMMET 39", false},
    {"code_39_mod43", "Code 39 Mod 43", "GLIMMETD", false},
    {"code_93", "Code 93", "Glimmet 93", false},
    {"code_128", "Code 128", "Glimmet-128", false},
    {"ean_8", "EAN-8", "12345670", false},
    {"ean_13", "EAN-13", "4006381333931", false},
    {"upc_a", "EAN-13", "0012345678905", false},
    {"aztec", "Aztec", "Glimmet Aztec", true},
    {"pdf417", "PDF417", "Glimmet PDF417", true},
    {"itf_14", "ITF-14", "12345678901231", false},
    {"data_matrix", "Data Matrix", "Glimmet DM", true},
    {"interleaved_2of5", "Interleaved 2 of 5", "12345670", false},
    {"qr_code", "QR Code", "Glimmet QR", true},
};

} // namespace

// The slots share no members, so they can run alone or in any order. A slot whose name ends in
// _data fills the table for the slot named before it.
class TestCodeReader : public QObject
{
    Q_OBJECT

private slots:
    void everySymbology_data();
    void everySymbology();
    void realSamples_data();
    void realSamples();
    void photoThatAbortsTheLibrary();
    void linearCodesInLargeImages();
    void severalCodesInOneImage();
    void undecodableSymbol();
    void cameraFrameLayouts();
    void transparentImagesReadOnWhite();
    void cornersAndStoredType();
    void nothingToRead();
    void readsWhatEachFixMadeReadable_data();
    void readsWhatEachFixMadeReadable();
    void hardKinds_data();
    void hardKinds();
    void picturesWithoutCodesGiveNothing();
    void fiftyMegapixelPhoto();
};

void TestCodeReader::everySymbology_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("symbology");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QPointF>("centre");
    QTest::addColumn<qreal>("angle");
    QTest::addColumn<bool>("inverted");
    QTest::addColumn<bool>("inCameraFrames");

    // Where and how a symbol is put into the scene; the values are handed on to scene() by way of
    // the table.
    struct Placement
    {
        const char* name;
        QPointF centre;
        qreal angle;
        bool inverted;
        // Set for the turns of 20 and 35 degrees, which are not asked of linear barcodes; for
        // those the table stops at 8 degrees off level.
        bool matrixOnly;
    };
    const Placement placements[] = {
        {"upright", {0.5, 0.5}, 0, false, false},
        {"quarter turn", {0.5, 0.5}, 90, false, false},
        {"upside down", {0.5, 0.5}, 180, false, false},
        {"tilted", {0.5, 0.5}, 8, false, false},
        {"light on dark", {0.5, 0.5}, 0, true, false},
        {"top left", {0.3, 0.2}, 0, false, false},
        {"bottom right", {0.7, 0.8}, 0, false, false},
        {"turned 35 degrees", {0.5, 0.5}, 35, false, true},
        {"turned, off-centre, light on dark", {0.3, 0.7}, 20, true, true},
    };
    for (const Symbol& symbol : symbols) {
        // Linear symbols get the seven placements not marked matrixOnly. PDF417 keeps four:
        // upright, upside down, tilted and light on dark.
        for (const Placement& p : placements) {
            if (p.matrixOnly && !symbol.matrix)
                continue;
            // A PDF417 symbol is wide: it fits no corner of the scene.
            if (QByteArray(symbol.file) == "pdf417" && p.centre != QPointF(0.5, 0.5))
                continue;
            // The library reads PDF417 symbols only when they are about level.
            if (QByteArray(symbol.file) == "pdf417" && p.angle > 10 && p.angle < 170)
                continue;
            // Camera frames look for light-on-dark Data Matrix symbols in the middle only.
            const bool inCameraFrames = !(QByteArray(symbol.file) == "data_matrix" && p.inverted &&
                                          p.centre != QPointF(0.5, 0.5));
            QTest::addRow("%s, %s", symbol.file, p.name)
                << QString::fromLatin1(symbol.file) << QString::fromLatin1(symbol.symbology)
                << QString::fromLatin1(symbol.text) << p.centre << p.angle << p.inverted
                << inCameraFrames;
        }
    }
}

void TestCodeReader::everySymbology()
{
    QFETCH(QString, file);
    QFETCH(QString, symbology);
    QFETCH(QString, text);
    QFETCH(QPointF, centre);
    QFETCH(qreal, angle);
    QFETCH(bool, inverted);
    QFETCH(bool, inCameraFrames);

    const QImage symbol(symbolPath(file));
    QVERIFY(!symbol.isNull());
    // Chooses the scale by the width of the picture, independently of the table's own flag: small
    // symbols are drawn four times larger, wide ones twice. The QR picture of 42 pixels becomes
    // 168.
    const bool matrix = symbol.width() < 100;
    const QImage image = scene(symbol, QSize(1280, 720), centre, angle, matrix ? 4 : 2, inverted);
    QCOMPARE(texts(CodeReader::read(image)), symbology + QStringLiteral(": ") + text);
    // An empty expectation means that no code at all may be found, since texts() gives an empty
    // string for an empty list.
    const QString inFrames = inCameraFrames ? symbology + QStringLiteral(": ") + text : QString();
    QCOMPARE(texts(CodeReader::read(image, CodeReader::Scope::FirstCode)), inFrames);
    // Held in front of the camera, the code is read within a round of the extra passes.
    QCOMPARE(firstDecodedFrame(image), inFrames);
}

void TestCodeReader::realSamples_data()
{
    GLIMMET_REQUIRE_SHARED("samples/barcodes");
    QTest::addColumn<QString>("image");
    QTest::addColumn<QString>("symbology");
    QTest::addColumn<QStringList>("accepted");
    QTest::addColumn<bool>("readInOnePass");

    // Translates the names in the manifest to the reader's names. A name missing here gives an
    // empty symbology, so its row fails instead of passing unnoticed.
    const QHash<QString, QString> symbologies = {
        {QStringLiteral("aztec"), QStringLiteral("Aztec")},
        {QStringLiteral("code_128"), QStringLiteral("Code 128")},
        {QStringLiteral("code_39"), QStringLiteral("Code 39")},
        {QStringLiteral("code_93"), QStringLiteral("Code 93")},
        {QStringLiteral("data_matrix"), QStringLiteral("Data Matrix")},
        {QStringLiteral("ean_13"), QStringLiteral("EAN-13")},
        {QStringLiteral("ean_8"), QStringLiteral("EAN-8")},
        {QStringLiteral("interleaved_2of5"), QStringLiteral("Interleaved 2 of 5")},
        {QStringLiteral("itf_14"), QStringLiteral("ITF-14")},
        {QStringLiteral("pdf417"), QStringLiteral("PDF417")},
        {QStringLiteral("qr_code"), QStringLiteral("QR Code")},
        {QStringLiteral("upc_e"), QStringLiteral("UPC-E")},
    };
    // Every sample is read from the whole image. These are the photos that only the extra
    // passes of a still image read (barcodes turned far from level or upright, an Aztec
    // symbol away from the middle): a camera frame of them gives nothing.
    const QSet<QString> stillOnly = {
        QStringLiteral("code_128/quagga2_code_128_image-003.jpg"),
        QStringLiteral("code_39/quagga2_code_39_image-004.jpg"),
        QStringLiteral("code_39/quagga2_code_39_image-008.jpg"),
        QStringLiteral("code_93/quagga2_code_93_image-007.jpg"),
    };

    QFile manifest(samplesDir() + QStringLiteral("MANIFEST.tsv"));
    QVERIFY(manifest.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = manifest.readAll().split('\n');
    // Starts at 1 to pass over the first line of the manifest.
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QList<QByteArray> fields = lines[i].split('\t');
        // Drops lines with fewer than four columns, among them the empty piece that split() leaves
        // after a final newline.
        if (fields.size() < 4)
            continue;
        const QString image = QString::fromUtf8(fields[0]);
        QStringList accepted;
        // The third column is a single JSON value, while QJsonDocument holds an array or an object
        // at the top; the brackets make it an array of one. The fourth column is an array already
        // and adds further accepted texts.
        accepted << QJsonDocument::fromJson("[" + fields[2] + "]").array().at(0).toString();
        for (const auto& value : QJsonDocument::fromJson(fields[3]).array())
            accepted << value.toString();
        // The relative path serves as row name and as file to load, so a failure names its photo.
        QTest::newRow(qPrintable(image)) << image << symbologies.value(QString::fromUtf8(fields[1]))
                                         << accepted << !stillOnly.contains(image);
    }
}

void TestCodeReader::realSamples()
{
    QFETCH(QString, image);
    QFETCH(QString, symbology);
    QFETCH(QStringList, accepted);
    QFETCH(bool, readInOnePass);

    const QImage picture(samplesDir() + image);
    QVERIFY2(!picture.isNull(), qPrintable(samplesDir() + image + QStringLiteral(" is missing")));
    const auto codes = CodeReader::read(picture);
    QCOMPARE(codes.size(), 1);
    QCOMPARE(codes[0].symbology, symbology);
    // The optional is tested before it is dereferenced; the message then shows what was read
    // instead.
    QVERIFY2(codes[0].text && accepted.contains(*codes[0].text),
             qPrintable(codes[0].text.value_or(QStringLiteral("(none)"))));

    const auto first = CodeReader::read(picture, CodeReader::Scope::FirstCode);
    // For the photos in stillOnly this expects an empty result, so the test also fails when the
    // quicker read starts to manage one of them and the list has to be updated.
    QCOMPARE(first.size(), readInOnePass ? 1 : 0);
    if (readInOnePass) {
        QCOMPARE(first[0].symbology, symbology);
        QVERIFY2(first[0].text && accepted.contains(*first[0].text),
                 qPrintable(first[0].text.value_or(QStringLiteral("(none)"))));
        // Compares with the result of the FirstCode read, so both ways of reading must agree on
        // one text even where several are accepted.
        QCOMPARE(firstDecodedFrame(picture), texts(first));
    }
}

void TestCodeReader::photoThatAbortsTheLibrary()
{
    GLIMMET_REQUIRE_SHARED("testdata/itf-photo-aborts-zxing-1.4.jpg");
    const QImage photo(
        GlimmetTest::sharedPath(QStringLiteral("testdata/itf-photo-aborts-zxing-1.4.jpg")));
    QVERIFY(!photo.isNull());
    // An abort inside the library would end the whole test program, so both scopes have to get
    // through the photo for the comparison to be reached at all.
    for (auto scope : {CodeReader::Scope::FirstCode, CodeReader::Scope::AllCodes}) {
        const auto codes = CodeReader::read(photo, scope);
        QCOMPARE(texts(codes), QStringLiteral("Interleaved 2 of 5: 2167361334"));
    }
    // Turned and mirrored, as a camera frame may come.
    const QImage turned = photo.transformed(QTransform().rotate(90)).mirrored(true, false);
    QCOMPARE(texts(CodeReader::read(turned)), QStringLiteral("Interleaved 2 of 5: 2167361334"));
}

void TestCodeReader::linearCodesInLargeImages()
{
    // The library compares sightings of one barcode across its downscaled layers here: a bare
    // multi-symbol read of these images ends the process.
    const QImage symbol(symbolPath(QStringLiteral("code_128")));
    // Once level and once upright, because a barcode on its side is found by scanning in the other
    // direction.
    for (qreal angle : {0.0, 90.0}) {
        const QImage image = scene(symbol, QSize(1600, 1200), {0.5, 0.5}, angle, 3);
        QCOMPARE(texts(CodeReader::read(image)), QStringLiteral("Code 128: Glimmet-128"));
    }
    // Two identical barcodes in one picture: both are reported.
    QImage twice(1600, 1200, QImage::Format_RGB32);
    twice.fill(Qt::white);
    {
        // The painter lives in its own block so that painting has ended before the picture is
        // read.
        QPainter painter(&twice);
        painter.drawImage(QRect(100, 100, 624, 232), symbol);
        painter.drawImage(QRect(100, 700, 624, 232), symbol);
    }
    // Equal text must not be taken for the same sighting: the two stand 600 pixels apart and count
    // as two codes.
    QCOMPARE(texts(CodeReader::read(twice)),
             QStringLiteral("Code 128: Glimmet-128 | Code 128: Glimmet-128"));
    QCOMPARE(CodeReader::read(twice, CodeReader::Scope::FirstCode).size(), 1);
}

void TestCodeReader::severalCodesInOneImage()
{
    QImage image(1400, 900, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        painter.drawImage(QRect(100, 100, 168, 168), QImage(symbolPath(QStringLiteral("qr_code"))));
        painter.drawImage(QRect(700, 80, 452, 232), QImage(symbolPath(QStringLiteral("ean_13"))));
        painter.drawImage(QRect(150, 550, 624, 232),
                          QImage(symbolPath(QStringLiteral("code_39_mod43"))));
        painter.drawImage(QRect(900, 500, 362, 116), QImage(symbolPath(QStringLiteral("itf_14"))));
    }
    // Sorted, because the test fixes which codes are found and not the order in which the reader
    // comes upon them.
    QCOMPARE(texts(CodeReader::read(image), true),
             QStringLiteral("Code 39 Mod 43: GLIMMETD | EAN-13: 4006381333931 | "
                            "ITF-14: 12345678901231 | QR Code: Glimmet QR"));
    QCOMPARE(CodeReader::read(image, CodeReader::Scope::FirstCode).size(), 1);
}

void TestCodeReader::undecodableSymbol()
{
    // A Code 128 symbol "A" with a wrong check character: seen, not decoded.
    const QByteArray widths = QByteArrayLiteral("211214"
                                                "111323"
                                                "131321"
                                                "2331112");
    // With this width the symbol's 46 modules, three characters of 11 and a stop of 13, cover 184
    // pixels, from x = 150 to 334.
    const int module = 4;
    QImage image(700, 400, QImage::Format_Grayscale8);
    image.fill(255);
    int x = 150;
    bool bar = true;
    for (char width : widths) {
        // Each digit of `widths` is the width of a bar or a space in modules, bars and spaces
        // taking turns from a bar on. The first digit, 2, is a bar of 8 pixels. The characters are
        // start B (104) and "A" (33), so the check value should be (104 + 33) mod 103 = 34; the
        // one drawn has 35.
        const int w = (width - '0') * module;
        if (bar) {
            for (int y = 100; y < 300; ++y)
                memset(image.scanLine(y) + x, 0, size_t(w));
        }
        x += w;
        bar = !bar;
    }
    for (auto scope : {CodeReader::Scope::FirstCode, CodeReader::Scope::AllCodes}) {
        const auto codes = CodeReader::read(image, scope);
        QCOMPARE(texts(codes), QStringLiteral("Code 128: -"));
        // texts() would print a code whose text really is "-" in the same way, so the missing text
        // is checked by itself.
        QVERIFY(!codes[0].text.has_value());
    }
}

void TestCodeReader::cameraFrameLayouts()
{
    // A packed YUYV frame: luminance in every second byte.
    const QImage gray =
        scene(QImage(symbolPath(QStringLiteral("qr_code"))), QSize(640, 480), {0.4, 0.6})
            .convertToFormat(QImage::Format_Grayscale8);
    // Two bytes a pixel, all set to 128 first, which is neutral colour in YUYV. The loop then
    // overwrites the even bytes: pixel (3, 1) of a 640-pixel row goes to byte 1 * 1280 + 6 = 1286.
    std::vector<uchar> yuyv(size_t(gray.width()) * 2 * size_t(gray.height()), 128);
    for (int y = 0; y < gray.height(); ++y) {
        for (int x = 0; x < gray.width(); ++x)
            yuyv[size_t(y) * size_t(gray.width()) * 2 + size_t(x) * 2] = gray.constScanLine(y)[x];
    }
    // The row length is in bytes, twice the width, and the last argument is the step from one
    // luminance value to the next. With a step of 1 the neutral bytes would be read as pixels.
    const LuminanceView packed(yuyv.data(), gray.width(), gray.height(), gray.width() * 2, 2);
    const auto codes = CodeReader::read(packed, CodeReader::Scope::FirstCode);
    QCOMPARE(texts(codes), QStringLiteral("QR Code: Glimmet QR"));
    // The same frame read straight from a grayscale image gives the same corners.
    const auto fromGray = CodeReader::read(gray);
    QCOMPARE(fromGray.size(), 1);
    // Exact equality is meant: the layout of a frame and the scope must not shift the corners even
    // by a pixel.
    QCOMPARE(fromGray.first().corners, codes[0].corners);
}

void TestCodeReader::transparentImagesReadOnWhite()
{
    // Dark modules on a transparent ground, as code images are drawn.
    QImage symbol =
        QImage(symbolPath(QStringLiteral("qr_code"))).convertToFormat(QImage::Format_ARGB32);
    // The clear pixels are stored as transparent black. A reader that ignored alpha would see
    // black ground around dark modules and find nothing.
    for (int y = 0; y < symbol.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(symbol.scanLine(y));
        for (int x = 0; x < symbol.width(); ++x)
            line[x] = qGray(line[x]) > 128 ? qRgba(0, 0, 0, 0) : qRgba(20, 40, 200, 255);
    }
    QImage image(400, 400, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    // The temporary painter ends with this statement, so the picture is complete when it is read.
    QPainter(&image).drawImage(QRect(100, 100, 168, 168), symbol);
    QCOMPARE(texts(CodeReader::read(image)), QStringLiteral("QR Code: Glimmet QR"));
}

void TestCodeReader::cornersAndStoredType()
{
    // 21 modules of 2 pixels drawn 4 times larger at (300, 200): 168 pixels a side.
    QImage image(800, 600, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter(&image).drawImage(QRect(300, 200, 168, 168),
                               QImage(symbolPath(QStringLiteral("qr_code"))));
    const auto codes = CodeReader::read(image);
    QCOMPARE(codes.size(), 1);
    // Clockwise from the symbol's top left: 300 + 168 = 468 to the right and 200 + 168 = 368 down.
    // Callers that use corners by index depend on this order.
    const QPoint expected[4] = {{300, 200}, {468, 200}, {468, 368}, {300, 368}};
    for (int i = 0; i < 4; ++i) {
        // Six pixels, x and y added together, is less than one module, which is 8 pixels wide
        // here.
        QVERIFY2((codes[0].corners[size_t(i)] - expected[i]).manhattanLength() <= 6,
                 qPrintable(QStringLiteral("corner %1").arg(i)));
    }
    QCOMPARE(codes[0].type(), QRCodeType::qr);

    // One fewer than the rows in `symbols`, because UPC-A is reported as EAN-13.
    QCOMPARE(CodeReader::symbologies().size(), 13);
    // Just QR codes are stored as qr; the other kinds, square ones such as Aztec and Data Matrix
    // included, are stored as bar.
    for (const QString& name : CodeReader::symbologies())
        QCOMPARE(CodeReader::storedType(name),
                 name == QStringLiteral("QR Code") ? QRCodeType::qr : QRCodeType::bar);
}

void TestCodeReader::nothingToRead()
{
    // A null image and an empty view must give an empty list rather than fail.
    QVERIFY(CodeReader::read(QImage()).isEmpty());
    QVERIFY(CodeReader::read(LuminanceView()).isEmpty());
    // A busy picture without any code: noise and stripes.
    QImage noise(1280, 720, QImage::Format_Grayscale8);
    // A fixed seed makes the same noise on every run, so a false reading can be repeated.
    quint32 seed = 1;
    for (int y = 0; y < noise.height(); ++y) {
        uchar* line = noise.scanLine(y);
        for (int x = 0; x < noise.width(); ++x) {
            seed = seed * 1664525u + 1013904223u;
            // Blocks of 7 x 11 pixels alternate between 60 and 190, and the top five bits of the
            // seed add 0 to 31. The largest sum, 221, still fits a byte.
            line[x] = uchar(((x / 7 + y / 11) % 2 ? 60 : 190) + int(seed >> 27));
        }
    }
    QVERIFY(CodeReader::read(noise).isEmpty());
    // Frame after frame: every extra pass in turn, twice, and nothing.
    CodeReader::FrameReader reader;
    const LuminanceView frame(noise.constBits(), noise.width(), noise.height(),
                              int(noise.bytesPerLine()));
    for (int n = 0; n < 2 * CodeReader::FrameReader::extraPasses; ++n)
        QVERIFY(reader.read(frame).isEmpty());
    // The reader has already been through its passes here, so an empty view must also be harmless
    // in the middle of a run.
    QVERIFY(reader.read(LuminanceView()).isEmpty());
    QVERIFY(CodeReader::read(QImage(1, 1, QImage::Format_Grayscale8)).isEmpty());
}

void TestCodeReader::readsWhatEachFixMadeReadable_data()
{
    // Only the shared samples as a whole may be absent; a file of them that is missing fails.
    if (!GlimmetTest::hasShared())
        QSKIP("needs the shared samples (../shared), which are not beside this clone");
    QTest::addColumn<QString>("image"); // in ../shared/samples/barcodes-more
    QTest::addColumn<QString>("symbology");
    QTest::addColumn<bool>("read"); // false: a misreading others made is not given

    // A linear read stopped at a sighting that did not decode.
    QTest::newRow("EAN-13 past an undecoded sighting") << "ean_13/ean13-1_35.png"
                                                       << "EAN-13" << true;
    QTest::newRow("UPC-A past an undecoded sighting") << "ean_13/upca-2_15.png"
                                                      << "EAN-13" << true;
    // zbar reads what zxing-cpp cannot make out.
    QTest::newRow("zbar: UPC-A on a curved can") << "ean_13/upca-5_06.png"
                                                 << "EAN-13" << true;
    QTest::newRow("zbar: UPC-E") << "upc_e/upce-2_35.png"
                                 << "UPC-E" << true;
    QTest::newRow("zbar: Code 128") << "code_128/code128-2_#444.png"
                                    << "Code 128" << true;
    QTest::newRow("zbar: QR code of circles") << "qr_code/qrcode-2_qr-circles-1.png"
                                              << "QR Code" << true;
    // Low contrast and a few pixels a bar: read at another scale.
    QTest::newRow("Code 128 read a little smaller") << "code_128/code128-2_06.png"
                                                    << "Code 128" << true;
    QTest::newRow("UPC-E read at another scale") << "upc_e/upce-2_02.png"
                                                 << "UPC-E" << true;
    // A scan one pixel high.
    QTest::newRow("EAN-8 on a single line") << "ean_8/ean8-1_single-line.png"
                                            << "EAN-8" << true;
    // Full ASCII Code 39, from either engine.
    QTest::newRow("full ASCII Code 39") << "code_39/code39-2_1.png"
                                        << "Code 39" << true;
    QTest::newRow("full ASCII Code 39, zbar") << "code_39/code39-2_wide.png"
                                              << "Code 39" << true;
    // Aztec: runes, which the library does not know, and a slanted symbol read through
    // the perspective of its bull's-eye.
    QTest::newRow("Aztec rune") << "aztec/aztec-1_rune-68.png"
                                << "Aztec" << true;
    QTest::newRow("Aztec in perspective") << "aztec/aztec-2_05.png"
                                          << "Aztec" << true;
    QTest::newRow("Aztec tilted far") << "aztec/aztec-2_11.png"
                                      << "Aztec" << true;
    // Our own Aztec decoder: the padding after a binary shift is not data, and blurred,
    // curved symbols the library gives up on.
    QTest::newRow("Aztec padding after a binary shift") << "aztec/aztec-1_padding_bs.png"
                                                        << "Aztec" << true;
    QTest::newRow("Aztec blurred") << "aztec/aztec-2_17.png"
                                   << "Aztec" << true;
    QTest::newRow("Aztec curved") << "aztec/aztec-2_20.png"
                                  << "Aztec" << true;
    // Blurred barcodes some engine takes for another valid number: the misreading is not
    // given (the first is read right at another scale).
    QTest::newRow("zxing-cpp's misreading needs zbar's agreement") << "ean_13/upca-2_48.png"
                                                                   << "EAN-13" << true;
    QTest::newRow("zbar's misreading needs altered copies' agreement") << "ean_13/upca-4_1.png"
                                                                       << "EAN-13" << false;
}

void TestCodeReader::readsWhatEachFixMadeReadable()
{
    QFETCH(QString, image);
    QFETCH(QString, symbology);
    QFETCH(bool, read);
    const QString path = GlimmetTest::sharedPath(QStringLiteral("samples/barcodes-more/")) + image;
    // Checked separately, because a missing file could look like a picture without codes, and that
    // would satisfy a row whose `read` is false.
    QVERIFY2(QFile::exists(path), qPrintable(path + QStringLiteral(" is missing")));
    // The expected text lies beside the picture under the same name: "ean13-1_35.png" has
    // "ean13-1_35.txt". It is compared whole, so a newline at its end would count as part of the
    // text.
    QFile expectedFile(path.left(path.lastIndexOf(QLatin1Char('.'))) + QStringLiteral(".txt"));
    QVERIFY(expectedFile.open(QIODevice::ReadOnly));
    const QString expected = QString::fromUtf8(expectedFile.readAll());

    const auto codes = CodeReader::readImageFile(path);
    // Runs for every row, whatever `read` says: finding nothing may be accepted, but a decoded
    // text that differs from the expected one is not.
    for (const auto& code : codes) {
        if (code.text)
            QVERIFY2(*code.text == expected, qPrintable(QStringLiteral("misread: ") + *code.text));
    }
    // The order matters here as well: the expected code has to be the first in the list.
    if (read) {
        QVERIFY(!codes.isEmpty());
        QCOMPARE(codes[0].symbology, symbology);
        QCOMPARE(codes[0].text.value_or(QString()), expected);
    }
}

void TestCodeReader::hardKinds_data()
{
    QTest::addColumn<QString>("image"); // in tests/data/misses (make-fixtures.sh)
    QTest::addColumn<QString>("symbology");
    QTest::addColumn<QString>("text"); // empty: nothing may be read (and nothing wrong)

    QTest::newRow("Aztec filling the picture, no quiet zone")
        << "aztec_full_bleed.jpg" << "Aztec"
        << "GLIMMET AZTEC EDGE 2026-12-15 TICKET 00421";
    QTest::newRow("small Data Matrix at 45° in a large field")
        << "datamatrix_45.jpg" << "Data Matrix" << "DM45-0815";
    QTest::newRow("UPC-E at one pixel a module, blurred")
        << "upce_blurred.jpg" << "UPC-E" << "01234572";
    QTest::newRow("Data Matrix at 45°, 2 px a module, blurred")
        << "datamatrix_45_2px.jpg" << "Data Matrix" << QString();
    QTest::newRow("UPC-E at one pixel a module, blurred more")
        << "upce_blurred_more.jpg" << "UPC-E" << QString();
}

void TestCodeReader::hardKinds()
{
    QFETCH(QString, image);
    QFETCH(QString, symbology);
    QFETCH(QString, text);
    const auto codes =
        CodeReader::readImageFile(GlimmetTest::testDataPath(QStringLiteral("misses/")) + image);
    // In the rows with an empty text this is the whole test: any characters decoded from the
    // picture differ from "" and count as a misreading.
    for (const auto& code : codes) {
        if (code.text)
            QVERIFY2(*code.text == text, qPrintable(QStringLiteral("misread: ") + *code.text));
    }
    // Where a text is expected, silence is a failure too.
    if (!text.isEmpty()) {
        QVERIFY(!codes.isEmpty());
        QCOMPARE(codes[0].symbology, symbology);
        QCOMPARE(codes[0].text.value_or(QString()), text);
    }
}

void TestCodeReader::picturesWithoutCodesGiveNothing()
{
    if (!GlimmetTest::hasShared())
        QSKIP("needs the shared samples (../shared), which are not beside this clone");
    const QDir none(GlimmetTest::sharedPath(QStringLiteral("samples/barcodes-more/none")));
    QVERIFY2(none.exists(), qPrintable(none.path() + QStringLiteral(" is missing")));
    const QStringList images =
        none.entryList({QStringLiteral("*.png"), QStringLiteral("*.jpg")}, QDir::Files);
    // Guards against an incomplete folder, with which the loop below would pass after checking
    // little or nothing.
    QVERIFY(images.size() > 40);
    for (const QString& name : images) {
        const auto codes = CodeReader::readImageFile(none.filePath(name));
        // Sightings without text are allowed in these pictures. The lambda returns the optional
        // itself, so the test is whether a text is present, and even an empty one counts as
        // decoded.
        const bool decoded = std::any_of(codes.begin(), codes.end(),
                                         [](const CodeReader::FoundCode& c) { return c.text; });
        QVERIFY2(!decoded, qPrintable(name + QStringLiteral(": ") + texts(codes)));
    }
}

void TestCodeReader::fiftyMegapixelPhoto()
{
    // An 8000 x 6000 colour photo with a small QR code (two pixels a module) near a corner:
    // too large for Qt's default allocation limit in colour, too small a code for the
    // lower-scale read.
    QImage photo(8000, 6000, QImage::Format_RGB888);
    photo.fill(QColor(180, 170, 150));
    {
        QPainter painter(&photo);
        // White ground around the symbol gives it a quiet zone, 50 pixels to the left and above
        // and 66 to the right and below, against the darker photo.
        painter.fillRect(QRect(6800, 900, 200, 200), Qt::white);
        painter.drawImage(QRect(6850, 950, 84, 84), QImage(symbolPath(QStringLiteral("qr_code"))));
    }
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("photo.jpg"));
    QVERIFY(photo.save(path, "JPEG", 95));
    // Lets go of the 144 million bytes of pixels (8000 * 6000 * 3) before the file is decoded
    // again.
    photo = QImage();
    QVERIFY(QImageReader(path).read().isNull()); // what a plain load gives
    const auto codes = CodeReader::readImageFile(path);
    QCOMPARE(texts(codes), QStringLiteral("QR Code: Glimmet QR"));
    // The corner has to be in coordinates of the full photo. If the reader worked on a scaled or
    // cropped copy, a position not mapped back would be far more than 12 pixels off.
    QVERIFY((codes[0].corners[0] - QPoint(6850, 950)).manhattanLength() < 12);
}

GLIMMET_TEST_GUILESS_MAIN(TestCodeReader)
#include "tst_codereader.moc"
