/*
 * Shows a short notice that slides down from above the host's top edge, stays for a fixed time and
 * slides out again. show() computes the resting place, starts the toast just out of view and
 * animates it in, then starts the timer whose timeout calls leave(), which animates it away and
 * deletes it. sizeHint() and paintEvent() use the same fonts, insets and gaps, so a change to one
 * must be made in the other or text will be cut. The running timer also tells eventFilter() that
 * the toast has not begun to leave.
 */
#include "Kit/Popups/Toast.h"

#include "Kit/Animation/SPAnimationSpring.h"
#include "Kit/Animation/ViewAnimation.h"
#include "Kit/Drawing/Layer.h"

#include <QEvent>
#include <QPainter>
#include <QPointer>

namespace {

// A local static is built on first use, so the hook can be set at any point of start-up. It is
// shared by the toasts of all hosts.
Toast::PresentationHook& hook()
{
    static Toast::PresentationHook h;
    return h;
}

QFont titleFont(const QWidget* w)
{
    QFont f = w->font();
    f.setPixelSize(15);
    f.setBold(true);
    return f;
}

QFont subtitleFont(const QWidget* w)
{
    QFont f = w->font();
    f.setPixelSize(13);
    return f;
}

QFont emojiFont(const QWidget* w)
{
    QFont f = w->font();
    // The colour-emoji face first (a dependency of the package): a text face that has some
    // of a sequence's characters, such as the male sign of the shrug, would split it up.
    f.setFamilies({QStringLiteral("Noto Color Emoji"), f.family()});
    f.setPixelSize(26);
    return f;
}

constexpr int kTopGap = 12;

} // namespace

Toast::Toast(QWidget* host, const QString& title, const QString& subtitle, const QString& emoji)
    : QWidget(host)
    , m_title(title)
    , m_subtitle(subtitle)
    , m_emoji(emoji)
{
    setObjectName(QStringLiteral("toast"));
    Layer* layer = Layer::of(this);
    layer->setBackgroundColor(Qt::white);
    layer->setCornerRadius(14);
    layer->setShadowColor(QColor(0, 0, 0));
    layer->setShadowOpacity(0.15);
    layer->setShadowRadius(8);
    layer->setShadowOffset(QPointF(0, 2));
    // The toast is not in a layout of the host, so it watches the host's resizes to stay centred.
    host->installEventFilter(this);
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &Toast::leave);
}

void Toast::setPresentationHook(PresentationHook h)
{
    hook() = std::move(h);
}

Toast* Toast::show(QWidget* host, const QString& title, const QString& subtitle,
                   const QString& emoji)
{
    if (!host)
        return nullptr;
    auto* toast = new Toast(host, title, subtitle, emoji);
    toast->place();
    // place() must run first, as it sets the resting frame. The toast then moves up by its own
    // height: one 52 high starts at y = -52, its lower edge exactly at the host's top.
    const QRect rest = toast->geometry();
    toast->move(rest.x(), -rest.height());
    Layer::of(toast)->setOpacity(0);
    // Qualified because the static show() of this class hides the inherited one.
    toast->QWidget::show();
    toast->raise();
    SPAnimationSpring::animate(0.5, 0, 0.75, 0.5, AnimationOptionNone, [toast, rest]() {
        ViewAnimation::setFrame(toast, rest);
        ViewAnimation::setAlpha(toast, 1);
    });
    // The time counts from the start of the slide-in, so the animation is part of displayMs.
    toast->m_timer.start(displayMs);
    if (hook())
        hook()(toast);
    return toast;
}

// Example: a title 120 wide, a subtitle 150 and an emoji 34 need 12 + (34 + 10) + 150 + 18 = 224.
// With line heights of 18, 16 and 30 the height is 8 + max(18 + 2 + 16, 30) + 8 = 52. The emoji's
// line height counts even when there is no emoji.
QSize Toast::sizeHint() const
{
    const QMargins insets = contentInsets();
    const QFontMetrics title(titleFont(this));
    const QFontMetrics subtitle(subtitleFont(this));
    const QFontMetrics emoji(emojiFont(this));
    const int textWidth =
        std::max(title.horizontalAdvance(m_title), subtitle.horizontalAdvance(m_subtitle));
    const int emojiWidth = m_emoji.isEmpty() ? 0 : emoji.horizontalAdvance(m_emoji) + 10;
    const int height = std::max(title.height() + 2 + subtitle.height(), emoji.height());
    return {insets.left() + emojiWidth + textWidth + insets.right(),
            insets.top() + height + insets.bottom()};
}

void Toast::place()
{
    QWidget* host = parentWidget();
    // Keeps at least 12 pixels free on each side: in a host 300 wide the toast is at most 276, and
    // paintEvent() then elides texts that do not fit.
    const QSize size = sizeHint().boundedTo(QSize(host->width() - 24, 200));
    setGeometry((host->width() - size.width()) / 2, kTopGap, size.width(), size.height());
}

void Toast::leave()
{
    // The host may delete the toast before the animation ends; the guarded pointer then reads null
    // and the completion does nothing.
    QPointer<Toast> self(this);
    const QRect away(x(), -height(), width(), height());
    SPAnimationSpring::animate(
        0.4, 0, 1.0, 0, AnimationOptionNone,
        [this, away]() {
            ViewAnimation::setFrame(this, away);
            ViewAnimation::setAlpha(this, 0);
        },
        [self](bool) {
            if (self)
                self->deleteLater();
        });
}

bool Toast::eventFilter(QObject* watched, QEvent* event)
{
    // Once the timer has fired the toast is on its way out, and placing it again would pull it
    // back into view.
    if (watched == parentWidget() && event->type() == QEvent::Resize && m_timer.isActive())
        place();
    return QWidget::eventFilter(watched, event);
}

void Toast::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    QRect area = rect().marginsRemoved(contentInsets());
    if (!m_emoji.isEmpty()) {
        painter.setFont(emojiFont(this));
        const int w = QFontMetrics(painter.font()).horizontalAdvance(m_emoji);
        painter.setPen(Qt::black);
        painter.drawText(QRect(area.left(), area.top(), w, area.height()), Qt::AlignVCenter,
                         m_emoji);
        // Moves only the left edge, so the width left for the texts shrinks by the emoji and its
        // gap of 10.
        area.setLeft(area.left() + w + 10);
    }
    const QFontMetrics title(titleFont(this));
    const QFontMetrics subtitle(subtitleFont(this));
    // The two lines are centred as one block: 36 pixels of text in an area 40 high start 2 below
    // its top.
    const int block = title.height() + 2 + subtitle.height();
    const int top = area.top() + (area.height() - block) / 2;
    painter.setFont(titleFont(this));
    painter.setPen(Qt::black);
    painter.drawText(QRect(area.left(), top, area.width(), title.height()),
                     Qt::AlignLeft | Qt::AlignVCenter,
                     title.elidedText(m_title, Qt::ElideRight, area.width()));
    painter.setFont(subtitleFont(this));
    painter.setPen(QColor(60, 60, 67));
    painter.drawText(QRect(area.left(), top + title.height() + 2, area.width(), subtitle.height()),
                     Qt::AlignLeft | Qt::AlignVCenter,
                     subtitle.elidedText(m_subtitle, Qt::ElideRight, area.width()));
}
