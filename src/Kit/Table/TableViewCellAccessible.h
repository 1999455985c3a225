#pragma once

#include <QAccessibleWidget>

class TableViewCell;

// A table's row for screen readers: a list item named after what it shows (its accessible
// name when one is set, otherwise the texts of its labels in order), selectable and
// pressed as a tap on the row. A row that shows no text (a picture, a button of its own)
// is only a group around its controls.
class TableViewCellAccessible : public QAccessibleWidget
{
public:
    explicit TableViewCellAccessible(TableViewCell* cell);

    // The row's texts as one line, as a screen reader says them.
    static QString shownText(const TableViewCell* cell);

    QAccessible::Role role() const override;
    QString text(QAccessible::Text type) const override;
    QAccessible::State state() const override;
    QStringList actionNames() const override;
    void doAction(const QString& actionName) override;

private:
    TableViewCell* cell() const;
    bool isItem() const;
};
