#pragma once

#include "Kit/Popups/FQValuePickerDelegate.h"
#include "Kit/Popups/TextFieldSheet.h"
#include "Kit/Table/TableViewController.h"

#include <QPointer>
#include <QString>
#include <memory>

class FQValuePicker;
class FolderChooser;

// The settings tab: share Glimmet, rate it, visit the maker, read the version, and the
// privacy settings (access Glimmet was given, where contacts are kept, address look-ups,
// map tiles and haptic feedback).
class QRSettingsTVC : public TableViewController, public FQValuePickerDelegate
{
    Q_OBJECT

public:
    enum Section
    {
        share = 0,
        info = 1,
        privacy = 2,
    };
    enum InfoRow
    {
        rate = 0,
        visit = 1,
        version = 2,
    };
    enum PrivacyRow
    {
        permissions = 0,
        contactsBackend = 1,
        contactsFolder = 2,
        geocoder = 3,
        geocoderEndpoint = 4,
        mapTiles = 5,
        mapTileServer = 6,
        haptics = 7,
        // Scanning continuously.
        scanSound = 8,
        scanSavePlace = 9,
        scanIgnoreHistory = 10,
    };

    explicit QRSettingsTVC(QWidget* parent = nullptr);
    ~QRSettingsTVC() override;

    // "1.4 (12)": the version and the build number the build stamped in.
    static QString versionText();
    // The values of the contacts backend setting, in the picker's order.
    static QStringList contactsBackends();
    // What the picker and the row show for each of them: names a person understands.
    static QStringList contactsBackendNames();
    static QString contactsBackendName(const QString& backend);

    // The editor of a text setting while one is open.
    TextFieldSheet* openEditor() const { return m_editor; }
    FQValuePicker* backendPicker() const { return m_backendPicker; }

    int numberOfSections(TableView* tableView) override;
    int numberOfRows(TableView* tableView, int section) override;
    TableViewCell* cellForRow(TableView* tableView, const IndexPath& indexPath) override;
    QString titleForHeader(TableView* tableView, int section) override;
    bool shouldHighlightRow(TableView* tableView, const IndexPath& indexPath) override;
    void didSelectRow(TableView* tableView, const IndexPath& indexPath) override;
    void valuePickerDidFinish(FQValuePicker* picker, const QList<int>& indexes,
                              const QStringList& values) override;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    void editText(int row);
    // The message key of why `text` cannot be the setting of `row`; null when it can.
    static const char* refusal(int row, const QString& text);
    void applyText(int row, const QString& text);
    void toggle(int row);
    // The contacts folder's chooser: the desktop's, else one inside the sheet.
    void chooseFolder(TextFieldSheet* sheet);

    FQValuePicker* m_backendPicker;
    QPointer<TextFieldSheet> m_editor;
    std::unique_ptr<FolderChooser> m_folderChooser;
};
