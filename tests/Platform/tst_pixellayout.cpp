/*
 * Checks where PixelLayout reads a video frame's luminance by asking GStreamer about the matching
 * format. A data row pairs a Qt pixel format with its GStreamer twin, and the test compares the
 * first byte and pixel stride from GStreamer's format info with PixelLayout's offset and step.
 * Formats with no twin or no luminance are checked against the expected enum value directly.
 */
#include "Platform/PixelLayout.h"
#include "support/GlimmetTest.h"

#undef signals
#include <gst/gst.h>
#include <gst/video/video.h>
// Restored as Qt defines it now that the C headers are in; with the macro active, an identifier
// named signals in them would have been rewritten.
#define signals Q_SIGNALS

#include <QTest>

// Where each layout's luminance is read, against GStreamer's own description of the same
// layout (the plane, first byte and pixel stride of its Y component; of 16-bit little-endian
// samples the high byte).
class TestPixelLayout : public QObject
{
    Q_OBJECT

private slots:
    // gst_init_check returns false on failure, where gst_init would end the whole program.
    void initTestCase() { QVERIFY(gst_init_check(nullptr, nullptr, nullptr)); }

    void lumaAsGStreamerDescribesIt_data()
    {
        QTest::addColumn<QVideoFrameFormat::PixelFormat>("format");
        QTest::addColumn<int>("gstFormat");
        const auto row = [](QVideoFrameFormat::PixelFormat format, GstVideoFormat gst) {
            QTest::newRow(qPrintable(QVideoFrameFormat::pixelFormatToString(format)))
                << format << int(gst);
        };
        row(QVideoFrameFormat::Format_YUV420P, GST_VIDEO_FORMAT_I420);
        row(QVideoFrameFormat::Format_YUV422P, GST_VIDEO_FORMAT_Y42B);
        row(QVideoFrameFormat::Format_YV12, GST_VIDEO_FORMAT_YV12);
        row(QVideoFrameFormat::Format_NV12, GST_VIDEO_FORMAT_NV12);
        row(QVideoFrameFormat::Format_NV21, GST_VIDEO_FORMAT_NV21);
        row(QVideoFrameFormat::Format_Y8, GST_VIDEO_FORMAT_GRAY8);
        row(QVideoFrameFormat::Format_YUYV, GST_VIDEO_FORMAT_YUY2);
        row(QVideoFrameFormat::Format_UYVY, GST_VIDEO_FORMAT_UYVY);
        row(QVideoFrameFormat::Format_Y16, GST_VIDEO_FORMAT_GRAY16_LE);
        row(QVideoFrameFormat::Format_P010, GST_VIDEO_FORMAT_P010_10LE);
        row(QVideoFrameFormat::Format_P016, GST_VIDEO_FORMAT_P016_LE);
    }

    void lumaAsGStreamerDescribesIt()
    {
        QFETCH(QVideoFrameFormat::PixelFormat, format);
        QFETCH(int, gstFormat);
        const GstVideoFormatInfo* info = gst_video_format_get_info(GstVideoFormat(gstFormat));
        QVERIFY(info);
        // Offset and step are counted inside one plane, so the comparison below only makes sense
        // if Y is in plane 0.
        QCOMPARE(int(GST_VIDEO_FORMAT_INFO_PLANE(info, 0)), 0);
        // Depth plus shift reaches the top bit of the sample: 8 + 0 = 8 for I420, 10 + 6 = 16 for
        // P010, whose high byte is therefore one further on.
        const int bits =
            int(GST_VIDEO_FORMAT_INFO_DEPTH(info, 0) + GST_VIDEO_FORMAT_INFO_SHIFT(info, 0));
        const int highByte = bits > 8 ? 1 : 0; // little-endian: the high byte second
        const PixelLayout::Luma luma = PixelLayout::lumaOf(format);
        QCOMPARE(PixelLayout::offset(luma), int(GST_VIDEO_FORMAT_INFO_POFFSET(info, 0)) + highByte);
        QCOMPARE(PixelLayout::step(luma), int(GST_VIDEO_FORMAT_INFO_PSTRIDE(info, 0)));
    }

    // Qt's planar layouts GStreamer has no name for: the first plane is the luminance.
    void imcLayouts()
    {
        for (const auto format : {QVideoFrameFormat::Format_IMC1, QVideoFrameFormat::Format_IMC2,
                                  QVideoFrameFormat::Format_IMC3, QVideoFrameFormat::Format_IMC4})
            QCOMPARE(PixelLayout::lumaOf(format), PixelLayout::Luma::Plane);
    }

    // RGB, compressed and invalid formats have no luminance byte to point at, so the answer must
    // be None.
    void layoutsWithoutALuminancePlane()
    {
        for (const auto format :
             {QVideoFrameFormat::Format_ARGB8888, QVideoFrameFormat::Format_RGBX8888,
              QVideoFrameFormat::Format_Jpeg, QVideoFrameFormat::Format_Invalid})
            QCOMPARE(PixelLayout::lumaOf(format), PixelLayout::Luma::None);
    }
};

GLIMMET_TEST_GUILESS_MAIN(TestPixelLayout)
#include "tst_pixellayout.moc"
