/*
 * Turns a basic cell into a card by finding the tagged view in the loaded form and giving its
 * layer a shadow and a background. Subclasses hand their own form loader to the protected
 * constructor, which loads the form first and then does the set-up that all card rows share.
 */
#include "Views/QRCellCodeItem.h"

#include "Kit/Drawing/Appearance.h"
#include "Kit/Drawing/Layer.h"
#include "Kit/Drawing/ViewTag.h"
#include "Kit/Table/ReuseIdentifier.h"
#include "ui_QRCellCodeItem.h"

QRCellCodeItem::QRCellCodeItem(QWidget* parent)
    : QRCellCodeItem(
          [](QWidget* contentView) {
              Ui::QRCellCodeItem ui;
              ui.setupUi(contentView);
          },
          parent)
{}

QRCellCodeItem::QRCellCodeItem(const FormLoader& loadForm, QWidget* parent)
    : FKCellBasic(loadForm, parent)
{
    setUpAfterLoading();
}

QString QRCellCodeItem::reuseIdentifier()
{
    return reuseIdentifierOf(staticMetaObject);
}

void QRCellCodeItem::setUpAfterLoading()
{
    m_viewSeparator = contentView()->findChild<QWidget*>(QStringLiteral("viewSeparator"));
    if (m_viewSeparator) {
        // Kept for layout, never drawn.
        m_viewSeparator->setAutoFillBackground(false);
        Layer::of(m_viewSeparator)->setBackgroundColor(Qt::transparent);
    }
    contentView()->setAutoFillBackground(false);
    // The card is a child of the content view, so the content view itself never counts.
    for (QObject* child : contentView()->children()) {
        auto* view = qobject_cast<QWidget*>(child);
        // The first match wins, and a form without the tag leaves the card null, so the cell keeps
        // the basic look.
        if (QWidget* found = view ? ViewTag::viewWithTag(view, 10) : nullptr) {
            m_card = found;
            break;
        }
    }
    if (m_card) {
        Layer* layer = Layer::of(m_card);
        layer->setShadowColor(Appearance::cardShadow());
        layer->setShadowRadius(4);
        layer->setShadowOpacity(1.0);
        layer->setShadowOffset(QPointF(0, 0));
    }
    // Called during construction, this reaches the version in this class and not a subclass's
    // override, whose members do not exist yet.
    updateAppearance();
}

QColor QRCellCodeItem::restingColor() const
{
    return m_card ? Appearance::card(this) : FKCellBasic::restingColor();
}

void QRCellCodeItem::updateAppearance()
{
    FKCellBasic::updateAppearance();
    if (m_card)
        Layer::of(m_card)->setBackgroundColor(Appearance::card(this));
}
