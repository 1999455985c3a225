#include "Extensions/AztecDecoder.h"
#include "Extensions/BullseyeFinder.h"
#include "Extensions/BullseyeFrame.h"
#include "support/GlimmetTest.h"

#include <QImage>
#include <QPainter>
#include <QTest>
#include <QTransform>

namespace {

QImage symbolImage(const QString& name)
{
    return QImage(GlimmetTest::testDataPath(QStringLiteral("symbols/")) + name +
                  QStringLiteral(".png"))
        .convertToFormat(QImage::Format_Grayscale8);
}

// The symbol three times larger on a light ground twice its size and a margin, seen through
// `view` (which maps the ground's coordinates, its centre at the origin).
QImage seenThrough(const QImage& symbol, const QTransform& view, bool inverted = false)
{
    const QImage large = symbol.scaled(symbol.size() * 3);
    const int side = large.width() * 2 + 60;
    QImage ground(side, side, QImage::Format_Grayscale8);
    ground.fill(Qt::white);
    {
        QPainter painter(&ground);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.translate(side / 2.0, side / 2.0);
        painter.setTransform(view, true);
        painter.drawImage(QPointF(-large.width() / 2.0, -large.height() / 2.0), large);
    }
    if (inverted)
        ground.invertPixels();
    return ground;
}

// What the decoder makes of the bull's-eyes nearest the middle of the image, where the
// symbol was drawn (a large symbol's data has many ring-like patterns too).
std::optional<AztecDecoder::Symbol> decode(const QImage& image)
{
    const LuminanceView view(image.constBits(), image.width(), image.height(),
                             int(image.bytesPerLine()));
    std::vector<Bullseye> eyes = BullseyeFinder(view).find(1000);
    const QPoint middle(image.width() / 2, image.height() / 2);
    std::sort(eyes.begin(), eyes.end(), [&](const Bullseye& a, const Bullseye& b) {
        return (a.centre - middle).manhattanLength() < (b.centre - middle).manhattanLength();
    });
    eyes.resize(std::min<size_t>(eyes.size(), 4));
    for (const Bullseye& eye : eyes) {
        if (const auto frame = BullseyeFrame::locate(view, eye)) {
            if (auto symbol = AztecDecoder::read(view, *frame, eye.darkCentre))
                return symbol;
        }
    }
    return std::nullopt;
}

// Flips the symbol's modules (two pixels each in the fixtures) at the given module places.
void damage(QImage& symbol, const std::vector<QPoint>& modules)
{
    for (const QPoint& m : modules) {
        for (int y = 0; y < 2; ++y) {
            for (int x = 0; x < 2; ++x) {
                uchar& pixel = symbol.scanLine(m.y() * 2 + y)[m.x() * 2 + x];
                pixel = 255 - pixel;
            }
        }
    }
}

} // namespace

class TestAztecDecoder : public QObject
{
    Q_OBJECT

private slots:
    void decodesSymbols_data();
    void decodesSymbols();
    void mendsDamagedModules_data();
    void mendsDamagedModules();
    void textRules_data();
    void textRules();
};

