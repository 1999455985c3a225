/*
 * Checks the form in which retail numbers are reported: the check digit must be right, add-ons are
 * cut off, UPC-A gets a leading zero to become EAN-13, and UPC-E stays in its short form. The
 * rules are first tried on plain strings through CheckDigits, then on pictures read by both
 * CodeReader and ZbarReader, which must give the same text. A refused number is an empty optional,
 * written as "!" in the tables.
 */
#include "Extensions/CheckDigits.h"
#include "Extensions/CodeReader.h"
#include "Extensions/ZbarReader.h"
#include "support/GlimmetTest.h"

#include <QImage>
#include <QPainter>
#include <QTest>

namespace {

// The symbol drawn three times larger on a white 900 x 500 picture.
QImage picture(const QString& file)
{
    const QImage symbol(GlimmetTest::testDataPath(QStringLiteral("symbols/")) + file +
                        QStringLiteral(".png"));
    QImage image(900, 500, QImage::Format_Grayscale8);
    image.fill(255);
    QPainter painter(&image);
    // The offset and the larger canvas leave white around the bars, which linear codes need as a
    // quiet zone. A fixture that fails to load draws nothing, so it shows up as a text mismatch.
    painter.drawImage(QRect(QPoint(100, 80), symbol.size() * 2), symbol);
    return image;
}

// Joins all the codes into one string, so a single comparison also fails when a code is missed or
// an extra one is found. A code without text appears as "-".
QString texts(const QList<CodeReader::FoundCode>& codes)
{
    QStringList result;
    for (const auto& code : codes)
        result << code.symbology + QStringLiteral(": ") + code.text.value_or(QStringLiteral("-"));
    return result.join(QStringLiteral(" | "));
}

} // namespace

class TestCheckDigits : public QObject
{
    Q_OBJECT

private slots:
    void reportedTexts_data();
    void reportedTexts();
    void upcEExpansion_data();
    void upcEExpansion();
    void everyEngineReportsTheSameForm_data();
    void everyEngineReportsTheSameForm();
};

void TestCheckDigits::reportedTexts_data()
{
    QTest::addColumn<QString>("symbology");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("reported"); // "!" for none

    QTest::newRow("EAN-13") << "EAN-13"
                            << "4006381333931"
                            << "4006381333931";
    // The weights are 1 and 3 in turn: 20 + 3 x 23 = 89, so the check digit has to be 1, and 2 is
    // refused.
    QTest::newRow("EAN-13, wrong check digit") << "EAN-13"
                                               << "4006381333932"
                                               << "!";
    // Twelve digits are accepted under this name as UPC-A, as the next row shows, so here it is
    // the check digit that fails: 3 x 20 + 20 = 80 calls for 0, and the text ends in 3.
    QTest::newRow("EAN-13, too short") << "EAN-13"
                                       << "400638133393"
                                       << "!";
    // The zero in front does not disturb the check digit, because the weights count from the right
    // and a zero adds nothing.
    QTest::newRow("UPC-A as EAN-13") << "EAN-13"
                                     << "012345678905"
                                     << "0012345678905";
    QTest::newRow("UPC-A, wrong check digit") << "EAN-13"
                                              << "012345678904"
                                              << "!";
    // The check digit is the last one before the space; the add-on takes no part in the sum.
    QTest::newRow("EAN-13 with a 2-digit add-on") << "EAN-13"
                                                  << "4006381333931 12"
                                                  << "4006381333931";
    QTest::newRow("UPC-A with a 5-digit add-on") << "EAN-13"
                                                 << "012345678905 12345"
                                                 << "0012345678905";
    QTest::newRow("EAN-8") << "EAN-8"
                           << "12345670"
                           << "12345670";
    QTest::newRow("EAN-8, wrong check digit") << "EAN-8"
                                              << "12345678"
                                              << "!";
    // The check digit belongs to the expanded number: 01234565 stands for 012345000065, whose sum
    // 3 x 12 + 9 = 45 calls for 5.
    QTest::newRow("UPC-E") << "UPC-E"
                           << "01234565"
                           << "01234565";
    QTest::newRow("UPC-E, wrong check digit") << "UPC-E"
                                              << "01234566"
                                              << "!";
    QTest::newRow("UPC-E, number system 2") << "UPC-E"
                                            << "21234565"
                                            << "!";
    // An engine may hand over the expanded number. It has to be compressed again, so that the same
    // symbol gives the same text whichever form arrives.
    QTest::newRow("UPC-E given as UPC-A") << "UPC-E"
                                          << "012345000065"
                                          << "01234565";
    QTest::newRow("UPC-E given as EAN-13") << "UPC-E"
                                           << "0012345000065"
                                           << "01234565";
    // The check digit is right, but 12345 67890 has no run of zeros that the short form could
    // leave out.
    QTest::newRow("UPC-A with no UPC-E form") << "UPC-E"
                                              << "012345678905"
                                              << "!";
    QTest::newRow("ITF-14") << "ITF-14"
                            << "12345678901231"
                            << "12345678901231";
    QTest::newRow("ITF-14, wrong check digit") << "ITF-14"
                                               << "12345678901232"
                                               << "!";
    // This looks like a number with an add-on, but the space and the tail must survive, as the
    // cutting applies to retail symbologies only.
    QTest::newRow("other symbologies unchanged") << "Code 128"
                                                 << "1234 12"
                                                 << "1234 12";
    // The length is right for EAN-8, so it is the letter that has to be noticed.
    QTest::newRow("letters are no number") << "EAN-8"
                                           << "1234567A"
                                           << "!";
}

