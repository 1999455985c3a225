#pragma once

#include "Kit/Popups/FQValuePickerDelegate.h"
#include "Kit/Table/TableViewController.h"

#include <QInputDialog>
#include <QPointer>
#include <QString>

class FQValuePicker;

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

    // "1.4 (12)": the version and the build number the build stamped in.
    static QString versionText();
    // The texts the contacts backend picker offers, in order.
    static QStringList contactsBackends();

    // The editor of a text setting while one is open.
    QInputDialog* openEditor() const { return m_editor; }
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
    bool applyText(int row, const QString& text);
    void toggle(int row);

    FQValuePicker* m_backendPicker;
    QPointer<QInputDialog> m_editor;
};
