#pragma once

#include <QMargins>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <functional>

// A short notice that slides in at the top of a view and leaves by itself: a title, a
// subtitle and an emoji beside them, on a white rounded card. Tapping it does nothing.
class Toast : public QWidget
{
    Q_OBJECT

public:
    // How long a toast stays before it leaves.
    static constexpr int displayMs = 2200;

    // Shows a new toast over `host` (at its top, across its width).
    static Toast* show(QWidget* host, const QString& title, const QString& subtitle,
                       const QString& emoji);

    QString title() const { return m_title; }
    QString subtitle() const { return m_subtitle; }
    QString emoji() const { return m_emoji; }
    // Content insets of the card: 8 top, 12 left, 8 bottom, 18 right.
    static QMargins contentInsets() { return {12, 8, 18, 8}; }

    // Called with every toast shown (tests).
    using PresentationHook = std::function<void(Toast* toast)>;
    static void setPresentationHook(PresentationHook hook);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Toast(QWidget* host, const QString& title, const QString& subtitle, const QString& emoji);
    void place();
    void leave();

    QString m_title;
    QString m_subtitle;
    QString m_emoji;
    QTimer m_timer;
};
