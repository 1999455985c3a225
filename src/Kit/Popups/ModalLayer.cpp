/*
 * Shows cards one at a time over a dimmed window and keeps input from the page beneath. enqueue()
 * adopts a card; showNext() moves it from m_queue to m_card, starts blocking and brings it in.
 * remove() takes it out and calls showNext() again, which shows the next card or fades the dim and
 * gives the focus back. m_card is cleared as soon as a card starts to leave, and much of the code
 * depends on that. The event filter watches the window for resizes and new children and, while
 * blocking, the whole application.
 */
#include "Kit/Popups/ModalLayer.h"

#include "Kit/Animation/Animator.h"
#include "Kit/Animation/SPAnimation.h"
#include "Kit/Animation/SPAnimationSpring.h"
#include "Kit/Animation/ViewAnimation.h"
#include "Kit/Drawing/Layer.h"
#include "Kit/Popups/ModalCard.h"

#include <QAccessible>
#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QShortcut>

namespace {

// of() finds a window's layer by this object name, so the constructor has to set the same one.
constexpr char layerName[] = "modalLayer";

// Alerts grow into place from a little larger, as they do on phones.
constexpr qreal alertStartScale = 1.12;
constexpr double leaveSeconds = 0.2;

} // namespace

ModalLayer::ModalLayer(QWidget* window)
    : QWidget(window)
{
    setObjectName(QLatin1String(layerName));
    setAttribute(Qt::WA_NoMousePropagation);
    setGeometry(window->rect());
    window->installEventFilter(this);
    hide();
}

ModalLayer::~ModalLayer()
{
    // The cards go with the layer; none of them may call back into it meanwhile.
    for (ModalCard* card : findChildren<ModalCard*>(Qt::FindDirectChildrenOnly))
        card->m_layer = nullptr;
    setBlocking(false);
}

// Takes any widget and looks in its top-level window, so all widgets of a window share one layer.
// Without `create` the result may be null, which shownCard() reads as no card.
ModalLayer* ModalLayer::of(QWidget* window, bool create)
{
    QWidget* top = window ? window->window() : nullptr;
    if (!top)
        return nullptr;
    auto* layer = top->findChild<ModalLayer*>(QLatin1String(layerName), Qt::FindDirectChildrenOnly);
    if (!layer && create)
        layer = new ModalLayer(top);
    return layer;
}

ModalCard* ModalLayer::shownCard(const QWidget* widget)
{
    ModalLayer* layer = of(const_cast<QWidget*>(widget));
    return layer ? layer->card() : nullptr;
}

ModalCard* ModalLayer::card() const
{
    return m_card;
}

bool ModalLayer::isActive() const
{
    return m_card || !waiting().isEmpty();
}

QList<ModalCard*> ModalLayer::waiting() const
{
    QList<ModalCard*> cards;
    // A card destroyed while waiting reads as null and is skipped.
    for (const auto& card : m_queue) {
        if (card)
            cards << card.data();
    }
    return cards;
}

void ModalLayer::setDim(qreal dim)
{
    m_dim = dim;
    update();
}

void ModalLayer::enqueue(ModalCard* card, bool animated)
{
    // A card already shown or waiting here is left as it is, so asking twice does not show it
    // twice.
    if (!card || card == m_card || m_queue.contains(card))
        return;
    card->m_layer = this;
    // The layer becomes the card's owner, so a waiting card is deleted with the window.
    card->setParent(this);
    card->hide();
    m_queue << card;
    // While a card is leaving, m_card is already null, so a card added then shows at once; the end
    // of the leave animation finds m_card set and starts nothing.
    if (!m_card)
        showNext(animated);
}

