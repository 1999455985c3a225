#pragma once

#include "Kit/Delegation/DelegatePointer.h"
#include "Model/QRCodeContentType.h"
#include "Views/QRCellCodeContentDelegate.h"
#include "Views/QRCellSelector.h"

// The code page's payload-kind selector: text, web link or contact card.
class QRCellCodeContent : public QRCellSelector
{
    Q_OBJECT

public:
    explicit QRCellCodeContent(QWidget* parent = nullptr);

    static QString reuseIdentifier();

    QRCellCodeContentDelegate* delegate() const { return m_delegate.get(); }
    void setDelegate(QRCellCodeContentDelegate* delegate) { m_delegate = delegate; }

    std::optional<QRCodeContentType> type() const;
    // Moves the control to the kind; tells the delegate when it changes from another kind.
    void setType(std::optional<QRCodeContentType> type);

    // A reused cell starts at its last kind, so the indicator does not jump on the next row.
    void prepareForReuse() override;

protected:
    void report(int newType) override;

private:
    DelegatePointer<QRCellCodeContentDelegate> m_delegate;
};
