/*
 * Shows a caller's widget on a host screen above a blur, springs it from a starting rectangle to a
 * fixed square, and plays the movement backwards to close. show() builds the blur, with the title
 * and the tap recognizer on it, and the end of its spring enables taps; a tap or a direct call
 * leads to hide(), whose end removes everything. The blur's existence is what counts as shown,
 * while three flags track a running spring, a close under way and a close asked for too early.
 */
#include "Kit/Popups/VKPopupView.h"

#include "Kit/Animation/SPAnimation.h"
#include "Kit/Animation/SPAnimationSpring.h"
#include "Kit/Controls/Label.h"
#include "Kit/Drawing/KitFonts.h"
#include "Kit/Drawing/Layer.h"
#include "Kit/Gestures/TapGestureRecognizer.h"
#include "Kit/Navigation/TopViewController.h"
#include "Kit/Navigation/ViewController.h"

#include <QApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QScreen>
#include <utility>

namespace {

// Guarded, so a destroyed override reads null and popups go back to topViewController().
QPointer<QWidget> g_hostOverride;

QWidget* popupHost()
{
    if (g_hostOverride)
        return g_hostOverride;
    return topViewController();
}

constexpr int kSide = 300;

} // namespace

VKPopupView::VKPopupView(QObject* parent)
    : QObject(parent)
{}

VKPopupView::~VKPopupView()
{
    // Destruction may come while the popup is up. The content is a child of the host, so it is
    // detached here and outlives the blur.
    if (m_host)
        m_host->removeEventFilter(this);
    handBack(m_contentView);
    delete m_backgroundView;
}

void VKPopupView::handBack(QWidget* content)
{
    if (!content)
        return;
    content->hide();
    // Without a parent the content can no longer be destroyed along with the host.
    content->setParent(nullptr);
}

void VKPopupView::setHostOverride(QWidget* host)
{
    g_hostOverride = host;
}

QRect VKPopupView::finalRect()
{
    if (!m_finalRect) {
        QSize screen;
        if (QWidget* host = m_host ? m_host.data() : popupHost())
            screen = host->size();
        else if (QScreen* primary = QGuiApplication::primaryScreen())
            screen = primary->size();
        // For a host of 1000 x 800 this gives x = 500 - 150 = 350 and y = 400 - 150 = 250. A later
        // resize of the host does not move it.
        m_finalRect =
            QRect(screen.width() / 2 - kSide / 2, screen.height() / 2 - kSide / 2, kSide, kSide);
    }
    return *m_finalRect;
}

void VKPopupView::show(QWidget* content, const QRect& from)
{
    QWidget* host = popupHost();
    if (!host || !content || isShown())
        return;
    m_host = host;
    // Taken after m_host is set, because finalRect() measures that host first.
    const QRect target = finalRect();
    if (VKPopupViewDelegate* delegate = m_delegate.get())
        delegate->popupViewWillShow(this);
    m_initialRect = from;

    m_contentView = content;
    Layer::of(content)->setOpacity(0);
    content->setParent(host);
    content->setGeometry(from);

    auto* background = new BlurView(BlurView::styleFromRaw(m_blurStyle), host);
    m_backgroundView = background;
    background->setGeometry(host->rect());
    Layer::of(background)->setOpacity(0);
    host->installEventFilter(this);
    m_tap = new TapGestureRecognizer(background);
    connect(m_tap, &GestureRecognizer::triggered, this, &VKPopupView::onBackgroundTap);

    auto* title = new Label(background);
    m_labelTitle = title;
    const QFont font = KitFonts::system(titlePixelSize);
    title->setFont(font);
    title->setTextColor(Qt::white);
    title->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    title->setNumberOfLines(3);
    title->setText(m_title.value_or(QString()));
    Layer::of(title)->setOpacity(0);
    const QRect measured = QFontMetrics(font).boundingRect(QRect(0, 0, kSide, 1 << 20),
                                                           Qt::TextWordWrap, title->text());
    const int textHeight = title->text().isEmpty() ? 0 : measured.height();
    // The title's bottom edge sits 20 above the square: with the square at y 250 and 33 of text,
    // it runs from 197 to 230.
    title->setGeometry(target.x(), target.y() - textHeight - 20, kSide, textHeight);

    background->show();
    background->raise();
    content->show();
    content->raise();
    // The content is opaque from the start and only its frame springs. This also undoes the zero
    // alpha an earlier hide() left on it.
    Layer::of(content)->setOpacity(1);

    // The views being animated take no taps until they rest.
    m_animating = true;
    m_tap->setEnabled(false);
    // The popup may be destroyed before the spring ends, so the end handler checks this guard
    // first.
    QPointer<VKPopupView> self(this);
    SPAnimationSpring::animate(
        m_animationSpeed, 0, 1.0, 0.8, AnimationOptionNone,
        [background, content, target]() {
            ViewAnimation::setAlpha(background, 1);
            ViewAnimation::setFrame(content, target);
        },
        [self](bool) {
            if (!self)
                return;
            // Cleared before the delegate hears of it, so that a hide() called from
            // popupViewDidShow() starts at once.
            self->m_animating = false;
            if (self->m_tap)
                self->m_tap->setEnabled(true);
            // A close asked for by the keyboard while the popup sprang in.
            if (std::exchange(self->m_hideWhenShown, false)) {
                if (VKPopupViewDelegate* delegate = self->m_delegate.get())
                    delegate->popupViewDidShow(self);
                // The delegate may have destroyed the popup in the call above.
                if (self)
                    self->hide();
                return;
            }
            if (self->m_title && self->m_labelTitle) {
                Label* title = self->m_labelTitle;
                SPAnimation::animate(0.2, 0, AnimationOptionNone,
                                     [title]() { ViewAnimation::setAlpha(title, 1); });
            }
            if (VKPopupViewDelegate* delegate = self->m_delegate.get())
                delegate->popupViewDidShow(self);
        });
}

