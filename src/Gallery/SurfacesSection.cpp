/*
 * Builds a gallery section with two shadowed cards side by side and, below them, a coloured strip
 * with a blurred panel on it. The cards come from one loop and differ only in their corner style
 * and caption, so the two corner shapes can be compared directly. Stripes paints the background
 * that gives the panel something to blur.
 */
#include "Gallery/SurfacesSection.h"

#include "Kit/Controls/Label.h"
#include "Kit/Drawing/AppColors.h"
#include "Kit/Drawing/Appearance.h"
#include "Kit/Drawing/BlurView.h"
#include "Kit/Drawing/ContinuousCorners.h"
#include "Kit/Drawing/Layer.h"
#include "Views/FKShadowView.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace {

// A colourful strip under a frosted panel.
class Stripes : public QWidget
{
protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        const QList<QColor> colors{AppColors::accentBlue(), AppColors::pink(), QColor(255, 204, 0),
                                   QColor(52, 199, 89)};
        // The extra pixel makes up for the integer division: at a width of 207, eight bars of 25
        // would leave 7 pixels bare, while eight of 26 cover 208.
        const int w = width() / 8 + 1;
        for (int i = 0; i < 8; ++i)
            painter.fillRect(i * w, 0, w, height(), colors[i % colors.size()]);
        painter.setPen(Qt::white);
        QFont font = painter.font();
        font.setBold(true);
        font.setPixelSize(22);
        painter.setFont(font);
        painter.drawText(rect(), Qt::AlignCenter, QStringLiteral("Glimmet"));
    }
};

} // namespace

SurfacesSection::SurfacesSection(bool dark, QWidget* parent)
    : GallerySection(QStringLiteral("Continuous corners (left) and circular corners, shadow views"),
                     dark, parent)
{
    auto* cards = new QWidget;
    cards->setFixedHeight(110);
    auto* cardsRow = new QHBoxLayout(cards);
    // Of the fixed height of 110, these margins leave 110 - 8 - 12 = 90 for each card.
    cardsRow->setContentsMargins(6, 8, 6, 12);
    cardsRow->setSpacing(20);
    for (bool continuous : {true, false}) {
        auto* card = new FKShadowView;
        Layer* layer = Layer::of(card);
        layer->setCornerRadius(24);
        layer->setBackgroundColor(Appearance::card(this));
        layer->setShadowColor(dark ? QColor(0, 0, 0) : QColor(Qt::lightGray));
        layer->setShadowOpacity(dark ? 0.8 : 0.9);
        layer->setShadowRadius(8);
        flx_setContinuousCorners(card, continuous);
        auto* text = new QVBoxLayout(card);
        text->addWidget(new Label(continuous ? QStringLiteral("flx_continuousCorners")
                                             : QStringLiteral("circular corners")));
        cardsRow->addWidget(card);
    }
    body()->addWidget(cards);

    auto* stripes = new Stripes;
    stripes->setFixedHeight(90);
    auto* frosted = new BlurView(dark ? BlurView::Style::Dark : BlurView::Style::Light, stripes);
    // The panel is in no layout, so it is placed by hand: 15 + 60 + 15 fills the strip's height of
    // 90 and centres it vertically.
    frosted->setGeometry(30, 15, 200, 60);
    Layer::of(frosted)->setCornerRadius(16);
    Layer::of(frosted)->setMasksToBounds(true);
    body()->addWidget(stripes);
}
