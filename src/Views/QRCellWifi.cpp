/*
 * Builds a cell that shows a network's name, security and password, with one button that toggles
 * the password and another that asks the delegate to copy it. The builder handed to the base class
 * makes the card, the title and an empty grid; the constructor then finds these by object name and
 * fills the grid. setNetwork() stores the password and goes back to hidden, and showPassword()
 * derives the password label and the toggle's title from m_password and m_passwordShown.
 */
#include "Views/QRCellWifi.h"

#include "Kit/Controls/Button.h"
#include "Kit/Controls/Label.h"
#include "Kit/Drawing/AppColors.h"
#include "Kit/Drawing/Appearance.h"
#include "Kit/Drawing/ViewTag.h"
#include "Kit/Table/ReuseIdentifier.h"
#include "Platform/Strings.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {

// One dot a character, so the length shows but not the text.
QString dots(const QString& password)
{
    // Four characters such as "abcd" give four bullets, and an empty password gives an empty
    // string.
    return QString(password.size(), QChar(0x2022));
}

Button* makeLinkButton(QWidget* parent, const QString& name, const QString& title)
{
    auto* button = new Button(parent);
    button->setObjectName(name);
    button->setText(title);
    button->setTintColor(AppColors::accentBlue());
    QFont font = button->font();
    font.setBold(true);
    font.setPixelSize(15);
    button->setFont(font);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

} // namespace

QRCellWifi::QRCellWifi(QWidget* parent)
    : QRCellCodeItem(
          [](QWidget* contentView) {
              // The card of the page's rows, with its container holding the network.
              auto* outer = new QVBoxLayout(contentView);
              outer->setContentsMargins(16, 0, 16, 0);
              outer->setSpacing(0);
              auto* card = new QWidget(contentView);
              card->setObjectName(QStringLiteral("card"));
              ViewTag::setTag(card, 10);
              outer->addWidget(card);
              auto* cardLayout = new QVBoxLayout(card);
              cardLayout->setContentsMargins(0, 0, 0, 0);
              auto* container = new QWidget(card);
              container->setObjectName(QStringLiteral("viewContainer"));
              cardLayout->addWidget(container);
              auto* rows = new QVBoxLayout(container);
              rows->setContentsMargins(16, 10, 16, 10);
              rows->setSpacing(6);
              auto* title = new Label(container);
              title->setObjectName(QStringLiteral("labelTitle"));
              rows->addWidget(title);
              auto* grid = new QGridLayout;
              // A layout is a QObject too, so this name lets the constructor body find the grid
              // again after the builder has returned.
              grid->setObjectName(QStringLiteral("gridNetwork"));
              grid->setHorizontalSpacing(12);
              grid->setVerticalSpacing(4);
              rows->addLayout(grid);
          },
          parent)
{
    setSelectionStyle(SelectionStyle::None);
    if (labelTitle()) {
        labelTitle()->setText(Strings::text("t_wifi"));
        QFont font = labelTitle()->font();
        font.setBold(true);
        labelTitle()->setFont(font);
    }
    QWidget* container = viewContainer();
    auto* grid =
        container ? container->findChild<QGridLayout*>(QStringLiteral("gridNetwork")) : nullptr;
    // Without the grid no value label or button is made. setNetwork(), showPassword() and
    // updateAppearance() each test a label for null and then do nothing.
    if (!grid)
        return;
    const auto caption = [container](const char* key) {
        auto* label = new Label(container);
        label->setText(Strings::text(key));
        return label;
    };
    const auto value = [container](const QString& name) {
        auto* label = new Label(container);
        label->setObjectName(name);
        label->setNumberOfLines(0);
        label->setTextInteractionFlags(Qt::TextSelectableByMouse);
        return label;
    };
    m_labelName = value(QStringLiteral("labelName"));
    m_labelSecurity = value(QStringLiteral("labelSecurity"));
    m_labelPassword = value(QStringLiteral("labelPassword"));
    // Selecting the dots would copy dots: only the button copies the password.
    m_labelPassword->setTextInteractionFlags(Qt::NoTextInteraction);
    // Kept in a member, unlike the other two captions, because setNetwork() hides it together with
    // the password.
    m_captionPassword = caption("t_wifi_password");
    grid->addWidget(caption("t_wifi_network"), 0, 0);
    // The name and the security span columns 1 and 2. The password below keeps to column 1, since
    // the reveal button takes column 2 of its row.
    grid->addWidget(m_labelName, 0, 1, 1, 2);
    grid->addWidget(caption("t_wifi_security"), 1, 0);
    grid->addWidget(m_labelSecurity, 1, 1, 1, 2);
    grid->addWidget(m_captionPassword, 2, 0);
    grid->addWidget(m_labelPassword, 2, 1);
    m_buttonReveal =
        makeLinkButton(container, QStringLiteral("buttonReveal"), Strings::text("b_show"));
    grid->addWidget(m_buttonReveal, 2, 2);
    // Column 1 takes the spare width, so the captions and the reveal button stay close to their
    // own size.
    grid->setColumnStretch(1, 1);
    m_buttonCopyPassword = makeLinkButton(container, QStringLiteral("buttonCopyPassword"),
                                          Strings::text("b_copy_password"));
    if (auto* rows = qobject_cast<QVBoxLayout*>(container->layout()))
        rows->addWidget(m_buttonCopyPassword, 0, Qt::AlignLeft);

    connect(m_buttonReveal, &QAbstractButton::clicked, this,
            [this] { setPasswordShown(!m_passwordShown); });
    // The delegate gets the cell and not the password. While the password is hidden the label
    // holds only dots, so the owner has to copy from its own data and not from labelPassword().
    connect(m_buttonCopyPassword, &QAbstractButton::clicked, this, [this] {
        if (QRCellWifiDelegate* delegate = m_delegate.get())
            delegate->wifiPasswordCopyTapped(this);
    });
    // The labels exist only from here on, and the base constructor could not reach this override,
    // so their first colours are set now.
    updateAppearance();
}

