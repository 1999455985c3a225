#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>

class QSettings;

// The user's preferences, typed. Every key with its default lives in one table
// (Settings.cpp); values are read from the settings file on every call, so a change
// made anywhere takes effect at the next read.
class Settings
{
public:
    enum class Key
    {
        Order,     // list order of the code lists
        HapticOff, // true = haptic feedback off
        NextPromo, // code-list loadings counted for the review request
        // Access the user gave Glimmet, per capability (see Permissions).
        PermissionCamera,
        PermissionLocation,
        PermissionContacts,
        ContactsBackend, // "auto", "eds" or "vdir"
        ContactsFolder,  // the vdir; empty = $XDG_DATA_HOME/kpeoplevcard
        GeocoderEnabled, // false = no address look-ups over the network
        GeocoderEndpoint,
        MapTilesEnabled, // false = no tile downloads
        MapTileServer,   // URL template with {z}, {x} and {y}
        StorePage,       // the application's page in the software centre
        WebAddress,      // the application's web page (shared from the settings)
        MakerPage,       // the maker's page
        WindowGeometry,  // the main window's size and position (QWidget::saveGeometry)
        // Scanning many codes in a row.
        ScanContinuous,    // the scanner saves every new code and goes on
        ScanSound,         // a short sound for each code read continuously
        ScanSavePlace,     // continuous scans get the place (when places are allowed)
        ScanIgnoreHistory, // codes already in the history are not read again
        ScanRepeatPauseMs, // a code back in view within this pause is not read again
        RecentColors,    // colours last chosen in the colour picker, newest first, space-separated
        CameraChoice,      // the camera last switched to (its id); empty = the back one
    };

    static Settings& shared();

    int order() const;
    void setOrder(int order);
    bool hapticOff() const;
    void setHapticOff(bool off);
    int nextPromo() const;
    void setNextPromo(int count);
    // Colour texts ("#RRGGBBAA"), newest first.
    QStringList recentColors() const;
    void setRecentColors(const QStringList& colors);

    QString text(Key key) const { return value(key).toString(); }
    bool flag(Key key) const { return value(key).toBool(); }
    int number(Key key) const { return value(key).toInt(); }

    QVariant value(Key key) const;
    void setValue(Key key, const QVariant& value);
    static QString keyName(Key key);
    static QVariant defaultValue(Key key);

    // The settings file in the data folder (see AppPaths).
    QString fileName() const;

private:
    Settings();
    ~Settings();
    std::unique_ptr<QSettings> m_settings;
};
