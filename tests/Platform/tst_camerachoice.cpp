/*
 * Checks the three decisions made before a camera is opened, using made-up device lists so that no
 * hardware is needed. CameraFormatPlan::choose picks what to ask of a camera from the formats it
 * offers, CameraChooser::route picks the way to reach cameras, and CameraChooser::pick picks one
 * camera from a list. Each test takes its rows from the _data method beside it, and the order of
 * the rows' inputs is often part of what is tested.
 */
#include "Platform/CameraChooser.h"
#include "Platform/CameraFormat.h"
#include "support/GlimmetTest.h"

#include <QtTest>

using Route = CameraChooser::Route;
using Facing = CameraDeviceInfo::Facing;

// Test columns travel as QVariant, so the list type has to be known to the meta-type system before
// it can be a column.
Q_DECLARE_METATYPE(QList<CameraFormat>)

class TestCameraChoice : public QObject
{
    Q_OBJECT

    static CameraFormat range(const char* format, int minW, int maxW, int minH, int maxH)
    {
        // Builds a raw format whose width and height may each vary between two limits, as opposed
        // to F::raw, which gives one fixed size.
        return {CameraFormat::Kind::Raw, QLatin1String(format), minW, maxW, minH, maxH};
    }

private slots:
    // What is asked of a camera: about 720p, never above 1080p, a luminance plane before a
    // decoder before a converter; nothing readable says so.
    void formatPlan_data()
    {
        QTest::addColumn<QList<CameraFormat>>("offered");
        QTest::addColumn<QString>("caps"); // empty: not usable
        QTest::addColumn<bool>("convert");
        using F = CameraFormat;
        // The 720p entry stands between a smaller and a larger rival to show that neither the
        // first nor the largest wins.
        QTest::newRow("720p YUY2 among larger")
            << QList<F>{F::raw("YUY2", 1920, 1080), F::raw("YUY2", 1280, 720),
                        F::raw("YUY2", 3840, 2160)}
            << "video/x-raw,format=(string)YUY2,width=(int)"
               "1280,height=(int)720"
            << false;
        // 1280 and 720 both lie within 16 to 4096, so the plan asks for exactly that size instead
        // of passing the range on.
        QTest::newRow("ranges fixed at 720p")
            << QList<F>{range("NV12", 16, 4096, 16, 4096)}
            << "video/x-raw,format=(string)NV12,width=(int)1280,height=(int)720" << false;
        QTest::newRow("only 4K: unusable")
            << QList<F>{F::raw("NV12", 3840, 2160)} << QString() << false;
        // The smallest size on offer, 2000 by 1200, already exceeds 1920 by 1080, so no size
        // within the range can be asked for.
        QTest::newRow("ranges above 1080p: unusable")
            << QList<F>{range("NV12", 2000, 4096, 1200, 3000)} << QString() << false;
        QTest::newRow("MJPEG-only webcam") << QList<F>{F::jpeg(640, 480), F::jpeg(1280, 720)}
                                           << "image/jpeg,width=(int)1280,height=(int)720" << false;
        // Size counts before the kind of format: the larger JPEG wins although the raw picture
        // would need no decoder.
        QTest::newRow("720p MJPEG before 480p YUY2")
            << QList<F>{F::raw("YUY2", 640, 480), F::jpeg(1280, 720)}
            << "image/jpeg,width=(int)1280,height=(int)720" << false;
        // At equal size the kind of format decides. The raw entry comes second in the list, so
        // list order cannot be what selects it.
        QTest::newRow("same size: luminance plane before MJPEG")
            << QList<F>{F::jpeg(1280, 720), F::raw("YUY2", 1280, 720)}
            << "video/x-raw,format=(string)YUY2,width=(int)1280,height=(int)720" << false;
        QTest::newRow("RGB only: converted")
            << QList<F>{F::raw("BGRx", 1280, 720)}
            << "video/x-raw,format=(string)BGRx,width=(int)1280,height=(int)720" << true;
        QTest::newRow("1080p is the largest asked for")
            << QList<F>{F::raw("I420", 1920, 1080), F::raw("I420", 2592, 1944)}
            << "video/x-raw,format=(string)I420,width=(int)1920,height=(int)1080" << false;
        // Both entries have the preferred size, so only their formats can make them unusable.
        QTest::newRow("H.264 and Bayer: unusable")
            << QList<F>{{CameraFormat::Kind::Other, QString(), 1280, 1280, 720, 720},
                        F::raw("rggb", 1280, 720)}
            << QString() << false;
        // An empty list means that nothing is known, not that nothing fits. The plan stays usable,
        // asks for a range of sizes and turns conversion on because the format may be anything.
        QTest::newRow("nothing known: any raw picture up to 1080p, converted where needed")
            << QList<F>{} << "video/x-raw,width=(int)[1,1920],height=(int)[1,1080]" << true;
    }

    void formatPlan()
    {
        QFETCH(QList<CameraFormat>, offered);
        QFETCH(QString, caps);
        QFETCH(bool, convert);
        const CameraFormatPlan plan = CameraFormatPlan::choose(offered);
        // Empty caps in a row mean that no plan is expected. Such a row ends after the reason is
        // checked, since there are no caps to compare.
        QCOMPARE(plan.usable, !caps.isEmpty());
        if (!plan.usable) {
            QVERIFY2(plan.why.contains(QStringLiteral("1920×1080")), qPrintable(plan.why));
            return;
        }
        QCOMPARE(plan.sourceCaps(), caps);
        QCOMPARE(plan.convert, convert);
    }

