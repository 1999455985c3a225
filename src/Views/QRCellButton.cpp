/*
 * Sets up a row of one or two gradient buttons and turns a click into a delegate call that carries
 * the tag kept on the clicked inner button. The constructor looks the buttons up by object name in
 * the loaded form and styles and connects those it finds. Owners then change titles and tags
 * through configure(), and onButton() reads the tag at the moment of the click, so a new tag needs
 * no new connection.
 */
#include "Views/QRCellButton.h"

#include "Kit/Controls/Button.h"
#include "Kit/Drawing/AppColors.h"
#include "Kit/Drawing/Layer.h"
#include "Kit/Drawing/ViewTag.h"
#include "Kit/Table/ReuseIdentifier.h"
#include "ui_QRCellButton.h"

#include <QEvent>

QRCellButton::QRCellButton(QWidget* parent)
    : QRCellButton(Prototype::Single, parent)
{}

QRCellButton::QRCellButton(Prototype prototype, QWidget* parent)
    : QRCellCodeItem(
          [](QWidget* contentView) {
              Ui::QRCellButton ui;
              ui.setupUi(contentView);
          },
          parent)
    , m_prototype(prototype)
{
    m_button = contentView()->findChild<QRGradientButton*>(QStringLiteral("button"));
    m_buttonAlt = contentView()->findChild<QRGradientButton*>(QStringLiteral("buttonAlt"));
    if (m_button)
        setUpGradientButton(m_button, {AppColors::accentBlue(), AppColors::accentBlueGradient()},
                            0);
    if (m_buttonAlt) {
        setUpGradientButton(m_buttonAlt, {AppColors::pink(), AppColors::pinkGradient()}, 1);
        // The second button is styled and connected whatever the prototype, and shown just for the
        // pair.
        m_buttonAlt->setVisible(prototype == Prototype::Pair);
    }
    if (imageViewIcon())
        imageViewIcon()->hide();
    // The standalone row sits below the card, on the page's background.
    if (prototype == Prototype::Standalone && card()) {
        Layer* layer = Layer::of(card());
        layer->setShadowOpacity(0);
        layer->setBackgroundColor(Qt::transparent);
    }
    setSelectionStyle(SelectionStyle::None);
}

QString QRCellButton::reuseIdentifier(Prototype prototype)
{
    const QString name = reuseIdentifierOf(staticMetaObject);
    // The enum's number becomes part of the identifier: Pair is 2, so "2" is appended. Renumbering
    // the enum would change the identifiers.
    return prototype == Prototype::Single ? name : name + QString::number(int(prototype));
}

void QRCellButton::setUpGradientButton(QRGradientButton* button,
                                       const QRGradientButton::Gradient& gradient, int tag)
{
    button->setGradient(gradient);
    // Half the height makes round ends: a height of 44 gives a radius of 22.
    button->setCornerRadius(button->height() / 2.0);
    // Layouts settle the height later: keep the ends round.
    button->installEventFilter(this);
    ViewTag::setTag(button->button(), tag);
    connect(button->button(), &QAbstractButton::clicked, this,
            [this, inner = button->button()] { onButton(inner); });
}

void QRCellButton::configure(QRGradientButton* button, const QString& title, int tag)
{
    if (!button)
        return;
    button->button()->setText(title);
    ViewTag::setTag(button->button(), tag);
}

int QRCellButton::tag(const QRGradientButton* button)
{
    return button ? ViewTag::tag(button->button()) : 0;
}

void QRCellButton::onButton(QObject* sender)
{
    // Without a delegate the tap is dropped.
    if (QRCellButtonDelegate* delegate = m_delegate.get())
        delegate->buttonTapped(this, ViewTag::tag(qobject_cast<QWidget*>(sender)));
}

bool QRCellButton::eventFilter(QObject* watched, QEvent* event)
{
    // The event is only observed here and still goes on to the base class.
    if (event->type() == QEvent::Resize) {
        if (auto* button = qobject_cast<QRGradientButton*>(watched))
            button->setCornerRadius(button->height() / 2.0);
    }
    return QRCellCodeItem::eventFilter(watched, event);
}
