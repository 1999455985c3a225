/*
 * Checks from tables how raw numbers become the two kind enumerations and which title and image
 * belong to a kind. An invalid row ends once the conversion has given an empty optional; a valid
 * one is turned back into its number and goes on to the title and, for code types, the image.
 */
#include "Model/QRCodeContentType.h"
#include "Model/QRCodeType.h"
#include "Platform/Images.h"
#include "Platform/Strings.h"
#include "support/GlimmetTest.h"

#include <QSet>

// The two kind enumerations: raw values as stored, and what they show.
class TestKinds : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this before the first row; the title checks look up their keys with
    // Strings::text and need the texts in place.
    void initTestCase() { Strings::install(); }

    void codeTypes_data()
    {
        QTest::addColumn<int>("raw");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<QString>("titleKey");
        QTest::addColumn<QString>("image");
        QTest::newRow("qr") << 0 << true << "t_qrcode"
                            << "ic_tabbar_codes";
        QTest::newRow("bar") << 1 << true << "t_barcode"
                             << "ic_tabbar_barcode";
        QTest::newRow("2") << 2 << false << ""
                           << "";
        QTest::newRow("-1") << -1 << false << ""
                            << "";
        // The low 16 bits of 65536 are all zero, so a conversion that narrowed the number before
        // checking its range would take it for qr.
        QTest::newRow("65536") << 65536 << false << ""
                               << "";
    }

    void codeTypes()
    {
        QFETCH(int, raw);
        QFETCH(bool, valid);
        QFETCH(QString, titleKey);
        QFETCH(QString, image);
        const std::optional<QRCodeType> type = qrCodeTypeFromRaw(raw);
        QCOMPARE(type.has_value(), valid);
        // The optional is empty here and must not be read below.
        if (!valid)
            return;
        QCOMPARE(int(*type), raw);
        QCOMPARE(title(*type), Strings::text(titleKey.toLatin1().constData()));
        QVERIFY(title(*type) != titleKey); // the key has a text
        QCOMPARE(imageName(*type), image);
        QVERIFY2(Images::exists(image), qPrintable(image));
    }

    void contentTypes_data()
    {
        QTest::addColumn<int>("raw");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<QString>("titleKey");
        QTest::newRow("string") << 0 << true << "t_data";
        QTest::newRow("url") << 1 << true << "t_url";
        QTest::newRow("vcard") << 2 << true << "t_contact";
        // One past vcard, and the next row is one below string: the nearest numbers outside the
        // range on both sides.
        QTest::newRow("3") << 3 << false << "";
        QTest::newRow("-1") << -1 << false << "";
    }

    void contentTypes()
    {
        QFETCH(int, raw);
        QFETCH(bool, valid);
        QFETCH(QString, titleKey);
        const std::optional<QRCodeContentType> type = qrCodeContentTypeFromRaw(raw);
        QCOMPARE(type.has_value(), valid);
        if (!valid)
            return;
        QCOMPARE(int(*type), raw);
        QCOMPARE(title(*type), Strings::text(titleKey.toLatin1().constData()));
        QVERIFY(title(*type) != titleKey);
    }

    void kindsAreHashKeys()
    {
        // qr is listed twice, so three entries leave two; below, url is listed twice and four
        // entries leave three.
        const QSet<QRCodeType> types{QRCodeType::qr, QRCodeType::bar, QRCodeType::qr};
        QCOMPARE(types.size(), 2);
        const QSet<QRCodeContentType> contents{QRCodeContentType::string, QRCodeContentType::url,
                                               QRCodeContentType::vcard, QRCodeContentType::url};
        QCOMPARE(contents.size(), 3);
    }
};

GLIMMET_TEST_GUILESS_MAIN(TestKinds)
#include "tst_kinds.moc"
