/*
 * Places an icon and a title within one segment, from the segment's size and the chosen layout.
 * The setters and the resize handler all run layoutSubviews, which gives room only to the children
 * that the layout shows. The title is measured during that pass, so a text or font set afterwards
 * needs another pass to be fitted.
 */
#include "Kit/Controls/SPSegmentedControlCell.h"

#include "Kit/Controls/Label.h"
#include "Kit/Drawing/ImageView.h"
#include "Kit/Drawing/KitFonts.h"

#include <QFontMetricsF>
#include <cmath>

namespace {

QRect centred(qreal cx, qreal cy, qreal w, qreal h)
{
    // toAlignedRect rounds outwards, so the result is never smaller than asked: 21 wide around 50
    // runs from 39.5 to 60.5 and becomes 39 to 61.
    return QRectF(cx - w / 2, cy - h / 2, w, h).toAlignedRect();
}

} // namespace

SPSegmentedControlCell::SPSegmentedControlCell(QWidget* parent)
    : QWidget(parent)
    , m_imageView(new ImageView(this))
    , m_label(new Label(this))
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    m_label->setFont(KitFonts::geometricMedium(titlePixelSize));
    m_label->setText(QString());
    m_label->setTextColor(Qt::white);
    m_label->setAlignment(Qt::AlignCenter);
    // Title first, then the icon, as the segment's subviews.
    m_imageView->raise();
}

void SPSegmentedControlCell::setCellLayout(SPSegmentedControlCellLayout layout)
{
    m_layout = layout;
    layoutSubviews();
}

void SPSegmentedControlCell::setIconRelativeScaleFactor(qreal factor)
{
    m_iconRelativeScaleFactor = factor;
    layoutSubviews();
}

void SPSegmentedControlCell::setSpaceBetweenImageAndLabelRelativeFactor(qreal factor)
{
    m_spaceFactor = factor;
    layoutSubviews();
}

void SPSegmentedControlCell::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layoutSubviews();
}

void SPSegmentedControlCell::layoutSubviews()
{
    const qreal w = width();
    const qreal h = height();
    // Both are emptied first, so a child shown by the previous layout does not linger in one that
    // leaves it out.
    m_label->setGeometry(QRect());
    m_imageView->setGeometry(QRect());
    const qreal s = std::min(w, h) * m_iconRelativeScaleFactor;
    switch (m_layout) {
    case SPSegmentedControlCellLayout::emptyData:
        break;
    case SPSegmentedControlCellLayout::onlyText:
        m_label->setAlignment(Qt::AlignCenter);
        m_label->setGeometry(rect());
        break;
    case SPSegmentedControlCellLayout::onlyImage:
        m_imageView->setGeometry(centred(w * 0.5, h * 0.5, s, s));
        break;
    case SPSegmentedControlCellLayout::textWithImage: {
        const QFontMetricsF metrics(m_label->font());
        const qreal titleWidth = std::ceil(metrics.horizontalAdvance(m_label->text()));
        const qreal titleHeight = std::ceil(metrics.height());
        const qreal gap = w * m_spaceFactor;
        // Icon, gap and title are centred as one block: in a width of 100, an icon of 20, a gap of
        // 4.4 and a title of 40 start at 17.8 and leave 17.8 on the right.
        const qreal x0 = (w - (gap + s + titleWidth)) * 0.5;
        m_imageView->setGeometry(centred(x0 + s * 0.5, h * 0.5, s, s));
        m_label->setGeometry(
            centred(x0 + s + gap + titleWidth * 0.5, h * 0.5, titleWidth, titleHeight));
        break;
    }
    }
}
