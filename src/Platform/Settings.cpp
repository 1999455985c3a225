/*
 * Keeps typed preferences in an INI file, with one table giving each key its stored name and
 * default. Reads go through value, which syncs with the file, looks up the name and checks the
 * stored value against the type of the default. Writes go through setValue, which syncs straight
 * away. The named accessors and the text, flag and number helpers are thin layers over these two.
 */
#include "Platform/Settings.h"

#include "Platform/AppPaths.h"

#include <QFile>
#include <QSettings>

namespace {

// The type of defaultValue matters as much as its content, because value() uses it to choose how a
// stored value is checked and converted.
struct Entry
{
    Settings::Key key;
    const char* name;
    QVariant defaultValue;
};

const Entry& entry(Settings::Key key)
{
    // Built once, on first use. A new Key needs a row here, with a default of the intended type: 0
    // for a number, false for a switch, QString() for a text. Changing a name makes values saved
    // under the old one read as the default.
    static const Entry table[] = {
        {Settings::Key::Order, "com.veltrop.glimmet.order", 0},
        {Settings::Key::HapticOff, "com.veltrop.mossfern.haptic.off", false},
        {Settings::Key::NextPromo, "com.quillon.am.pomo.nextpromo", 0},
        {Settings::Key::PermissionCamera, "com.veltrop.glimmet.permission.camera", 0},
        {Settings::Key::PermissionLocation, "com.veltrop.glimmet.permission.location", 0},
        {Settings::Key::PermissionContacts, "com.veltrop.glimmet.permission.contacts", 0},
        {Settings::Key::ContactsBackend, "com.veltrop.glimmet.contacts.backend", "auto"},
        {Settings::Key::ContactsFolder, "com.veltrop.glimmet.contacts.folder", QString()},
        {Settings::Key::GeocoderEnabled, "com.veltrop.glimmet.geocoder.enabled", true},
        {Settings::Key::GeocoderEndpoint, "com.veltrop.glimmet.geocoder.endpoint",
         "https://nominatim.openstreetmap.org/reverse"},
        {Settings::Key::MapTilesEnabled, "com.veltrop.glimmet.map.tiles.enabled", true},
        {Settings::Key::MapTileServer, "com.veltrop.glimmet.map.tiles.server",
         "https://tile.openstreetmap.org/{z}/{x}/{y}.png"},
        {Settings::Key::StorePage, "com.veltrop.glimmet.store.page",
         "appstream://com.veltrop.Glimmet"},
        {Settings::Key::WebAddress, "com.veltrop.glimmet.store.web", "https://glimmet.app"},
        {Settings::Key::MakerPage, "com.veltrop.glimmet.maker.page", "https://veltrop.com"},
        {Settings::Key::WindowGeometry, "com.veltrop.glimmet.window.geometry", QByteArray()},
        {Settings::Key::ScanContinuous, "com.veltrop.glimmet.scan.continuous", false},
        {Settings::Key::ScanSound, "com.veltrop.glimmet.scan.sound", true},
        {Settings::Key::ScanSavePlace, "com.veltrop.glimmet.scan.place", false},
        {Settings::Key::ScanIgnoreHistory, "com.veltrop.glimmet.scan.ignoreHistory", false},
        {Settings::Key::ScanRepeatPauseMs, "com.veltrop.glimmet.scan.repeatPause", 1500},
        {Settings::Key::RecentColors, "com.veltrop.glimmet.colors.recent", QString()},
        {Settings::Key::CameraChoice, "com.veltrop.glimmet.camera", QString()},
    };
    for (const Entry& e : table) {
        if (e.key == key)
            return e;
    }
    // Reaching this is undefined behaviour, so the lookup relies on the table covering each Key
    // that is passed in.
    Q_UNREACHABLE();
}

} // namespace

Settings::Settings()
{
    // Readable by the user only; QSettings keeps a file's permissions when it rewrites it.
    const QString path = AppPaths::filePath(QStringLiteral("Glimmet.conf"));
    QFile file(path);
    // Created empty beforehand, so that the permissions below are in place before any preference
    // is written.
    if (!file.exists() && file.open(QIODevice::WriteOnly))
        file.close();
    // Applied at each start, so a file that already exists is narrowed to its owner too.
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    m_settings = std::make_unique<QSettings>(path, QSettings::IniFormat);
}

// Defined here because the header only declares QSettings, and unique_ptr needs the complete type
// to delete it.
Settings::~Settings() = default;

Settings& Settings::shared()
{
    // Created by the first call, which is also when the file is made and its permissions are set.
    static Settings settings;
    return settings;
}

QString Settings::keyName(Key key)
{
    return QString::fromLatin1(entry(key).name);
}

QVariant Settings::defaultValue(Key key)
{
    return entry(key).defaultValue;
}

QString Settings::fileName() const
{
    return m_settings->fileName();
}

QVariant Settings::value(Key key) const
{
    // Another process (or a test) may have written the file: always read it afresh.
    m_settings->sync();
    const QVariant fallback = defaultValue(key);
    const QVariant stored = m_settings->value(keyName(key));
    // An invalid variant means that the file has no entry for the key.
    if (!stored.isValid())
        return fallback;
    // A value the key's type cannot hold (a damaged or hand-edited file) reads as the default.
    switch (fallback.typeId()) {
    // The value may come as a real bool or as text from the INI file. Case and surrounding spaces
    // do not matter, so " TRUE " is true, while "yes" gives the default.
    case QMetaType::Bool: {
        if (stored.typeId() == QMetaType::Bool)
            return stored;
        const QString text = stored.toString().trimmed().toLower();
        if (text == QLatin1String("true") || text == QLatin1String("1"))
            return true;
        if (text == QLatin1String("false") || text == QLatin1String("0"))
            return false;
        return fallback;
    }
    case QMetaType::Int: {
        bool ok = false;
        // Going through text lets ok tell a real 0 from a failure: "1500" gives 1500, while "abc",
        // "1.5" or a number too large for an int gives the default.
        const int number = stored.toString().trimmed().toInt(&ok);
        return ok ? QVariant(number) : fallback;
    }
    case QMetaType::QByteArray:
        // No conversion is tried: binary data that comes back as plain text was not stored as a
        // byte array, and the default is used.
        return stored.typeId() == QMetaType::QByteArray ? stored : fallback;
    default:
        return stored.canConvert<QString>() ? QVariant(stored.toString()) : fallback;
    }
}

void Settings::setValue(Key key, const QVariant& value)
{
    m_settings->setValue(keyName(key), value);
    // Writes the change out now, so another process reading the file finds it without waiting for
    // QSettings' own delayed write.
    m_settings->sync();
}

int Settings::order() const
{
    return value(Key::Order).toInt();
}

void Settings::setOrder(int order)
{
    setValue(Key::Order, order);
}

bool Settings::hapticOff() const
{
    return value(Key::HapticOff).toBool();
}

void Settings::setHapticOff(bool off)
{
    setValue(Key::HapticOff, off);
}

int Settings::nextPromo() const
{
    return value(Key::NextPromo).toInt();
}

void Settings::setNextPromo(int count)
{
    setValue(Key::NextPromo, count);
}

QStringList Settings::recentColors() const
{
    // Skipping empty parts makes an empty text an empty list, where a plain split would give one
    // empty colour.
    return text(Key::RecentColors).split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

void Settings::setRecentColors(const QStringList& colors)
{
    // The space is the separator, so a colour text must not contain one: "#FF0000FF" and
    // "#00FF00FF" are stored as one text and split back into two.
    setValue(Key::RecentColors, colors.join(QLatin1Char(' ')));
}
