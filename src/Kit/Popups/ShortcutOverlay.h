#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QWidget>

class QLabel;

// The keyboard's help (Ctrl+? or F1): a card over the window listing the shortcuts that work
// on the screen shown, then the keys every screen understands. Any key or a click closes it.
class ShortcutOverlay : public QWidget
{
    Q_OBJECT
public:
    // A key, as the keyboard shows it, and what it does.
    using Entry = QPair<QString, QString>;

    // Shows the overlay over `window`, or closes the one that is open there.
    static ShortcutOverlay* toggle(QWidget* window);
    static ShortcutOverlay* openOver(const QWidget* window);

    // The shortcuts that a key press in `window` would reach now (those of hidden screens do
    // not), then the keys of every screen.
    static QList<Entry> entries(const QWidget* window);

    const QList<Entry>& shown() const { return m_entries; }

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    explicit ShortcutOverlay(QWidget* window);
    void layoutCard();

    QList<Entry> m_entries;
    QWidget* m_card = nullptr;
};
