#pragma once

#include <QLabel>

// One line of text that fits its width: a text too long for it is drawn smaller, a pixel at
// a time down to a floor, and only then cut short with an ellipsis. Bar titles use it, whose
// room depends on the buttons beside them and on the language.
class FittingLabel : public QLabel
{
    Q_OBJECT

public:
    explicit FittingLabel(QWidget* parent = nullptr);

    int minimumPixelSize() const { return m_minimumPixelSize; }
    void setMinimumPixelSize(int pixelSize);

    // What is drawn at the present width: the font and the text, elided or whole.
    QFont shownFont() const;
    QString shownText() const;

    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int m_minimumPixelSize = 13;
};
