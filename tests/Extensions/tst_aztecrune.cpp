#include "Extensions/AztecRune.h"
#include "Extensions/CodeReader.h"
#include "support/GlimmetTest.h"

#include <QImage>
#include <QPainter>
#include <QTest>
#include <QTransform>

namespace {

QImage runeImage(int value)
{
    return QImage(GlimmetTest::testDataPath(QStringLiteral("symbols/aztec_rune_%1.png"))
                      .arg(value, 3, 10, QLatin1Char('0')));
}

// The image on a light ground three times its size, seen through `view` (which maps the
// ground's coordinates, its centre at the origin).
QImage seenThrough(const QImage& symbol, const QTransform& view)
{
    const int side = symbol.width() * 3;
    QImage ground(side, side, QImage::Format_Grayscale8);
    ground.fill(Qt::white);
    QPainter painter(&ground);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.translate(side / 2.0, side / 2.0);
    painter.setTransform(view, true);
    painter.drawImage(QPointF(-symbol.width() / 2.0, -symbol.height() / 2.0), symbol);
    return ground;
}

} // namespace

class TestAztecRune : public QObject
{
    Q_OBJECT

private slots:
    void readsRunesHoweverTheyLie_data();
    void readsRunesHoweverTheyLie();
    void aDamagedRuneGivesNothing();
};

void TestAztecRune::readsRunesHoweverTheyLie_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<QTransform>("view");
    QTest::addColumn<bool>("inverted");

    QTransform slanted;
    slanted.setMatrix(1, 0.08, 0.0012, -0.05, 0.9, 0.0009, 0, 0, 1);
    for (const int value : {0, 25, 255}) {
        const QByteArray name = QByteArray::number(value);
        QTest::newRow(name + ", upright") << value << QTransform() << false;
        QTest::newRow(name + ", turned") << value << QTransform().rotate(33) << false;
        QTest::newRow(name + ", mirrored") << value << QTransform::fromScale(-1, 1) << false;
        QTest::newRow(name + ", in perspective") << value << slanted << false;
        QTest::newRow(name + ", light on dark") << value << QTransform().rotate(-12) << true;
    }
}

void TestAztecRune::readsRunesHoweverTheyLie()
{
    QFETCH(int, value);
    QFETCH(QTransform, view);
    QFETCH(bool, inverted);
    const QImage symbol = runeImage(value);
    QVERIFY(!symbol.isNull());
    QImage image = seenThrough(symbol.scaled(symbol.size() * 3), view);
    if (inverted)
        image.invertPixels();

    const auto codes = CodeReader::read(image);
    QCOMPARE(codes.size(), 1);
    QCOMPARE(codes[0].symbology, QStringLiteral("Aztec"));
    QCOMPARE(codes[0].text.value_or(QString()), AztecRune::text(value));
}

// One wrong module in the ring: the check words no longer agree, and a wrong number is
// worse than none.
void TestAztecRune::aDamagedRuneGivesNothing()
{
    // The fixture is the bare 11 x 11 modules, two pixels each.
    const QImage symbol = runeImage(25);
    QCOMPARE(symbol.width(), 22);
    AztecRune::Modules modules{};
    for (int y = 0; y < 11; ++y) {
        for (int x = 0; x < 11; ++x)
            modules[size_t(y * 11 + x)] = qGray(symbol.pixel(2 * x + 1, 2 * y + 1)) < 128;
    }
    QCOMPARE(AztecRune::decode(modules), std::optional<int>(25));
    modules[3] = !modules[3]; // the top side of the ring

    QCOMPARE(AztecRune::decode(modules), std::nullopt);
}

GLIMMET_TEST_GUILESS_MAIN(TestAztecRune)

#include "tst_aztecrune.moc"
