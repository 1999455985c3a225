/*
 * Draws a push button by hand: background, picture, title, pressed shade and focus frame, in that
 * order. The setters only store values and request a repaint, and those for the picture also
 * announce a new size hint. Colours fall back in a chain when unset, from title to tint to the
 * palette's highlight. paintEvent() works out the layout anew each time and calls fittedFont() for
 * the title once the picture has taken its share of the width.
 */
#include "Kit/Controls/Button.h"

#include "Kit/Table/PictureCache.h"

#include <QPainter>
#include <QTextOption>
#include <cmath>

Button::Button(QWidget* parent)
    : QAbstractButton(parent)
{
    setCursor(Qt::PointingHandCursor);
    // Tab reaches the button, but a click does not move the focus to it, so a text field being
    // edited keeps it.
    setFocusPolicy(Qt::TabFocus);
}

void Button::setImageName(const QString& name)
{
    m_imageName = name;
    // A named picture and a direct one exclude each other: this setter drops the image and
    // setImage() drops the name, so paintEvent() has one source to draw.
    m_image = QImage();
    m_imageTemplate = true;
    updateGeometry();
    update();
}

void Button::setImage(const QImage& image, bool isTemplate)
{
    m_image = image;
    m_imageName.clear();
    m_imageTemplate = isTemplate;
    updateGeometry();
    update();
}

void Button::setImageInsets(const QMarginsF& insets)
{
    m_imageInsets = insets;
    update();
}

QColor Button::tintColor() const
{
    return m_tint.isValid() ? m_tint : palette().color(QPalette::Highlight);
}

void Button::setTintColor(const QColor& color)
{
    m_tint = color;
    update();
}

QColor Button::titleColor() const
{
    return m_titleColor.isValid() ? m_titleColor : tintColor();
}

void Button::setTitleColor(const QColor& color)
{
    m_titleColor = color;
    update();
}

void Button::setMaxTitleLines(int lines)
{
    m_maxTitleLines = std::max(1, lines);
    update();
}

void Button::setAdjustsFontSizeToFitWidth(bool shrink)
{
    m_shrinkToFit = shrink;
    update();
}

void Button::setBackgroundImage(const QImage& image)
{
    m_backgroundImage = image;
    // A null image clears the gradient as well. A real image leaves the gradient stored, but
    // paintEvent() prefers the image.
    if (image.isNull())
        m_gradient = GradientBackground();
    update();
}

void Button::setBackgroundGradient(const GradientBackground& gradient)
{
    m_gradient = gradient;
    m_backgroundImage = QImage();
    update();
}

QSize Button::sizeHint() const
{
    const QFontMetrics metrics(font());
    const int textWidth = text().isEmpty() ? 0 : metrics.horizontalAdvance(text());
    const int imageSide = (m_imageName.isEmpty() && m_image.isNull()) ? 0 : metrics.height() + 4;
    // At least 44 by 44. With a title 60 wide and a font 16 high, a picture adds 16 + 4 = 20,
    // which gives 60 + 20 + 24 = 104 by 44. The title is measured as a single line.
    return {std::max(44, textWidth + imageSide + 24), std::max(44, metrics.height() + 16)};
}

QFont Button::fittedFont(const QRectF& area) const
{
    QFont f = font();
    if (!m_shrinkToFit || text().isEmpty())
        return f;
    // pointSizeF() is -1 for a font set in pixels, so the loop keeps to the unit the font came
    // with. A base of 16 is tried as 16, 15.5 and so on down to 8. If nothing fits, the last size
    // tried is returned.
    const qreal base = f.pointSizeF() > 0 ? f.pointSizeF() : f.pixelSize();
    // Shrink until the title fits its lines, down to half the size.
    for (qreal size = base; size >= base * 0.5; size -= 0.5) {
        if (f.pointSizeF() > 0)
            f.setPointSizeF(size);
        else
            f.setPixelSize(int(size));
        const QFontMetricsF metrics(f);
        const QRectF needed =
            metrics.boundingRect(area, Qt::TextWordWrap | Qt::AlignCenter, text());
        // Taking off 0.01 keeps rounding from adding a line: a height of 40.1 at a spacing of 20
        // gives 2.005, which counts as 2 and not 3. The width is tested as well because a single
        // long word cannot wrap.
        const int lines = int(std::ceil(needed.height() / metrics.lineSpacing() - 0.01));
        if (needed.width() <= area.width() + 0.5 && lines <= m_maxTitleLines)
            return f;
    }
    return f;
}

