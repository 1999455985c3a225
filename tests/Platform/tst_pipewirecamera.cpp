#include "Managers/FrameScanner.h"
#include "Platform/CameraPortal.h"
#include "Platform/CameraSource.h"
#include "Platform/GstCameraSource.h"
#include "Platform/Settings.h"
#include "support/GlimmetTest.h"
#include "support/PipeWireHarness.h"

#include <QCameraDevice>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QImage>
#include <QMediaDevices>
#include <QPainter>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>
#include <cstdio>

// The GStreamer camera source against a real PipeWire with virtual cameras (a private one,
// started here), and through a stand-in camera portal on the private bus.
class TestPipeWireCamera : public QObject
{
    Q_OBJECT

    GlimmetTest::PipeWireHarness m_pipewire;
    QTemporaryDir m_pictures;

    // A 1280 × 720 picture of the symbol on paper, as a file for a virtual camera.
    QString scene(const QString& symbol)
    {
        QImage image(1280, 720, QImage::Format_RGB32);
        image.fill(QColor(190, 186, 178));
        if (!symbol.isEmpty()) {
            QPainter painter(&image);
            const QImage code(GlimmetTest::testDataPath(QStringLiteral("symbols/")) + symbol +
                              QStringLiteral(".png"));
            QRect target(QPoint(), code.size() * std::max(1, 360 / code.height()));
            target.moveCenter(QPoint(640, 360));
            painter.fillRect(target.adjusted(-30, -30, 30, 30), Qt::white);
            painter.drawImage(target, code);
        }
        const QString path = m_pictures.filePath(
            (symbol.isEmpty() ? QStringLiteral("blank") : symbol) + QStringLiteral(".png"));
        image.save(path);
        return path;
    }

    // The first text read from the source's frames (empty after `ms` without one).
    static QString readText(CameraSource& source, int ms = 20000)
    {
        FrameScanner scanner;
        QString text;
        connect(&scanner, &FrameScanner::metadataOutput, &scanner,
                [&](const MetadataDelivery& delivery) {
                    for (const MachineReadableCodeObject& object : delivery.objects) {
                        if (object.stringValue && text.isEmpty())
                            text = *object.stringValue;
                    }
                });
        scanner.setVideoSink(source.videoSink());
        GlimmetTest::PipeWireHarness::waitFor([&] { return !text.isEmpty(); }, ms);
        if (text.isEmpty())
            qWarning("no code in %lld frames (%lld read)", scanner.framesSubmitted(),
                     scanner.framesRead());
        scanner.setVideoSink(nullptr);
        scanner.setActive(false);
        scanner.waitForIdle();
        return text;
    }

    static std::unique_ptr<CameraSource> opened(const QString& name = QString())
    {
        auto source = CameraSource::create(name);
        // A node just made reaches the device monitor a moment after PipeWire has it.
        GlimmetTest::PipeWireHarness::waitFor([&] {
            for (const CameraSource::Camera& camera : source->cameras()) {
                if (name.isEmpty() || camera.id == name)
                    return true;
            }
            return false;
        });
        connect(source.get(), &CameraSource::errorOccurred, source.get(),
                [](const QString& message) { qWarning().noquote() << message; });
        QString error;
        if (!source->open(&error))
            qWarning().noquote() << error;
        source->start();
        return source;
    }

private slots:
    void initTestCase()
    {
        qunsetenv("GLIMMET_CAMERA");
        QVERIFY2(m_pipewire.start(), qPrintable(m_pipewire.why()));
        QVERIFY2(m_pipewire.addCamera(QStringLiteral("glimmet-qr"), QStringLiteral("QR camera"),
                                      scene(QStringLiteral("qr_code"))),
                 qPrintable(m_pipewire.why()));
    }

    void init() { Settings::shared().setValue(Settings::Key::CameraChoice, QString()); }

