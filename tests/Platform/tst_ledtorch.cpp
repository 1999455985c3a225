/*
 * Drives LedTorch over a temporary folder of made-up LEDs and reads the brightness files back to
 * see what it wrote. Before each test and each table row, init() empties the folder and points
 * GLIMMET_LED_DIR at it; addLed() then fills it, and only after that is a LedTorch built. The
 * table covers which LED is chosen and what a failed write reports, the last test how a lit LED
 * goes dark again.
 */
#include "Platform/LedTorch.h"
#include "support/GlimmetTest.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

// The phone's torch LED over a folder standing in for /sys/class/leds (GLIMMET_LED_DIR).
class TestLedTorch : public QObject
{
    Q_OBJECT

    QTemporaryDir m_leds;

    // An LED folder with its brightness (a folder instead of a file: it cannot be written,
    // even by root) and max_brightness.
    void addLed(const QString& name, int max, bool writable = true)
    {
        QDir folder(m_leds.path());
        // A failing QVERIFY returns from this helper only; the test is marked as failed but its
        // caller runs on.
        QVERIFY(folder.mkpath(name));
        const QString brightness = folder.filePath(name + QStringLiteral("/brightness"));
        if (writable)
            write(brightness, "0\n");
        else
            QVERIFY(QDir().mkpath(brightness));
        write(folder.filePath(name + QStringLiteral("/max_brightness")),
              QByteArray::number(max) + '\n');
    }

    static void write(const QString& path, const QByteArray& content)
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(content);
    }

    QByteArray brightness(const QString& name) const
    {
        QFile file(QDir(m_leds.path()).filePath(name + QStringLiteral("/brightness")));
        // The trimming lets a file holding "0\n" compare equal to "0". A file that cannot be
        // opened reads as empty.
        return file.open(QIODevice::ReadOnly) ? file.readAll().trimmed() : QByteArray();
    }

private slots:
    void init()
    {
        QVERIFY(m_leds.isValid());
        // This deletes the folder itself too, so it is made again at the same path. Without it the
        // LEDs of an earlier row would still be found.
        QDir(m_leds.path()).removeRecursively();
        QDir().mkpath(m_leds.path());
        qputenv("GLIMMET_LED_DIR", m_leds.path().toLocal8Bit());
    }

    void table_data()
    {
        QTest::addColumn<QStringList>("leds"); // name=max, "!" marks an unwritable one
        QTest::addColumn<bool>("available");
        QTest::addColumn<QString>("lit");   // the LED switched
        QTest::addColumn<QByteArray>("on"); // its brightness when on
        QTest::newRow("flash LED at its maximum")
            << QStringList{"white:flash=255", "green:status=1"} << true << "white:flash"
            << QByteArray("255");
        // The torch LED wins although it is listed second and its maximum is lower, and it is lit
        // with its own maximum, 3.
        QTest::newRow("torch LED before the flash LED")
            << QStringList{"white:flash=1500", "white:torch=3"} << true << "white:torch"
            << QByteArray("3");
        QTest::newRow("no LED") << QStringList{"green:status=1"} << false << QString()
                                << QByteArray();
        // The LED still counts as available; the failure shows only on switching. The empty last
        // column sends table() into its failure branch.
        QTest::newRow("unwritable LED")
            << QStringList{"!white:flash=1"} << true << "white:flash" << QByteArray();
    }

    void table()
    {
        QFETCH(QStringList, leds);
        QFETCH(bool, available);
        QFETCH(QString, lit);
        QFETCH(QByteArray, on);
        for (QString led : leds) {
            const bool writable = !led.startsWith(QLatin1Char('!'));
            led.remove(QLatin1Char('!'));
            // "white:flash=255" is cut at the equals sign into the name "white:flash" and the
            // maximum 255; the colon stays in the name.
            addLed(led.section(QLatin1Char('='), 0, 0), led.section(QLatin1Char('='), 1).toInt(),
                   writable);
        }
        LedTorch torch;
        QCOMPARE(torch.isAvailable(), available);
        QString error;
        if (!available) {
            QVERIFY(!torch.set(true, &error));
            QVERIFY(!error.isEmpty());
            return;
        }
        QCOMPARE(QFileInfo(torch.device()).fileName(), lit);
        if (on.isEmpty()) {
            // Cannot be written: a reason, the state unchanged.
            QVERIFY(!torch.set(true, &error));
            QVERIFY2(error.contains(lit), qPrintable(error));
            QVERIFY(!torch.isOn());
            return;
        }
        QVERIFY2(torch.set(true, &error), qPrintable(error));
        QCOMPARE(brightness(lit), on);
        QVERIFY(torch.set(false, &error));
        QCOMPARE(brightness(lit), QByteArray("0"));
    }

    // What was lit goes off with its owner, and all at once when the application quits.
    void offWhenDoneAndAtQuit()
    {
        addLed(QStringLiteral("white:flash"), 7);
        {
            // The inner block ends this torch's life before the next reading, so the change from 7
            // to 0 comes from its destructor.
            LedTorch torch;
            QVERIFY(torch.set(true, nullptr));
            QCOMPARE(brightness(QStringLiteral("white:flash")), QByteArray("7"));
        }
        QCOMPARE(brightness(QStringLiteral("white:flash")), QByteArray("0"));

        // This one stays alive past the reading, so here the 0 comes from switchAllOff(), and the
        // object itself must also know that it is off.
        LedTorch kept;
        QVERIFY(kept.set(true, nullptr));
        LedTorch::switchAllOff();
        QCOMPARE(brightness(QStringLiteral("white:flash")), QByteArray("0"));
        QVERIFY(!kept.isOn());
    }
};

GLIMMET_TEST_GUILESS_MAIN(TestLedTorch)
#include "tst_ledtorch.moc"
