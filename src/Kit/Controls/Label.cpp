/*
 * Breaks plain text into lines itself and paints them, in place of QLabel's own layout.
 * layoutText() is the centre: height, line count and painting all ask it for the lines at a width,
 * so what is measured is what is drawn. It keeps one result, keyed by everything the layout
 * depends on, and layoutUncached() does the work when the key differs.
 */
#include "Kit/Controls/Label.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QPainter>
#include <cmath>

Label::Label(QWidget* parent)
    : QLabel(parent)
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
}

Label::Label(const QString& text, QWidget* parent)
    : Label(parent)
{
    setText(text);
}

void Label::setNumberOfLines(int lines)
{
    if (m_numberOfLines == lines)
        return;
    // A negative limit counts as 0, no limit. With a limit of one the text does not wrap.
    m_numberOfLines = std::max(0, lines);
    setWordWrap(m_numberOfLines != 1);
    updateGeometry();
    update();
}

void Label::setTextColor(const QColor& color)
{
    m_textColor = color;
    update();
}

Label::Layout Label::layoutText(int width) const
{
    // Width, limit, font and text decide the layout, so a change to one of them misses the cache
    // with no explicit clearing. The text is appended after arg(), so a "%1" inside it is left
    // alone.
    const QString key =
        QStringLiteral("%1|%2|%3|").arg(width).arg(m_numberOfLines).arg(font().key()) + text();
    if (key == m_layoutKey)
        return m_layout;
    m_layout = layoutUncached(width);
    m_layoutKey = key;
    return m_layout;
}

Label::Layout Label::layoutUncached(int width) const
{
    Layout layout;
    const QFontMetricsF metrics(font());
    layout.lineHeight = metrics.lineSpacing();
    const QString content = text();
    // Empty text has no lines but does carry a line height, which heightForWidth() needs.
    if (content.isEmpty())
        return layout;
    const qreal available = std::max(1, width);
    const QStringList paragraphs = content.split(QLatin1Char('\n'));
    for (int p = 0; p < paragraphs.size(); ++p) {
        QTextLayout textLayout(paragraphs[p], font());
        QTextOption option;
        option.setWrapMode(m_numberOfLines == 1 ? QTextOption::NoWrap
                                                : QTextOption::WrapAtWordBoundaryOrAnywhere);
        textLayout.setTextOption(option);
        textLayout.beginLayout();
        while (true) {
            QTextLine line = textLayout.createLine();
            if (!line.isValid())
                break;
            line.setLineWidth(available);
            QString lineText = paragraphs[p].mid(line.textStart(), line.textLength());
            // True for the line that fills the limit: with a limit of 2 and one line stored, 1 + 1
            // == 2. Without a limit it stays false.
            const bool last = m_numberOfLines > 0 && layout.lines.size() + 1 == m_numberOfLines;
            if (last) {
                // The rest of the text goes on this line, cut with an ellipsis.
                QString rest = paragraphs[p].mid(line.textStart());
                for (int q = p + 1; q < paragraphs.size(); ++q)
                    rest += QLatin1Char(' ') + paragraphs[q];
                // simplified() folds runs of white space into single spaces, and elidedText() cuts
                // only when the rest is too wide, so a last line that fits gets no ellipsis.
                layout.lines << metrics.elidedText(rest.simplified(), Qt::ElideRight, available);
                textLayout.endLayout();
                return layout;
            }
            // Spaces left at a wrap would count in the line's width and shift centred or
            // right-aligned text.
            while (lineText.endsWith(QLatin1Char(' ')))
                lineText.chop(1);
            layout.lines << lineText;
        }
        textLayout.endLayout();
        if (paragraphs[p].isEmpty())
            layout.lines << QString();
    }
    return layout;
}

int Label::lineCount(int width) const
{
    return int(layoutText(width).lines.size());
}

int Label::heightForWidth(int width) const
{
    const Layout layout = layoutText(width - contentsMargins().left() - contentsMargins().right());
    // An empty label is still one line high, so a row does not collapse when its text is cleared.
    // The height is rounded up to keep the last line whole.
    const int lines = std::max<qsizetype>(1, layout.lines.size());
    return int(std::ceil(lines * layout.lineHeight)) + contentsMargins().top() +
           contentsMargins().bottom();
}

QSize Label::sizeHint() const
{
    const QFontMetricsF metrics(font());
    const QMargins m = contentsMargins();
    qreal widest = 0;
    for (const QString& paragraph : text().split(QLatin1Char('\n')))
        widest = std::max(widest, metrics.horizontalAdvance(paragraph));
    // The width of the widest paragraph unwrapped, rounded up because a lost fraction of a pixel
    // could force a wrap or an ellipsis.
    const int width = int(std::ceil(widest)) + m.left() + m.right();
    return {width, heightForWidth(width)};
}

QSize Label::minimumSizeHint() const
{
    const QFontMetricsF metrics(font());
    const QMargins m = contentsMargins();
    // One ellipsis wide and one line high, the least that can still show that text was cut.
    return {int(std::ceil(metrics.horizontalAdvance(QStringLiteral("…")))) + m.left() + m.right(),
            int(std::ceil(metrics.lineSpacing())) + m.top() + m.bottom()};
}

void Label::changeEvent(QEvent* event)
{
    QLabel::changeEvent(event);
    // The cached layout needs no clearing, as the font is part of its key; the parent layout does
    // need to hear that the size changed.
    if (event->type() == QEvent::FontChange)
        updateGeometry();
}

void Label::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRect area = contentsRect();
    const Layout layout = layoutText(area.width());
    const qreal total = layout.lines.size() * layout.lineHeight;
    qreal y = area.top();
    const Qt::Alignment align = alignment();
    // Top is the default. Two lines of 20 pixels centred in an area of 100 start (100 - 40) / 2 =
    // 30 pixels down.
    if (align & Qt::AlignVCenter)
        y += (area.height() - total) / 2;
    else if (align & Qt::AlignBottom)
        y += area.height() - total;
    painter.setFont(font());
    painter.setPen(m_textColor.isValid() ? m_textColor : palette().color(foregroundRole()));
    const QFontMetricsF metrics(font());
    for (const QString& line : layout.lines) {
        const qreal advance = metrics.horizontalAdvance(line);
        qreal x = area.left();
        if (align & Qt::AlignHCenter)
            x += (area.width() - advance) / 2;
        else if (align & Qt::AlignRight)
            x += area.width() - advance;
        // drawText() takes the baseline, while y is the top of the line, hence the ascent.
        painter.drawText(QPointF(x, y + metrics.ascent()), line);
        y += layout.lineHeight;
    }
}
