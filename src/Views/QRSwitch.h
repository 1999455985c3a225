#pragma once

#include <QAbstractButton>
#include <QColor>

// An on/off switch: a rounded track with a round knob that slides to the right when on.
// Click or Space toggles it; `clicked` reports the user's change.
class QRSwitch : public QAbstractButton
{
    Q_OBJECT

public:
    explicit QRSwitch(QWidget* parent = nullptr);

    bool isOn() const { return isChecked(); }
    void setOn(bool on) { setChecked(on); }
    QColor onTintColor() const { return m_onTint; }
    void setOnTintColor(const QColor& color);

    QSize sizeHint() const override { return {51, 31}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    bool hitButton(const QPoint& pos) const override { return rect().contains(pos); }

private:
    QColor m_onTint = QColor(52, 199, 89);
};
