/*
 * Sets the shadow once, on the widget's own layer, where an owner can restyle it later.
 */
#include "Views/FKShadowView.h"

#include "Kit/Drawing/AppColors.h"
#include "Kit/Drawing/Layer.h"

FKShadowView::FKShadowView(QWidget* parent)
    : QWidget(parent)
{
    Layer* layer = Layer::of(this);
    layer->setShadowColor(AppColors::lightGray());
    layer->setShadowRadius(4);
    layer->setShadowOpacity(0.3);
}
