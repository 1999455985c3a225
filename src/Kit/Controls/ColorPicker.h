#pragma once

#include <QColor>
#include <QWidget>

class ColorSlider;
class ColorSwatchButton;
class ColorSwatchGrid;
class HexColorField;
class QLabel;
class SaturationValueSquare;

// Chooses a colour with its opacity, in a column that fits a phone's width: a field of
// saturation and brightness over the chosen hue, a hue slider, an opacity slider, the
// colour as text beside a sample of it, and swatches of basic and recently used colours.
// Tab goes from part to part. Every change the user makes is reported once through
// colorChanged; setting the colour from the code reports nothing.
class ColorPicker : public QWidget
{
    Q_OBJECT
public:
    explicit ColorPicker(QWidget* parent = nullptr);

    QColor color() const { return m_color; }
    void setColor(const QColor& color);
    // Shows the recent colours again from the settings.
    void reloadRecentColors();

    SaturationValueSquare* square() const { return m_square; }
    ColorSlider* hueSlider() const { return m_hue; }
    ColorSlider* alphaSlider() const { return m_alpha; }
    HexColorField* hexField() const { return m_hex; }
    ColorSwatchGrid* basicColors() const { return m_basic; }
    ColorSwatchGrid* recentColors() const { return m_recent; }

    // The basic colours offered, with the keys of their names.
    struct BasicColor
    {
        QColor color;
        const char* nameKey;
    };
    static const QList<BasicColor>& basicColorList();

Q_SIGNALS:
    void colorChanged(const QColor& color);

private:
    // `source` is the part the user changed; the others follow.
    enum class Source
    {
        None,
        Square,
        Hue,
        Alpha,
        Text,
        Swatch,
    };
    void apply(const QColor& color, Source source);
    void squareEdited(int saturation, int value);
    void hueEdited(int hue);
    void alphaEdited(int alpha);

    QColor m_color = Qt::black;
    int m_hueValue = 0;
    bool m_syncing = false;
    SaturationValueSquare* m_square = nullptr;
    ColorSlider* m_hue = nullptr;
    ColorSlider* m_alpha = nullptr;
    HexColorField* m_hex = nullptr;
    ColorSwatchButton* m_sample = nullptr;
    ColorSwatchGrid* m_basic = nullptr;
    ColorSwatchGrid* m_recent = nullptr;
    QLabel* m_recentTitle = nullptr;
};
