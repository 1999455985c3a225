#include "Managers/FrameScanner.h"
#include "Platform/CameraPortal.h"
#include "Platform/CameraSource.h"
#include "Platform/GstCameraSource.h"
#include "Platform/Settings.h"
#include "support/GlimmetTest.h"
#include "support/PipeWireHarness.h"

#undef signals
#include <gst/gst.h>
#define signals Q_SIGNALS

#include <QCameraDevice>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QMediaDevices>
#include <QProcess>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QVideoSink>
#include <QtTest>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <future>
#include <thread>

// Holds a pipeline's state lock on a thread of its own, as a state change that hangs would.
class StateLock
{
public:
    ~StateLock() { release(); }
    void hold(GstElement* element)
    {
        release();
        std::promise<void> held;
        auto taken = held.get_future();
        m_element = GST_ELEMENT(gst_object_ref(element));
        m_done = std::promise<void>();
        m_thread = std::thread(
            [element = m_element, held = std::move(held), done = m_done.get_future()]() mutable {
                GST_STATE_LOCK(element);
                held.set_value();
                done.wait();
                GST_STATE_UNLOCK(element);
            });
        taken.wait();
    }
    void release()
    {
        if (!m_thread.joinable())
            return;
        m_done.set_value();
        m_thread.join();
        gst_object_unref(m_element);
    }

private:
    GstElement* m_element = nullptr;
    std::thread m_thread;
    std::promise<void> m_done;
};

// The GStreamer camera source against a real PipeWire with virtual cameras (a private one,
// started here), and through a stand-in camera portal on the private bus.
class TestPipeWireCamera : public QObject
{
    Q_OBJECT

    GlimmetTest::PipeWireHarness m_pipewire;

