/*
 * Draws a ring around the focused control of one window, as a child of that window that takes
 * neither clicks nor focus. An event filter on the application turns keyboard mode on and off,
 * focusChanged records the target, and both lead to follow, which decides whether the ring shows
 * and where. While it shows, a timer repeats follow.
 */
#include "Kit/Controls/FocusRing.h"

#include "Kit/Drawing/AppColors.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>

namespace {
constexpr int ringWidth = 2;
// Outside the control, so that the ring hides nothing of it.
constexpr int ringGap = 2;
constexpr int margin = ringWidth + ringGap;
constexpr int followMs = 50;

bool movesFocus(int key)
{
    switch (key) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Escape:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return true;
    default:
        return false;
    }
}

} // namespace

FocusRing::FocusRing(QWidget* window)
    : QWidget(window)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    hide();
    m_follow.setInterval(followMs);
    connect(&m_follow, &QTimer::timeout, this, &FocusRing::follow);
    connect(qApp, &QApplication::focusChanged, this, &FocusRing::onFocusChanged);
    qApp->installEventFilter(this);
}

bool FocusRing::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
        if (!m_keyboard && movesFocus(static_cast<QKeyEvent*>(event)->key())) {
            m_keyboard = true;
            // The filter sees the key before the control does, so the focus may still move; follow
            // waits for the next turn of the event loop.
            QTimer::singleShot(0, this, &FocusRing::follow);
        }
        break;
    case QEvent::MouseButtonPress:
    case QEvent::TouchBegin:
        if (m_keyboard) {
            m_keyboard = false;
            follow();
        }
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

void FocusRing::onFocusChanged(QWidget*, QWidget* now)
{
    // Null when the application loses the focus, which makes follow hide the ring.
    m_target = now;
    follow();
}

void FocusRing::follow()
{
    QWidget* window = parentWidget();
    QWidget* target = m_target.data();
    const bool shown = m_keyboard && target && target != this && target->window() == window &&
                       target->isVisible() && !target->property("kitDrawsOwnFocus").toBool();
    if (!shown) {
        m_follow.stop();
        hide();
        return;
    }
    // What the control's scroll areas and screens leave of it on view.
    const QRect visible = target->visibleRegion().boundingRect();
    // A running timer is left on, so a control scrolled out of view gets its ring back when it
    // returns.
    if (visible.isEmpty()) {
        hide();
        return;
    }
    // A control of 100 by 40 at (20, 10) gets a frame of 108 by 48 at (16, 6).
    const QRect frame = QRect(target->mapTo(window, visible.topLeft()), visible.size())
                            .adjusted(-margin, -margin, margin, margin);
    // Followed often: only a move, a restack or a first show repaints.
    if (geometry() != frame)
        setGeometry(frame);
    // The last child is the topmost, so the ring is raised only when another widget has come above
    // it.
    if (window->children().constLast() != this)
        raise();
    if (isHidden())
        show();
    if (!m_follow.isActive())
        m_follow.start();
}

void FocusRing::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The pen is centred on its path; half its width of inset keeps the stroke inside the widget.
    const QRectF ring = QRectF(rect()).adjusted(ringWidth / 2.0, ringWidth / 2.0, -ringWidth / 2.0,
                                                -ringWidth / 2.0);
    // Round like the kit's controls, at most half the height (a pill for round buttons).
    const qreal radius = std::min<qreal>(10, ring.height() / 2);
    painter.setPen(QPen(AppColors::accentBlue(), ringWidth));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(ring, radius, radius);
}
