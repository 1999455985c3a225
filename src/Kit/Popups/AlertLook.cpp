/*
 * Derives the colours, fonts and style sheets of cards and their buttons from a dark flag, and
 * paints the card background. Nothing is stored, so callers pass the current appearance each time
 * and ask again when it changes.
 */
#include "Kit/Popups/AlertLook.h"

#include "Kit/Drawing/AppColors.h"
#include "Kit/Drawing/KitFonts.h"

#include <QPainter>
#include <QPainterPath>

QColor AlertLook::cardColor(bool dark)
{
    return dark ? QColor(44, 44, 46) : QColor(248, 248, 248);
}

QColor AlertLook::cardBorder(bool dark)
{
    return dark ? QColor(255, 255, 255, 30) : QColor(0, 0, 0, 30);
}

void AlertLook::paintCard(QPainter& painter, const QRectF& rect, bool dark)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath card;
    // Moving each side in by half a pixel centres the one-pixel pen on whole pixels: a card 270
    // wide gets an outline from 0.5 to 269.5, which is not cut off at the edge.
    card.addRoundedRect(rect.adjusted(0.5, 0.5, -0.5, -0.5), cornerRadius, cornerRadius);
    painter.fillPath(card, cardColor(dark));
    painter.setPen(QPen(cardBorder(dark), 1));
    painter.drawPath(card);
    painter.restore();
}

QString AlertLook::buttonStyleSheet(AlertAction::Style style, bool dark)
{
    const QString text = style == AlertAction::Style::Destructive ? QStringLiteral("#FF3B30")
                                                                  : AppColors::accentBlue().name();
    const QString pressed =
        dark ? QStringLiteral("rgba(255,255,255,30)") : QStringLiteral("rgba(0,0,0,18)");
    // The places are filled in order: hairline, text colour, optional weight, pressed background.
    // Destructive changes just the colour, Cancel just the weight.
    return QStringLiteral("QPushButton { border: none; border-top: 1px solid %1; padding: 11px 8px;"
                          " color: %2; font-size: 17px; %3 background: transparent; }"
                          "QPushButton:pressed { background: %4; }"
                          "QPushButton:focus { text-decoration: underline; }")
        .arg(dark ? QStringLiteral("rgba(255,255,255,40)") : QStringLiteral("rgba(0,0,0,40)"), text,
             style == AlertAction::Style::Cancel ? QStringLiteral("font-weight: 600;") : QString(),
             pressed);
}

QFont AlertLook::titleFont()
{
    return KitFonts::system(17, QFont::Bold);
}

QFont AlertLook::messageFont()
{
    return KitFonts::system(13);
}
