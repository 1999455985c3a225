/*
 * Builds fonts sized in pixels and shrinks them to fit a text's width.
 */
#include "Kit/Drawing/KitFonts.h"

#include <QFontInfo>
#include <QFontMetricsF>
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

QFont KitFonts::fitting(const QFont& font, const QString& text, int width, int minimumPixelSize)
{
    QFont fitted = font;
    // A font sized in points reports a pixelSize() of -1, which would end the loop below at once,
    // so the resolved size is taken first.
    if (fitted.pixelSize() <= 0)
        fitted.setPixelSize(QFontInfo(font).pixelSize());
    // With size 17 and minimum 12 the smallest result is 12; a font starting at or below the
    // minimum keeps its size.
    while (fitted.pixelSize() > minimumPixelSize &&
           QFontMetricsF(fitted).horizontalAdvance(text) > width)
        fitted.setPixelSize(fitted.pixelSize() - 1);
    return fitted;
}