void TestCheckDigits::reportedTexts()
{
    QFETCH(QString, symbology);
    QFETCH(QString, text);
    QFETCH(QString, reported);
    QCOMPARE(CheckDigits::reported(symbology, text).value_or(QStringLiteral("!")), reported);
}

void TestCheckDigits::upcEExpansion_data()
{
    QTest::addColumn<QString>("upcE");
    QTest::addColumn<QString>("upcA");
    // One number per rule, by the last of the six middle digits.
    QTest::newRow("0-2") << "01234565"
                         << "012345000065";
    // The middle digits 123453 end in 3: the first three are kept, five zeros follow, then 45,
    // which gives 0 123 00000 45 1.
    QTest::newRow("3") << "01234531"
                       << "012300000451";
    QTest::newRow("4") << "01234544"
                       << "012340000054";
    // The middle digits 425267 end in 7: the first five are kept, four zeros follow, then the 7
    // itself, which gives 0 42526 0000 7 4.
    QTest::newRow("5-9") << "04252674"
                         << "042526000074";
}

// Each pair is checked in both directions, so expanding and compressing must be exact inverses on
// these numbers.
void TestCheckDigits::upcEExpansion()
{
    QFETCH(QString, upcE);
    QFETCH(QString, upcA);
    QCOMPARE(CheckDigits::expandedUpcE(upcE), upcA);
    QCOMPARE(CheckDigits::compressedUpcA(upcA), upcE);
}

void TestCheckDigits::everyEngineReportsTheSameForm_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("expected");
    QTest::newRow("EAN-13") << "ean_13"
                            << "EAN-13: 4006381333931";
    QTest::newRow("UPC-A") << "upc_a"
                           << "EAN-13: 0012345678905";
    QTest::newRow("UPC-E") << "upc_e"
                           << "UPC-E: 01234565";
    QTest::newRow("EAN-8") << "ean_8"
                           << "EAN-8: 12345670";
    QTest::newRow("ITF-14") << "itf_14"
                            << "ITF-14: 12345678901231";
    QTest::newRow("EAN-13 with add-on") << "ean_13_addon2"
                                        << "EAN-13: 4006381333931";
    QTest::newRow("UPC-A with add-on") << "upc_a_addon5"
                                       << "EAN-13: 0012345678905";
    QTest::newRow("UPC-E with add-on") << "upc_e_addon2"
                                       << "UPC-E: 01234565";
}

void TestCheckDigits::everyEngineReportsTheSameForm()
{
    QFETCH(QString, file);
    QFETCH(QString, expected);
    const QImage image = picture(file);
    // The stride is passed on its own because QImage pads its lines to four bytes; at 900 pixels
    // it happens to equal the width.
    const LuminanceView view(image.constBits(), image.width(), image.height(),
                             int(image.bytesPerLine()));
    QCOMPARE(texts(CodeReader::read(image)), expected);
    // ZbarReader is also called directly, so its own output must already be in the reported form
    // without relying on CodeReader.
    QCOMPARE(texts(ZbarReader::read(view)), expected);
}

GLIMMET_TEST_GUILESS_MAIN(TestCheckDigits)
#include "tst_checkdigits.moc"
