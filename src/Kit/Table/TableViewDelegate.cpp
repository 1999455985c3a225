/*
 * Answers the height questions with the table-wide properties, so a delegate that overrides none
 * of them leaves row, header and footer heights to the table's setters, automaticDimension
 * included.
 */
#include "Kit/Table/TableViewDelegate.h"

#include "Kit/Table/TableView.h"

qreal TableViewDelegate::heightForRow(TableView* tableView, const IndexPath&)
{
    return tableView->rowHeight();
}

qreal TableViewDelegate::heightForHeader(TableView* tableView, int)
{
    return tableView->sectionHeaderHeight();
}

qreal TableViewDelegate::heightForFooter(TableView* tableView, int)
{
    return tableView->sectionFooterHeight();
}
