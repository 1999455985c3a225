#pragma once

#include <QColor>
#include <QImage>
#include <QWidget>

// Shows one picture: a bitmap, or one of the application's SVG pictures by name (drawn
// sharp at whatever size the view has). A template picture is drawn in the tint colour,
// keeping only its shape.
class ImageView : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QString imageName READ imageName WRITE setImageName)
    Q_PROPERTY(ContentMode contentMode READ contentMode WRITE setContentMode)

public:
    enum class ContentMode
    {
        ScaleToFill,
        ScaleAspectFit,
        ScaleAspectFill,
        Center,
    };
    Q_ENUM(ContentMode)

    explicit ImageView(QWidget* parent = nullptr);

    QImage image() const { return m_image; }
    void setImage(const QImage& image);
    QString imageName() const { return m_imageName; }
    // A picture of the application ("ic_location"); empty = none.
    void setImageName(const QString& name);
    bool hasImage() const { return !m_image.isNull() || !m_imageName.isEmpty(); }

    ContentMode contentMode() const { return m_contentMode; }
    void setContentMode(ContentMode mode);
    bool isTemplate() const { return m_template; }
    void setTemplate(bool isTemplate);
    // Invalid = the palette's highlight colour.
    QColor tintColor() const { return m_tint; }
    void setTintColor(const QColor& color);

    QSize sizeHint() const override;

    // Where the picture lands inside `bounds` for a picture of `size`.
    static QRectF placement(const QSizeF& size, const QRectF& bounds, ContentMode mode);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage renderedImage(const QSize& pixelSize) const;

    QImage m_image;
    QString m_imageName;
    ContentMode m_contentMode = ContentMode::ScaleAspectFit;
    bool m_template = false;
    QColor m_tint;
    mutable QImage m_cache;
    mutable QString m_cacheKey;
};
