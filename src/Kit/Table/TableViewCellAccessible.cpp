/*
 * Answers accessibility queries about a table row by reading the row's widgets afresh on each
 * call, with no state of its own. The visible label texts, or a set accessible name, decide
 * whether the row counts as an item, and the role, state and actions follow from that one test. A
 * press is carried out through the cell's own activation.
 */
#include "Kit/Table/TableViewCellAccessible.h"

#include "Kit/Table/TableView.h"
#include "Kit/Table/TableViewCell.h"

#include <QLabel>
#include <QTextDocument>

TableViewCellAccessible::TableViewCellAccessible(TableViewCell* cell)
    : QAccessibleWidget(cell, QAccessible::ListItem)
{}

TableViewCell* TableViewCellAccessible::cell() const
{
    return static_cast<TableViewCell*>(widget());
}

QString TableViewCellAccessible::shownText(const TableViewCell* cell)
{
    QStringList parts;
    // Visibility is asked relative to the cell, so labels still count while the cell itself is
    // hidden; only those hidden within it drop out.
    for (const QLabel* label : cell->findChildren<QLabel*>()) {
        if (!label->isVisibleTo(cell))
            continue;
        QString text = label->text();
        // Markup is reduced to its plain text, so "<b>Hi</b>" is read as "Hi"; a label set to
        // plain text keeps its tags as literal characters.
        if (label->textFormat() != Qt::PlainText && Qt::mightBeRichText(text)) {
            QTextDocument document;
            document.setHtml(text);
            text = document.toPlainText();
        }
        // Line breaks and runs of spaces become single spaces, and a blank label adds no stray
        // comma.
        if (text = text.simplified(); !text.isEmpty())
            parts << text;
    }
    return parts.join(QStringLiteral(", "));
}

bool TableViewCellAccessible::isItem() const
{
    return !widget()->accessibleName().isEmpty() || !shownText(cell()).isEmpty();
}

QAccessible::Role TableViewCellAccessible::role() const
{
    return isItem() ? QAccessible::ListItem : QAccessible::Grouping;
}

QString TableViewCellAccessible::text(QAccessible::Text type) const
{
    if (type == QAccessible::Name && widget()->accessibleName().isEmpty()) {
        if (const QString shown = shownText(cell()); !shown.isEmpty())
            return shown;
    }
    return QAccessibleWidget::text(type);
}

QAccessible::State TableViewCellAccessible::state() const
{
    // The base flags are kept except focus, which is overwritten for an item, even with false.
    QAccessible::State state = QAccessibleWidget::state();
    if (isItem()) {
        state.selectable = true;
        state.selected = cell()->isSelected();
        // The row the keyboard is on, in a list that marks its row rather than itself.
        state.focused = cell()->property("kitKeyboardRow").toBool();
    }
    return state;
}

QStringList TableViewCellAccessible::actionNames() const
{
    if (!isItem())
        return QAccessibleWidget::actionNames();
    return {pressAction()};
}

void TableViewCellAccessible::doAction(const QString& actionName)
{
    // Going through actionNames() leaves a group row's press to the base class.
    if (actionName == pressAction() && actionNames().contains(actionName)) {
        cell()->activate();
        return;
    }
    QAccessibleWidget::doAction(actionName);
}
