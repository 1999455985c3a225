#pragma once

#include "Kit/Navigation/BarAppearance.h"

#include <QList>
#include <QPointer>
#include <QWidget>

class TabBarItem;

// The row of tab items at the bottom of a tab controller.
class TabBar : public QWidget
{
    Q_OBJECT
public:
    static constexpr int barHeight = 49;

    explicit TabBar(QWidget* parent = nullptr);

    void setItems(const QList<TabBarItem*>& items);
    QList<TabBarItem*> items() const;
    int selectedIndex() const { return m_selected; }
    void setSelectedIndex(int index);
    TabBarItem* selectedItem() const;

    void setAppearance(const TabBarAppearance& appearance);
    const TabBarAppearance& appearance() const { return m_appearance; }

    // The rectangle of item `index` (for tests and for placing views over an item).
    QRect itemRect(int index) const;
    // Where item `index`'s title is drawn, and in which font: the appearance's, made smaller
    // for a title too long for its tab, down to minimumTitlePixelSize; then it is elided.
    QRect titleRect(int index) const;
    QFont titleFont(int index) const;
    static constexpr int minimumTitlePixelSize = 8;
    QSize sizeHint() const override;

Q_SIGNALS:
    // A tap on an enabled item.
    void itemTapped(int index);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    int indexAt(const QPoint& point) const;

    QList<QPointer<TabBarItem>> m_items;
    int m_selected = -1;
    int m_pressed = -1;
    TabBarAppearance m_appearance;
};