void TestAztecDecoder::decodesSymbols_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QTransform>("view");
    QTest::addColumn<bool>("inverted");
    QTest::addColumn<bool>("compact");
    QTest::addColumn<int>("layers"); // 0: whatever the encoder chose

    const QTransform upright;
    // Sizes: compact and full, 6-, 8-, 10- and 12-bit words.
    QTest::newRow("compact, 1 layer") << "aztec_compact_1"
                                      << "Glimmet" << upright << false << true << 1;
    QTest::newRow("compact, 3 layers") << "aztec_compact_3"
                                       << "Glimmet 3, compact." << upright << false << true << 3;
    QTest::newRow("full, 6 layers")
        << "aztec_full_6"
        << "Full, six layers: reference grid at 16" << upright << false << false << 6;
    QTest::newRow("full, 12 layers")
        << "aztec_full_12"
        << "Twelve layers of ten-bit words" << upright << false << false << 12;
    QTest::newRow("full, 24 layers")
        << "aztec_full_24"
        << "Twenty-four layers of twelve-bit words" << upright << false << false << 24;
    // Every character mode with its latches and shifts, and a Latin-1 byte.
    QTest::newRow("modes") << "aztec_modes"
                           << QStringLiteral("Modes: ABC abc 0123,4.5 @\\^_`|~ \x01\x1b [x]{y} "
                                             "café!\r\nEnd")
                           << upright << false << true << 0;
    // Bytes, and then the padding, which is not more of them.
    QTest::newRow("binary shift") << "aztec_binary" << QString(40, QChar(0)) << upright << false
                                  << true << 0;
    // FNC1 first marks GS1 data; later ones separate its fields.
    QTest::newRow("GS1") << "aztec_gs1"
                         << QStringLiteral("010950400005910121123456"
                                           "78p901\x1d"
                                           "101234567p\x1d"
                                           "17141120")
                         << upright << false << true << 0;
    QTest::newRow("ECI UTF-8") << "aztec_eci_utf8" << QStringLiteral("Grüße ✓") << upright << false
                               << true << 0;
    QTest::newRow("reader initialisation") << "aztec_reader_init"
                                           << "Init $I" << upright << false << true << 0;
    QTest::newRow("reader initialisation, full") << "aztec_reader_init_full"
                                                 << "Init $I" << upright << false << false << 1;
    QTest::newRow("structured append") << "aztec_structured"
                                       << "part two" << upright << false << true << 0;

    // However the symbol lies.
    QTransform slanted;
    slanted.setMatrix(0.9, 0.1, 0.0009, -0.06, 0.85, 0.0007, 0, 0, 1);
    for (const char* file : {"aztec_compact_3", "aztec_full_6"}) {
        const QString text = QLatin1String(file) == QLatin1String("aztec_compact_3")
                                 ? QStringLiteral("Glimmet 3, compact.")
                                 : QStringLiteral("Full, six layers: reference grid at 16");
        const bool compact = text.contains(QLatin1String("compact"));
        const int layers = compact ? 3 : 6;
        const QByteArray name(file);
        QTest::newRow(name + ", turned")
            << file << text << QTransform().rotate(-33) << false << compact << layers;
        QTest::newRow(name + ", mirrored")
            << file << text << QTransform::fromScale(1, -1) << false << compact << layers;
        QTest::newRow(name + ", mirrored and turned")
            << file << text << QTransform::fromScale(-1, 1).rotate(100) << false << compact
            << layers;
        QTest::newRow(name + ", light on dark")
            << file << text << QTransform().rotate(20) << true << compact << layers;
        QTest::newRow(name + ", in perspective")
            << file << text << slanted << false << compact << layers;
    }
}

void TestAztecDecoder::decodesSymbols()
{
    QFETCH(QString, file);
    QFETCH(QString, text);
    QFETCH(QTransform, view);
    QFETCH(bool, inverted);
    QFETCH(bool, compact);
    QFETCH(int, layers);
    const QImage symbol = symbolImage(file);
    QVERIFY(!symbol.isNull());

    const auto decoded = decode(seenThrough(symbol, view, inverted));
    QVERIFY(decoded);
    QCOMPARE(decoded->text, text);
    if (layers) {
        QCOMPARE(decoded->compact, compact);
        QCOMPARE(decoded->layers, layers);
    }
    QCOMPARE(decoded->corrected, 0);
    QCOMPARE(decoded->readerInit, file.startsWith(QLatin1String("aztec_reader_init")));
    // The corners, as the symbol reads, are where the symbol's corners were drawn.
    const QImage large = symbol.scaled(symbol.size() * 3);
    const int side = large.width() * 2 + 60;
    const QTransform toScene =
        QTransform::fromTranslate(-large.width() / 2.0, -large.height() / 2.0) * view *
        QTransform::fromTranslate(side / 2.0, side / 2.0);
    const QPointF drawn[] = {{0, 0},
                             {qreal(large.width()), 0},
                             {qreal(large.width()), qreal(large.height())},
                             {0, qreal(large.height())}};
    for (size_t i = 0; i < 4; ++i) {
        const QPointF expected = toScene.map(drawn[i]);
        QVERIFY2((decoded->corners[i] - expected).manhattanLength() < 8,
                 qPrintable(QStringLiteral("corner %1").arg(i)));
    }
}

