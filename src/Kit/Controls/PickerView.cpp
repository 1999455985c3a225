/*
 * Shows wheels of rows side by side, each drawn as a drum, turned by drag, click, mouse wheel or
 * keys. A wheel's position is an offset in pixels, with row r centred at r * rowHeight, and the
 * selected row is computed from it. Input that turns a wheel ends in scrollTo, which jumps or
 * animates the offset; settle then snaps to a row and tells the delegate if it differs from the
 * last one reported. Row counts are read in reloadAllComponents and kept, while titles and colours
 * are asked for at each paint.
 */
#include "Kit/Controls/PickerView.h"

#include "Kit/Animation/Animator.h"
#include "Kit/Controls/PickerViewAccessible.h"

#include <QAccessible>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>
#include <cmath>

PickerView::PickerView(QWidget* parent)
    : QWidget(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    // With touch events not accepted, Qt turns a finger's touch into mouse events, which the drag
    // handlers below take.
    setAttribute(Qt::WA_AcceptTouchEvents, false);
}

void PickerView::setDataSource(PickerViewDataSource* dataSource)
{
    m_dataSource = dataSource;
    reloadAllComponents();
}

void PickerView::reloadAllComponents()
{
    const int components = m_dataSource ? std::max(0, m_dataSource->numberOfComponents(this)) : 0;
    // Running animations go before the wheels are replaced, so that none moves a wheel of the new
    // list. A turn cut short this way is not reported.
    for (Wheel& wheel : m_wheels)
        delete wheel.settle;
    QList<Wheel> wheels(components);
    for (int c = 0; c < components; ++c) {
        wheels[c].rows = std::max(0, m_dataSource->numberOfRows(this, c));
        // A wheel that was there before goes back to its last reported row, cut to the new count:
        // reported row 9 with 5 rows left becomes row 4. The delegate is not told of such a
        // change.
        if (c < m_wheels.size()) {
            wheels[c].reported =
                std::clamp(m_wheels[c].reported, 0, std::max(0, wheels[c].rows - 1));
            wheels[c].offset = wheels[c].reported * rowHeight;
        }
    }
    m_wheels = wheels;
    m_focused = std::clamp(m_focused, 0, std::max(0, components - 1));
    update();
}

int PickerView::numberOfRows(int component) const
{
    return component >= 0 && component < m_wheels.size() ? m_wheels[component].rows : 0;
}

int PickerView::selectedRow(int component) const
{
    if (component < 0 || component >= m_wheels.size() || m_wheels[component].rows == 0)
        return -1;
    const Wheel& wheel = m_wheels[component];
    // Rounds to the nearest row, so halfway through a turn the answer changes. The clamp is needed
    // because a drag can pull the offset past either end.
    return std::clamp(int(std::lround(wheel.offset / rowHeight)), 0, wheel.rows - 1);
}

void PickerView::selectRow(int row, int component, bool animated)
{
    if (component < 0 || component >= m_wheels.size() || m_wheels[component].rows == 0)
        return;
    row = std::clamp(row, 0, m_wheels[component].rows - 1);
    // Recorded before the scroll, so that settling on this row later does not tell the delegate
    // about a choice the code made.
    m_wheels[component].reported = row;
    scrollTo(component, row * rowHeight, animated ? 300 : 0, false);
    announceRow(component);
}

void PickerView::turnTo(int row, int component)
{
    if (component < 0 || component >= m_wheels.size() || m_wheels[component].rows == 0)
        return;
    row = std::clamp(row, 0, m_wheels[component].rows - 1);
    // Unlike selectRow, this leaves the reported row alone, so settle sees the difference and
    // tells the delegate.
    scrollTo(component, row * rowHeight, 180, true);
}

QString PickerView::rowTitle(int row, int component) const
{
    if (!m_delegate || row < 0 || row >= numberOfRows(component))
        return {};
    return m_delegate->titleForRow(const_cast<PickerView*>(this), row, component);
}

void PickerView::announceRow(int component)
{
    if (!QAccessible::isActive())
        return;
    const int row = selectedRow(component);
    if (row < 0)
        return;
    // The child index has to match the numbering of PickerViewAccessible, so it is asked for
    // there.
    const int child = PickerViewAccessible::indexOf(this, row, component);
    QAccessibleEvent selection(this, QAccessible::Selection);
    selection.setChild(child);
    QAccessible::updateAccessibility(&selection);
    // The focus event is sent only for the wheel the keys act on; a change in another wheel is
    // announced as a selection alone.
    if (hasFocus() && component == m_focused) {
        QAccessibleEvent focus(this, QAccessible::Focus);
        focus.setChild(child);
        QAccessible::updateAccessibility(&focus);
    }
}

