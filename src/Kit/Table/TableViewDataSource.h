#pragma once

#include "Kit/Delegation/WeakTarget.h"
#include "Kit/Table/IndexPath.h"

#include <QString>

class TableView;
class TableViewCell;

// What a table shows. Only the row count and the cells are required.
class TableViewDataSource : public WeakTarget
{
public:
    virtual ~TableViewDataSource() = default;

    virtual int numberOfSections(TableView* /*tableView*/) { return 1; }
    virtual int numberOfRows(TableView* tableView, int section) = 0;
    // A configured cell for the row, normally from TableView::dequeueReusableCell.
    virtual TableViewCell* cellForRow(TableView* tableView, const IndexPath& indexPath) = 0;
    // Titles shown in the default section header and footer; empty = none.
    virtual QString titleForHeader(TableView* /*tableView*/, int /*section*/) { return {}; }
    virtual QString titleForFooter(TableView* /*tableView*/, int /*section*/) { return {}; }
};
