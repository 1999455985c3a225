/*
 * Fills and drives the settings table: three fixed sections whose rows come from static arrays,
 * with the current value as a subtitle where there is one. A tap leads to sharing, a link, another
 * page, the backend picker, a text editor or a plain on/off switch. Values are not cached here: a
 * change goes to Settings or the haptic manager, and the reloaded table reads it back. Typed text
 * passes the same check twice, in the sheet and again before it is stored. Row numbers tie the
 * arrays to the switches, so their orders must agree.
 */
#include "Controllers/QRSettingsTVC.h"

#include "BuildNumber.h"
#include "Controllers/LinkOpener.h"
#include "Kit/Drawing/AppColors.h"
#include "Kit/Drawing/Appearance.h"
#include "Kit/Navigation/NavigationController.h"
#include "Kit/Navigation/Storyboard.h"
#include "Kit/Navigation/TopViewController.h"
#include "Kit/Popups/AlertController.h"
#include "Kit/Popups/FQValuePicker.h"
#include "Kit/Popups/FolderBrowser.h"
#include "Kit/Popups/SharePresenter.h"
#include "Kit/Popups/TextFieldSheet.h"
#include "Managers/MBHapticManager.h"
#include "Platform/FolderChooser.h"
#include "Platform/Settings.h"
#include "Platform/Strings.h"
#include "Views/QRSettingsCell.h"

#include <QDir>
#include <QLineEdit>
#include <QListView>
#include <QUrl>
#include <algorithm>
#include <iterator>

namespace {

struct Row
{
    const char* title;
    const char* icon;
    bool disclosure;
};

const Row shareRows[] = {{"t_share", "ic_settings_share", true}};
const Row infoRows[] = {
    {"t_rate", "ic_settings_appstore", true},
    {"t_visit_veltrop", "ic_settings_visit", true},
    {"t_version", "ic_settings_version", false},
};
// Rows are found by position here, while the switches below use names such as geocoder and
// mapTiles. A row inserted without the matching change to those names would show one title with
// another row's value and action. numberOfRows follows the array's size by itself.
const Row privacyRows[] = {
    {"t_permissions", "ic_settings_permissions", true},
    {"t_contacts_backend", "ic_settings_contacts", true},
    {"t_contacts_folder", "ic_settings_folder", true},
    {"t_geocoder", "ic_settings_geocoder", false},
    {"t_geocoder_endpoint", "ic_settings_geocoder", true},
    {"t_map_tiles", "ic_settings_tiles", false},
    {"t_map_tile_server", "ic_settings_tiles", true},
    {"t_haptics", "ic_settings_haptics", false},
    {"t_scan_sound", "ic_settings_sound", false},
    {"t_scan_save_place", "ic_location", false},
    {"t_scan_ignore_history", "ic_settings_history", false},
};

const Row& rowAt(const IndexPath& path)
{
    // There is no bounds check: the path has to come from the table, whose row counts numberOfRows
    // takes from these same arrays.
    switch (path.section) {
    case QRSettingsTVC::share:
        return shareRows[path.row];
    case QRSettingsTVC::info:
        return infoRows[path.row];
    default:
        return privacyRows[path.row];
    }
}

QString onOff(bool on)
{
    return Strings::text(on ? "t_on" : "t_off");
}

bool isWebAddress(const QString& text)
{
    // Strict parsing refuses characters such as spaces instead of repairing them. A bare host name
    // fails for want of a scheme, and a scheme alone for want of a host. QUrl lower-cases the
    // scheme, so HTTPS passes too.
    const QUrl url(text, QUrl::StrictMode);
    return url.isValid() &&
           (url.scheme() == QLatin1String("https") || url.scheme() == QLatin1String("http")) &&
           !url.host().isEmpty();
}

Settings::Key textKey(int row)
{
    switch (row) {
    case QRSettingsTVC::contactsFolder:
        return Settings::Key::ContactsFolder;
    case QRSettingsTVC::geocoderEndpoint:
        return Settings::Key::GeocoderEndpoint;
    // The fallback is the tile server, so this fits the three text rows only. applyText calls it
    // after refusal, which turns the other rows away.
    default:
        return Settings::Key::MapTileServer;
    }
}

} // namespace

QRSettingsTVC::QRSettingsTVC(QWidget* parent)
    : TableViewController(parent)
    , m_backendPicker(new FQValuePicker(this))
{}

QRSettingsTVC::~QRSettingsTVC() = default;

QString QRSettingsTVC::versionText()
{
    return QStringLiteral(GLIMMET_VERSION) + QStringLiteral(" (") +
           QStringLiteral(GLIMMET_BUILD_NUMBER) + QStringLiteral(")");
}

