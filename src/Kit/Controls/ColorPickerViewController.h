#pragma once

#include "Kit/Navigation/ViewController.h"

#include <QColor>

class ColorPicker;
class QScrollArea;

// A screen that picks a colour, to be pushed on a navigation stack: the kit's colour picker,
// scrolling up and down when the window is shorter than it. Leaving is the back button.
// Every change the user makes is reported through colorChanged; the colour the screen
// leaves with joins the recently used colours.
class ColorPickerViewController : public ViewController
{
    Q_OBJECT

public:
    explicit ColorPickerViewController(QWidget* parent = nullptr);

    ColorPicker* colorPicker() const { return m_picker; }
    QScrollArea* scrollArea() const { return m_scroll; }
    QColor selectedColor() const;
    // Sets the colour shown, reporting nothing.
    void setSelectedColor(const QColor& color);

Q_SIGNALS:
    void colorChanged(const QColor& color);

protected:
    void viewWillDisappear(bool animated) override;

private:
    ColorPicker* m_picker = nullptr;
    QScrollArea* m_scroll = nullptr;
    bool m_changed = false;
};
