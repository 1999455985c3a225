#include "Platform/CameraFormat.h"

#include <QStringList>
#include <algorithm>
#include <cstdlib>

namespace {

// The size asked for within one offer: the preferred one clamped into its ranges; none when
// even its smallest size is larger than we ever ask for.
QSize sizeWithin(const CameraFormat& format)
{
    const QSize largest = CameraFormatPlan::largest;
    const int maxWidth = std::min(format.maxWidth, largest.width());
    const int maxHeight = std::min(format.maxHeight, largest.height());
    if (format.minWidth > maxWidth || format.minHeight > maxHeight || maxWidth <= 0 ||
        maxHeight <= 0)
        return {};
    const QSize preferred = CameraFormatPlan::preferred;
    return {std::clamp(preferred.width(), std::max(format.minWidth, 1), maxWidth),
            std::clamp(preferred.height(), std::max(format.minHeight, 1), maxHeight)};
}

// 0 = a luminance plane read directly, 1 = MJPEG decoded, 2 = raw converted.
int costOf(const CameraFormat& format)
{
    if (format.kind == CameraFormat::Kind::Jpeg)
        return 1;
    return CameraFormatPlan::hasLuminancePlane(format.pixelFormat) ? 0 : 2;
}

// Raw layouts the converter takes in (packed RGB and the rarer YUV ones); Bayer and the like
// are not among them.
bool convertible(const QString& format)
{
    static const QStringList known{
        QStringLiteral("RGB"),  QStringLiteral("BGR"),   QStringLiteral("RGBx"),
        QStringLiteral("BGRx"), QStringLiteral("xRGB"),  QStringLiteral("xBGR"),
        QStringLiteral("RGBA"), QStringLiteral("BGRA"),  QStringLiteral("ARGB"),
        QStringLiteral("ABGR"), QStringLiteral("RGB16"), QStringLiteral("BGR16"),
        QStringLiteral("YVYU"), QStringLiteral("Y41B"),  QStringLiteral("Y444"),
        QStringLiteral("NV16"), QStringLiteral("NV61"),  QStringLiteral("NV24"),
        QStringLiteral("AYUV"), QStringLiteral("v308"),  QStringLiteral("VYUY")};
    return known.contains(format);
}

} // namespace

bool CameraFormatPlan::hasLuminancePlane(const QString& pixelFormat)
{
    static const QStringList direct{QStringLiteral("NV12"), QStringLiteral("NV21"),
                                    QStringLiteral("I420"), QStringLiteral("YV12"),
                                    QStringLiteral("YUY2"), QStringLiteral("UYVY"),
                                    QStringLiteral("Y42B"), QStringLiteral("GRAY8")};
    return direct.contains(pixelFormat);
}

QString CameraFormatPlan::sourceCaps() const
{
    if (!size.isValid())
        return QStringLiteral("video/x-raw,width=(int)[1,%1],height=(int)[1,%2]")
            .arg(largest.width())
            .arg(largest.height());
    const QString dimensions =
        QStringLiteral("width=(int)%1,height=(int)%2").arg(size.width()).arg(size.height());
    if (kind == CameraFormat::Kind::Jpeg)
        return QStringLiteral("image/jpeg,") + dimensions;
    return QStringLiteral("video/x-raw,format=(string)%1,").arg(pixelFormat) + dimensions;
}

CameraFormatPlan CameraFormatPlan::choose(const QList<CameraFormat>& offered)
{
    CameraFormatPlan plan;
    if (offered.isEmpty()) {
        // Nothing known before the stream starts (a node behind the portal may not say):
        // any raw layout up to the largest size, converted only when it has to be.
        plan.usable = true;
        plan.convert = true;
        return plan;
    }
    const qint64 preferredArea = qint64(preferred.width()) * preferred.height();
    const CameraFormat* best = nullptr;
    QSize bestSize;
    qint64 bestDistance = 0;
    int bestCost = 0;
    QStringList seen;
    for (const CameraFormat& format : offered) {
        seen.append(format.kind == CameraFormat::Kind::Jpeg    ? QStringLiteral("MJPEG")
                    : format.kind == CameraFormat::Kind::Other ? QStringLiteral("other")
                                                               : format.pixelFormat);
        if (format.kind == CameraFormat::Kind::Other)
            continue;
        if (format.kind == CameraFormat::Kind::Raw && !hasLuminancePlane(format.pixelFormat) &&
            !convertible(format.pixelFormat))
            continue;
        const QSize size = sizeWithin(format);
        if (!size.isValid())
            continue;
        const qint64 distance = std::llabs(qint64(size.width()) * size.height() - preferredArea);
        const int cost = costOf(format);
        // The size nearest the preferred one first; at the same size, the cheaper path.
        if (!best || distance < bestDistance || (distance == bestDistance && cost < bestCost)) {
            best = &format;
            bestSize = size;
            bestDistance = distance;
            bestCost = cost;
        }
    }
    if (!best) {
        seen.removeDuplicates();
        plan.why = QStringLiteral("the camera offers no picture Glimmet can read up to %1×%2 "
                                  "(it offers %3)")
                       .arg(largest.width())
                       .arg(largest.height())
                       .arg(seen.join(QStringLiteral(", ")));
        return plan;
    }
    plan.usable = true;
    plan.kind = best->kind;
    plan.pixelFormat = best->pixelFormat;
    plan.size = bestSize;
    plan.convert = best->kind == CameraFormat::Kind::Raw && !hasLuminancePlane(best->pixelFormat);
    return plan;
}
