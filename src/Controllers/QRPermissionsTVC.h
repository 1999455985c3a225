#pragma once

#include "Kit/Table/TableViewController.h"
#include "Platform/Permissions.h"

class FKCellBasic;
class QCheckBox;

// Glimmet's Permissions page: one switch per capability (camera, location, contacts), on
// when the user allowed it, and the address book where contacts go. A switch turned off
// denies the capability, turned on allows it; Glimmet then follows the switch without
// asking again. Presented as a sheet it has a Done item; pushed it has the back item.
class QRPermissionsTVC : public TableViewController
{
    Q_OBJECT
public:
    enum Section
    {
        permissions = 0,
        addressBook = 1,
    };

    explicit QRPermissionsTVC(QWidget* parent = nullptr);

    static QList<Permissions::Capability> capabilities();
    // The switch of a capability's row, while the row is on screen.
    QCheckBox* switchFor(Permissions::Capability capability) const;

    int numberOfSections(TableView* tableView) override;
    int numberOfRows(TableView* tableView, int section) override;
    TableViewCell* cellForRow(TableView* tableView, const IndexPath& indexPath) override;
    QString titleForHeader(TableView* tableView, int section) override;
    QString titleForFooter(TableView* tableView, int section) override;
    bool shouldHighlightRow(TableView* tableView, const IndexPath& indexPath) override;
    void didSelectRow(TableView* tableView, const IndexPath& indexPath) override;

protected:
    void viewWillAppear(bool animated) override;
    void changeEvent(QEvent* event) override;

private:
    QCheckBox* switchOf(FKCellBasic* cell);
    void styleSwitch(QCheckBox* box);
};
