#pragma once

#include <QPixmap>
#include <QWidget>

// Shows a still picture of a view, for transitions: it takes no input.
class SnapshotView : public QWidget
{
    Q_OBJECT

public:
    SnapshotView(const QPixmap& pixmap, QWidget* parent);
    const QPixmap& pixmap() const { return m_pixmap; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap m_pixmap;
};
