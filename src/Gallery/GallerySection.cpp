/*
 * Stacks a heading and whatever a derived section adds to body() in one column, under a palette
 * chosen by `dark`.
 */
#include "Gallery/GallerySection.h"

#include "Kit/Controls/Label.h"
#include "Kit/Drawing/Appearance.h"

#include <QVBoxLayout>

GallerySection::GallerySection(const QString& title, bool dark, QWidget* parent)
    : QWidget(parent)
    , m_dark(dark)
    , m_body(new QVBoxLayout(this))
{
    // The section's own palette, so that what it builds asks it for the appearance.
    setPalette(Appearance::palette(dark));
    m_body->setContentsMargins(0, 0, 0, 0);
    m_body->setSpacing(8);
    m_body->addWidget(heading(title));
}

Label* GallerySection::heading(const QString& text)
{
    auto* label = new Label(text);
    QFont font = label->font();
    font.setBold(true);
    // Sized relative to the label's own font, so headings follow the application's font size.
    font.setPointSizeF(font.pointSizeF() * 1.15);
    label->setFont(font);
    label->setContentsMargins(0, 14, 0, 4);
    return label;
}
