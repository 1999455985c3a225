/*
 * Shows the kit's colour picker inside a frameless scroll area that fills the screen. The picker
 * holds the colour; this class passes its changes on and notes that one happened, and the note
 * decides at disappearance whether a recent colour is stored.
 */
#include "Kit/Controls/ColorPickerViewController.h"

#include "Kit/Controls/ColorPicker.h"
#include "Kit/Controls/RecentColors.h"
#include "Kit/Table/ScrollIndicator.h"

#include <QScrollArea>
#include <QVBoxLayout>

ColorPickerViewController::ColorPickerViewController(QWidget* parent)
    : ViewController(parent)
    , m_picker(new ColorPicker)
    , m_scroll(new QScrollArea(this))
{
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    ScrollIndicator::attach(m_scroll);
    m_scroll->viewport()->setAutoFillBackground(false);
    m_scroll->setWidget(m_picker);
    // Has to follow setWidget(), which turns background filling on for the widget it is given.
    m_picker->setAutoFillBackground(false);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_scroll);
    connect(m_picker, &ColorPicker::colorChanged, this, [this](const QColor& color) {
        m_changed = true;
        Q_EMIT colorChanged(color);
    });
}

QColor ColorPickerViewController::selectedColor() const
{
    return m_picker->color();
}

void ColorPickerViewController::setSelectedColor(const QColor& color)
{
    m_picker->setColor(color);
}

void ColorPickerViewController::viewWillDisappear(bool animated)
{
    ViewController::viewWillDisappear(animated);
    if (m_changed)
        RecentColors::remember(m_picker->color());
    // Cleared so that showing the screen again and leaving it untouched stores nothing more.
    m_changed = false;
}
