#pragma once

#include <QPointer>
#include <QWidget>

class ModalLayer;
class QAbstractButton;

// A card shown inside a window, over its dimmed page: an alert in the middle or a sheet
// coming up from the bottom edge. The window's ModalLayer shows one card at a time; cards
// asked for meanwhile wait their turn. While a card shows, the page takes no input: Tab and
// Shift+Tab cycle through the card's controls, Return gives its default action and Escape
// its cancel one. A card whose presenter is destroyed goes with it, unanswered.
class ModalCard : public QWidget
{
    Q_OBJECT

public:
    enum class Placement
    {
        Centre,
        Bottom,
    };

    explicit ModalCard(Placement placement, QWidget* parent = nullptr);
    ~ModalCard() override;

    Placement placement() const { return m_placement; }
    // Alerts are announced as alerts, sheets as dialogs.
    bool isAlert() const { return m_placement == Placement::Centre; }
    QWidget* presenter() const { return m_presenter; }
    // Shown in its layer now (not waiting, not leaving).
    bool isShown() const;
    bool isDismissing() const { return m_dismissing; }

    // Escape, and a press on the dim of a sheet.
    virtual void cancel() = 0;
    // Return. The focused control answers for itself; otherwise the card's default.
    virtual void acceptDefault() = 0;
    // The controls Tab cycles through, in order.
    virtual QList<QWidget*> focusChain() const;
    // The card's place in a layer of size `area`: its width and height, and where it sits.
    virtual QRect placeIn(const QRect& area);

    // Puts the card in the layer of the presenter's window, after the cards there.
    void presentOver(QWidget* presenter, bool animated = true);
    // Takes the card away (animated when shown) and deletes it afterwards.
    void dismissCard(bool animated = true);

    // Side and bottom margins of sheets; alerts keep the side ones.
    static constexpr int sheetMargin = 8;
    static constexpr int sheetBottomMargin = 16;

signals:
    // Emitted once, when the card starts leaving.
    void dismissing();

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    void changeEvent(QEvent* event) override;
    // The appearance changed: colours of texts and buttons follow.
    virtual void restyle() {}
    // The focused button of focusChain(), if any.
    QAbstractButton* focusedButton() const;

private:
    friend class ModalLayer;

    Placement m_placement;
    QPointer<QWidget> m_presenter;
    QPointer<ModalLayer> m_layer;
    bool m_dismissing = false;
};
