#include "Kit/Popups/ModalCard.h"

#include "Kit/Navigation/AppWindow.h"
#include "Kit/Popups/ModalLayer.h"

#include <QAbstractButton>
#include <QKeyEvent>
#include <algorithm>

ModalCard::ModalCard(Placement placement, QWidget* parent)
    : QWidget(parent)
    , m_placement(placement)
{
    // Until presented the card is the parent's, but never shown in it.
    hide();
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_NoMousePropagation);
}

ModalCard::~ModalCard()
{
    if (m_layer)
        m_layer->forget(this);
}

bool ModalCard::isShown() const
{
    return m_layer && m_layer->card() == this && !m_dismissing;
}

void ModalCard::presentOver(QWidget* presenter, bool animated)
{
    if (m_layer || m_dismissing)
        return;
    if (!presenter)
        presenter = AppWindow::current();
    m_presenter = presenter;
    ModalLayer* layer = ModalLayer::of(presenter, true);
    if (!layer) {
        // Nothing to show over: the card is not shown, and not kept either.
        deleteLater();
        return;
    }
    if (presenter && presenter != presenter->window()) {
        // A card asked for by a screen goes with the screen, unanswered.
        connect(presenter, &QObject::destroyed, this, [this] { dismissCard(false); });
    }
    layer->enqueue(this, animated);
}

void ModalCard::dismissCard(bool animated)
{
    if (m_dismissing)
        return;
    m_dismissing = true;
    emit dismissing();
    if (m_layer)
        m_layer->remove(this, animated);
    else
        deleteLater();
}

QList<QWidget*> ModalCard::focusChain() const
{
    QList<QWidget*> chain;
    for (QWidget* widget : findChildren<QWidget*>()) {
        if ((widget->focusPolicy() & Qt::TabFocus) && widget->isVisibleTo(this) &&
            widget->isEnabled())
            chain << widget;
    }
    return chain;
}

QAbstractButton* ModalCard::focusedButton() const
{
    for (QWidget* widget : focusChain()) {
        if (widget->hasFocus())
            return qobject_cast<QAbstractButton*>(widget);
    }
    return nullptr;
}

QRect ModalCard::placeIn(const QRect& area)
{
    if (m_placement == Placement::Centre) {
        const int width = std::min(270, area.width() - 2 * sheetBottomMargin);
        const int height =
            std::min(hasHeightForWidth() ? heightForWidth(width) : sizeHint().height(),
                     area.height() - 2 * sheetBottomMargin);
        return QRect(area.x() + (area.width() - width) / 2, area.y() + (area.height() - height) / 2,
                     width, height);
    }
    const int width = std::min(400, area.width() - 2 * sheetMargin);
    const int height = std::min(hasHeightForWidth() ? heightForWidth(width) : sizeHint().height(),
                                area.height() - 2 * sheetBottomMargin);
    return QRect(area.x() + (area.width() - width) / 2,
                 area.y() + area.height() - sheetBottomMargin - height, width, height);
}

bool ModalCard::event(QEvent* event)
{
    // While the card shows, no shortcut of the page below may act on a key.
    if (event->type() == QEvent::ShortcutOverride) {
        event->accept();
        return true;
    }
    return QWidget::event(event);
}

void ModalCard::keyPressEvent(QKeyEvent* event)
{
    if (m_dismissing) {
        event->accept();
        return;
    }
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        acceptDefault();
        return;
    case Qt::Key_Escape:
        cancel();
        return;
    default:
        // Keys the card has no use for go no further: the page below is not live.
        event->accept();
    }
}

bool ModalCard::focusNextPrevChild(bool next)
{
    // Tab never leaves the card: it cycles through its controls.
    const QList<QWidget*> chain = focusChain();
    if (chain.isEmpty())
        return true;
    qsizetype at = -1;
    for (qsizetype i = 0; i < chain.size(); ++i) {
        if (chain[i]->hasFocus() || chain[i]->isAncestorOf(focusWidget()))
            at = i;
    }
    qsizetype to;
    if (at < 0)
        to = next ? 0 : chain.size() - 1;
    else
        to = (at + (next ? 1 : chain.size() - 1)) % chain.size();
    chain[to]->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

void ModalCard::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        restyle();
}
