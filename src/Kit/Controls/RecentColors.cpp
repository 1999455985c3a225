/*
 * Keeps the chosen colours as hex texts in the shared settings: reading filters out invalid and
 * repeated entries, and remembering rewrites the whole list from that filtered read.
 */
#include "Kit/Controls/RecentColors.h"

#include "Platform/HexColor.h"
#include "Platform/Settings.h"

QList<QColor> RecentColors::colors()
{
    QList<QColor> list;
    for (const QString& text : Settings::shared().recentColors()) {
        const QColor color = HexColor::read(text, QColor());
        if (color.isValid() && !list.contains(color) && list.size() < capacity)
            list << color;
    }
    return list;
}

void RecentColors::remember(const QColor& color)
{
    if (!color.isValid())
        return;
    QList<QColor> list = colors();
    list.removeAll(color);
    list.prepend(color);
    QStringList texts;
    // With six colours kept, a new one makes seven and the last is cut.
    for (const QColor& kept : std::as_const(list).first(std::min<qsizetype>(list.size(), capacity)))
        texts << HexColor::write(kept, true);
    Settings::shared().setRecentColors(texts);
}
