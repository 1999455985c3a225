#pragma once

#include <QList>
#include <QMetaType>
#include <QPointF>
#include <QPolygonF>
#include <QSize>
#include <QString>
#include <array>
#include <optional>

// One code found in a camera frame or an image, as the scanner receives it: its symbology
// (one of CodeReader::symbologies()), its text when it could be decoded, and its corners in
// the pixels of the frame it was found in.
struct MachineReadableCodeObject
{
    QString type;
    std::optional<QString> stringValue;
    std::array<QPointF, 4> corners;

    QPolygonF polygon() const
    {
        return QPolygonF({corners[0], corners[1], corners[2], corners[3]});
    }
};

// What one frame gave: its codes (decoded first; empty when none was seen) and the size of
// the frame their corners refer to.
struct MetadataDelivery
{
    QList<MachineReadableCodeObject> objects;
    QSize frameSize;
    // When the frame reached the scanner (a steady clock, nanoseconds).
    qint64 arrivalNs = 0;
};

Q_DECLARE_METATYPE(MetadataDelivery)
