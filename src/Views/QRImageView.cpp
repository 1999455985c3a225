/*
 * Shows a code either as an image or, where none can be drawn, as a sentence giving the reason.
 * setCode decides which and also reads the two colours; paintEvent then draws from that stored
 * state. In AspectFit mode the image made by setCode only tells that the code can be drawn, and a
 * second one, made for the current size and screen, is painted and kept until either changes. The
 * other modes scale the first image into imageRect.
 */
#include "Views/QRImageView.h"

#include "Extensions/SymbologyContent.h"
#include "Model/Code.h"
#include "Model/Style.h"
#include "Platform/HexColor.h"
#include "Platform/Strings.h"

#include <QPainter>
#include <QPainterPath>

QRImageView::QRImageView(QWidget* parent)
    : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
}

void QRImageView::setCode(const std::shared_ptr<Code>& code)
{
    m_code = code;
    m_image = QImage();
    // The fitted image is checked only against size and pixel ratio, so without this reset a view
    // of unchanged size would go on showing the previous code.
    m_fitted = QImage();
    m_placeholder.clear();
    m_background = m_foreground = QColor(Qt::transparent);
    if (code) {
        CodeImages::Problem problem = CodeImages::Problem::None;
        m_image = CodeImages::codeImage(*code, &problem);
        const auto style = code->style();
        m_background = HexColor::read(style->background().value_or(QString()));
        m_foreground = HexColor::read(style->foreground().value_or(QString()));
        // A made code whose text its symbology refuses (an EAN-13's wrong check digit) is
        // not drawn as whatever a writer makes of it: the rule is shown instead.
        const QString symbology = CodeImages::symbologyOf(*code);
        // Only own codes with a symbology set are checked, and QR Code and Code 128 are exempt. An
        // empty raw value is not reported as a broken rule; the image result stands.
        if (code->isOwn() && code->symbology() && symbology != QLatin1String("QR Code") &&
            symbology != QLatin1String("Code 128")) {
            QString why = SymbologyContent::checked(symbology, CodeImages::payload(*code)).error;
            if (!why.isEmpty() && code->rawValue() && !code->rawValue()->isEmpty()) {
                why[0] = why[0].toUpper();
                m_image = QImage();
                m_placeholder = why;
            }
        }
        // A broken rule found above takes precedence. Otherwise a missing image is explained as
        // non-ASCII text or, for any other problem, as a code that is too long.
        if (m_image.isNull() && m_placeholder.isEmpty()) {
            m_placeholder =
                Strings::text(problem == CodeImages::Problem::NotAscii ? "t_barcode_not_ascii"
                                                                       : "t_code_too_long");
        }
    }
    update();
}

void QRImageView::setContentMode(ContentMode mode)
{
    if (m_contentMode == mode)
        return;
    m_contentMode = mode;
    update();
}

QSize QRImageView::sizeHint() const
{
    return QSize(200, 200);
}

// Works in logical units. A 100 x 100 image in a 200 x 300 view becomes 200 x 200 at (0, 50) for
// AspectFit, 300 x 300 at (-50, 0) for AspectFill, and keeps its size at (50, 100) for Center.
// What lies outside the view is cut off when painting.
QRectF QRImageView::imageRect() const
{
    const QRectF bounds = rect();
    const QSizeF size = m_image.deviceIndependentSize();
    QSizeF shown = size;
    switch (m_contentMode) {
    case ContentMode::ScaleToFill:
        return bounds;
    case ContentMode::AspectFit:
        shown = size.scaled(bounds.size(), Qt::KeepAspectRatio);
        break;
    case ContentMode::AspectFill:
        shown = size.scaled(bounds.size(), Qt::KeepAspectRatioByExpanding);
        break;
    case ContentMode::Center:
        break;
    }
    return QRectF(bounds.center() - QPointF(shown.width(), shown.height()) / 2, shown);
}

void QRImageView::setBackgroundCornerRadius(qreal radius)
{
    m_cornerRadius = radius;
    update();
}

void QRImageView::paintEvent(QPaintEvent*)
{
    if (!m_code)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath rounded;
    rounded.addRoundedRect(QRectF(rect()), m_cornerRadius, m_cornerRadius);
    // The clip stays on for the rest of the paint, so image and message are cut to the rounded
    // corners too.
    painter.setClipPath(rounded);
    painter.fillPath(rounded, m_background);

    if (!m_image.isNull() && m_contentMode == ContentMode::AspectFit) {
        // Drawn for the size and screen: whole device pixels a module, never blurred.
        const qreal ratio = devicePixelRatioF();
        if (m_fitted.isNull() || m_fittedSize != size() || m_fittedRatio != ratio) {
            m_fitted = CodeImages::fittedImage(*m_code, QSizeF(size()), ratio);
            m_fittedSize = size();
            m_fittedRatio = ratio;
        }
        CodeImages::drawCentred(painter, m_fitted, QRectF(rect()));
        return;
    }
    if (!m_image.isNull()) {
        const QRectF target = imageRect();
        // Compared in device pixels: a 300-pixel image shown 100 units wide at ratio 2 covers 200
        // pixels and is smoothed, while 200 units wide covers 400 and stays sharp.
        const qreal devicePixels = target.width() * devicePixelRatioF();
        // Shrunk symbols are smoothed; enlarged ones keep sharp modules.
        painter.setRenderHint(QPainter::SmoothPixmapTransform, devicePixels < m_image.width());
        painter.drawImage(target, m_image);
        return;
    }

    // Cannot be drawn: say why, in the code's own colours where the foreground shows.
    QColor ink = m_foreground;
    // A nearly transparent foreground, or one with the background's RGB value, would be
    // unreadable, so the palette's text colour replaces it.
    if (ink.alpha() < 64 || ink.rgb() == m_background.rgb())
        ink = palette().color(QPalette::WindowText);
    QFont font = painter.font();
    // The text shrinks with the view but not below 8 points: with a 13-point font, a height of 100
    // gives 10 and a height of 50 gives 8. It never grows past the painter's own size unless that
    // is under 8.
    font.setPointSizeF(std::max(8.0, std::min(font.pointSizeF(), height() / 10.0)));
    painter.setFont(font);
    painter.setPen(ink);
    const qreal margin = std::min(12.0, width() / 10.0);
    painter.drawText(QRectF(rect()).adjusted(margin, margin, -margin, -margin),
                     Qt::AlignCenter | Qt::TextWordWrap, m_placeholder);
}