void PickerView::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    announceRow(m_focused);
}

QSize PickerView::sizeHint() const
{
    return {300, 216};
}

QRectF PickerView::columnRect(int component) const
{
    // At least one column, so that an empty picker does not divide by zero.
    const int count = std::max(1, int(m_wheels.size()));
    const qreal w = qreal(width()) / count;
    return {w * component, 0, w, qreal(height())};
}

int PickerView::componentAt(qreal x) const
{
    if (m_wheels.isEmpty())
        return -1;
    const qreal w = qreal(width()) / m_wheels.size();
    // The clamp covers the edges: with three wheels in 300 pixels, x = 300 would give column 3 and
    // becomes 2.
    return std::clamp(int(x / w), 0, int(m_wheels.size()) - 1);
}

void PickerView::scrollTo(int component, qreal offset, int milliseconds, bool report)
{
    Wheel& wheel = m_wheels[component];
    // An animation stopped partway does not emit finished, so the interrupted turn is not
    // reported. The new one starts from the offset reached so far. The component must be valid
    // here; callers check it.
    if (wheel.settle) {
        wheel.settle->stop();
        wheel.settle->deleteLater();
        wheel.settle = nullptr;
    }
    // Without an animation there is no finished signal, so settle is called directly and the
    // delegate still hears of the turn.
    if (milliseconds <= 0 || Animator::instant() || !isVisible()) {
        wheel.offset = offset;
        update();
        if (report)
            settle(component, true);
        return;
    }
    auto* animation = new QVariantAnimation(this);
    wheel.settle = animation;
    animation->setStartValue(wheel.offset);
    animation->setEndValue(offset);
    animation->setDuration(milliseconds);
    animation->setEasingCurve(QEasingCurve::OutCubic);
    connect(animation, &QVariantAnimation::valueChanged, this,
            [this, component](const QVariant& v) {
                // The wheel is looked up by index at each step, since a reload replaces the list
                // and a kept reference would dangle.
                if (component < m_wheels.size()) {
                    m_wheels[component].offset = v.toReal();
                    update();
                }
            });
    connect(animation, &QVariantAnimation::finished, this, [this, component, animation, report]() {
        // Only the animation the wheel still holds may settle it; one that has been replaced must
        // not report.
        if (component < m_wheels.size() && m_wheels[component].settle == animation) {
            // Cleared before settle, because the delegate may respond by reloading or selecting a
            // row, and that would delete or stop this animation while its signal is still being
            // delivered.
            m_wheels[component].settle = nullptr;
            if (report)
                settle(component, true);
        }
        animation->deleteLater();
    });
    animation->start();
}

void PickerView::settle(int component, bool report)
{
    const int row = selectedRow(component);
    if (row < 0)
        return;
    Wheel& wheel = m_wheels[component];
    wheel.offset = row * rowHeight;
    update();
    // Turning away and back to the reported row tells the delegate nothing. The reported row is
    // stored before the call, so a nested settle does not repeat it, and the call comes last
    // because a reload in the delegate would leave `wheel` dangling.
    if (report && row != wheel.reported) {
        wheel.reported = row;
        announceRow(component);
        if (m_delegate)
            m_delegate->didSelectRow(this, row, component);
    }
}

qreal PickerView::drumRadius() const
{
    // Half the height puts a row one radius away at the widget's edge. The floor of one row keeps
    // the divisions by the radius valid when the widget has no height.
    return std::max<qreal>(rowHeight, height() / 2.0);
}

qreal PickerView::distanceAt(qreal y) const
{
    // The inverse of the drum in paintEvent: y = centre + radius * sin(distance / radius * pi/2).
    const qreal radius = drumRadius();
    // Clamped because a release can fall outside the widget, where asin has no result. With a
    // height of 200 and a radius of 100, y = 150 gives a sine of 0.5 and so a distance of about
    // 33, not 50.
    const qreal sine = std::clamp((y - height() / 2.0) / radius, -1.0, 1.0);
    return std::asin(sine) * radius / (M_PI / 2.0);
}

