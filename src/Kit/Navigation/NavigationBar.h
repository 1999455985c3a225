#pragma once

#include "Kit/Navigation/BarAppearance.h"
#include "Kit/Navigation/BarButtonItem.h"
#include "Kit/Navigation/NavigationItem.h"

#include <QPointer>
#include <QWidget>

class FittingLabel;
class QHBoxLayout;
class QToolButton;

// The bar at the top of a navigation controller: back button, left items, title, right items.
class NavigationBar : public QWidget
{
    Q_OBJECT
public:
    static constexpr int barHeight = 44;

    explicit NavigationBar(QWidget* parent = nullptr);

    void setAppearance(const NavigationBarAppearance& appearance);
    const NavigationBarAppearance& appearance() const { return m_appearance; }

    // Shows `item`; `backTitle` non-empty shows a back button (unless the item hides it).
    void setItem(NavigationItem* item, const QString& backTitle);
    NavigationItem* item() const { return m_item; }
    QString titleText() const;
    // The button showing a bar item (for tests and for anchoring popups).
    QToolButton* buttonFor(const BarButtonItem* item) const;
    QToolButton* backButton() const { return m_backButton; }
    FittingLabel* titleLabel() const { return m_title; }
    // The smallest a title shrinks to before it is elided.
    static constexpr int minimumTitlePixelSize = 14;

    QSize sizeHint() const override;

Q_SIGNALS:
    void backRequested();

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* event) override;

private:
    void rebuild();
    // Centres the title on the bar where the buttons leave room, else in the room between.
    void placeTitle();
    QToolButton* makeButton(BarButtonItem* item);
    void styleButton(QToolButton* button, const BarButtonItem* item) const;
    const NavigationBarAppearance& effectiveAppearance() const;

    NavigationBarAppearance m_appearance;
    QPointer<NavigationItem> m_item;
    QString m_backTitle;
    FittingLabel* m_title = nullptr;
    QToolButton* m_backButton = nullptr;
    QWidget* m_left = nullptr;
    QWidget* m_right = nullptr;
    QHBoxLayout* m_leftLayout = nullptr;
    QHBoxLayout* m_rightLayout = nullptr;
    QList<QPair<QPointer<BarButtonItem>, QToolButton*>> m_buttons;
};
