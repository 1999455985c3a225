#pragma once

#include <QMetaObject>
#include <QString>

// The identifier a cell class is dequeued under: the last component of its class name
// ("QRCellCode").
inline QString reuseIdentifierOf(const QMetaObject& metaObject)
{
    const QString name = QString::fromLatin1(metaObject.className());
    const qsizetype colon = name.lastIndexOf(QLatin1String("::"));
    const QString last = colon < 0 ? name : name.mid(colon + 2);
    return last.mid(last.lastIndexOf(QLatin1Char('.')) + 1);
}
