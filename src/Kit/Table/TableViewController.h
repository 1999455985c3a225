#pragma once

#include "Kit/Navigation/ViewController.h"
#include "Kit/Table/TableView.h"

// A screen made of one table, which it feeds and answers for: subclasses override the
// data source and delegate operations they need.
class TableViewController : public ViewController,
                            public TableViewDataSource,
                            public TableViewDelegate
{
    Q_OBJECT

public:
    explicit TableViewController(QWidget* parent = nullptr);

    TableView* tableView() const { return m_tableView; }

    // Deselect the selected row (animated) each time the screen appears again.
    bool clearsSelectionOnViewWillAppear() const { return m_clearsSelection; }
    void setClearsSelectionOnViewWillAppear(bool clears) { m_clearsSelection = clears; }

    int numberOfRows(TableView* tableView, int section) override;
    TableViewCell* cellForRow(TableView* tableView, const IndexPath& indexPath) override;

protected:
    void viewWillAppear(bool animated) override;

private:
    TableView* m_tableView;
    bool m_clearsSelection = true;
};
