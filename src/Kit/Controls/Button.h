#pragma once

#include "Kit/Drawing/GradientBackground.h"

#include <QAbstractButton>
#include <QImage>
#include <QMarginsF>

// A push button drawn by the application: an optional background (picture or gradient),
// an optional picture (template pictures take the tint colour) and a title of up to
// maxTitleLines lines that shrinks to fit its width when asked to. Pressed, it darkens.
// Corners, clipping, borders and transforms come from its Layer like any view's.
class Button : public QAbstractButton
{
    Q_OBJECT
    Q_PROPERTY(QString imageName READ imageName WRITE setImageName)

public:
    explicit Button(QWidget* parent = nullptr);

    QString imageName() const { return m_imageName; }
    // A picture of the application by name, drawn as a template in the tint colour.
    void setImageName(const QString& name);
    QImage image() const { return m_image; }
    void setImage(const QImage& image, bool isTemplate = false);
    QMarginsF imageInsets() const { return m_imageInsets; }
    void setImageInsets(const QMarginsF& insets);

    // Invalid = the palette's highlight colour.
    QColor tintColor() const;
    void setTintColor(const QColor& color);
    // Invalid = the tint colour.
    QColor titleColor() const;
    void setTitleColor(const QColor& color);

    int maxTitleLines() const { return m_maxTitleLines; }
    void setMaxTitleLines(int lines);
    bool adjustsFontSizeToFitWidth() const { return m_shrinkToFit; }
    void setAdjustsFontSizeToFitWidth(bool shrink);

    // Background for the normal state: a picture (stretched) or a gradient. Assigning a
    // null image removes either.
    QImage backgroundImage() const { return m_backgroundImage; }
    void setBackgroundImage(const QImage& image);
    GradientBackground backgroundGradient() const { return m_gradient; }
    void setBackgroundGradient(const GradientBackground& gradient);
    bool hasBackground() const { return !m_backgroundImage.isNull() || m_gradient.isValid(); }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QFont fittedFont(const QRectF& area) const;

    QString m_imageName;
    QImage m_image;
    bool m_imageTemplate = false;
    QMarginsF m_imageInsets;
    QColor m_tint;
    QColor m_titleColor;
    int m_maxTitleLines = 1;
    bool m_shrinkToFit = false;
    QImage m_backgroundImage;
    GradientBackground m_gradient;
};
