/*
 * Lays out colour buttons in wrapping rows and passes their choices on as its own signal.
 * columns() is the one place that turns a width into a column count; the height, the button
 * positions and the arrow keys all rely on it and so agree. The grid filters its buttons' events
 * to move the focus between them.
 */
#include "Kit/Controls/ColorSwatchGrid.h"

#include "Kit/Controls/ColorSwatchButton.h"
#include "Platform/HexColor.h"

#include <QKeyEvent>

ColorSwatchGrid::ColorSwatchGrid(QWidget* parent)
    : QWidget(parent)
{
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void ColorSwatchGrid::setSwatches(const QList<Swatch>& swatches)
{
    // The old buttons are deleted at once, so pointers taken earlier from buttons() are no longer
    // valid after this call.
    qDeleteAll(m_buttons);
    m_buttons.clear();
    for (const Swatch& swatch : swatches) {
        auto* button = new ColorSwatchButton(swatch.color, this);
        button->setAccessibleName(swatch.name.isEmpty() ? HexColor::write(swatch.color, true)
                                                        : swatch.name);
        button->setToolTip(button->accessibleName());
        button->installEventFilter(this);
        connect(button, &ColorSwatchButton::colorChosen, this, &ColorSwatchGrid::colorChosen);
        // A child added to a parent that is already visible stays hidden until it is shown.
        button->show();
        m_buttons << button;
    }
    // Placed here too, since new swatches need not bring a resize; updateGeometry() then tells the
    // parent layout that the height may differ.
    layoutButtons();
    updateGeometry();
}

void ColorSwatchGrid::setCurrentColor(const QColor& color)
{
    // Compared as 8-bit channels including alpha. Swatches of equal colour are ringed together,
    // and with no match no ring remains.
    for (ColorSwatchButton* button : std::as_const(m_buttons))
        button->setChecked(button->color().rgba() == color.rgba());
}

int ColorSwatchGrid::columns(int width) const
{
    // n swatches take 44n + 4(n - 1) pixels, hence the added spacing: 284 gives 288 / 48 = 6. At
    // least one column, so the divisions by this count hold at any width.
    return std::max(1, (width + spacing) / (ColorSwatchButton::side + spacing));
}

int ColorSwatchGrid::heightForWidth(int width) const
{
    if (m_buttons.isEmpty())
        return 0;
    // Rounded up: 13 swatches in 6 columns give 18 / 6 = 3 rows, 3 * 44 + 2 * 4 = 140 pixels high.
    const int rows = int((m_buttons.size() + columns(width) - 1) / columns(width));
    return rows * ColorSwatchButton::side + (rows - 1) * spacing;
}

QSize ColorSwatchGrid::sizeHint() const
{
    const int width = 6 * ColorSwatchButton::side + 5 * spacing;
    return {width, heightForWidth(width)};
}

QSize ColorSwatchGrid::minimumSizeHint() const
{
    return {ColorSwatchButton::side, m_buttons.isEmpty() ? 0 : ColorSwatchButton::side};
}

void ColorSwatchGrid::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layoutButtons();
}

void ColorSwatchGrid::layoutButtons()
{
    const int count = columns(width());
    for (int i = 0; i < m_buttons.size(); ++i) {
        const int row = i / count;
        const int column = i % count;
        m_buttons[i]->move(column * (ColorSwatchButton::side + spacing),
                           row * (ColorSwatchButton::side + spacing));
    }
}

bool ColorSwatchGrid::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const int index = int(m_buttons.indexOf(static_cast<ColorSwatchButton*>(watched)));
        if (index >= 0) {
            const int count = columns(width());
            int next = index;
            switch (static_cast<QKeyEvent*>(event)->key()) {
            case Qt::Key_Left:
                next = index - 1;
                break;
            case Qt::Key_Right:
                next = index + 1;
                break;
            case Qt::Key_Up:
                next = index - count;
                break;
            case Qt::Key_Down:
                next = index + count;
                break;
            default:
                return QWidget::eventFilter(watched, event);
            }
            // Left and Right run on across row ends. A step outside the list leaves the focus
            // where it is, and the key is still consumed so that the button does not act on it.
            if (next >= 0 && next < m_buttons.size())
                m_buttons[next]->setFocus(Qt::OtherFocusReason);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
