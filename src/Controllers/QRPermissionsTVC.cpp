/*
 * Shows the permissions as a table of switches, with a second section naming the address book in
 * use. The Permissions object holds the state: switches and row taps write to it, and its
 * stateChanged signal reloads the section, so the cells keep no state of their own. Cells are
 * reused, so each switch is created once per cell and told by a property which capability it
 * stands for at the moment.
 */
#include "Controllers/QRPermissionsTVC.h"

#include "Controllers/PermissionPrompt.h"
#include "Kit/Controls/Label.h"
#include "Kit/Drawing/Appearance.h"
#include "Kit/Drawing/ImageView.h"
#include "Kit/Navigation/BarButtonItem.h"
#include "Kit/Navigation/NavigationController.h"
#include "Kit/Navigation/NavigationItem.h"
#include "Platform/ContactStore.h"
#include "Platform/Settings.h"
#include "Platform/Strings.h"
#include "Views/FKCellBasic.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QEvent>

namespace {

// The object name by which switchOf(), switchFor() and changeEvent() find a switch again; no list
// of switches is kept.
const char* const switchName = "permissionSwitch";
const char* const capabilityProperty = "glimmetCapability";

const char* titleKey(Permissions::Capability capability)
{
    switch (capability) {
    case Permissions::Capability::Camera:
        return "t_camera";
    case Permissions::Capability::Location:
        return "t_location";
    case Permissions::Capability::Contacts:
        // Contacts leaves the switch for the return below, which also gives the function a value
        // on every path.
        break;
    }
    return "t_contacts";
}

} // namespace

QRPermissionsTVC::QRPermissionsTVC(QWidget* parent)
    : TableViewController(parent)
{
    setTitle(Strings::text("t_permissions"));
    navigationItem()->setTitle(title());
    tableView()->registerCell<FKCellBasic>();
    tableView()->setEstimatedRowHeight(64);
    tableView()->setSeparatorStyle(TableView::SeparatorStyle::None);
    // The page follows changes made elsewhere (an answer to the question, another window).
    connect(&Permissions::shared(), &Permissions::stateChanged, this,
            [this] { tableView()->reloadSections({permissions}, TableView::RowAnimation::None); });
}

// The order here is the order of the rows. cellForRow(), didSelectRow() and switchFor() all turn a
// row into a capability, or back, through this list.
QList<Permissions::Capability> QRPermissionsTVC::capabilities()
{
    return {Permissions::Capability::Camera, Permissions::Capability::Location,
            Permissions::Capability::Contacts};
}

void QRPermissionsTVC::viewWillAppear(bool animated)
{
    TableViewController::viewWillAppear(animated);
    NavigationController* navigation = navigationController();
    // Done belongs only to the first page of a presented stack; a page pushed onto another has the
    // back item. The check for existing items keeps a second appearance from adding another.
    const bool presentedAlone = navigation && navigation->viewControllers().value(0) == this &&
                                navigation->presentingViewController();
    if (presentedAlone && navigationItem()->rightBarButtonItems().isEmpty()) {
        auto* done = new BarButtonItem(BarButtonItem::SystemItem::Done, this);
        connect(done, &BarButtonItem::triggered, this, [this] {
            if (NavigationController* navigation = navigationController())
                navigation->dismiss(true);
        });
        navigationItem()->setRightBarButtonItem(done);
    }
    // Fills the rows again with the states and the address book as they are now.
    tableView()->reloadData();
}

int QRPermissionsTVC::numberOfSections(TableView*)
{
    return 2;
}

int QRPermissionsTVC::numberOfRows(TableView*, int section)
{
    return section == permissions ? int(capabilities().size()) : 1;
}

QString QRPermissionsTVC::titleForHeader(TableView*, int section)
{
    return section == permissions ? Strings::text("t_permissions")
                                  : Strings::text("t_address_book");
}

QString QRPermissionsTVC::titleForFooter(TableView*, int section)
{
    if (section == permissions)
        return Strings::text("msg_permissions_footer");
    return Strings::text("msg_contacts_store_footer").arg(Settings::shared().fileName());
}

// Gives the cell's switch, creating it on first use. A reused cell gets its old one back, so it
// never has two switches or two connections.
QCheckBox* QRPermissionsTVC::switchOf(FKCellBasic* cell)
{
    auto* box = cell->findChild<QCheckBox*>(QLatin1String(switchName));
    if (box)
        return box;
    QWidget* container = cell->viewContainer() ? cell->viewContainer() : cell->contentView();
    box = new QCheckBox(container);
    box->setObjectName(QLatin1String(switchName));
    box->setCursor(Qt::PointingHandCursor);
    styleSwitch(box);
    if (auto* layout = qobject_cast<QBoxLayout*>(container->layout()))
        layout->addWidget(box, 0, Qt::AlignVCenter);
    // clicked comes only from the user, whereas toggled would also fire for setChecked() in
    // cellForRow() and write the state back while the row is being filled.
    connect(box, &QCheckBox::clicked, this, [box](bool on) {
        // Read at the click, not captured, because the cell may since have been reused for another
        // capability.
        const auto capability = Permissions::Capability(box->property(capabilityProperty).toInt());
        Permissions::shared().setState(capability, on ? Permissions::State::Authorized
                                                      : Permissions::State::Denied);
    });
    return box;
}

