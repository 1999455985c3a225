/*
 * Stores one tab's content and emits changed on every set, equal or not, which makes a connected
 * TabBar repaint.
 */
#include "Kit/Navigation/TabBarItem.h"

TabBarItem::TabBarItem(QObject* parent)
    : QObject(parent)
{}

void TabBarItem::setTitle(const QString& title)
{
    m_title = title;
    Q_EMIT changed();
}

void TabBarItem::setImageName(const QString& name)
{
    m_imageName = name;
    Q_EMIT changed();
}

void TabBarItem::setEnabled(bool enabled)
{
    m_enabled = enabled;
    Q_EMIT changed();
}
