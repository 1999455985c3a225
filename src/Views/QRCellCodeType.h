#pragma once

#include "Kit/Delegation/DelegatePointer.h"
#include "Model/QRCodeType.h"
#include "Views/QRCellSelector.h"
#include "Views/QRCellSelectorDelegate.h"

// The code page's symbol-kind selector: QR code or barcode, each with its title and picture.
class QRCellCodeType : public QRCellSelector
{
    Q_OBJECT

public:
    explicit QRCellCodeType(QWidget* parent = nullptr);

    static QString reuseIdentifier();

    QRCellSelectorDelegate* delegate() const { return m_delegate.get(); }
    void setDelegate(QRCellSelectorDelegate* delegate) { m_delegate = delegate; }

    std::optional<QRCodeType> type() const;
    // Moves the control to the kind; tells the delegate when it changes from another kind.
    void setType(std::optional<QRCodeType> type);

protected:
    void report(int newType) override;

private:
    DelegatePointer<QRCellSelectorDelegate> m_delegate;
};
