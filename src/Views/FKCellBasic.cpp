/*
 * Builds a table row from a form and colours it for the current appearance and for being held.
 * Both constructors end in the same sequence: load the form, bind the outlets by object name, then
 * style whatever was found. After that, palette changes lead to updateAppearance() and icon
 * resizes to a new corner radius. The held flag links the two colour paths, so a palette change
 * does not overwrite the colour of a row that is being held.
 */
#include "Views/FKCellBasic.h"

#include "Kit/Animation/ViewAnimation.h"
#include "Kit/Controls/Label.h"
#include "Kit/Drawing/Appearance.h"
#include "Kit/Drawing/ImageView.h"
#include "Kit/Drawing/Layer.h"
#include "Kit/Table/ReuseIdentifier.h"
#include "ui_FKCellBasic.h"

#include <QEvent>

FKCellBasic::FKCellBasic(QWidget* parent)
    : FKCellBasic(
          [](QWidget* contentView) {
              // The Ui object is only a set of pointers; the widgets it creates belong to the
              // content view and outlive it.
              Ui::FKCellBasic ui;
              ui.setupUi(contentView);
          },
          parent)
{}

FKCellBasic::FKCellBasic(const FormLoader& loadForm, QWidget* parent)
    : TableViewCell(parent)
{
    if (loadForm)
        loadForm(contentView());
    Layer::adoptDynamicProperties(contentView());
    bindOutlets();
    setUpAfterLoading();
}

QString FKCellBasic::reuseIdentifier()
{
    return reuseIdentifierOf(staticMetaObject);
}

void FKCellBasic::bindOutlets()
{
    QWidget* content = contentView();
    // findChild() returns null for a name or type the form lacks, so each later use of an outlet
    // checks it first.
    m_imageViewIcon = content->findChild<ImageView*>(QStringLiteral("imageViewIcon"));
    m_labelTitle = content->findChild<Label*>(QStringLiteral("labelTitle"));
    m_labelSubtitle = content->findChild<Label*>(QStringLiteral("labelSubtitle"));
    m_viewContainer = content->findChild<QWidget*>(QStringLiteral("viewContainer"));
}

void FKCellBasic::setUpAfterLoading()
{
    if (m_imageViewIcon) {
        // Rounded to 0.22 of its height, whatever height it takes.
        Layer* layer = Layer::of(m_imageViewIcon);
        layer->setMasksToBounds(true);
        layer->setCornerRadius(0.22 * m_imageViewIcon->height());
        // The height at this point is only the form's; eventFilter() adjusts the radius when
        // layout resizes the icon.
        m_imageViewIcon->installEventFilter(this);
    }
    if (m_labelSubtitle) {
        QFont font = m_labelSubtitle->font();
        // Relative to the form's font: 20 points become 17.
        font.setPointSizeF(font.pointSizeF() * 0.85);
        m_labelSubtitle->setFont(font);
    }
    // Called during construction, so a subclass's override of updateAppearance() or restingColor()
    // does not take effect in this call.
    updateAppearance();
}

void FKCellBasic::updateAppearance()
{
    if (m_labelSubtitle)
        m_labelSubtitle->setTextColor(Appearance::secondaryLabel(this));
    if (m_labelTitle)
        m_labelTitle->setTextColor(Appearance::label(this));
    // Skipped while held; on release setHighlighted() asks for restingColor() afresh and so picks
    // up the new palette.
    if (m_viewContainer && !m_held)
        Layer::of(m_viewContainer)->setBackgroundColor(restingColor());
}

QColor FKCellBasic::restingColor() const
{
    return Appearance::background(this);
}

void FKCellBasic::setHighlighted(bool highlighted, bool animated)
{
    // Without a container there is nothing to tint, so the row falls back on its ordinary
    // highlight.
    if (!m_viewContainer) {
        TableViewCell::setHighlighted(highlighted, animated);
        return;
    }
    // The container shows the hold; the row's own highlight stays off.
    TableViewCell::setHighlighted(false, false);
    m_held = highlighted;
    const QColor color = highlighted ? heldColor() : restingColor();
    QWidget* container = m_viewContainer;
    // A duration of 0 stands for the change without animation.
    ViewAnimation::run(
        animated ? 0.2 : 0, 0, ViewAnimation::easing(AnimationOptionCurveEaseInOut),
        [container, color]() { ViewAnimation::setBackgroundColor(container, color); }, {});
}

void FKCellBasic::changeEvent(QEvent* event)
{
    TableViewCell::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        updateAppearance();
}

bool FKCellBasic::eventFilter(QObject* watched, QEvent* event)
{
    // A height of 50 gives a radius of 11. The event is still passed on below, so the icon handles
    // its own resize as usual.
    if (watched == m_imageViewIcon && event->type() == QEvent::Resize)
        Layer::of(m_imageViewIcon)->setCornerRadius(0.22 * m_imageViewIcon->height());
    return TableViewCell::eventFilter(watched, event);
}
