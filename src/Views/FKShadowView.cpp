#include "Views/FKShadowView.h"

#include "Kit/Drawing/Layer.h"

FKShadowView::FKShadowView(QWidget* parent)
    : QWidget(parent)
{
    Layer* layer = Layer::of(this);
    layer->setShadowColor(Qt::lightGray);
    layer->setShadowRadius(4);
    layer->setShadowOpacity(0.3);
}
