#pragma once

#include <QColor>
#include <QPointer>
#include <QString>
#include <QWidget>

class TableView;

// A row of a TableView. Subclasses put their views into contentView() (a .ui form is set
// up on it) and reconfigure them each time the table hands the cell out for a row, since
// cells are reused as the user scrolls. The table measures a self-sizing row with
// heightForWidth, which by default asks the content view's layout.
class TableViewCell : public QWidget
{
    Q_OBJECT

public:
    enum class SelectionStyle
    {
        None,
        Default,
    };

    explicit TableViewCell(QWidget* parent = nullptr);

    // The identifier the table dequeued the cell under.
    QString reuseIdentifier() const { return m_reuseIdentifier; }
    QWidget* contentView() const { return m_contentView; }
    TableView* tableView() const;

    SelectionStyle selectionStyle() const { return m_selectionStyle; }
    void setSelectionStyle(SelectionStyle style);
    // Colour of a held or selected row (default style only).
    QColor selectionColor() const;

    bool isHighlighted() const { return m_highlighted; }
    // Called while the row is held; animated when the table fades the highlight.
    virtual void setHighlighted(bool highlighted, bool animated);
    bool isSelected() const { return m_selected; }
    virtual void setSelected(bool selected, bool animated);

    // What a tap on the row does, for a press without a pointer (assistive technology): by
    // default the table selects the row and tells its delegate.
    virtual void activate();

    // Called before the table hands the cell out again for another row.
    virtual void prepareForReuse() {}

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

    // Drawn along the bottom edge when the table asks for separators.
    void setSeparatorVisible(bool visible, qreal insetLeft = 16);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    friend class TableView;
    void setSelectionLevel(qreal level);

    QString m_reuseIdentifier;
    QPointer<TableView> m_tableView;
    QWidget* m_contentView;
    SelectionStyle m_selectionStyle = SelectionStyle::Default;
    bool m_highlighted = false;
    bool m_selected = false;
    qreal m_selectionLevel = 0;
    bool m_separatorVisible = false;
    qreal m_separatorInset = 16;
    QPointF m_pressPos;
    bool m_pressed = false;
};
