#pragma once

#include "Kit/Delegation/DelegatePointer.h"
#include "Views/QRCellButtonDelegate.h"
#include "Views/QRCellCodeItem.h"
#include "Views/QRGradientButton.h"

#include <QPointer>

// A row of gradient buttons: `button` in blue and `buttonAlt` in pink. A tap tells the owner
// the tag of the tapped inner button (0 and 1 until the owner gives its own).
class QRCellButton : public QRCellCodeItem
{
    Q_OBJECT

public:
    // The page's three prototypes: one button ("QRCellButton"), two side by side
    // ("QRCellButton2"), one button on its own row below the card ("QRCellButton3").
    enum class Prototype
    {
        Single = 1,
        Pair = 2,
        Standalone = 3,
    };

    explicit QRCellButton(QWidget* parent = nullptr);
    explicit QRCellButton(Prototype prototype, QWidget* parent = nullptr);

    // "QRCellButton", "QRCellButton2" or "QRCellButton3".
    static QString reuseIdentifier(Prototype prototype = Prototype::Single);

    Prototype prototype() const { return m_prototype; }
    QRGradientButton* button() const { return m_button; }
    QRGradientButton* buttonAlt() const { return m_buttonAlt; }
    QRCellButtonDelegate* delegate() const { return m_delegate.get(); }
    void setDelegate(QRCellButtonDelegate* delegate) { m_delegate = delegate; }

    // Title and tag of a gradient button's inner button, as owners set them.
    static void configure(QRGradientButton* button, const QString& title, int tag);
    static int tag(const QRGradientButton* button);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setUpGradientButton(QRGradientButton* button, const QRGradientButton::Gradient& gradient,
                             int tag);
    void onButton(QObject* sender);

    Prototype m_prototype;
    QPointer<QRGradientButton> m_button;
    QPointer<QRGradientButton> m_buttonAlt;
    DelegatePointer<QRCellButtonDelegate> m_delegate;
};
