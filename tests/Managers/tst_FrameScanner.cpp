#include "Managers/FrameScanner.h"
#include "fakes/FakeCameraSource.h"
#include "support/GlimmetTest.h"

#include <QSignalSpy>

// Where the reader takes a camera's frames from: the camera's own memory, where the camera
// hands it over, else the sink the preview shows.
class TestFrameScanner : public QObject
{
    Q_OBJECT

private slots:
    void framesFromTheCamera_data()
    {
        QTest::addColumn<bool>("handsOver");
        QTest::newRow("handed over by the camera") << true;
        QTest::newRow("from the camera's sink") << false;
    }

    void framesFromTheCamera()
    {
        QFETCH(bool, handsOver);
        const QImage qr(GlimmetTest::testDataPath(QStringLiteral("symbols/qr_code.png")));
        QVERIFY(!qr.isNull());
        FakeCameraSource camera;
        camera.handsFramesOver = handsOver;
        FrameScanner scanner;
        QSignalSpy results(&scanner, &FrameScanner::metadataOutput);
        scanner.setCamera(&camera);

        std::weak_ptr<const void> held;
        if (handsOver) {
            QVERIFY(camera.hand(qr, &held));
            scanner.waitForIdle();
            // The sink's frames are for the preview: a second read of each frame would halve
            // the frames the reader can take.
            camera.push(qr);
            scanner.waitForIdle();
            // The camera's memory is let go once read.
            QVERIFY(held.expired());
        } else {
            QVERIFY(!camera.hand(qr));
            camera.push(qr);
            scanner.waitForIdle();
        }
        QCOMPARE(scanner.framesSubmitted(), 1);
        QTRY_COMPARE(results.size(), 1);
        const auto delivery = results.first().first().value<MetadataDelivery>();
        // (The sink's NV12 frames have even sides.)
        QCOMPARE(delivery.frameSize,
                 handsOver ? qr.size() : QSize(qr.width() & ~1, qr.height() & ~1));
        QCOMPARE(delivery.objects.size(), 1);
        QVERIFY(!delivery.objects.first().stringValue->isEmpty());

        // Let go, the camera no longer reaches the scanner; nor once the scanner is gone.
        scanner.setCamera(nullptr);
        QVERIFY(!camera.receiver);
        {
            FrameScanner another;
            another.setCamera(&camera);
            QCOMPARE(bool(camera.receiver), handsOver);
        }
        QVERIFY(!camera.receiver);
    }
};

GLIMMET_TEST_GUILESS_MAIN(TestFrameScanner)
#include "tst_FrameScanner.moc"
