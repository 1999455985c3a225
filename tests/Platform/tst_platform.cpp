#include "support/GlimmetTest.h"
#include "Platform/HexColor.h"
#include "Platform/Images.h"
#include "Platform/Settings.h"
#include "Platform/Strings.h"

#include <QSettings>
#include <QtTest>

class TestPlatform : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { Strings::install(); }

    void readColor_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QColor>("expected");
        const QColor clear(Qt::transparent);
        QTest::newRow("default background") << "#FFFFFF" << QColor(255, 255, 255);
        QTest::newRow("default foreground") << "#000000" << QColor(0, 0, 0);
        QTest::newRow("short") << "#f80" << QColor(255, 136, 0);
        QTest::newRow("lower case") << "#2994ff" << QColor(41, 148, 255);
        QTest::newRow("with alpha") << "#2994FF80" << QColor(41, 148, 255, 128);
        QTest::newRow("empty") << "" << clear;
        QTest::newRow("no hash") << "FFFFFF" << clear;
        QTest::newRow("bad digit") << "#GG0000" << clear;
        QTest::newRow("five digits") << "#12345" << clear;
        QTest::newRow("named colour") << "red" << clear;
        QTest::newRow("trailing space") << "#FFFFFF " << clear;
    }

    void readColor()
    {
        QFETCH(QString, text);
        QFETCH(QColor, expected);
        QCOMPARE(HexColor::read(text).rgba(), expected.rgba());
    }

    void writtenColorsReadBack()
    {
        const QColor color(12, 200, 77, 33);
        QCOMPARE(HexColor::write(color, true), QStringLiteral("#0CC84D21"));
        QCOMPARE(HexColor::write(color, false), QStringLiteral("#0CC84D"));
        QCOMPARE(HexColor::read(HexColor::write(color, true)).rgba(), color.rgba());
        QCOMPARE(HexColor::read(QStringLiteral("nonsense"), Qt::red), QColor(Qt::red));
    }

    void settingsKeysAndDefaults_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QVariant>("defaultValue");
        QTest::newRow("order") << int(Settings::Key::Order) << "com.veltrop.glimmet.order"
                               << QVariant(0);
        QTest::newRow("haptics") << int(Settings::Key::HapticOff)
                                 << "com.veltrop.mossfern.haptic.off" << QVariant(false);
        QTest::newRow("promo") << int(Settings::Key::NextPromo) << "com.quillon.am.pomo.nextpromo"
                               << QVariant(0);
    }

    void settingsKeysAndDefaults()
    {
        QFETCH(int, key);
        QFETCH(QString, name);
        QFETCH(QVariant, defaultValue);
        const auto k = Settings::Key(key);
        QCOMPARE(Settings::keyName(k), name);
        QCOMPARE(Settings::defaultValue(k), defaultValue);
    }

    void settingsLiveInTheDataFolder()
    {
        Settings& settings = Settings::shared();
        QVERIFY(settings.fileName().startsWith(qEnvironmentVariable("GLIMMET_DATA_DIR")) ||
                qEnvironmentVariableIsEmpty("GLIMMET_DATA_DIR"));
        QCOMPARE(settings.hapticOff(), false);
        settings.setHapticOff(true);
        settings.setOrder(2);
        settings.setNextPromo(7);
        // Another writer of the same file is seen at the next read.
        QSettings other(settings.fileName(), QSettings::IniFormat);
        QCOMPARE(other.value(QStringLiteral("com.veltrop.mossfern.haptic.off")).toBool(), true);
        QCOMPARE(other.value(QStringLiteral("com.veltrop.glimmet.order")).toInt(), 2);
        other.setValue(QStringLiteral("com.veltrop.mossfern.haptic.off"), false);
        other.sync();
        QCOMPARE(settings.hapticOff(), false);
        QCOMPARE(settings.nextPromo(), 7);
    }

    void everyKeyHasAnEnglishText()
    {
        for (const char* key : {"t_no_data", "b_ok", "t_error", "msg_delete_code", "t_qrcode",
                                "t_barcode", "t_data", "t_url", "t_contact", "b_done"}) {
            const QString text = Strings::text(key);
            QVERIFY2(!text.isEmpty() && text != QLatin1String(key), key);
        }
    }

    void everyImageExists()
    {
        for (const char* name :
             {"ic_add", "ic_favorite_off", "ic_favorite_on", "ic_flash", "ic_flash_off",
              "ic_generate", "ic_glimmet_logo", "ic_location", "ic_pin_bar", "ic_pin_qr", "ic_scan",
              "ic_settings_appstore", "ic_settings_share", "ic_settings_version",
              "ic_settings_visit", "ic_sort", "ic_tabbar_barcode", "ic_tabbar_codes"}) {
            const QImage image = Images::image(QString::fromLatin1(name), QSize(48, 48));
            QVERIFY2(!image.isNull(), name);
        }
    }
};

GLIMMET_TEST_GUILESS_MAIN(TestPlatform)
#include "tst_platform.moc"
