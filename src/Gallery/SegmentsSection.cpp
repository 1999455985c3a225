/*
 * Fills a gallery section with two sample segmented controls, one with words alone and one with
 * words and pictures. The section's constructor calls makeSegments once for each, and makeSegments
 * sizes the control, colours its border and indicator and adds the cells. The cells get their text
 * and tint colours from a SegmentStyle, which is handed to the control as its style delegate and
 * deleted along with it.
 */
#include "Gallery/SegmentsSection.h"

#include "Kit/Controls/SPSegmentedControl.h"
#include "Kit/Controls/Label.h"
#include "Kit/Controls/SPSegmentedControlCell.h"
#include "Kit/Drawing/ImageView.h"
#include "Kit/Drawing/AppColors.h"
#include "Kit/Drawing/Layer.h"
#include "Platform/Strings.h"

#include <QVBoxLayout>

namespace {

// Segments restyled the way the code page does it: white on the accent indicator.
class SegmentStyle : public SPSegmentControlCellStyleDelegate
{
public:
    explicit SegmentStyle(QColor normal)
        : m_normal(normal)
    {}
    void selectedState(SPSegmentedControlCell* cell, int) override
    {
        cell->label()->setTextColor(Qt::white);
        cell->imageView()->setTintColor(Qt::white);
    }
    void normalState(SPSegmentedControlCell* cell, int) override
    {
        cell->label()->setTextColor(m_normal);
        cell->imageView()->setTintColor(m_normal);
    }

private:
    QColor m_normal;
};

SPSegmentedControl* makeSegments(bool withIcons, bool dark)
{
    auto* control = new SPSegmentedControl;
    control->setFixedSize(300, 40);
    auto* style = new SegmentStyle(dark ? QColor(Qt::white) : QColor(Qt::black));
    // QObject emits destroyed from its own destructor, after the control's destructor has run, so
    // the style still exists while the control is being torn down.
    QObject::connect(control, &QObject::destroyed, [style]() { delete style; });
    control->setStyleDelegate(style);
    Layer::of(control)->setBorderColor(AppColors::accentBlue());
    Layer::of(control)->setBorderWidth(1);
    Layer::of(control->indicatorView())->setBackgroundColor(AppColors::accentBlue());
    const QStringList titles =
        withIcons ? QStringList{Strings::text("t_qrcode"), Strings::text("t_barcode")}
                  : QStringList{Strings::text("t_data"), Strings::text("t_url"),
                                Strings::text("t_contact")};
    // Paired with titles by index. Without icons there are three titles but still two names here,
    // so this list may be read only inside the withIcons branch.
    const QStringList icons{QStringLiteral("ic_tabbar_codes"), QStringLiteral("ic_tabbar_barcode")};
    for (int i = 0; i < titles.size(); ++i) {
        auto* cell = new SPSegmentedControlCell;
        cell->label()->setText(titles[i]);
        if (withIcons) {
            cell->imageView()->setImageName(icons[i]);
            cell->imageView()->setTemplate(true);
            cell->setCellLayout(SPSegmentedControlCellLayout::textWithImage);
        }
        control->addCell(cell);
    }
    return control;
}

} // namespace

SegmentsSection::SegmentsSection(bool dark, QWidget* parent)
    : GallerySection(QStringLiteral("Segmented control: tap, drag or swipe the indicator"), dark,
                     parent)
{
    body()->addWidget(makeSegments(false, dark));
    body()->addWidget(makeSegments(true, dark));
}
