/*
 * Watches the mouse events of the whole application and redirects presses that narrowly miss a
 * small control. A press on no control is matched against the enlarged areas of the window's
 * controls, and the nearest match receives a copy moved inside its rectangle. That control is
 * remembered, so that the following moves and the release reach it too, although Qt sends them to
 * the widget first pressed.
 */
#include "Kit/Gestures/TouchTargets.h"

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMouseEvent>
#include <QWidget>

namespace {

bool isControl(const QWidget* widget)
{
    return qobject_cast<const QAbstractButton*>(widget) || qobject_cast<const QLineEdit*>(widget) ||
           qobject_cast<const QComboBox*>(widget) || qobject_cast<const QAbstractSlider*>(widget);
}

// The control a press on `widget` reaches: itself or the control it is part of.
const QWidget* owningControl(const QWidget* widget)
{
    // The climb ends at the window, so a control in a parent window never counts as the owner.
    for (const QWidget* up = widget; up && !up->isWindow(); up = up->parentWidget()) {
        if (isControl(up))
            return up;
    }
    return nullptr;
}

bool reachable(const QWidget* widget)
{
    return widget->isVisible() && widget->isEnabled() &&
           !widget->testAttribute(Qt::WA_TransparentForMouseEvents);
}

} // namespace

void TouchTargets::install()
{
    // The application owns the filter; the QPointer turns null when the filter is destroyed, so a
    // later call can install a new one.
    static QPointer<TouchTargets> filter;
    if (filter || !qApp)
        return;
    filter = new TouchTargets(qApp);
    qApp->installEventFilter(filter);
}

QRect TouchTargets::area(const QWidget* control)
{
    const QWidget* window = control->window();
    QRect rect(control->mapTo(window, QPoint(0, 0)), control->size());
    const int growX = std::max(0, minimumSide - rect.width());
    const int growY = std::max(0, minimumSide - rect.height());
    // Splits the growth so that odd amounts still add up: a width of 21 grows by 23, 11 on the
    // left and 12 on the right, giving 44.
    rect.adjust(-growX / 2, -growY / 2, growX - growX / 2, growY - growY / 2);
    return rect.intersected(window->rect());
}

QWidget* TouchTargets::controlAround(QWidget* window, const QPoint& windowPoint)
{
    // A press on a control or one of its parts needs no help and takes the ordinary path.
    if (QWidget* hit = window->childAt(windowPoint); hit && owningControl(hit))
        return nullptr;
    QWidget* best = nullptr;
    int bestDistance = std::numeric_limits<int>::max();
    for (QWidget* control : window->findChildren<QWidget*>()) {
        if (!isControl(control) || !reachable(control))
            continue;
        const QRect own(control->mapTo(window, QPoint(0, 0)), control->size());
        if (own.height() >= minimumSide && own.width() >= minimumSide)
            continue;
        if (!area(control).contains(windowPoint))
            continue;
        // A control under a popup or an overlay takes no taps, near it or not.
        if (const QWidget* top = window->childAt(own.center());
            !top || owningControl(top) != control)
            continue;
        // Enlarged areas of neighbours can overlap, so the nearest centre wins; on a tie the
        // control found first stays.
        const int distance = (own.center() - windowPoint).manhattanLength();
        if (distance < bestDistance) {
            best = control;
            bestDistance = distance;
        }
    }
    return best;
}

bool TouchTargets::forward(QWidget* target, QMouseEvent* event)
{
    // Delivered at the nearest point of the control, so that it counts as a tap on it.
    const QRect inside = target->rect().adjusted(0, 0, -1, -1);
    QPoint local = target->mapFromGlobal(event->globalPosition().toPoint());
    // A tap 8 px left of the control has local x = -8 and is moved to 0.
    local.setX(std::clamp(local.x(), inside.left(), inside.right()));
    local.setY(std::clamp(local.y(), inside.top(), inside.bottom()));
    QMouseEvent moved(event->type(), QPointF(local), QPointF(target->mapToGlobal(local)),
                      event->button(), event->buttons(), event->modifiers(),
                      event->pointingDevice());
    // The copy passes through this same filter again, but its receiver is the control itself, so
    // eventFilter returns false and it is delivered normally.
    QApplication::sendEvent(target, &moved);
    return true;
}

bool TouchTargets::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease &&
        type != QEvent::MouseButtonDblClick && type != QEvent::MouseMove)
        return false;
    if (!watched->isWidgetType())
        return false;
    auto* widget = static_cast<QWidget*>(watched);
    auto* mouse = static_cast<QMouseEvent*>(event);
    // Events already addressed to the remembered control skip this block, otherwise forwarding
    // would repeat itself.
    if (m_grabbed && widget != m_grabbed) {
        if (type == QEvent::MouseButtonRelease) {
            // Forgets the control before forwarding, because the release may run handlers that
            // start something new.
            QPointer<QWidget> target = m_grabbed;
            m_grabbed = nullptr;
            return target ? forward(target, mouse) : false;
        }
        if (type == QEvent::MouseMove)
            return forward(m_grabbed, mouse);
    }
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonDblClick)
        return false;
    if (owningControl(widget))
        return false;
    QWidget* window = widget->window();
    const QPoint point = widget->mapTo(window, mouse->position().toPoint());
    QWidget* target = controlAround(window, point);
    if (!target)
        return false;
    m_grabbed = target;
    // Returning true consumes the original event, so the widget under the pointer does not react
    // as well.
    return forward(target, mouse);
}