    // Found through the device monitor, read as YUY2 straight into the reader.
    void readsAVirtualCamera()
    {
        auto source = opened();
        QCOMPARE(source->backendName(), QStringLiteral("pipewire"));
        QVERIFY(source->hasDevice());
        QCOMPARE(source->currentCamera(), QStringLiteral("glimmet-qr"));
        QCOMPARE(source->description(), QStringLiteral("QR camera"));
        const QString pipeline = static_cast<GstCameraSource*>(source.get())->pipelineDescription();
        QVERIFY2(pipeline.contains(QLatin1String("format=(string)YUY2,width=(int)1280")),
                 qPrintable(pipeline));
        QVERIFY2(!pipeline.contains(QLatin1String("videoconvert")), qPrintable(pipeline));
        QCOMPARE(readText(*source), QStringLiteral("Glimmet QR"));
    }

    // Two cameras: a switch reads the other one and is remembered for the next source.
    void switchesAndRemembers()
    {
        QVERIFY2(m_pipewire.addCamera(QStringLiteral("glimmet-matrix"),
                                      QStringLiteral("Matrix camera"),
                                      scene(QStringLiteral("data_matrix"))),
                 qPrintable(m_pipewire.why()));
        auto source = opened(QStringLiteral("glimmet-qr"));
        QTRY_COMPARE_WITH_TIMEOUT(source->cameras().size(), 2, 20000);
        // Streaming before it switches (the virtual cameras' pipewiresink crashes at times
        // when a reader leaves while it still negotiates).
        QCOMPARE(readText(*source), QStringLiteral("Glimmet QR"));
        QString error;
        QVERIFY2(source->selectCamera(QStringLiteral("glimmet-matrix"), &error), qPrintable(error));
        QCOMPARE(source->currentCamera(), QStringLiteral("glimmet-matrix"));
        QCOMPARE(readText(*source), QStringLiteral("Glimmet DM"));
        QCOMPARE(Settings::shared().text(Settings::Key::CameraChoice),
                 QStringLiteral("glimmet-matrix"));
        QVERIFY(!source->selectCamera(QStringLiteral("no-such-camera"), &error));
        source.reset();
        QCOMPARE(opened()->currentCamera(), QStringLiteral("glimmet-matrix"));
        QVERIFY(m_pipewire.removeCamera(QStringLiteral("glimmet-matrix")));
    }

    // A camera that only offers what we never ask for does not open, and says why.
    void formatTheCameraCannotGive()
    {
        QVERIFY2(m_pipewire.addCamera(QStringLiteral("glimmet-4k"), QStringLiteral("4K camera"),
                                      scene(QString()),
                                      QStringLiteral("video/x-raw,format=YUY2,width=3840,"
                                                     "height=2160,framerate=5/1")),
                 qPrintable(m_pipewire.why()));
        auto source = CameraSource::create(QStringLiteral("glimmet-4k"));
        QString error;
        QTRY_VERIFY_WITH_TIMEOUT(!source->selectCamera(QStringLiteral("glimmet-4k"), &error) &&
                                     !error.startsWith(QLatin1String("no camera")),
                                 20000);
        QVERIFY2(error.contains(QStringLiteral("1920×1080")), qPrintable(error));
        QVERIFY(m_pipewire.removeCamera(QStringLiteral("glimmet-4k")));
    }

    // A node that goes away ends in an error; while pictures are still wanted, the source
    // goes on with it when it comes back.
    void vanishedNodeAndReturn()
    {
        auto source = opened(QStringLiteral("glimmet-qr"));
        QCOMPARE(source->currentCamera(), QStringLiteral("glimmet-qr"));
        QCOMPARE(readText(*source), QStringLiteral("Glimmet QR"));
        QSignalSpy failed(source.get(), &CameraSource::errorOccurred);
        QVERIFY(m_pipewire.removeCamera(QStringLiteral("glimmet-qr")));
        QTRY_VERIFY_WITH_TIMEOUT(!failed.isEmpty(), 20000);
        QVERIFY(failed.first().first().toString().contains(QLatin1String("went away")));
        QVERIFY(!source->isRunning());
        QVERIFY(source->currentCamera().isEmpty());
        QVERIFY2(m_pipewire.addCamera(QStringLiteral("glimmet-qr"), QStringLiteral("QR camera"),
                                      scene(QStringLiteral("qr_code"))),
                 qPrintable(m_pipewire.why()));
        QTRY_COMPARE_WITH_TIMEOUT(source->currentCamera(), QStringLiteral("glimmet-qr"), 20000);
        QVERIFY(source->isRunning());
        QCOMPARE(readText(*source), QStringLiteral("Glimmet QR"));
        QCOMPARE(failed.size(), 1);
    }

