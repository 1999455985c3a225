/*
 * Fills the controller with a single table and makes the controller both its data source and its
 * delegate. The defaults describe an empty table, and a selection left in it is cleared as the
 * screen appears.
 */
#include "Kit/Table/TableViewController.h"

#include <QVBoxLayout>

TableViewController::TableViewController(QWidget* parent)
    : ViewController(parent)
    , m_tableView(new TableView(this))
{
    auto* layout = new QVBoxLayout(this);
    // Without margins the table reaches the edges of the controller.
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_tableView);
    m_tableView->setDataSource(this);
    m_tableView->setDelegate(this);
}

int TableViewController::numberOfRows(TableView*, int)
{
    return 0;
}

TableViewCell* TableViewController::cellForRow(TableView* tableView, const IndexPath& indexPath)
{
    return tableView->dequeueReusableCell(QString(), indexPath);
}

void TableViewController::viewWillAppear(bool animated)
{
    ViewController::viewWillAppear(animated);
    if (m_clearsSelection) {
        // The path is a copy, so it stays valid while deselectRow changes the table's own
        // selection.
        if (const std::optional<IndexPath> selected = m_tableView->indexPathForSelectedRow())
            m_tableView->deselectRow(*selected, animated);
    }
}