    // The virtual camera's picture of a symbol of tests/data/symbols (none: a blank page).
    QString scene(const QString& symbol) const
    {
        return m_pipewire.scene(
            symbol.isEmpty()
                ? QString()
                : GlimmetTest::testDataPath(QStringLiteral("symbols/%1.png").arg(symbol)));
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
        scanner.setCamera(&source);
        GlimmetTest::PipeWireHarness::waitFor([&] { return !text.isEmpty(); }, ms);
        if (text.isEmpty())
            qWarning("no code in %lld frames (%lld read)", scanner.framesSubmitted(),
                     scanner.framesRead());
        scanner.setCamera(nullptr);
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

    void readsAVirtualCamera_data()
    {
        QTest::addColumn<bool>("copied");
        QTest::newRow("frames copied out of PipeWire") << true;
        QTest::newRow("frames in the camera's memory") << false;
    }

    // Found through the device monitor, read as YUY2 straight into the reader; the preview
    // gets every frame too. Frames the pipeline copied are read in that copy, frames still
    // the camera's (libcamera's) in the preview's copy.
    void readsAVirtualCamera()
    {
        QFETCH(bool, copied);
        GstCameraSource::setCopyOutOfPipeWire(copied);
        const auto restore = qScopeGuard([] { GstCameraSource::setCopyOutOfPipeWire(true); });
        auto source = opened();
        int shown = 0;
        connect(source->videoSink(), &QVideoSink::videoFrameChanged, source.get(),
                [&shown] { ++shown; });
        QCOMPARE(source->backendName(), QStringLiteral("pipewire"));
        QVERIFY(source->hasDevice());
        QCOMPARE(source->currentCamera(), QStringLiteral("glimmet-qr"));
        QCOMPARE(source->description(), QStringLiteral("QR camera"));
        const QString pipeline = static_cast<GstCameraSource*>(source.get())->pipelineDescription();
        QVERIFY2(pipeline.contains(QLatin1String("format=(string)YUY2,width=(int)1280")),
                 qPrintable(pipeline));
        QVERIFY2(!pipeline.contains(QLatin1String("videoconvert")), qPrintable(pipeline));
        QCOMPARE(readText(*source), QStringLiteral("Glimmet QR"));
        QTRY_VERIFY(shown > 0);
        // Read where asked: in pipewiresrc's copy, or in the preview's copy of the camera's memory.
        const auto* gst = static_cast<GstCameraSource*>(source.get());
        QVERIFY2(pipeline.contains(QLatin1String("always-copy")) == copied, qPrintable(pipeline));
        QVERIFY((gst->framesReadInPipeline() > 0) == copied);
        QVERIFY((gst->framesReadInPreviewCopy() > 0) == !copied);
    }

    // Once a pipeline is torn down (here by opening the camera afresh), none of its frames
    // reaches the sink: a frame already with the reader when that began is dropped after it.
    void noFrameOfAPipelineTornDown()
    {
        auto source = opened(QStringLiteral("glimmet-qr"));
        // Set on the streaming thread by the frame held up, for that frame's way to the sink.
        static thread_local bool heldFrame = false;
        std::atomic<bool> entered{false};
        source->setFrameReceiver([&](CameraSource::LuminanceFrame&&) {
            heldFrame = !entered.exchange(true);
            // The reader is slow with this frame while the pipeline is torn down.
            if (heldFrame)
                std::this_thread::sleep_for(std::chrono::milliseconds(300));
            return true;
        });
        // Counted once the teardown has returned: the held frame reaching the sink before that
        // is no fault (a busy machine may get there late).
        std::atomic<bool> tornDown{false};
        std::atomic<int> late{0};
        connect(
            source->videoSink(), &QVideoSink::videoFrameChanged, source.get(),
            [&] {
                if (heldFrame && tornDown)
                    ++late;
            },
            Qt::DirectConnection);
        QVERIFY(GlimmetTest::PipeWireHarness::waitFor([&] { return entered.load(); }));
        QString error;
        QVERIFY2(source->selectCamera(QStringLiteral("glimmet-qr"), &error), qPrintable(error));
        tornDown = true;
        QTest::qWait(500);
        source->setFrameReceiver({});
        QCOMPARE(late.load(), 0);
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

    // A camera whose node stays but that stops answering (its process frozen after it was
    // read) is reported as a failed camera, and read again once it answers. GStreamer's state
    // changes of such a camera can take half a minute; to make that certain here, the test
    // holds the stalled pipeline's state lock itself until the error has come: had the source
    // changed the pipeline's state on this thread, it would wait for the lock forever.
    void stalledCameraIsReported()
    {
        const QString node = QStringLiteral("glimmet-stalled");
        QVERIFY2(m_pipewire.addCamera(node, QStringLiteral("Stalled camera"),
                                      scene(QStringLiteral("qr_code"))),
                 qPrintable(m_pipewire.why()));
        auto source = opened(node);
        QCOMPARE(readText(*source), QStringLiteral("Glimmet QR"));
        auto* gst = static_cast<GstCameraSource*>(source.get());
        QVERIFY(gst->pipeline());

        StateLock lock;
        const auto restore = qScopeGuard([&] {
            lock.release();
            GstCameraSource::setStallTimeoutMs(4000);
            GstCameraSource::setStartTimeoutMs(8000);
            m_pipewire.freeze(node, false);
        });
        lock.hold(gst->pipeline());
        int ticks = 0;
        QTimer idle;
        connect(&idle, &QTimer::timeout, &idle, [&] { ++ticks; });
        idle.start(0);
        QSignalSpy failed(source.get(), &CameraSource::errorOccurred);
        GstCameraSource::setStallTimeoutMs(200);
        GstCameraSource::setStartTimeoutMs(1000);
        QVERIFY(m_pipewire.freeze(node, true));
        QTRY_VERIFY_WITH_TIMEOUT(!failed.isEmpty(), 20000);
        QVERIFY(!source->isRunning());
        const QString message = failed.first().first().toString();
        QVERIFY2(message.startsWith(QLatin1String("Stalled camera")), qPrintable(message));
        // Still frozen: the interface thread goes on (a zero timer keeps firing) and no second
        // error comes while the camera is tried in the background.
        const int before = ticks;
        QTRY_VERIFY(ticks > before + 10);
        QCOMPARE(failed.size(), 1);

        // Answering again: read again, without anyone asking (usual times: a start on a busy
        // machine is not taken for a stall).
        GstCameraSource::setStallTimeoutMs(4000);
        GstCameraSource::setStartTimeoutMs(8000);
        QSignalSpy changed(source.get(), &CameraSource::camerasChanged);
        lock.release();
        QVERIFY(m_pipewire.freeze(node, false));
        QTRY_VERIFY_WITH_TIMEOUT(source->isRunning() && !changed.isEmpty(), 30000);
        QCOMPARE(readText(*source), QStringLiteral("Glimmet QR"));
        QCOMPARE(failed.size(), 1);

        // Destroyed while its pipeline hangs: the source does not wait for it (this returns).
        lock.hold(gst->pipeline());
        QVERIFY(m_pipewire.freeze(node, true));
        source.reset();
        lock.release();
        QVERIFY(m_pipewire.freeze(node, false));
        // The pipelines left behind end once the camera answers again, before PipeWire goes
        // (a thread still inside GStreamer when the process ends trips the leak checker).
        QTRY_COMPARE_WITH_TIMEOUT(GstCameraSource::pipelineThreads(), 0, 60000);
        QVERIFY(m_pipewire.removeCamera(node));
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

    // Pipelines built again and again (a restart, a retry, a camera switch) leave no open file
    // and no thread behind, directly and through the portal's connection.
    void nothingOutlivesAPipeline_data()
    {
        QTest::addColumn<bool>("throughPortal");
        QTest::newRow("PipeWire") << false;
        QTest::newRow("portal") << true;
    }

    void nothingOutlivesAPipeline()
    {
        QFETCH(bool, throughPortal);
        const auto count = [](const char* folder) {
            return QDir(QString::fromLatin1(folder))
                .entryList(QDir::AllEntries | QDir::NoDotAndDotDot)
                .size();
        };
        if (throughPortal) {
            QVERIFY(m_pipewire.launch(
                QStringLiteral("portal"), QStringLiteral("/usr/bin/python3"),
                {GlimmetTest::sourcePath(QStringLiteral("tests/support/camera_portal.py")),
                 QStringLiteral("0"), m_pipewire.socketPath()}));
            QVERIFY(GlimmetTest::PipeWireHarness::waitFor(
                [&] { return m_pipewire.output(QStringLiteral("portal")).contains("ready"); }));
        }
        const auto endPortal = qScopeGuard([&] {
            if (throughPortal)
                m_pipewire.end(QStringLiteral("portal"));
        });
        std::unique_ptr<CameraSource> source;
        if (throughPortal) {
            source = CameraSource::createDefault();
            QString error;
            QVERIFY2(source->open(&error), qPrintable(error));
            source->start();
        } else {
            source = opened(QStringLiteral("glimmet-qr"));
        }
        QCOMPARE(source->backendName(),
                 throughPortal ? QStringLiteral("portal") : QStringLiteral("pipewire"));
        QCOMPARE(readText(*source), QStringLiteral("Glimmet QR"));
        std::atomic<int> shown{0};
        connect(
            source->videoSink(), &QVideoSink::videoFrameChanged, source.get(), [&] { ++shown; },
            Qt::DirectConnection);
        const QString id = source->currentCamera();
        const auto rebuild = [&](int times) {
            for (int i = 0; i < times; ++i) {
                QString error;
                if (!source->selectCamera(id, &error)) {
                    qWarning().noquote() << error;
                    return false;
                }
                const int before = shown;
                if (!GlimmetTest::PipeWireHarness::waitFor([&] { return shown > before + 1; }))
                    return false;
            }
            return true;
        };
        QVERIFY(rebuild(3)); // what GStreamer and PipeWire set up once
        QTRY_COMPARE_WITH_TIMEOUT(GstCameraSource::pipelineThreads(), 1, 20000);
        const qsizetype files = count("/proc/self/fd");
        const qsizetype threads = count("/proc/self/task");
        QVERIFY(rebuild(15));
        QTRY_COMPARE_WITH_TIMEOUT(GstCameraSource::pipelineThreads(), 1, 20000);
        QTRY_COMPARE_WITH_TIMEOUT(count("/proc/self/fd"), files, 20000);
        QTRY_VERIFY_WITH_TIMEOUT(count("/proc/self/task") <= threads, 20000);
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
