#pragma once

#include <QColor>
#include <QString>

// Reads and writes the colour texts stored in styles.
// Read: "#RGB", "#RRGGBB" or "#RRGGBBAA", case-insensitive; anything else gives the fallback.
// Write: "#RRGGBB", or "#RRGGBBAA" with alpha, upper-case.
class HexColor
{
public:
    static QColor read(const QString& text, const QColor& fallback = QColor(Qt::transparent));
    static QString write(const QColor& color, bool includeAlpha);
};