void TestAztecDecoder::mendsDamagedModules_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("flipped");
    QTest::addColumn<int>("depth");    // modules flipped up to this far from the edge
    QTest::addColumn<QString>("text"); // empty: too much damage, nothing read

    QTest::newRow("compact, a few modules") << "aztec_compact_3" << 4 << 4 << "Glimmet 3, compact.";
    QTest::newRow("full, a few modules")
        << "aztec_full_6" << 10 << 4 << "Full, six layers: reference grid at 16";
    // Nearly half of all data modules.
    QTest::newRow("compact, too many") << "aztec_compact_3" << 180 << 6 << "";
    QTest::newRow("full, too many") << "aztec_full_6" << 600 << 13 << "";
}

// Modules flipped in the data layers: a few the check words mend; past what they can mend,
// nothing comes out rather than a wrong text.
void TestAztecDecoder::mendsDamagedModules()
{
    QFETCH(QString, file);
    QFETCH(int, flipped);
    QFETCH(int, depth);
    QFETCH(QString, text);
    QImage symbol = symbolImage(file);
    const int side = symbol.width() / 2;
    // Spread over the data layers' outer rings, the same every run.
    std::vector<QPoint> modules;
    quint32 seed = 12345;
    while (int(modules.size()) < flipped) {
        seed = seed * 1664525u + 1013904223u;
        const int x = int(seed >> 8) % side, y = int(seed >> 20) % side;
        const int fromEdge = std::min({x, y, side - 1 - x, side - 1 - y});
        if (fromEdge >= depth ||
            std::find(modules.begin(), modules.end(), QPoint(x, y)) != modules.end())
            continue;
        modules.push_back(QPoint(x, y));
    }
    damage(symbol, modules);

    const auto decoded = decode(seenThrough(symbol, QTransform().rotate(8)));
    if (text.isEmpty()) {
        QVERIFY2(!decoded, qPrintable(decoded ? decoded->text : QString()));
    } else {
        QVERIFY(decoded);
        QCOMPARE(decoded->text, text);
        QVERIFY(decoded->corrected > 0);
    }
}

void TestAztecDecoder::textRules_data()
{
    QTest::addColumn<QString>("bits");
    QTest::addColumn<QString>("text"); // "-": the bits break the rules

    // Upper "A", then binary shift of 3 bytes with only padding (ones) left: ignored.
    QTest::newRow("padding after a binary shift") << "00010 11111 00011 11111111"
                                                  << "A";
    // Binary shift with the long length: 31 + 1 = 32 bytes of "a".
    QTest::newRow("long binary shift")
        << QStringLiteral("11111 00000 00000000001 ") + QStringLiteral("01100001").repeated(32)
        << QString(32, QLatin1Char('a'));
    // Punct shift, FLG(7): reserved.
    QTest::newRow("reserved flag") << "00000 00000 111"
                                   << "-";
    // ECI 3 (Latin-1) then a byte 0xE9; unknown flags' digits must be digits.
    QTest::newRow("ECI Latin-1") << "00000 00000 001 0101 11111 00001 11101001"
                                 << "é";
    QTest::newRow("ECI digit not a digit") << "00000 00000 001 1111"
                                           << "-";
    // Digit latch, U/S, B/S "h": the bytes end in the mode the binary shift came from, Upper.
    QTest::newRow("binary shift from an upper shift") << "11110 1111 11111 00001 01101000 01010"
                                                      << "hI";
    // Digit latch, "12", U/S "A" back in digits, "3", then padding of ones.
    QTest::newRow("digit shifts") << "11110 0011 0100 1111 00010 0101 1111"
                                  << "12A3";
}

// Rules of the text's encoding that symbols from our test encoder seldom show.
void TestAztecDecoder::textRules()
{
    QFETCH(QString, bits);
    QFETCH(QString, text);
    std::vector<bool> stream;
    for (const QChar c : bits) {
        if (c != QLatin1Char(' '))
            stream.push_back(c == QLatin1Char('1'));
    }
    const auto decoded = AztecDecoder::decodeText(stream);
    if (text == QLatin1String("-"))
        QCOMPARE(decoded, std::nullopt);
    else
        QCOMPARE(decoded.value_or(QStringLiteral("-")), text);
}

GLIMMET_TEST_GUILESS_MAIN(TestAztecDecoder)

#include "tst_aztecdecoder.moc"
