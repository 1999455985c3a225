#pragma once

#include <QList>
#include <QPolygonF>
#include <QWidget>

// Marks every code found in an image and lets the user pick one: a click or tap inside a mark
// picks that code, Return picks the first, Escape gives up.
class QRCodePickerView : public QWidget
{
    Q_OBJECT
public:
    explicit QRCodePickerView(QWidget* parent = nullptr);

    // The codes' outlines in this widget's coordinates, in the order they are offered.
    void setMarks(const QList<QPolygonF>& marks);
    QList<QPolygonF> marks() const { return m_marks; }
    // The mark under the point, the innermost when marks overlap; -1 for none.
    int markAt(const QPointF& point) const;

signals:
    void picked(int index);
    void cancelled();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QList<QPolygonF> m_marks;
};
