#pragma once

#include <QGraphicsEffect>
#include <QWidget>

// Removes the graphics effects (the kit's layer drawing) of every widget under `root`.
// A screen calls it as it is destroyed: a widget's layer is one of its children and goes
// before the widget itself, whose effect would still ask that layer for its bounds.
inline void detachGraphicsEffects(QWidget* root)
{
    const QList<QWidget*> widgets = root->findChildren<QWidget*>();
    for (QWidget* widget : widgets) {
        if (widget->graphicsEffect())
            widget->setGraphicsEffect(nullptr);
    }
}
