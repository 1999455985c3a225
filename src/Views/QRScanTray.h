#pragma once

#include <QWidget>

class Button;
class QLabel;

// The tray along the bottom of the scanner while it scans continuously: how many codes the
// session saved, the last one's text, and Done, which ends the session.
class QRScanTray : public QWidget
{
    Q_OBJECT
public:
    explicit QRScanTray(QWidget* parent = nullptr);

    void setCount(int count);
    void setLastText(const QString& text);
    int count() const { return m_count; }
    QString countText() const;
    QString lastText() const;
    Button* doneButton() const { return m_done; }

    int preferredHeight() const { return 64; }

signals:
    void done();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void updateTexts();

    QLabel* m_countLabel;
    QLabel* m_lastLabel;
    Button* m_done;
    int m_count = 0;
    QString m_lastText;
};