QRect PickerView::rowRect(int row, int component) const
{
    if (component < 0 || component >= m_wheels.size() || row < 0 || row >= m_wheels[component].rows)
        return {};
    const qreal radius = drumRadius();
    const qreal distance = row * rowHeight - m_wheels[component].offset;
    const qreal angle = std::clamp(distance / radius, -1.0, 1.0) * (M_PI / 2.0);
    const qreal squash = std::cos(angle);
    // The same projection and cut-off as in paintEvent, so a row that is not drawn has an empty
    // rectangle. The limit is reached at about 0.96 of the radius from the centre.
    if (squash <= 0.06)
        return {};
    const qreal y = height() / 2.0 + radius * std::sin(angle);
    const QRectF column = columnRect(component);
    const qreal h = rowHeight * squash;
    return QRectF(column.left(), y - h / 2, column.width(), h).toAlignedRect();
}

void PickerView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const qreal centreY = height() / 2.0;
    const qreal radius = drumRadius();
    for (int c = 0; c < m_wheels.size(); ++c) {
        const Wheel& wheel = m_wheels[c];
        const QRectF column = columnRect(c);
        painter.save();
        painter.setClipRect(column);
        // Visits only rows within about a radius. If rowHeight were 30, a radius of 100 and an
        // offset of 300 would give rows 6 to 14; the outermost two lie 120 away and are dropped by
        // the squash test. A wheel without rows gets last = -1 and draws nothing.
        const int first = std::max(0, int(std::floor((wheel.offset - radius) / rowHeight)));
        const int last =
            std::min(wheel.rows - 1, int(std::ceil((wheel.offset + radius) / rowHeight)));
        for (int r = first; r <= last; ++r) {
            // Rows sit on a drum: the further from the centre, the flatter and fainter.
            const qreal distance = r * rowHeight - wheel.offset;
            const qreal angle = std::clamp(distance / radius, -1.0, 1.0) * (M_PI / 2.0);
            const qreal y = centreY + radius * std::sin(angle);
            const qreal squash = std::max(0.05, std::cos(angle));
            if (squash <= 0.06)
                continue;
            QColor color;
            if (m_delegate)
                color = m_delegate->titleColorForRow(this, r, c);
            if (!color.isValid())
                color = palette().color(QPalette::Text);
            painter.save();
            // The origin moves to the row's centre first, so the scaling flattens the text towards
            // its own middle line and leaves its width alone.
            painter.translate(column.center().x(), y);
            painter.scale(1.0, squash);
            // Full strength at the centre; at half the radius the angle is 45 degrees, squash
            // squared is 0.5 and the opacity 0.625.
            painter.setOpacity(0.25 + 0.75 * squash * squash);
            QFont font = this->font();
            // pointSizeF is -1 for a font set in pixels, hence the fixed size.
            font.setPointSizeF(font.pointSizeF() > 0 ? font.pointSizeF() * 1.4 : 15);
            painter.setFont(font);
            painter.setPen(color);
            const QString text = m_delegate ? m_delegate->titleForRow(this, r, c) : QString();
            painter.drawText(
                QRectF(-column.width() / 2 + 6, -rowHeight / 2.0, column.width() - 12, rowHeight),
                Qt::AlignCenter,
                QFontMetricsF(font).elidedText(text, Qt::ElideRight, column.width() - 12));
            painter.restore();
        }
        painter.restore();
    }
    // With a single wheel there is no choice to mark, so the line is left out.
    if (hasFocus() && m_wheels.size() > 1) {
        const QRectF column = columnRect(m_focused);
        painter.setPen(QPen(palette().color(QPalette::Highlight), 2));
        painter.drawLine(QPointF(column.left() + 8, height() - 2),
                         QPointF(column.right() - 8, height() - 2));
    }
}

void PickerView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    event->accept();
    m_dragComponent = componentAt(event->position().x());
    if (m_dragComponent < 0)
        return;
    m_focused = m_dragComponent;
    Wheel& wheel = m_wheels[m_dragComponent];
    // Pressing a turning wheel catches it where it is; the release then picks the row.
    if (wheel.settle) {
        wheel.settle->stop();
        wheel.settle->deleteLater();
        wheel.settle = nullptr;
    }
    m_dragStartY = m_lastY = event->position().y();
    m_dragStartOffset = wheel.offset;
    m_lastTime = event->timestamp();
    m_velocity = 0;
    m_dragged = false;
}

