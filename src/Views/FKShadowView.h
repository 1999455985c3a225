#pragma once

#include <QWidget>

// A plain view that casts a light grey shadow.
class FKShadowView : public QWidget
{
    Q_OBJECT

public:
    explicit FKShadowView(QWidget* parent = nullptr);
};