QString QRCellWifi::reuseIdentifier()
{
    return reuseIdentifierOf(staticMetaObject);
}

void QRCellWifi::setNetwork(const QString& name, const QString& security, const QString& password)
{
    if (!m_labelName)
        return;
    m_labelName->setText(name);
    m_labelSecurity->setText(security);
    m_password = password;
    const bool hasPassword = !password.isEmpty();
    // The casts give the list one element type; a braced list that mixes Label and Button pointers
    // would not compile in this loop.
    for (QWidget* view : {static_cast<QWidget*>(m_captionPassword.data()),
                          static_cast<QWidget*>(m_labelPassword.data()),
                          static_cast<QWidget*>(m_buttonReveal.data()),
                          static_cast<QWidget*>(m_buttonCopyPassword.data())})
        view->setVisible(hasPassword);
    // A reused cell starts hidden again.
    setPasswordShown(false);
}

void QRCellWifi::setPasswordShown(bool shown)
{
    // There is no early return for an unchanged flag: setNetwork() passes false even when the
    // password is already hidden, and relies on the label being rewritten for the new password.
    m_passwordShown = shown;
    showPassword();
}

void QRCellWifi::showPassword()
{
    if (!m_labelPassword)
        return;
    // With "abcd" the hidden state puts four bullets in the label and offers "b_show"; the shown
    // state puts "abcd" there and offers "b_hide".
    m_labelPassword->setText(m_passwordShown ? m_password : dots(m_password));
    m_buttonReveal->setText(Strings::text(m_passwordShown ? "b_hide" : "b_show"));
    // The two titles can differ in width, so the layout is told to ask for the button's size
    // again.
    m_buttonReveal->updateGeometry();
}

void QRCellWifi::updateAppearance()
{
    QRCellCodeItem::updateAppearance();
    if (!m_labelName)
        return;
    for (Label* label : {m_labelName.data(), m_labelSecurity.data(), m_labelPassword.data()}) {
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, Appearance::label(this));
        label->setPalette(palette);
    }
}
