/*
 * Checks the parsing and writing of hex colours, the names, defaults and storage of settings, the
 * English texts and the pictures. The colour and key checks are table-driven: each `_data` slot
 * fills rows that Qt Test feeds one by one to the slot of the same name. The settings test writes
 * through the shared `Settings` object and then reads and changes the same file through a separate
 * `QSettings`. The picture test gathers names from the source tree and from the built-in
 * resources, then renders each one and looks for a visible pixel.
 */
#include "Platform/HexColor.h"
#include "Platform/Images.h"
#include "Platform/Settings.h"
#include "Platform/Strings.h"
#include "support/GlimmetTest.h"

#include <QDirIterator>
#include <QRegularExpression>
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
        // Expected for text that is not accepted. Its alpha is 0, so it stays distinct from the
        // opaque black of "#000000".
        const QColor clear(Qt::transparent);
        QTest::newRow("default background") << "#FFFFFF" << QColor(255, 255, 255);
        QTest::newRow("default foreground") << "#000000" << QColor(0, 0, 0);
        // Each short digit is doubled: f becomes ff (255), 8 becomes 88 (136) and 0 becomes 00.
        QTest::newRow("short") << "#f80" << QColor(255, 136, 0);
        QTest::newRow("lower case") << "#2994ff" << QColor(41, 148, 255);
        // Alpha is the last pair here (80 is 128), whereas QColor's own eight-digit form puts it
        // first.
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
        // The bytes in order: 12 is 0C, 200 is C8, 77 is 4D and the alpha 33 is 21.
        QCOMPARE(HexColor::write(color, true), QStringLiteral("#0CC84D21"));
        QCOMPARE(HexColor::write(color, false), QStringLiteral("#0CC84D"));
        QCOMPARE(HexColor::read(HexColor::write(color, true)).rgba(), color.rgba());
        // The second argument replaces the transparent result when the text cannot be read.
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
        // Names are compared literally, so renaming a stored key fails here.
        QCOMPARE(Settings::keyName(k), name);
        QCOMPARE(Settings::defaultValue(k), defaultValue);
    }

    void settingsLiveInTheDataFolder()
    {
        Settings& settings = Settings::shared();
        QVERIFY(settings.fileName().startsWith(qEnvironmentVariable("GLIMMET_DATA_DIR")) ||
                qEnvironmentVariableIsEmpty("GLIMMET_DATA_DIR"));
        // Needs a data folder where this value is not already stored as true, because it is read
        // before anything is set.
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
        // The other writer changed only the haptic key, so the 7 set earlier has to survive its
        // sync.
        QCOMPARE(settings.nextPromo(), 7);
    }

    void everyKeyHasAnEnglishText()
    {
        for (const char* key : {"t_no_data", "b_ok", "t_error", "msg_delete_code", "t_qrcode",
                                "t_barcode", "t_data", "t_url", "t_contact", "b_done"}) {
            const QString text = Strings::text(key);
            // A text equal to its own key counts as missing, just like an empty one.
            QVERIFY2(!text.isEmpty() && text != QLatin1String(key), key);
        }
    }

    // Every picture the code names ("ic_…" anywhere in src/, style sheets included) and every
    // picture in the resources draws something.
    void everyImageExists()
    {
        QSet<QString> names;
        // The lookbehind keeps the tail of a longer word out: "topic_list" does not yield
        // "ic_list". A match ends before a dot, so "ic_add.svg" yields "ic_add".
        const QRegularExpression named(QStringLiteral("(?<![A-Za-z0-9_])ic_[a-z0-9_]+"));
        const QString sources = GlimmetTest::sourcePath(QStringLiteral("src"));
        QDirIterator files(sources,
                           {QStringLiteral("*.cpp"), QStringLiteral("*.h"), QStringLiteral("*.ui")},
                           QDir::Files, QDirIterator::Subdirectories);
        int sourceFiles = 0;
        while (files.hasNext()) {
            QFile file(files.next());
            QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(file.fileName()));
            ++sourceFiles;
            const QString text = QString::fromUtf8(file.readAll());
            for (const QRegularExpressionMatch& match : named.globalMatch(text))
                names << match.captured();
        }
        // Guards against a wrong source path: with no files scanned, the loop below would have few
        // names or none to check and could pass for nothing.
        QVERIFY2(sourceFiles > 100, qPrintable(sources));
        QVERIFY(names.contains(QStringLiteral("ic_add")));
        // Resource files join the same set without their four-character ".svg" ending, so a
        // picture also named in the code is checked once.
        for (const QString& icon :
             QDir(QStringLiteral(":/icons")).entryList({QStringLiteral("*.svg")}))
            names << icon.chopped(4);
        for (const QString& name : std::as_const(names)) {
            const QImage image = Images::image(name, QSize(48, 48));
            QVERIFY2(!image.isNull(), qPrintable(name));
            // An image can be non-null yet fully transparent, so one pixel with alpha above 0 is
            // required; both loops stop at the first.
            bool drawn = false;
            for (int y = 0; y < image.height() && !drawn; ++y) {
                for (int x = 0; x < image.width() && !drawn; ++x)
                    drawn = qAlpha(image.pixel(x, y)) > 0;
            }
            QVERIFY2(drawn, qPrintable(name + QStringLiteral(" draws nothing")));
        }
    }
};

GLIMMET_TEST_GUILESS_MAIN(TestPlatform)
#include "tst_platform.moc"
