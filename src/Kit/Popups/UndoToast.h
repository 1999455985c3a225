#pragma once

#include <QPointer>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <functional>

class QLabel;
class QPushButton;

// A notice at the bottom of a view with one action, for a change that can be taken back: a
// message and an Undo button, for five seconds. Undo runs the action once and closes the
// notice; after the time, or when a newer notice comes, it closes without running it.
// Deletes itself once closed. The five seconds are counted on the steady clock from the
// moment the notice shows, never by when a timer happens to fire, and a press on Undo that
// began in time is answered when it ends, even past the five seconds.
class UndoToast : public QWidget
{
    Q_OBJECT
public:
    static constexpr int displayMs = 5000;

    // Shows the notice over `host`, replacing any notice of this kind already there.
    static UndoToast* show(QWidget* host, const QString& message, const QString& actionTitle,
                           std::function<void()> action);
    // The notice now over `host`, if any.
    static UndoToast* current(const QWidget* host);

    QString message() const;
    QPushButton* actionButton() const { return m_button; }
    QTimer& timer() { return m_timer; }
    // Milliseconds left to undo, on the steady clock.
    qint64 remainingMs() const;

    // Runs the action (once) and closes.
    void undo();
    // Closes without running the action, as when the time is up.
    void expire();

signals:
    void closed(bool undone);

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    UndoToast(QWidget* host, const QString& message, const QString& actionTitle,
              std::function<void()> action);
    void place();
    void close(bool undone);
    // The timer fired: closes when the time is up and Undo is not held down, else waits on.
    void checkTime();

    QLabel* m_label;
    QPushButton* m_button;
    QTimer m_timer;
    std::function<void()> m_action;
    qint64 m_shownAt = 0;
    bool m_done = false;
};