    // The device monitor's cameras as the product counts them (p: PipeWire node, l: libcamera
    // camera, v: V4L2 device), then the route.
    void route_data()
    {
        QTest::addColumn<bool>("sandboxed");
        QTest::addColumn<bool>("portal");
        QTest::addColumn<bool>("portalCamera");
        QTest::addColumn<QString>("monitored");
        QTest::addColumn<int>("qt");
        QTest::addColumn<Route>("expected");
        QTest::newRow("PipeWire first")
            << false << false << false << "pplv" << 1 << Route::PipeWire;
        QTest::newRow("libcamera without PipeWire")
            << false << false << false << "lv" << 1 << Route::LibCamera;
        // A V4L2 device has no route of its own, so on its own it leads to Qt Multimedia.
        QTest::newRow("Qt Multimedia last")
            << false << false << false << "v" << 1 << Route::QtMultimedia;
        QTest::newRow("nothing: the words") << false << false << false << "" << 0 << Route::None;
        QTest::newRow("portal with a camera wins")
            << false << true << true << "pp" << 1 << Route::Portal;
        // The portal is there but offers no camera, so outside a sandbox the choice falls through
        // to PipeWire.
        QTest::newRow("portal without a camera: PipeWire directly")
            << false << true << false << "p" << 0 << Route::PipeWire;
        QTest::newRow("sandbox: the portal") << true << true << true << "" << 0 << Route::Portal;
        // PipeWire, libcamera and Qt each report a camera here, yet a sandboxed program may use
        // none of them without the portal.
        QTest::newRow("sandbox without the portal: nothing else")
            << true << false << false << "pl" << 1 << Route::None;
    }

    void route()
    {
        QFETCH(bool, sandboxed);
        QFETCH(bool, portal);
        QFETCH(bool, portalCamera);
        QFETCH(QString, monitored);
        QFETCH(int, qt);
        QFETCH(Route, expected);
        QList<CameraDeviceInfo> cameras;
        // Each letter becomes one device. Anything other than p or l counts as V4L2.
        for (const QChar kind : monitored) {
            cameras.append(CameraDeviceInfo());
            cameras.last().backend = kind == QLatin1Char('p') ? CameraDeviceInfo::Backend::PipeWire
                                     : kind == QLatin1Char('l')
                                         ? CameraDeviceInfo::Backend::LibCamera
                                         : CameraDeviceInfo::Backend::V4L2;
        }
        // Only the first three fields are set here. The Qt count and the counts per backend
        // follow, and all must be filled in before route() reads them.
        CameraChooser::Situation situation{sandboxed, portal, portalCamera};
        situation.qtCameras = qt;
        CameraChooser::countCameras(&situation, cameras);
        QCOMPARE(CameraChooser::route(situation), expected);
    }

    void pick_data()
    {
        // asked is the request for this run and remembered the stored setting, while expected is
        // an index into the list built in pick().
        QTest::addColumn<QString>("asked");
        QTest::addColumn<QString>("remembered");
        QTest::addColumn<bool>("withBack");
        QTest::addColumn<int>("expected");
        QTest::newRow("back one first") << QString() << QString() << true << 1;
        QTest::newRow("no facing known: the first") << QString() << QString() << false << 0;
        QTest::newRow("remembered before the back one") << QString() << "usb" << true << 2;
        QTest::newRow("remembered one gone: the back one") << QString() << "gone" << true << 1;
        // The request beats the remembered camera: front is index 0, although usb is remembered.
        QTest::newRow("asked by id") << "front"
                                     << "usb" << true << 0;
        QTest::newRow("asked by name, any case") << "USB WEBCAM" << QString() << true << 2;
        QTest::newRow("asked by a part of the name") << "webc" << QString() << true << 2;
        // A request that matches nothing is not an error. The choice goes on as if none had been
        // made and ends at the back camera, index 1.
        QTest::newRow("asked for none there: the usual one") << "tv" << QString() << true << 1;
        // The setting holds an id; a part of a name is no id.
        QTest::newRow("remembered part of a name: not taken") << QString() << "webc" << true << 1;
    }

    void pick()
    {
        QFETCH(QString, asked);
        QFETCH(QString, remembered);
        QFETCH(bool, withBack);
        QFETCH(int, expected);
        // The order is fixed, because the expected values are positions: 0 is front, 1 is back and
        // 2 is usb.
        QList<CameraDeviceInfo> cameras(3);
        cameras[0].id = QStringLiteral("front");
        cameras[0].name = QStringLiteral("Front camera");
        cameras[0].facing = CameraChooser::facingOf(QStringLiteral("front"));
        cameras[1].id = QStringLiteral("back");
        cameras[1].name = QStringLiteral("Back camera");
        // facingOf() takes a number as text as well as a word, and "1" has to mean the back.
        // Without it the camera keeps its name but its facing is unknown, so the name alone must
        // not make it the preferred one.
        cameras[1].facing =
            withBack ? CameraChooser::facingOf(QStringLiteral("1")) : Facing::Unknown;
        cameras[2].id = QStringLiteral("usb");
        cameras[2].name = QStringLiteral("USB webcam");
        cameras[2].facing = CameraChooser::facingOf(QStringLiteral("external"));
        QCOMPARE(CameraChooser::pick(cameras, asked, remembered), expected);
        // With no cameras the answer is -1, whatever was asked for or remembered, so a caller has
        // to check before using it as an index.
        QCOMPARE(CameraChooser::pick({}, asked, remembered), -1);
    }
};

GLIMMET_TEST_GUILESS_MAIN(TestCameraChoice)
#include "tst_camerachoice.moc"
