/*
 * Answers the accessibility tree's questions about a window from one test, activeLayer(): while a
 * modal layer holds a card, that layer is the window's single child, otherwise the plain widget
 * answers apply. childCount(), child() and indexOfChild() branch on the same test, so counts and
 * indexes agree. factory() creates these interfaces, and gives cards their dialog or alert role.
 */
#include "Kit/Popups/ModalWindowAccessible.h"

#include "Kit/Navigation/AppWindow.h"
#include "Kit/Popups/ModalCard.h"
#include "Kit/Popups/ModalLayer.h"

ModalWindowAccessible::ModalWindowAccessible(QWidget* window)
    : QAccessibleWidget(window, QAccessible::Window)
{}

ModalLayer* ModalWindowAccessible::activeLayer() const
{
    ModalLayer* layer = ModalLayer::of(widget());
    return layer && layer->card() ? layer : nullptr;
}

int ModalWindowAccessible::childCount() const
{
    return activeLayer() ? 1 : QAccessibleWidget::childCount();
}

QAccessibleInterface* ModalWindowAccessible::child(int index) const
{
    if (ModalLayer* layer = activeLayer())
        return index == 0 ? QAccessible::queryAccessibleInterface(layer) : nullptr;
    return QAccessibleWidget::child(index);
}

int ModalWindowAccessible::indexOfChild(const QAccessibleInterface* child) const
{
    if (ModalLayer* layer = activeLayer())
        return child && child->object() == layer ? 0 : -1;
    return QAccessibleWidget::indexOfChild(child);
}

QAccessibleInterface* ModalWindowAccessible::factory(const QString& className, QObject* object)
{
    if (className == QLatin1String("AppWindow"))
        if (auto* window = qobject_cast<AppWindow*>(object))
            return new ModalWindowAccessible(window);
    // Qt asks with the object's own class name first and then with those of its bases, so
    // comparing with the real class name answers at the first question, for subclasses of the card
    // too.
    if (auto* card = qobject_cast<ModalCard*>(object);
        card && card->metaObject()->className() == className)
        return new QAccessibleWidget(card, card->isAlert() ? QAccessible::AlertMessage
                                                           : QAccessible::Dialog);
    return nullptr;
}
