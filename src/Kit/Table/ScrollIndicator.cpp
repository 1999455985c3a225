/*
 * Draws a thin thumb along the right edge of a scroll area in place of its scroll bars, which are
 * switched off but still supply range and position. Each change of the scroll value sets the
 * opacity to full and starts a fade that holds before it falls to zero. The opacity also decides
 * whether the widget is visible. Event filters on the area and its viewport keep the strip
 * aligned.
 */
#include "Kit/Table/ScrollIndicator.h"

#include "Kit/Animation/Animator.h"
#include "Kit/Drawing/Appearance.h"

#include <QAbstractScrollArea>
#include <QEvent>
#include <QPainter>
#include <QPropertyAnimation>
#include <QScrollBar>

namespace {

constexpr char indicatorName[] = "scrollIndicator";

// Full opacity for the first part of the animation, then a linear fade.
qreal holdThenFade(qreal progress)
{
    if (progress <= ScrollIndicator::holdFraction)
        return 0;
    // Stretches the rest of the time over 0 to 1: if the hold were 0.6, progress 0.8 would give
    // 0.5, a thumb at half opacity.
    return (progress - ScrollIndicator::holdFraction) / (1 - ScrollIndicator::holdFraction);
}

} // namespace

ScrollIndicator* ScrollIndicator::of(const QAbstractScrollArea* area)
{
    // Looks at direct children only, so the indicator of a scroll area nested inside this one is
    // not mistaken for its own.
    return area ? area->findChild<ScrollIndicator*>(QLatin1String(indicatorName),
                                                    Qt::FindDirectChildrenOnly)
                : nullptr;
}

ScrollIndicator* ScrollIndicator::attach(QAbstractScrollArea* area)
{
    if (!area)
        return nullptr;
    // Makes repeated calls harmless: the signals and filters are connected once for each area.
    if (ScrollIndicator* existing = of(area))
        return existing;
    return new ScrollIndicator(area);
}

ScrollIndicator::ScrollIndicator(QAbstractScrollArea* area)
    : QWidget(area)
    , m_area(area)
    , m_bar(area->verticalScrollBar())
{
    setObjectName(QLatin1String(indicatorName));
    // Lets clicks and drags on the strip reach the viewport under it.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    connect(m_bar, &QScrollBar::valueChanged, this, &ScrollIndicator::flash);
    connect(m_bar, &QScrollBar::rangeChanged, this, [this] {
        // When the content shrinks to fit, the thumb goes at once instead of waiting for its fade.
        if (!scrollable())
            setOpacity(0);
        update();
    });
    area->installEventFilter(this);
    area->viewport()->installEventFilter(this);
    place();
    hide();
}

bool ScrollIndicator::scrollable() const
{
    return m_bar && m_bar->maximum() > m_bar->minimum();
}

void ScrollIndicator::setOpacity(qreal opacity)
{
    m_opacity = std::clamp(opacity, 0.0, 1.0);
    setVisible(m_opacity > 0);
    if (isVisible())
        raise();
    update();
}

void ScrollIndicator::flash()
{
    // An older fade left running would go on lowering the opacity that is set to 1 below.
    if (m_fade)
        m_fade->stop();
    if (!scrollable()) {
        setOpacity(0);
        return;
    }
    setOpacity(1);
    QEasingCurve curve;
    curve.setCustomType(holdThenFade);
    m_fade = Animator::animate(this, "opacity", 0.0, fadeMs, curve);
}

void ScrollIndicator::place()
{
    if (!m_area)
        return;
    const QRect viewport = m_area->viewport()->geometry();
    const int width = thickness + 2 * edgeInset;
    // QRect's right() is the last pixel inside, hence the + 1: a strip 8 wide on a viewport 400
    // wide at x = 0 starts at x = 392.
    setGeometry(viewport.right() + 1 - width, viewport.top(), width, viewport.height());
}

QRectF ScrollIndicator::thumbRect() const
{
    if (!scrollable())
        return {};
    const qreal track = height() - 2.0 * edgeInset;
    const qreal range = m_bar->maximum() - m_bar->minimum();
    // Counts a page step of 0 as 1, so the length stays proportional to something positive.
    const qreal page = std::max(1, m_bar->pageStep());
    // The thumb takes the visible share of the content: a track of 400 with range 600 and page 200
    // gives 100. The minimum keeps it visible in very long content.
    const qreal length = std::clamp(track * page / (range + page), qreal(minimumThumb), track);
    // The range is above 0 here because of the check at the top. Halfway through, the thumb of 100
    // on a track of 400 is moved down by 150.
    const qreal fraction = (m_bar->value() - m_bar->minimum()) / range;
    return QRectF(edgeInset, edgeInset + (track - length) * fraction, thickness, length);
}

void ScrollIndicator::paintEvent(QPaintEvent*)
{
    const QRectF thumb = thumbRect();
    if (thumb.isEmpty() || m_opacity <= 0)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(m_opacity);
    // Grey that reads on both appearances' backgrounds, as the phone's indicator does.
    QColor color = Appearance::isDark(this) ? QColor(255, 255, 255, 130) : QColor(0, 0, 0, 110);
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    painter.drawRoundedRect(thumb, thickness / 2.0, thickness / 2.0);
}

bool ScrollIndicator::eventFilter(QObject* watched, QEvent* event)
{
    // Placing moves only the indicator, not the watched widgets, and the event then continues on
    // its normal way.
    if (event->type() == QEvent::Resize || event->type() == QEvent::Move ||
        event->type() == QEvent::LayoutRequest)
        place();
    return QWidget::eventFilter(watched, event);
}
