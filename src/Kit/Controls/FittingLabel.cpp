/*
 * Paints one line of text itself instead of leaving it to QLabel, working out font and elided text
 * from the current width at each paint, so a resize needs no bookkeeping.
 */
#include "Kit/Controls/FittingLabel.h"

#include "Kit/Drawing/KitFonts.h"

#include <QFontMetrics>
#include <QPainter>

FittingLabel::FittingLabel(QWidget* parent)
    : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
    setTextInteractionFlags(Qt::NoTextInteraction);
    setAlignment(Qt::AlignCenter);
    // The width is what the bar leaves; the text adapts to it, never the other way round.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
}

void FittingLabel::setMinimumPixelSize(int pixelSize)
{
    m_minimumPixelSize = pixelSize;
    update();
}

QFont FittingLabel::shownFont() const
{
    return KitFonts::fitting(font(), text(), contentsRect().width(), m_minimumPixelSize);
}

QString FittingLabel::shownText() const
{
    // Measured in the reduced font, so text is cut only if it is still too wide at that size.
    return QFontMetrics(shownFont()).elidedText(text(), Qt::ElideRight, contentsRect().width());
}

QSize FittingLabel::minimumSizeHint() const
{
    // Zero width lets a layout squeeze the label below its text.
    return {0, QLabel::minimumSizeHint().height()};
}

void FittingLabel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setFont(shownFont());
    painter.setPen(palette().color(foregroundRole()));
    painter.drawText(contentsRect(), int(alignment()), shownText());
}
