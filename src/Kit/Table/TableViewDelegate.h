#pragma once

#include "Kit/Delegation/WeakTarget.h"
#include "Kit/Table/IndexPath.h"

class QWidget;
class TableView;
class TableViewCell;

// How a table lays out its rows and what it does with selections. Every operation is
// optional: the defaults answer with the table's own properties and do nothing.
class TableViewDelegate : public WeakTarget
{
public:
    virtual ~TableViewDelegate() = default;

    // Pixels, or TableView::automaticDimension to let the cell size itself.
    virtual qreal heightForRow(TableView* tableView, const IndexPath& indexPath);
    virtual qreal heightForHeader(TableView* tableView, int section);
    virtual qreal heightForFooter(TableView* tableView, int section);
    // A new view for a section header or footer (the table takes ownership); null uses the
    // data source's title, if any.
    virtual QWidget* viewForHeader(TableView* /*tableView*/, int /*section*/) { return nullptr; }
    virtual QWidget* viewForFooter(TableView* /*tableView*/, int /*section*/) { return nullptr; }

    virtual void willDisplayCell(TableView* /*tableView*/, TableViewCell* /*cell*/,
                                 const IndexPath& /*indexPath*/)
    {}
    virtual bool shouldHighlightRow(TableView* /*tableView*/, const IndexPath& /*indexPath*/)
    {
        return true;
    }
    virtual void didSelectRow(TableView* /*tableView*/, const IndexPath& /*indexPath*/) {}
    virtual void didScroll(TableView* /*tableView*/) {}
};
