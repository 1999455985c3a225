/*
 * Shows a count, the latest text and a button on a dark rounded panel. Both setters store their
 * value and call updateTexts(), which rebuilds the labels, the tooltip and the accessible name
 * from m_count and m_lastText. resizeEvent() calls it as well, because the shortened line depends
 * on the label's width; the full text stays in m_lastText, so a wider tray can show more of it.
 */
#include "Views/QRScanTray.h"

#include "Kit/Controls/Button.h"
#include "Platform/Strings.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

QRScanTray::QRScanTray(QWidget* parent)
    : QWidget(parent)
    , m_countLabel(new QLabel(this))
    , m_lastLabel(new QLabel(this))
    , m_done(new Button(this))
{
    setObjectName(QStringLiteral("scanTray"));
    // Qt then leaves the background unfilled, and the corners outside the rounded panel stay
    // see-through.
    setAttribute(Qt::WA_TranslucentBackground);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(16, 8, 8, 8);
    row->setSpacing(12);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    m_countLabel->setObjectName(QStringLiteral("scanTrayCount"));
    m_countLabel->setStyleSheet(QStringLiteral("color: white; font-weight: bold;"));
    m_lastLabel->setObjectName(QStringLiteral("scanTrayLast"));
    m_lastLabel->setStyleSheet(QStringLiteral("color: rgba(255, 255, 255, 200);"));
    texts->addWidget(m_countLabel);
    texts->addWidget(m_lastLabel);
    row->addLayout(texts, 1);
    m_done->setObjectName(QStringLiteral("scanTrayDone"));
    m_done->setText(Strings::text("b_done"));
    m_done->setAccessibleName(Strings::text("b_done"));
    m_done->setTitleColor(Qt::white);
    m_done->setFocusPolicy(Qt::StrongFocus);
    m_done->setMinimumSize(88, 44);
    row->addWidget(m_done);
    connect(m_done, &Button::clicked, this, &QRScanTray::done);
    // Gives the labels and the accessible name their text before any setter is called.
    updateTexts();
}

void QRScanTray::setCount(int count)
{
    m_count = count;
    updateTexts();
}

void QRScanTray::setLastText(const QString& text)
{
    m_lastText = text;
    updateTexts();
}

QString QRScanTray::countText() const
{
    return m_countLabel->text();
}

QString QRScanTray::lastText() const
{
    // The stored text and not the label's, which may be shortened or be the waiting message.
    return m_lastText;
}

void QRScanTray::updateTexts()
{
    m_countLabel->setText(Strings::text("t_scan_session_count").arg(m_count));
    QString line = m_lastText.isEmpty() ? Strings::text("t_scan_session_waiting") : m_lastText;
    // Joins several lines into one, so "a" above "b" reads "a / b".
    line.replace(QLatin1Char('\n'), QStringLiteral(" / "));
    // The floor of 40 pixels keeps a label that has no width yet from eliding its text to almost
    // nothing.
    m_lastLabel->setText(m_lastLabel->fontMetrics().elidedText(line, Qt::ElideRight,
                                                               std::max(40, m_lastLabel->width())));
    m_lastLabel->setToolTip(m_lastText);
    // Uses the line as it was before eliding, so a screen reader gets all of it.
    setAccessibleName(m_countLabel->text() + QStringLiteral(", ") + line);
}

void QRScanTray::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    updateTexts();
}

void QRScanTray::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()), 16, 16);
    painter.fillPath(path, QColor(20, 20, 22, 215));
}
