#pragma once

#include "Kit/Navigation/ViewController.h"

#include <QColor>
#include <QColorDialog>
#include <QPointer>

// A screen that picks a colour, to be pushed on a navigation stack: Qt's colour dialog laid
// into the screen, without its own buttons (leaving is the back button) and with the alpha
// channel. Its colour dialog reports every change through currentColorChanged. Escape goes
// back, as the back button does, instead of closing the dialog inside the screen.
class ColorPickerViewController : public ViewController
{
    Q_OBJECT

public:
    explicit ColorPickerViewController(QWidget* parent = nullptr);

    QColorDialog* colorDialog() const { return m_dialog; }
    QColor selectedColor() const;
    // Sets the colour shown, reporting nothing.
    void setSelectedColor(const QColor& color);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QColorDialog> m_dialog;
};
