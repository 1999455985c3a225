#pragma once

#include "Kit/Delegation/DelegatePointer.h"

#include <QColor>
#include <QList>
#include <QVariantAnimation>
#include <QWidget>

class PickerView;

class PickerViewDataSource : public WeakTarget
{
public:
    virtual ~PickerViewDataSource() = default;
    virtual int numberOfComponents(PickerView* picker) = 0;
    virtual int numberOfRows(PickerView* picker, int component) = 0;
};

class PickerViewDelegate : public WeakTarget
{
public:
    virtual ~PickerViewDelegate() = default;
    virtual QString titleForRow(PickerView* /*picker*/, int /*row*/, int /*component*/)
    {
        return {};
    }
    // Invalid = the palette's text colour.
    virtual QColor titleColorForRow(PickerView* /*picker*/, int /*row*/, int /*component*/)
    {
        return {};
    }
    // The user brought a component to rest on another row.
    virtual void didSelectRow(PickerView* /*picker*/, int /*row*/, int /*component*/) {}
};

// Wheels of rows side by side, one per component. Each wheel comes to rest with one row
// in the centre band (rowHeight high, between the band lines the owner draws). Turned by
// dragging (with momentum), the mouse wheel, a click on a row off the centre, or the
// arrow keys (up and down turn, left and right pick the wheel). A wheel that comes to
// rest on a new row reports it; selecting rows in code reports nothing.
class PickerView : public QWidget
{
    Q_OBJECT

public:
    static constexpr int rowHeight = 32;

    explicit PickerView(QWidget* parent = nullptr);

    void setDataSource(PickerViewDataSource* dataSource);
    void setDelegate(PickerViewDelegate* delegate) { m_delegate = delegate; }

    void reloadAllComponents();
    int numberOfComponents() const { return int(m_wheels.size()); }
    int numberOfRows(int component) const;
    int selectedRow(int component) const;
    void selectRow(int row, int component, bool animated);
    // Turns the wheel to `row` as the user would, reporting it once at rest.
    void turnTo(int row, int component);
    QString rowTitle(int row, int component) const;
    // Where row `row` of `component` is drawn now (rows flatten towards the drum's edges);
    // empty when it is not drawn.
    QRect rowRect(int row, int component) const;
    // The component the keys act on.
    int focusedComponent() const { return m_focused; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;

private:
    struct Wheel
    {
        int rows = 0;
        qreal offset = 0; // pixels: row r is centred at offset r * rowHeight
        int reported = 0; // last row at rest
        QVariantAnimation* settle = nullptr;
    };

    int componentAt(qreal x) const;
    qreal drumRadius() const;
    // How far along the wheel (in pixels of offset) the row drawn at `y` lies from the centre.
    qreal distanceAt(qreal y) const;
    QRectF columnRect(int component) const;
    void scrollTo(int component, qreal offset, int milliseconds, bool report);
    void settle(int component, bool report);
    // Tells screen readers which row of `component` is at rest in the centre.
    void announceRow(int component);

    DelegatePointer<PickerViewDataSource> m_dataSource;
    DelegatePointer<PickerViewDelegate> m_delegate;
    QList<Wheel> m_wheels;
    int m_focused = 0;
    int m_dragComponent = -1;
    qreal m_dragStartY = 0;
    qreal m_dragStartOffset = 0;
    qreal m_lastY = 0;
    qint64 m_lastTime = 0;
    qreal m_velocity = 0;
    bool m_dragged = false;
    qreal m_wheelRemainder = 0;
};
