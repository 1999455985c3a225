#include "Kit/Drawing/KitFonts.h"

#include <QGuiApplication>

QFont KitFonts::geometricMedium(int pixelSize)
{
    QFont font(geometricFamily());
    // Where Lato is missing the desktop's sans stands in rather than a random face.
    font.setFamilies({geometricFamily(), QGuiApplication::font().family()});
    font.setStyleHint(QFont::SansSerif);
    font.setWeight(QFont::Medium);
    font.setPixelSize(pixelSize);
    return font;
}

QFont KitFonts::system(int pixelSize, QFont::Weight weight)
{
    QFont font = QGuiApplication::font();
    font.setWeight(weight);
    font.setPixelSize(pixelSize);
    return font;
}