QStringList QRSettingsTVC::contactsBackends()
{
    // These are the stored values, in the same order as contactsBackendNames. The index is the
    // only link between the two lists, so an entry must be added, moved or removed in both.
    return {QStringLiteral("auto"), QStringLiteral("eds"), QStringLiteral("vdir")};
}

QStringList QRSettingsTVC::contactsBackendNames()
{
    return {Strings::text("t_contacts_backend_auto"), Strings::text("t_contacts_backend_eds"),
            Strings::text("t_contacts_backend_vdir")};
}

QString QRSettingsTVC::contactsBackendName(const QString& backend)
{
    // eds is at index 1 and takes the second name. A stored value that is not in the list gives -1
    // and is shown as it stands.
    const qsizetype index = contactsBackends().indexOf(backend);
    return index < 0 ? backend : contactsBackendNames().at(index);
}

void QRSettingsTVC::viewDidLoad()
{
    TableViewController::viewDidLoad();
    setTitle(Strings::text("t_settings"));
    TableView* table = tableView();
    table->setBackgroundColor(QColor()); // the page colour of the appearance
    table->setSeparatorStyle(TableView::SeparatorStyle::None);
    table->registerCell(QStringLiteral("FKCellBasic"), [] { return new QRSettingsCell; });
    m_backendPicker->setDelegate(this);
    m_backendPicker->setTitle(Strings::text("t_contacts_backend"));
}

void QRSettingsTVC::viewWillAppear(bool animated)
{
    TableViewController::viewWillAppear(animated);
    // Settings change elsewhere too (the haptics switch, the command line).
    tableView()->reloadData();
}

int QRSettingsTVC::numberOfSections(TableView*)
{
    return 3;
}

int QRSettingsTVC::numberOfRows(TableView*, int section)
{
    switch (section) {
    case share:
        return int(std::size(shareRows));
    case info:
        return int(std::size(infoRows));
    case privacy:
        return int(std::size(privacyRows));
    default:
        return 0;
    }
}

QString QRSettingsTVC::titleForHeader(TableView*, int section)
{
    switch (section) {
    case share:
        return Strings::text("t_share");
    case info:
        return Strings::text("t_info");
    default:
        return Strings::text("t_privacy");
    }
}

TableViewCell* QRSettingsTVC::cellForRow(TableView* table, const IndexPath& indexPath)
{
    // Cells are reused, so text, icon, arrow and selection style are set on each call; one left
    // out would keep what the row shown before had. The cast holds because viewDidLoad registers
    // QRSettingsCell under this identifier.
    auto* cell = static_cast<QRSettingsCell*>(
        table->dequeueReusableCell(QStringLiteral("FKCellBasic"), indexPath));
    cell->setAccessory(QRSettingsCell::Accessory::None);
    const Row& row = rowAt(indexPath);
    QString subtitle;
    if (indexPath.section == info && indexPath.row == version) {
        subtitle = versionText();
    } else if (indexPath.section == privacy) {
        const Settings& settings = Settings::shared();
        switch (indexPath.row) {
        case contactsBackend:
            subtitle = contactsBackendName(settings.text(Settings::Key::ContactsBackend));
            break;
        case contactsFolder: {
            const QString folder = settings.text(Settings::Key::ContactsFolder);
            subtitle = folder.isEmpty() ? Strings::text("t_default") : folder;
            break;
        }
        case geocoder:
            subtitle = onOff(settings.flag(Settings::Key::GeocoderEnabled));
            break;
        case geocoderEndpoint:
            subtitle = settings.text(Settings::Key::GeocoderEndpoint);
            break;
        case mapTiles:
            subtitle = onOff(settings.flag(Settings::Key::MapTilesEnabled));
            break;
        case mapTileServer:
            subtitle = settings.text(Settings::Key::MapTileServer);
            break;
        case haptics:
            // The manager keeps the switch as off, so it is turned round here: hapticOff being
            // true shows the text for off.
            subtitle = onOff(!MBHapticManager::shared().hapticOff());
            break;
        case scanSound:
            subtitle = onOff(settings.flag(Settings::Key::ScanSound));
            break;
        case scanSavePlace:
            subtitle = onOff(settings.flag(Settings::Key::ScanSavePlace));
            break;
        case scanIgnoreHistory:
            subtitle = onOff(settings.flag(Settings::Key::ScanIgnoreHistory));
            break;
        default:
            break;
        }
    }
    cell->labelTitle()->setText(Strings::text(row.title));
    cell->labelTitle()->setTextColor(Appearance::label(cell));
    cell->labelSubtitle()->setText(subtitle);
    // A row with only a title centres it beside the icon.
    cell->labelSubtitle()->setVisible(!subtitle.isEmpty());
    cell->labelSubtitle()->setTextColor(AppColors::accentBlue());
    cell->imageViewIcon()->setImageName(QString::fromLatin1(row.icon));
    cell->setAccessory(row.disclosure ? QRSettingsCell::Accessory::DisclosureIndicator
                                      : QRSettingsCell::Accessory::None);
    const bool inert = indexPath.section == info && indexPath.row == version;
    cell->setSelectionStyle(inert ? TableViewCell::SelectionStyle::None
                                  : TableViewCell::SelectionStyle::Default);
    return cell;
}