void ModalLayer::showNext(bool animated)
{
    while (!m_queue.isEmpty() && !m_queue.first())
        m_queue.removeFirst();
    if (m_queue.isEmpty()) {
        if (m_card)
            return;
        // The last card has gone: the dim fades, the page is live again (a press while it
        // fades reaches the page, not the fading dim).
        setBlocking(false);
        setAttribute(Qt::WA_TransparentForMouseEvents, true);
        // A card may be added during the fade; the isActive() check then keeps this late callback
        // from hiding the layer under it.
        const auto hideLayer = [guard = QPointer<ModalLayer>(this)](bool) {
            if (guard && !guard->isActive())
                guard->hide();
        };
        if (animated && isVisible() && !Animator::instant())
            SPAnimation::animate(
                fadeMs / 1000.0, 0, AnimationOptionCurveEaseInOut,
                [this] { ViewAnimation::setProperty(this, "dim", 0.0); }, hideLayer);
        else {
            ViewAnimation::setProperty(this, "dim", 0.0);
            hideLayer(true);
        }
        // The focus returns to the page's widget unless it has been destroyed, hidden or disabled
        // meanwhile.
        if (m_focusBefore && m_focusBefore->isVisible() && m_focusBefore->isEnabled())
            m_focusBefore->setFocus(Qt::OtherFocusReason);
        m_focusBefore = nullptr;
        return;
    }
    // Kept for remove(), which brings in the following card in the same way, animated or not.
    m_animated = animated;
    ModalCard* card = m_queue.takeFirst();
    const bool wasActive = isVisible();
    // The page's focus is noted only when the layer comes up from hidden. From one card to the
    // next the focus is in the layer, and the widget noted first must be kept.
    if (!wasActive) {
        QWidget* focused = parentWidget()->focusWidget();
        m_focusBefore = focused && !isAncestorOf(focused) ? focused : nullptr;
    }
    m_card = card;
    setGeometry(parentWidget()->rect());
    setAttribute(Qt::WA_TransparentForMouseEvents, false);
    show();
    raise();
    setBlocking(true);
    const bool animate = animated && parentWidget()->isVisible() && !Animator::instant();
    // Between one card and the next the dim stays at 1 and does not fade in again.
    if (m_dim < 1) {
        if (animate)
            SPAnimation::animate(fadeMs / 1000.0, 0, AnimationOptionCurveEaseInOut,
                                 [this] { ViewAnimation::setProperty(this, "dim", 1.0); });
        else
            ViewAnimation::setProperty(this, "dim", 1.0);
    }
    const QRect target = card->placeIn(rect());
    if (animate && card->placement() == ModalCard::Placement::Bottom) {
        // The sheet starts with its top on the layer's bottom edge: in a layer 800 high with a
        // target y of 500 it is moved down by 300, to y 800.
        card->setGeometry(target.translated(0, height() - target.y()));
        card->show();
        SPAnimationSpring::animate(springSeconds, 0, 1.0, 0.8, AnimationOptionNone,
                                   [card, target] { ViewAnimation::setFrame(card, target); });
    } else if (animate) {
        card->setGeometry(target);
        Layer::of(card)->setOpacity(0);
        Layer::of(card)->setScale(alertStartScale);
        card->show();
        SPAnimationSpring::animate(springSeconds, 0, 1.0, 0.8, AnimationOptionNone, [card] {
            ViewAnimation::setAlpha(card, 1);
            ViewAnimation::setTransform(card, 1);
        });
    } else {
        card->setGeometry(target);
        card->show();
    }
    card->raise();
    // The focus goes to the card itself and not to a button, so Return gives the default action
    // until the user moves to a control.
    card->setFocus(Qt::PopupFocusReason);
    if (QAccessible::isActive()) {
        QAccessibleEvent event(card,
                               card->isAlert() ? QAccessible::Alert : QAccessible::DialogStart);
        QAccessible::updateAccessibility(&event);
    }
}

void ModalLayer::forget(ModalCard* card)
{
    // Called from the card's destructor, while it is still a ModalCard: QObject::destroyed
    // would come from ~QWidget, where guarded pointers to the card still point at what is by
    // then only a QWidget.
    m_queue.removeIf([card](const QPointer<ModalCard>& waiting) { return waiting == card; });
    // If the destroyed card was only waiting, leaving the queue is enough and the shown card
    // stays.
    if (m_card != card)
        return;
    // Deleted while shown, without leaving: the next card shows, or the page is live.
    m_card = nullptr;
    showNext(false);
}

void ModalLayer::remove(ModalCard* card, bool animated)
{
    if (!card)
        return;
    // A waiting card was not on screen, so it needs no animation and no successor.
    if (card != m_card) {
        m_queue.removeAll(card);
        card->deleteLater();
        return;
    }
    // Cleared before the animation starts, so that a window resize no longer puts the leaving card
    // back in its place and a press on the dim no longer cancels it.
    m_card = nullptr;
    card->setAttribute(Qt::WA_TransparentForMouseEvents);
    if (QAccessible::isActive()) {
        QAccessibleEvent event(card, QAccessible::DialogEnd);
        QAccessible::updateAccessibility(&event);
    }
    const bool animate = animated && isVisible() && !Animator::instant();
    QPointer<ModalCard> guard(card);
    // The card or the layer may be destroyed before the animation ends, so both are checked
    // through guarded pointers. The next card waits until this one has gone.
    const auto gone = [this, guard, layer = QPointer<ModalLayer>(this)](bool) {
        if (guard) {
            guard->hide();
            guard->deleteLater();
        }
        if (layer && !m_card)
            showNext(m_animated);
    };
    if (!animate) {
        gone(true);
        return;
    }
    // Focus stays on the layer while the card leaves, never on the page below.
    setFocus(Qt::OtherFocusReason);
    if (card->placement() == ModalCard::Placement::Bottom) {
        const QRect below = card->geometry().translated(0, height() - card->y());
        SPAnimation::animate(
            leaveSeconds, 0, AnimationOptionCurveEaseIn,
            [card, below] { ViewAnimation::setFrame(card, below); }, gone);
    } else {
        SPAnimation::animate(
            leaveSeconds, 0, AnimationOptionCurveEaseIn,
            [card] { ViewAnimation::setAlpha(card, 0); }, gone);
    }
}

