#include "Kit/Controls/ColorPickerViewController.h"

#include "Kit/Navigation/NavigationController.h"

#include <QColorDialog>
#include <QKeyEvent>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QVBoxLayout>

ColorPickerViewController::ColorPickerViewController(QWidget* parent)
    : ViewController(parent)
    , m_dialog(new QColorDialog(this))
{
    // A dialog turned into a plain child widget: it lives inside the screen, not in a window
    // of its own.
    m_dialog->setWindowFlags(Qt::Widget);
    m_dialog->setOptions(QColorDialog::NoButtons | QColorDialog::DontUseNativeDialog |
                         QColorDialog::ShowAlphaChannel);
    // The dialog is wider than a phone: on a narrow screen it scrolls.
    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    scroll->viewport()->setAutoFillBackground(false);
    scroll->setWidget(m_dialog);
    m_dialog->setAutoFillBackground(false);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 8, 0, 0);
    layout->addWidget(scroll);
    m_dialog->setVisible(true);
    m_dialog->installEventFilter(this);
}

bool ColorPickerViewController::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_dialog && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Escape) {
            if (NavigationController* navigation = navigationController())
                navigation->popViewController(true);
            return true;
        }
        // Return would "accept" the dialog, which hides it.
        if (key == Qt::Key_Return || key == Qt::Key_Enter)
            return true;
    }
    return ViewController::eventFilter(watched, event);
}

QColor ColorPickerViewController::selectedColor() const
{
    return m_dialog->currentColor();
}

void ColorPickerViewController::setSelectedColor(const QColor& color)
{
    const QSignalBlocker blocker(m_dialog);
    m_dialog->setCurrentColor(color);
}
