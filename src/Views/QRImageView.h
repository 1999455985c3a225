#pragma once

#include "Extensions/CodeImages.h"

#include <QImage>
#include <QWidget>
#include <memory>

class Code;

// Shows a code's symbol on the code's background colour, corners rounded at 10 points and
// clipped. Setting the code draws the symbol at once; a code that cannot be drawn shows a
// short text saying why instead, and no code shows nothing.
class QRImageView : public QWidget
{
    Q_OBJECT

public:
    // How the symbol fills the view.
    enum class ContentMode
    {
        ScaleToFill, // stretched over the whole view
        AspectFit,   // as large as fits, aspect ratio kept, centred
        AspectFill,  // covering the view, aspect ratio kept, centred, cut at the edges
        Center,      // its own size, centred
    };

    static constexpr qreal cornerRadius = 10;

    explicit QRImageView(QWidget* parent = nullptr);

    std::shared_ptr<Code> code() const { return m_code; }
    // Draws the code (again, when it is the same code: after a style change for example).
    // May give the code a style, as CodeImages::codeImage does.
    void setCode(const std::shared_ptr<Code>& code);

    // The rounding of the background's corners; `cornerRadius` unless set.
    qreal backgroundCornerRadius() const { return m_cornerRadius; }
    void setBackgroundCornerRadius(qreal radius);

    ContentMode contentMode() const { return m_contentMode; }
    void setContentMode(ContentMode mode);

    // What the view shows: the symbol, the background colour behind it, and the text shown
    // instead when the code cannot be drawn (empty otherwise).
    QImage image() const { return m_image; }
    QColor backgroundColor() const { return m_background; }
    QString placeholderText() const { return m_placeholder; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QRectF imageRect() const;

    std::shared_ptr<Code> m_code;
    ContentMode m_contentMode = ContentMode::AspectFit;
    qreal m_cornerRadius = cornerRadius;
    QImage m_image;
    // The symbol at whole device pixels a module for the last size and ratio painted.
    QImage m_fitted;
    QSize m_fittedSize;
    qreal m_fittedRatio = 0;
    QColor m_background = Qt::transparent;
    QColor m_foreground = Qt::transparent;
    QString m_placeholder;
};
