#include "Extensions/CodeSearch.h"
#include "support/GlimmetTest.h"

#include <QImage>
#include <QPainter>
#include <QStringList>
#include <QTest>

namespace {

// The symbol drawn `scale` times larger into a white 1280 x 720 scene, its centre at `centre`
// (fractions of the scene), light on dark when `inverted`.
QImage scene(const QString& file, QPointF centre, int scale, bool inverted)
{
    const QImage symbol(GlimmetTest::testDataPath(QStringLiteral("symbols/")) + file +
                        QStringLiteral(".png"));
    QImage image(1280, 720, QImage::Format_Grayscale8);
    image.fill(255);
    QPainter painter(&image);
    painter.translate(centre.x() * image.width(), centre.y() * image.height());
    painter.scale(scale, scale);
    painter.drawImage(QPointF(-symbol.width() / 2.0, -symbol.height() / 2.0), symbol);
    painter.end();
    if (inverted)
        image.invertPixels();
    return image;
}

// Draws the symbol `scale` times larger with its centre at `centre` (fractions of the image),
// light on dark, quiet zone and all, when `inverted`.
void place(QImage& image, const QString& file, QPointF centre, int scale, bool inverted)
{
    const QImage symbol(GlimmetTest::testDataPath(QStringLiteral("symbols/")) + file +
                        QStringLiteral(".png"));
    const QImage drawn =
        symbol.convertToFormat(QImage::Format_Grayscale8)
            .scaled(symbol.size() * scale, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    // A quiet zone of four modules' worth around it, dark too when inverted.
    const int margin = 8 * scale;
    QImage patch(drawn.size() + QSize(2 * margin, 2 * margin), QImage::Format_Grayscale8);
    patch.fill(255);
    QPainter(&patch).drawImage(margin, margin, drawn);
    if (inverted)
        patch.invertPixels();
    QPainter painter(&image);
    painter.drawImage(QPointF(centre.x() * image.width() - patch.width() / 2.0,
                              centre.y() * image.height() - patch.height() / 2.0),
                      patch);
}

QStringList texts(const QList<CodeReader::FoundCode>& codes)
{
    QStringList list;
    for (const auto& code : codes)
        list << code.symbology + QLatin1Char(':') + code.text.value_or(QStringLiteral("?"));
    return list;
}

QString firstText(const QList<CodeReader::FoundCode>& codes)
{
    return codes.isEmpty() || !codes[0].text
               ? QString()
               : codes[0].symbology + QLatin1Char(':') + *codes[0].text;
}

} // namespace

class TestCodeSearch : public QObject
{
    Q_OBJECT

private slots:
    void passesLookWhereTheCommonPassDoesNot_data();
    void passesLookWhereTheCommonPassDoesNot();
    void stillImageKeepsTheFirstPassThatDecodes_data();
    void stillImageKeepsTheFirstPassThatDecodes();
};

void TestCodeSearch::passesLookWhereTheCommonPassDoesNot_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QPointF>("centre");
    QTest::addColumn<bool>("inverted");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<int>("step"); // the extra pass that reads it; -1: the common pass

    QTest::newRow("common pass") << "qr_code" << QPointF(0.5, 0.5) << false << "QR Code:Glimmet QR"
                                 << -1;
    QTest::newRow("light-on-dark matrix")
        << "qr_code" << QPointF(0.5, 0.5) << true << "QR Code:Glimmet QR" << 0;
    QTest::newRow("light-on-dark linear")
        << "code_128" << QPointF(0.5, 0.5) << true << "Code 128:Glimmet-128" << 1;
    QTest::newRow("Aztec off the middle")
        << "aztec" << QPointF(0.15, 0.2) << false << "Aztec:Glimmet Aztec" << 2;
    // One band a frame, its middle row the k-th eighth of the frame's height: 90, 180, 270,
    // then 450, 540, 630.
    QTest::newRow("Data Matrix near the top")
        << "data_matrix" << QPointF(0.3, 0.125) << false << "Data Matrix:Glimmet DM" << 3;
    QTest::newRow("Data Matrix above the middle")
        << "data_matrix" << QPointF(0.6, 0.375) << false << "Data Matrix:Glimmet DM" << 5;
    QTest::newRow("Data Matrix near the bottom")
        << "data_matrix" << QPointF(0.7, 0.875) << false << "Data Matrix:Glimmet DM" << 8;
}

void TestCodeSearch::passesLookWhereTheCommonPassDoesNot()
{
    QFETCH(QString, file);
    QFETCH(QPointF, centre);
    QFETCH(bool, inverted);
    QFETCH(QString, expected);
    QFETCH(int, step);

    const QImage image = scene(file, centre, 4, inverted);
    QVERIFY(!image.isNull());
    const LuminanceView view(image.constBits(), image.width(), image.height(),
                             int(image.bytesPerLine()));
    // A still image gets every pass.
    QCOMPARE(firstText(CodeSearch(view, CodeReader::Scope::AllCodes).run()), expected);
    QCOMPARE(firstText(CodeSearch(view, CodeReader::Scope::FirstCode).run()), expected);
    // A camera frame gets the common pass and one extra pass: only the right one reads it.
    for (int s = 0; s < CodeReader::FrameReader::extraPasses; ++s) {
        const QString got =
            firstText(CodeSearch(view, CodeReader::Scope::FirstCode).runCommonAndStep(s));
        QCOMPARE(got, step < 0 || step == s ? expected : QString());
    }
}

void TestCodeSearch::stillImageKeepsTheFirstPassThatDecodes_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<QPointF>("firstAt");
    QTest::addColumn<bool>("firstInverted");
    QTest::addColumn<QString>("second");
    QTest::addColumn<QPointF>("secondAt");
    QTest::addColumn<QStringList>("expected");

    // The extra passes run side by side, but what they report is what running them in turn
    // reports: the passes after the first that decodes are not heard, whenever they finish.
    QTest::newRow("light-on-dark QR code, then a Data Matrix symbol near the top")
        << "qr_code" << QPointF(0.5, 0.5) << true << "data_matrix" << QPointF(0.3, 0.125)
        << QStringList{"QR Code:Glimmet QR"};
    QTest::newRow("Aztec symbol off the middle, then a Data Matrix symbol near the top")
        << "aztec" << QPointF(0.15, 0.3) << false << "data_matrix" << QPointF(0.7, 0.125)
        << QStringList{"Aztec:Glimmet Aztec"};
}

void TestCodeSearch::stillImageKeepsTheFirstPassThatDecodes()
{
    QFETCH(QString, first);
    QFETCH(QPointF, firstAt);
    QFETCH(bool, firstInverted);
    QFETCH(QString, second);
    QFETCH(QPointF, secondAt);
    QFETCH(QStringList, expected);

    QImage image(1280, 720, QImage::Format_Grayscale8);
    image.fill(255);
    place(image, first, firstAt, 4, firstInverted);
    place(image, second, secondAt, 4, false);
    const LuminanceView view(image.constBits(), image.width(), image.height(),
                             int(image.bytesPerLine()));
    // Neither symbol is one the common pass reads.
    QCOMPARE(texts(CodeSearch(view, CodeReader::Scope::AllCodes).runCommonPass()), QStringList());
    // The same answer every time, however the passes' threads fall.
    for (int run = 0; run < 8; ++run)
        QCOMPARE(texts(CodeSearch(view, CodeReader::Scope::AllCodes).run()), expected);
}

GLIMMET_TEST_GUILESS_MAIN(TestCodeSearch)
#include "tst_codesearch.moc"