// The layer takes the window's new size first, because placeIn() measures the card against rect().
void ModalLayer::placeCard()
{
    setGeometry(parentWidget()->rect());
    if (m_card)
        m_card->setGeometry(m_card->placeIn(rect()));
}

void ModalLayer::setBlocking(bool on)
{
    // showNext() asks for blocking with each card, but the filter goes on once and stays until the
    // queue has run out.
    if (on == m_blocking)
        return;
    m_blocking = on;
    if (on)
        qApp->installEventFilter(this);
    else
        qApp->removeEventFilter(this);
}

// Tells the page's widgets from the layer and what is inside it. Widgets in other top-level
// windows do not count as outside, so they keep their input.
bool ModalLayer::isOutside(const QWidget* widget) const
{
    return widget != this && widget->window() == window() && !isAncestorOf(widget);
}

bool ModalLayer::eventFilter(QObject* watched, QEvent* event)
{
    // Events sent to the window itself are let through, blocking or not.
    if (watched == parentWidget()) {
        // ChildAdded comes while the new child may still be under construction, so raise() is
        // queued to run after it has taken its place on top.
        if (event->type() == QEvent::Resize)
            placeCard();
        else if (event->type() == QEvent::ChildAdded && isVisible())
            // Screens presented meanwhile go under the layer.
            QMetaObject::invokeMethod(
                this, [this] { raise(); }, Qt::QueuedConnection);
        return false;
    }
    if (!m_blocking)
        return false;
    // A shortcut of the page (one of its QShortcut objects) stays silent.
    if (event->type() == QEvent::Shortcut) {
        if (auto* shortcut = qobject_cast<QShortcut*>(watched)) {
            auto* owner = qobject_cast<QWidget*>(shortcut->parent());
            // A shortcut whose parent is not a widget can't be placed in a window and is let
            // through.
            return owner && isOutside(owner);
        }
        return false;
    }
    if (!watched->isWidgetType())
        return false;
    auto* widget = static_cast<QWidget*>(watched);
    switch (event->type()) {
    case QEvent::ShortcutOverride:
        // For a page widget, accepting the override makes Qt send the key as an ordinary press
        // instead of firing a shortcut, and that press is swallowed below. Widgets in the card
        // handle the override themselves.
        if (!isOutside(widget))
            return false;
        event->accept();
        return true;
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::ContextMenu:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
    case QEvent::InputMethod:
        return isOutside(widget);
    case QEvent::FocusIn:
        if (isOutside(widget) && widget != parentWidget()) {
            // Focus that wanders to the page comes back to the card.
            QMetaObject::invokeMethod(
                this,
                [this] {
                    // Queued so that the current focus change finishes first; by then the card may
                    // have gone, hence the check.
                    if (m_card)
                        m_card->setFocus(Qt::OtherFocusReason);
                },
                Qt::QueuedConnection);
        }
        return false;
    default:
        return false;
    }
}

void ModalLayer::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // The clamp keeps the alpha in range should the animated value pass either end. At m_dim 0.5
    // the dim has half its full alpha.
    painter.fillRect(rect(),
                     QColor(0, 0, 0, qRound(255 * dimAlpha * std::clamp<qreal>(m_dim, 0, 1))));
}

void ModalLayer::mousePressEvent(QMouseEvent* event)
{
    // Presses on the dim end here, also while a card is leaving and m_card is null.
    event->accept();
    // A press on the dim cancels a sheet; an alert wants an answer.
    if (m_card && m_card->placement() == ModalCard::Placement::Bottom &&
        !m_card->geometry().contains(event->position().toPoint()))
        m_card->cancel();
}

void ModalLayer::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
}

void ModalLayer::wheelEvent(QWheelEvent* event)
{
    event->accept();
}
