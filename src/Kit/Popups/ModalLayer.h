#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>

class ModalCard;

// The layer over a whole window (tab bar and presented screens included) that shows alerts
// and sheets: a black dim at 40 % that fades in and out, and one card above it. Cards
// presented while one shows wait in order. While the layer shows a card, nothing else in its
// window takes mouse, wheel, touch or key input, focus stays in the card, and screen readers
// see only the card. Focus goes back to where it was once the last card has left.
class ModalLayer : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(qreal dim READ dim WRITE setDim)

public:
    static constexpr qreal dimAlpha = 0.4;
    static constexpr int fadeMs = 300;
    static constexpr double springSeconds = 0.4;

    // The layer of `window`'s top-level window; null when it has none and `create` is false.
    static ModalLayer* of(QWidget* window, bool create = false);
    ~ModalLayer() override;
    // The card shown over the top-level window of `widget` now, or null.
    static ModalCard* shownCard(const QWidget* widget);

    ModalCard* card() const;
    // The cards waiting behind the shown one, in the order they will show.
    QList<ModalCard*> waiting() const;
    bool isActive() const;

    // 0 (no dim) to 1 (the full 40 %).
    qreal dim() const { return m_dim; }
    void setDim(qreal dim);

    void enqueue(ModalCard* card, bool animated);
    // Takes `card` away, shown or waiting; it is deleted once it has left.
    void remove(ModalCard* card, bool animated);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    explicit ModalLayer(QWidget* window);
    friend class ModalCard;
    void forget(ModalCard* card);
    void showNext(bool animated);
    void placeCard();
    void setBlocking(bool on);
    bool isOutside(const QWidget* widget) const;

    QPointer<ModalCard> m_card;
    QList<QPointer<ModalCard>> m_queue;
    QPointer<QWidget> m_focusBefore;
    qreal m_dim = 0;
    bool m_blocking = false;
    bool m_animated = true;
};
