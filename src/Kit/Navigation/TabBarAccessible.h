#pragma once

#include <QAccessibleWidget>
#include <QHash>

class TabBar;
class TabBarItem;

// The tab bar for screen readers: a list of page tabs, one for each item it draws.
class TabBarAccessible : public QAccessibleWidget
{
public:
    explicit TabBarAccessible(TabBar* bar);

    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;
    QString text(QAccessible::Text type) const override;

private:
    TabBar* bar() const;
    mutable QHash<const TabBarItem*, QAccessible::Id> m_ids;
};