void PickerView::mouseMoveEvent(QMouseEvent* event)
{
    if (m_dragComponent < 0 || !(event->buttons() & Qt::LeftButton))
        return;
    event->accept();
    const qreal y = event->position().y();
    // Movement of up to 4 pixels still counts as a click. Once passed, the flag stays set, even if
    // the pointer comes back to where it started.
    if (std::abs(y - m_dragStartY) > 4)
        m_dragged = true;
    if (!m_dragged)
        return;
    Wheel& wheel = m_wheels[m_dragComponent];
    const qreal maximum = std::max(0, wheel.rows - 1) * rowHeight;
    // Moving down lowers the offset, towards earlier rows. Pulling 60 pixels down from row 0 gives
    // -60, which the resistance below turns into -20.
    qreal offset = m_dragStartOffset - (y - m_dragStartY);
    // Past the ends the wheel resists.
    if (offset < 0)
        offset /= 3;
    else if (offset > maximum)
        offset = maximum + (offset - maximum) / 3;
    wheel.offset = offset;
    const qint64 dt = qint64(event->timestamp()) - m_lastTime;
    // Pixels per second along the wheel, smoothed with the newest step weighing most: from rest,
    // 10 pixels up in 20 ms is 500, which gives 350. Events with equal timestamps are skipped to
    // avoid dividing by zero.
    if (dt > 0)
        m_velocity = 0.3 * m_velocity + 0.7 * ((m_lastY - y) * 1000.0 / dt);
    m_lastY = y;
    m_lastTime = event->timestamp();
    update();
}

void PickerView::mouseReleaseEvent(QMouseEvent* event)
{
    if (m_dragComponent < 0 || event->button() != Qt::LeftButton)
        return;
    event->accept();
    const int component = m_dragComponent;
    // The drag ends before scrollTo, which may call the delegate at once.
    m_dragComponent = -1;
    Wheel& wheel = m_wheels[component];
    if (wheel.rows == 0)
        return;
    qreal target;
    if (m_dragged) {
        // Momentum: the wheel coasts on for a while after the hand lets go.
        target = wheel.offset + m_velocity * 0.25;
    } else {
        // A click on a row off the centre turns that row in. Rows are drawn on a drum, so
        // the pixels from the centre are mapped back to the distance along the wheel.
        target = wheel.offset + distanceAt(event->position().y());
    }
    // The clamp also brings back a wheel dragged past its ends or thrown beyond them.
    const int row = std::clamp(int(std::lround(target / rowHeight)), 0, wheel.rows - 1);
    const qreal distance = std::abs(row * rowHeight - wheel.offset);
    // Two milliseconds a pixel within limits: 90 pixels take 180 ms, 300 or more take 600.
    scrollTo(component, row * rowHeight, int(std::clamp(distance * 2.0, 150.0, 600.0)), true);
}

void PickerView::wheelEvent(QWheelEvent* event)
{
    const int component = componentAt(event->position().x());
    if (component < 0 || m_wheels[component].rows == 0)
        return;
    event->accept();
    m_wheelRemainder += event->angleDelta().y();
    // Small steps from fine-grained wheels and touchpads add up: three deltas of 50 make 150,
    // which is one row with 30 carried over. Truncation towards zero makes this work in both
    // directions, and a positive delta leads to earlier rows.
    const int steps = int(m_wheelRemainder / 120);
    if (steps == 0)
        return;
    m_wheelRemainder -= steps * 120;
    const int row = std::clamp(selectedRow(component) - steps, 0, m_wheels[component].rows - 1);
    scrollTo(component, row * rowHeight, 180, true);
}

void PickerView::keyPressEvent(QKeyEvent* event)
{
    if (m_wheels.isEmpty()) {
        QWidget::keyPressEvent(event);
        return;
    }
    switch (event->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down: {
        const int step = event->key() == Qt::Key_Up ? -1 : 1;
        // turnTo clamps the row, so Up on the first row stays there and reports nothing.
        turnTo(selectedRow(m_focused) + step, m_focused);
        break;
    }
    case Qt::Key_Left:
        // Left and Right only change which wheel the keys act on; no wheel turns and the delegate
        // is not told.
        m_focused = std::max(0, m_focused - 1);
        update();
        announceRow(m_focused);
        break;
    case Qt::Key_Right:
        m_focused = std::min(int(m_wheels.size()) - 1, m_focused + 1);
        update();
        announceRow(m_focused);
        break;
    default:
        QWidget::keyPressEvent(event);
        return;
    }
    // Accepted even at the first or last wheel or row, so these keys do not pass on to the parent
    // widget.
    event->accept();
}