    // The portal's answers: granted reads through its connection, refused is a refusal, and a
    // portal that never answers ends in an error instead of a hang.
    void portal_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::newRow("granted") << "0";
        QTest::newRow("refused") << "1";
        QTest::newRow("silent") << "never";
    }

    void portal()
    {
        QFETCH(QString, answer);
        QVERIFY(m_pipewire.launch(
            QStringLiteral("portal"), QStringLiteral("/usr/bin/python3"),
            {GlimmetTest::sourcePath(QStringLiteral("tests/support/camera_portal.py")), answer,
             m_pipewire.socketPath()}));
        QVERIFY2(GlimmetTest::PipeWireHarness::waitFor(
                     [&] { return m_pipewire.output(QStringLiteral("portal")).contains("ready"); }),
                 qPrintable(m_pipewire.output(QStringLiteral("portal"))));
        CameraPortal::setTimeoutMs(answer == QLatin1String("never") ? 500 : 20000);
        auto source = CameraSource::createDefault();
        QCOMPARE(source->backendName(), QStringLiteral("portal"));
        QVERIFY(source->hasDevice());
        QSignalSpy denied(source.get(), &CameraSource::accessDenied);
        QSignalSpy failed(source.get(), &CameraSource::errorOccurred);
        QString error;
        QVERIFY(source->open(&error));
        source->start();
        if (answer == QLatin1String("0")) {
            QCOMPARE(readText(*source), QStringLiteral("Glimmet QR"));
            QVERIFY(m_pipewire.output(QStringLiteral("portal")).contains("OpenPipeWireRemote"));
        } else if (answer == QLatin1String("1")) {
            QTRY_COMPARE_WITH_TIMEOUT(denied.size(), 1, 20000);
            QVERIFY(failed.isEmpty());
        } else {
            QTRY_COMPARE_WITH_TIMEOUT(failed.size(), 1, 20000);
            QVERIFY2(failed.first().first().toString().contains(QLatin1String("did not answer")),
                     qPrintable(failed.first().first().toString()));
            QVERIFY(denied.isEmpty());
        }
        source.reset();
        m_pipewire.end(QStringLiteral("portal"));
        QVERIFY(GlimmetTest::PipeWireHarness::waitFor([] {
            return !QDBusConnection::sessionBus().interface()->isServiceRegistered(
                QStringLiteral("org.freedesktop.portal.Desktop"));
        }));
    }

    // Without PipeWire (its runtime folder empty) the source finds none of its nodes and
    // falls back to Qt Multimedia, else to no camera at all. In a process of its own: GStreamer
    // keeps its PipeWire connections for the process.
    void withoutPipeWire()
    {
        QTemporaryDir empty;
        const QByteArray saved = qgetenv("PIPEWIRE_RUNTIME_DIR");
        qputenv("PIPEWIRE_RUNTIME_DIR", empty.path().toLocal8Bit());
        QProcess child;
        child.setProcessChannelMode(QProcess::MergedChannels);
        GlimmetTest::startChild(child, empty.path());
        qputenv("PIPEWIRE_RUNTIME_DIR", saved);
        QVERIFY(child.waitForFinished(60000));
        const QString output = QString::fromLocal8Bit(child.readAll());
        QCOMPARE(child.exitCode(), 0);
        if (output.contains(QLatin1String("Qt cameras: 0")))
            QVERIFY2(output.contains(QLatin1String("no camera")), qPrintable(output));
        else
            QVERIFY2(output.contains(QLatin1String("backend qt")), qPrintable(output));
    }
};

// The child: what the machine's camera is, with the environment the parent gave.
static int describeCamera()
{
    auto source = CameraSource::createDefault();
    QString error;
    const bool opened = source->hasDevice() && source->open(&error);
    std::printf("backend %s, %s; Qt cameras: %d\n", qPrintable(source->backendName()),
                opened ? qPrintable(source->description()) : "no camera",
                int(QMediaDevices::videoInputs().size()));
    return 0;
}

GLIMMET_TEST_GUILESS_MAIN_WITH_CHILD(TestPipeWireCamera, describeCamera)
#include "tst_pipewirecamera.moc"