QWidget* VKPopupView::host()
{
    return popupHost();
}

void VKPopupView::onBackgroundTap(GestureRecognizer* recognizer)
{
    if (recognizer->state() == GestureRecognizer::State::Ended)
        hide();
}

void VKPopupView::hide()
{
    if (!isShown())
        return;
    if (m_animating) {
        // Still springing in: close once it rests. A popup already closing ignores this.
        if (!m_closing)
            m_hideWhenShown = true;
        return;
    }
    m_closing = true;
    if (VKPopupViewDelegate* delegate = m_delegate.get())
        delegate->popupViewWillHide(this);
    m_animating = true;
    m_tap->setEnabled(false);
    // Each view may be destroyed while the spring runs, so the steps below test every pointer
    // before use.
    QPointer<QWidget> content = m_contentView;
    QPointer<BlurView> background = m_backgroundView;
    QPointer<Label> title = m_labelTitle;
    const QRect initial = m_initialRect.value_or(QRect());
    QPointer<VKPopupView> self(this);
    SPAnimationSpring::animate(
        m_animationSpeed, 0, 1.0, 0.8, AnimationOptionNone,
        [content, background, title, initial]() {
            if (content) {
                ViewAnimation::setFrame(content, initial);
                ViewAnimation::setAlpha(content, 0);
            }
            if (background)
                ViewAnimation::setAlpha(background, 0);
            if (title)
                ViewAnimation::setAlpha(title, 0);
        },
        [self, content, background](bool) {
            // Removed, not destroyed: the view is its caller's.
            handBack(content);
            if (background) {
                background->hide();
                background->setParent(nullptr);
                background->deleteLater();
            }
            if (!self)
                return;
            if (self->m_host)
                self->m_host->removeEventFilter(self);
            // Cleared before the last delegate call, so popupViewDidHide() may show the popup
            // again. The blur pointer is reset by hand because deleteLater() leaves the object
            // alive for now, and isShown() would still be true.
            self->m_contentView = nullptr;
            self->m_backgroundView = nullptr;
            self->m_labelTitle = nullptr;
            self->m_tap = nullptr;
            self->m_animating = false;
            self->m_closing = false;
            if (VKPopupViewDelegate* delegate = self->m_delegate.get())
                delegate->popupViewDidHide(self);
        });
}

void VKPopupView::hostResized()
{
    // Only the blur follows the host's size; the content and title keep the places computed in
    // show().
    if (m_backgroundView && m_host)
        m_backgroundView->setGeometry(m_host->rect());
}

bool VKPopupView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_host && event->type() == QEvent::Resize)
        hostResized();
    return QObject::eventFilter(watched, event);
}