void QRPermissionsTVC::styleSwitch(QCheckBox* box)
{
    // Only the unchecked picture differs between light and dark, so it alone is filled in through
    // %1.
    const QString off = Appearance::isDark(this) ? QStringLiteral("ic_switch_off_dark.svg")
                                                 : QStringLiteral("ic_switch_off.svg");
    box->setStyleSheet(QStringLiteral("QCheckBox::indicator { width: 51px; height: 31px; }"
                                      "QCheckBox::indicator:unchecked { image: url(:/icons/%1); }"
                                      "QCheckBox::indicator:checked { image: url(:/icons/"
                                      "ic_switch_on.svg); }"
                                      "QCheckBox:focus { outline: none; }")
                           .arg(off));
}

TableViewCell* QRPermissionsTVC::cellForRow(TableView* tableView, const IndexPath& indexPath)
{
    auto* cell = static_cast<FKCellBasic*>(
        tableView->dequeueReusableCell(FKCellBasic::reuseIdentifier(), indexPath));
    if (cell->imageViewIcon())
        cell->imageViewIcon()->hide();
    // Fetched for both sections, since a cell reused from a permission row brings its switch along
    // and the address book row must hide it.
    QCheckBox* box = switchOf(cell);
    if (indexPath.section == permissions) {
        const Permissions::Capability capability = capabilities().at(indexPath.row);
        cell->labelTitle()->setText(Strings::text(titleKey(capability)));
        cell->labelSubtitle()->setText(accessQuestionMessage(capability));
        cell->labelSubtitle()->show();
        // Must be renewed each time the cell is filled, or a click would change the capability of
        // the row the cell showed before.
        box->setProperty(capabilityProperty, int(capability));
        box->setAccessibleName(Strings::text(titleKey(capability)));
        box->setChecked(Permissions::shared().isAuthorized(capability));
        box->show();
    } else {
        const ContactStore& store = ContactStore::shared();
        const bool eds = store.backend() == ContactStore::Backend::EvolutionDataServer;
        cell->labelTitle()->setText(eds ? Strings::text("t_evolution_data_server")
                                        : Strings::text("t_vdir_folder"));
        cell->labelSubtitle()->setText(eds ? Strings::text("t_default_address_book")
                                           : store.description());
        cell->labelSubtitle()->show();
        box->hide();
    }
    cell->labelTitle()->setTextColor(Appearance::label(this));
    cell->labelSubtitle()->setTextColor(Appearance::secondaryLabel(this));
    cell->setSelectionStyle(TableViewCell::SelectionStyle::None);
    // A line between permission rows only: with three rows, rows 0 and 1 have one, and row 2 and
    // the address book have none.
    cell->setSeparatorVisible(indexPath.section == permissions &&
                                  indexPath.row + 1 < numberOfRows(tableView, permissions),
                              16);
    return cell;
}

// Null when the table has no cell for that row, so callers must check.
QCheckBox* QRPermissionsTVC::switchFor(Permissions::Capability capability) const
{
    const int row = int(capabilities().indexOf(capability));
    TableViewCell* cell = tableView()->cellForRow(IndexPath{permissions, row});
    return cell ? cell->findChild<QCheckBox*>(QLatin1String(switchName)) : nullptr;
}

bool QRPermissionsTVC::shouldHighlightRow(TableView*, const IndexPath& indexPath)
{
    return indexPath.section == permissions;
}

void QRPermissionsTVC::didSelectRow(TableView* tableView, const IndexPath& indexPath)
{
    tableView->deselectRow(indexPath, true);
    // A tap anywhere on the row flips its switch, as on a phone's settings page.
    if (indexPath.section != permissions)
        return;
    const Permissions::Capability capability = capabilities().at(indexPath.row);
    // Anything but authorized, including a question not yet answered, becomes authorized. The
    // checkbox is not touched here; it follows through the stateChanged connection made in the
    // constructor.
    Permissions::shared().setState(capability, Permissions::shared().isAuthorized(capability)
                                                   ? Permissions::State::Denied
                                                   : Permissions::State::Authorized);
}

void QRPermissionsTVC::changeEvent(QEvent* event)
{
    TableViewController::changeEvent(event);
    // The off picture depends on the theme, so existing switches are styled again; later ones get
    // the right picture when switchOf() creates them. Before the view is loaded there is nothing
    // to restyle.
    if (event->type() == QEvent::PaletteChange && isViewLoaded()) {
        for (QCheckBox* box : findChildren<QCheckBox*>(QLatin1String(switchName)))
            styleSwitch(box);
    }
}