void Button::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF bounds(rect());
    if (!m_backgroundImage.isNull())
        painter.drawImage(bounds, m_backgroundImage);
    else if (m_gradient.isValid())
        m_gradient.paint(&painter, bounds);

    const bool hasImage = !m_imageName.isEmpty() || !m_image.isNull();
    // Set after the background is drawn, so a disabled button fades its picture and title but not
    // its background.
    const qreal opacity = isEnabled() ? 1.0 : 0.4;
    painter.setOpacity(opacity);
    QRectF titleArea = bounds.adjusted(8, 4, -8, -4);
    if (hasImage) {
        QRectF imageArea = bounds.marginsRemoved(m_imageInsets);
        if (!text().isEmpty()) {
            // Beside a title the picture becomes a square at the left. With a font 20 high in a 44
            // high button without insets, the side is 26, it starts at x = 8, and the title begins
            // at 8 + 26 + 6 = 40.
            const qreal side = std::min(imageArea.height(), QFontMetricsF(font()).height() * 1.3);
            imageArea = QRectF(titleArea.left(), bounds.center().y() - side / 2, side, side);
            titleArea.setLeft(imageArea.right() + 6);
        }
        QSizeF natural = m_image.isNull() ? QSizeF(24, 24) : QSizeF(m_image.size());
        if (!m_imageName.isEmpty() && PictureCache::naturalSize(m_imageName).isValid())
            natural = PictureCache::naturalSize(m_imageName);
        const QSizeF fitted = natural.scaled(imageArea.size(), Qt::KeepAspectRatio);
        QRectF target(QPointF(), fitted);
        target.moveCenter(imageArea.center());
        const qreal dpr = devicePixelRatioF();
        QImage picture;
        if (!m_imageName.isEmpty()) {
            picture = PictureCache::picture(m_imageName, (target.size() * dpr).toSize(),
                                            m_imageTemplate ? tintColor() : QColor());
        } else {
            picture = m_image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        }
        // A named picture was given its tint in the call above. Here SourceIn replaces the colours
        // and keeps the picture's alpha. Painting detaches `picture`, so m_image keeps its own
        // colours.
        if (m_imageTemplate && m_imageName.isEmpty() && !picture.isNull()) {
            QPainter tint(&picture);
            tint.setCompositionMode(QPainter::CompositionMode_SourceIn);
            tint.fillRect(picture.rect(), tintColor());
        }
        painter.drawImage(target, picture);
    }
    if (!text().isEmpty()) {
        painter.setFont(fittedFont(titleArea));
        painter.setPen(titleColor());
        QTextOption option(Qt::AlignCenter);
        option.setWrapMode(m_maxTitleLines > 1 ? QTextOption::WordWrap : QTextOption::NoWrap);
        // Measured with the fitted font, which must already be set on the painter. Only a one-line
        // title is cut with an ellipsis.
        const QFontMetricsF metrics(painter.font());
        const QString shown = m_maxTitleLines > 1
                                  ? text()
                                  : metrics.elidedText(text(), Qt::ElideRight, titleArea.width());
        painter.drawText(titleArea, shown, option);
    }
    if (isDown()) {
        painter.setOpacity(1.0);
        painter.fillRect(bounds, QColor(0, 0, 0, 50));
    }
    // Qt sets this attribute on the window when the focus moves by keyboard, so the frame does not
    // appear for mouse users.
    if (hasFocus() && window()->testAttribute(Qt::WA_KeyboardFocusChange)) {
        painter.setOpacity(1.0);
        QPen pen(palette().color(QPalette::Highlight), 2);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        // A pen 2 wide is centred on its line, so an inset of 1 keeps the whole frame inside the
        // button.
        painter.drawRect(bounds.adjusted(1, 1, -1, -1));
    }
}
