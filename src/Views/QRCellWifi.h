#pragma once

#include "Kit/Controls/Button.h"
#include "Kit/Controls/Label.h"
#include "Kit/Delegation/DelegatePointer.h"
#include "Views/QRCellCodeItem.h"
#include "Views/QRCellWifiDelegate.h"

#include <QPointer>

// The Wi-Fi network a code joins: its name, its security and its password, shown as dots
// until the user reveals it, with a button that copies the password alone. The password is
// only ever put into this cell's label; the cell never reports it anywhere else.
class QRCellWifi : public QRCellCodeItem
{
    Q_OBJECT

public:
    explicit QRCellWifi(QWidget* parent = nullptr);

    static QString reuseIdentifier();

    // An empty password (an open network) hides the password line and its buttons.
    void setNetwork(const QString& name, const QString& security, const QString& password);
    bool isPasswordShown() const { return m_passwordShown; }
    void setPasswordShown(bool shown);

    Label* labelName() const { return m_labelName; }
    Label* labelSecurity() const { return m_labelSecurity; }
    Label* labelPassword() const { return m_labelPassword; }
    Button* buttonReveal() const { return m_buttonReveal; }
    Button* buttonCopyPassword() const { return m_buttonCopyPassword; }

    QRCellWifiDelegate* delegate() const { return m_delegate.get(); }
    void setDelegate(QRCellWifiDelegate* delegate) { m_delegate = delegate; }

protected:
    void updateAppearance() override;

private:
    void showPassword();

    QPointer<Label> m_labelName;
    QPointer<Label> m_labelSecurity;
    QPointer<Label> m_labelPassword;
    QPointer<Label> m_captionPassword;
    QPointer<Button> m_buttonReveal;
    QPointer<Button> m_buttonCopyPassword;
    QString m_password;
    bool m_passwordShown = false;
    DelegatePointer<QRCellWifiDelegate> m_delegate;
};