bool QRSettingsTVC::shouldHighlightRow(TableView*, const IndexPath& indexPath)
{
    // The same test as inert in cellForRow: the version row only shows text, so it neither lights
    // up nor has a selection style.
    return !(indexPath.section == info && indexPath.row == version);
}

void QRSettingsTVC::didSelectRow(TableView* table, const IndexPath& indexPath)
{
    table->deselectRow(indexPath, true);
    const Settings& settings = Settings::shared();
    if (indexPath.section == share) {
        SharePresenter::share(ShareItem::fromUrl(QUrl(settings.text(Settings::Key::WebAddress))),
                              topViewController());
        return;
    }
    if (indexPath.section == info) {
        if (indexPath.row == rate)
            openURL(QUrl(settings.text(Settings::Key::StorePage)), nullptr,
                    LinkPolicy::Source::StorePage);
        else if (indexPath.row == visit)
            openURL(QUrl(settings.text(Settings::Key::MakerPage)), nullptr);
        return;
    }
    switch (indexPath.row) {
    case permissions:
        // The page has no owner until it is pushed, so without a navigation controller it is
        // deleted here and does not leak.
        if (ViewController* page =
                Storyboard::main().instantiateViewController(QStringLiteral("QRPermissionsTVC"))) {
            if (navigationController())
                navigationController()->pushViewController(page, true);
            else
                delete page;
        }
        break;
    case contactsBackend: {
        const QStringList backends = contactsBackends();
        m_backendPicker->setItems({contactsBackendNames()});
        // indexOf gives -1 for a stored value that is not in the list, and max turns that into 0,
        // so the picker opens on auto. For vdir it gives 2.
        m_backendPicker->setSelectedIndexes(
            {std::max(0, int(backends.indexOf(settings.text(Settings::Key::ContactsBackend))))});
        m_backendPicker->show();
        break;
    }
    case contactsFolder:
    case geocoderEndpoint:
    case mapTileServer:
        editText(indexPath.row);
        break;
    // What is left are the on/off rows. A new privacy row without a case of its own ends up in
    // toggle, which ignores rows it does not know.
    default:
        toggle(indexPath.row);
        break;
    }
}

void QRSettingsTVC::valuePickerDidFinish(FQValuePicker*, const QList<int>& indexes,
                                         const QStringList&)
{
    const QStringList backends = contactsBackends();
    // With no choice or an index outside the list, the setting stays as it was. Otherwise the
    // identifier is stored, not the translated name, so it does not depend on the language.
    if (indexes.isEmpty() || indexes.first() < 0 || indexes.first() >= backends.size())
        return;
    Settings::shared().setValue(Settings::Key::ContactsBackend, backends.at(indexes.first()));
    tableView()->reloadData();
}

void QRSettingsTVC::toggle(int row)
{
    Settings& settings = Settings::shared();
    switch (row) {
    case geocoder:
        settings.setValue(Settings::Key::GeocoderEnabled,
                          !settings.flag(Settings::Key::GeocoderEnabled));
        break;
    case mapTiles:
        settings.setValue(Settings::Key::MapTilesEnabled,
                          !settings.flag(Settings::Key::MapTilesEnabled));
        break;
    case haptics:
        // Haptics go through their manager and not through Settings, the same place cellForRow
        // reads them from.
        MBHapticManager::shared().setHapticOff(!MBHapticManager::shared().hapticOff());
        break;
    case scanSound:
        settings.setValue(Settings::Key::ScanSound, !settings.flag(Settings::Key::ScanSound));
        break;
    case scanSavePlace:
        settings.setValue(Settings::Key::ScanSavePlace,
                          !settings.flag(Settings::Key::ScanSavePlace));
        break;
    case scanIgnoreHistory:
        settings.setValue(Settings::Key::ScanIgnoreHistory,
                          !settings.flag(Settings::Key::ScanIgnoreHistory));
        break;
    default:
        return;
    }
    tableView()->reloadData();
}

