/*
 * Keeps a segmented control and a stored kind in step. Subclasses call setUp() once to style the
 * control and add the segments. After that a change can start on either side: the control calls
 * selectedState() when a segment is chosen, or the owner assigns a kind, and both go through
 * setRawType(), which stores, reports and moves the control. Comparing the values before acting
 * keeps the two sides from calling each other endlessly.
 */
#include "Views/QRCellSelector.h"

#include "Kit/Animation/SPAnimation.h"
#include "Kit/Controls/Label.h"
#include "Kit/Controls/SPSegmentedControlCell.h"
#include "Kit/Drawing/Appearance.h"
#include "Kit/Drawing/ImageView.h"
#include "Kit/Drawing/Layer.h"

QRCellSelector::QRCellSelector(const FormLoader& loadForm, QWidget* parent)
    : QRCellCodeItem(loadForm, parent)
{
    m_segmentedControl =
        contentView()->findChild<SPSegmentedControl*>(QStringLiteral("segmentedControl"));
    if (imageViewIcon())
        imageViewIcon()->hide();
}

void QRCellSelector::setUp(const QList<Segment>& segments, const Look& look)
{
    setSelectionStyle(SelectionStyle::None);
    SPSegmentedControl* control = m_segmentedControl;
    if (!control)
        return;
    Layer* layer = Layer::of(control);
    layer->setBorderColor(look.tint);
    layer->setBorderWidth(1);
    Layer::of(control->indicatorView())->setBackgroundColor(look.tint);
    // Set before the segments are added, so that any style call made while adding them reaches
    // this cell.
    control->setStyleDelegate(this);
    control->setDelegate(this);
    Layer* indicator = Layer::of(control->indicatorView());
    indicator->setShadowColor(look.shadow);
    indicator->setShadowRadius(3);
    indicator->setShadowOpacity(0.6);
    indicator->setShadowOffset(QPointF(0, 2));
    // The indicator's shadow must show outside the control.
    indicator->setShadowDrawnByParent(true);
    layer->setMasksToBounds(false);

    QFont font = control->font();
    font.setBold(true);
    font.setPixelSize(15);
    for (const Segment& segment : segments) {
        auto* cell = new SPSegmentedControlCell;
        cell->label()->setText(segment.title);
        cell->label()->setFont(font);
        if (look.labelColourSet)
            cell->label()->setTextColor(Appearance::label(this));
        if (segment.imageName.isEmpty()) {
            // An empty image name selects the layout without a picture.
            cell->setCellLayout(SPSegmentedControlCellLayout::onlyText);
        } else {
            cell->setCellLayout(SPSegmentedControlCellLayout::textWithImage);
            cell->imageView()->setImageName(segment.imageName);
            cell->imageView()->setTemplate(true);
            cell->imageView()->setTintColor(Appearance::label(this));
        }
        control->addCell(cell);
    }
}

void QRCellSelector::setRawType(std::optional<int> type)
{
    const std::optional<int> old = m_type;
    // Stored before the report and the move, so a selectedState() call caused by the move finds
    // the same value and stops. Going from 0 to 2 stores 2, reports 2 once, then selects segment
    // 2.
    m_type = type;
    // The first kind after loading (none before) is configuration, not a choice.
    if (old && type && *old != *type)
        report(*type);
    // Clearing the kind leaves the control where it is.
    if (type && m_segmentedControl && m_segmentedControl->selectedIndex() != *type)
        m_segmentedControl->setSelectedIndex(*type);
}

void QRCellSelector::restyleSegment(SPSegmentedControlCell* cell, const QColor& colour,
                                    bool animated)
{
    Label* label = cell->label();
    ImageView* image = cell->imageView();
    const bool hasImage = image && image->hasImage();
    // Title and picture share one colour change, which runs at once or inside a short transition.
    const auto apply = [label, image, hasImage, colour] {
        label->setTextColor(colour);
        if (hasImage)
            image->setTintColor(colour);
    };
    if (!animated) {
        apply();
        return;
    }
    ViewAnimation::transition(cell, 0.1, apply);
}

void QRCellSelector::selectedState(SPSegmentedControlCell* cell, int index)
{
    // White is for text lying on the coloured indicator. The change is animated only while the
    // cell is visible.
    restyleSegment(cell, Qt::white, isVisible());
    // Until a kind has been assigned, a selection in the control changes the segment's look but
    // sets no kind and reports nothing.
    if (m_type && *m_type != index)
        setRawType(index);
}

void QRCellSelector::normalState(SPSegmentedControlCell* cell, int)
{
    restyleSegment(cell, Appearance::label(this), isVisible());
}

void QRCellSelector::updateAppearance()
{
    QRCellCodeItem::updateAppearance();
    if (!m_segmentedControl)
        return;
    const auto& cells = m_segmentedControl->cells();
    for (int i = 0; i < cells.size(); ++i) {
        // The selected segment is left out to keep its white text on the indicator.
        if (i != m_segmentedControl->selectedIndex())
            restyleSegment(cells[i], Appearance::label(this), false);
    }
}
