#pragma once

#include <QColor>
#include <QList>
#include <QWidget>

class ColorSwatchButton;

// Swatches in rows, as many to a row as the width holds, wrapping to the next row. The
// arrow keys move between them; the swatch of the current colour is ringed.
class ColorSwatchGrid : public QWidget
{
    Q_OBJECT
public:
    struct Swatch
    {
        QColor color;
        // What screen readers say; empty = the colour's text.
        QString name;
    };
    static constexpr int spacing = 4;

    explicit ColorSwatchGrid(QWidget* parent = nullptr);

    void setSwatches(const QList<Swatch>& swatches);
    QList<ColorSwatchButton*> buttons() const { return m_buttons; }
    // Rings the swatch of `color`, if there is one.
    void setCurrentColor(const QColor& color);

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

Q_SIGNALS:
    void colorChosen(const QColor& color);

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int columns(int width) const;
    void layoutButtons();

    QList<ColorSwatchButton*> m_buttons;
};
