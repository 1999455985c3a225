#pragma once

#include "Kit/Popups/AlertAction.h"

#include <QColor>
#include <QFont>
#include <QString>

class QPainter;
class QRectF;

// The look alerts and the share sheet share: a rounded card in the appearance's colour
// and borderless rows of text buttons divided by hairlines.
class AlertLook
{
public:
    static constexpr qreal cornerRadius = 14;

    static QColor cardColor(bool dark);
    static QColor cardBorder(bool dark);
    static void paintCard(QPainter& painter, const QRectF& rect, bool dark);
    // The style sheet of one button row.
    static QString buttonStyleSheet(AlertAction::Style style, bool dark);
    static QFont titleFont();
    static QFont messageFont();
};
