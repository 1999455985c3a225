#pragma once

#include <QFont>
#include <QString>

// The kit's typefaces. Sizes are pixel sizes, the kit's device-independent unit, like every
// other text of the kit.
class KitFonts
{
public:
    // The geometric sans with a humanist touch of the segmented control's titles. Lato
    // (Debian's fonts-lato, SIL Open Font License) has the near-circular bowls, even stroke
    // and open forms of that face and ships a true Medium weight.
    static QString geometricFamily() { return QStringLiteral("Lato"); }
    static QFont geometricMedium(int pixelSize);
    // The desktop's default face at a pixel size.
    static QFont system(int pixelSize, QFont::Weight weight = QFont::Normal);
    // `font`, made smaller a pixel at a time until `text` fits in `width` or the size
    // reaches `minimumPixelSize`. Whatever still does not fit is the caller's to elide.
    static QFont fitting(const QFont& font, const QString& text, int width, int minimumPixelSize);
};
