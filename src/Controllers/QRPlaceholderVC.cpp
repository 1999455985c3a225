/*
 * Fills its area with the app's background colour and shows one centred, wrapping message in the
 * secondary label colour. The constructor only keeps the text and sets the title; viewDidLoad
 * builds the label, and paintEvent paints the ground beneath it.
 */
#include "Controllers/QRPlaceholderVC.h"

#include "Kit/Drawing/AppColors.h"

#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

QRPlaceholderVC::QRPlaceholderVC(const QString& title, const QString& message, QWidget* parent)
    : ViewController(parent)
    , m_message(message)
{
    setTitle(title);
}

QString QRPlaceholderVC::message() const
{
    return m_message;
}

void QRPlaceholderVC::viewDidLoad()
{
    m_label = new QLabel(m_message, this);
    m_label->setObjectName(QStringLiteral("message"));
    m_label->setAlignment(Qt::AlignCenter);
    m_label->setWordWrap(true);
    QPalette palette = m_label->palette();
    palette.setColor(QPalette::WindowText, AppColors::secondaryLabel());
    m_label->setPalette(palette);
    // Fonts and palettes are values: each is copied, changed and set back.
    QFont font = m_label->font();
    font.setPixelSize(17);
    m_label->setFont(font);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(32, 32, 32, 32);
    layout->addWidget(m_label);
}

void QRPlaceholderVC::paintEvent(QPaintEvent*)
{
    QPainter(this).fillRect(rect(), AppColors::background());
}