void QRSettingsTVC::editText(int row)
{
    if (m_editor)
        m_editor->cancel();
    // The row indexes privacyRows directly, so it must be a privacy row; didSelectRow passes the
    // three text rows and no others.
    const char* title = privacyRows[row].title;
    auto* sheet =
        new TextFieldSheet(Strings::text(title),
                           Strings::text(row == contactsFolder     ? "msg_contacts_folder"
                                         : row == geocoderEndpoint ? "msg_geocoder_endpoint"
                                                                   : "msg_map_tile_server"),
                           Settings::shared().text(textKey(row)), this);
    sheet->setObjectName(QStringLiteral("settingEditor"));
    if (row == contactsFolder) {
        sheet->field()->setPlaceholderText(Strings::text("t_default"));
        sheet->addAction(
            Strings::text("b_choose_folder"), [this, sheet] { chooseFolder(sheet); },
            QStringLiteral("chooseFolder"));
    } else {
        sheet->field()->setInputMethodHints(Qt::ImhUrlCharactersOnly | Qt::ImhNoAutoUppercase);
    }
    // An empty string tells the sheet that the text is accepted; otherwise the string is the
    // reason for refusing it.
    sheet->setValidator([row](const QString& text) {
        const char* message = refusal(row, text);
        return message ? Strings::text(message) : QString();
    });
    connect(sheet, &TextFieldSheet::accepted, this,
            [this, row](const QString& text) { applyText(row, text); });
    m_editor = sheet;
    sheet->presentOver(this);
}

void QRSettingsTVC::chooseFolder(TextFieldSheet* sheet)
{
    // A system dialog can outlast the sheet. The guarded pointer turns null when the sheet is
    // deleted, and a late answer is then ignored.
    QPointer<TextFieldSheet> target(sheet);
    // Fills the field but saves nothing: the folder is stored only once the sheet is accepted, so
    // it passes the same check as typed text. Clearing the extension takes away the folder
    // browser, if the choice came from there.
    const auto fill = [target](const QString& folder) {
        if (!target)
            return;
        target->field()->setText(folder);
        target->setExtension(nullptr);
        target->field()->setFocus(Qt::OtherFocusReason);
    };
    const QString current = sheet->field()->text().trimmed();
    m_folderChooser = FolderChooser::system();
    if (m_folderChooser) {
        connect(m_folderChooser.get(), &FolderChooser::chosen, this, fill);
        // A portal that fails leaves the chooser inside the sheet.
        connect(m_folderChooser.get(), &FolderChooser::failed, this, [this, target, current] {
            m_folderChooser.reset();
            if (target)
                chooseFolder(target);
        });
        m_folderChooser->choose(Strings::text("t_contacts_folder"),
                                current.isEmpty() ? QDir::homePath() : current);
        return;
    }
    auto* browser = new FolderBrowser(current.isEmpty() ? QDir::homePath() : current);
    connect(browser, &FolderBrowser::chosen, this, fill);
    sheet->setExtension(browser);
    browser->list()->setFocus(Qt::OtherFocusReason);
}

const char* QRSettingsTVC::refusal(int row, const QString& text)
{
    // The result is the key of a message, or a null pointer when the text is accepted. The sheet's
    // validator and applyText both ask here, so the two cannot disagree.
    switch (row) {
    // The folder need not exist yet. A path such as ~/Contacts is refused, because the tilde is
    // not expanded and the text is therefore not absolute.
    case contactsFolder:
        // Empty means the standard folder.
        return text.isEmpty() || QDir::isAbsolutePath(text) ? nullptr : "msg_invalid_folder";
    case geocoderEndpoint:
        return isWebAddress(text) ? nullptr : "msg_invalid_address";
    case mapTileServer: {
        // Strict parsing does not allow braces, so the address is tested with zeros in place of
        // the markers: a path ending in {z}/{x}/{y}.png is checked as 0/0/0.png. replace changes
        // the string it works on, hence the copy; the tests after it need the markers still in
        // text. All three must be there, in any order.
        const bool valid = isWebAddress(QString(text)
                                            .replace(QLatin1String("{z}"), QLatin1String("0"))
                                            .replace(QLatin1String("{x}"), QLatin1String("0"))
                                            .replace(QLatin1String("{y}"), QLatin1String("0"))) &&
                           text.contains(QLatin1String("{z}")) &&
                           text.contains(QLatin1String("{x}")) &&
                           text.contains(QLatin1String("{y}"));
        return valid ? nullptr : "msg_invalid_tile_server";
    }
    default:
        return "msg_invalid_address";
    }
}

void QRSettingsTVC::applyText(int row, const QString& text)
{
    // The sheet has its own check, but this one sits beside the write and also covers rows that
    // have no text setting. A refused text leaves the setting as it was, without a message.
    if (refusal(row, text))
        return;
    Settings::shared().setValue(textKey(row), text);
    tableView()->reloadData();
}
