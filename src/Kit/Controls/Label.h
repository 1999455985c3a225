#pragma once

#include <QLabel>
#include <QTextLayout>

// A label for plain text that wraps and stops after numberOfLines lines (0 = no limit),
// ending the last line with an ellipsis when the text is longer. It knows its height for
// a width, so self-sizing rows can measure it.
class Label : public QLabel
{
    Q_OBJECT
    Q_PROPERTY(int numberOfLines READ numberOfLines WRITE setNumberOfLines)
    Q_PROPERTY(QColor textColor READ textColor WRITE setTextColor)

public:
    explicit Label(QWidget* parent = nullptr);
    explicit Label(const QString& text, QWidget* parent = nullptr);

    int numberOfLines() const { return m_numberOfLines; }
    void setNumberOfLines(int lines);
    // An invalid colour follows the palette's window text.
    QColor textColor() const { return m_textColor; }
    void setTextColor(const QColor& color);

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // The lines the text takes at `width` with the limit applied.
    int lineCount(int width) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    struct Layout
    {
        QStringList lines;
        qreal lineHeight = 0;
    };
    Layout layoutText(int width) const;
    Layout layoutUncached(int width) const;

    int m_numberOfLines = 1;
    QColor m_textColor;
    // The last layout: shaping text is the costly part of painting a label.
    mutable QString m_layoutKey;
    mutable Layout m_layout;
};
