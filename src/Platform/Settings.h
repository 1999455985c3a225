#pragma once

#include <QString>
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
    };

    static Settings& shared();

    int order() const;
    void setOrder(int order);
    bool hapticOff() const;
    void setHapticOff(bool off);
    int nextPromo() const;
    void setNextPromo(int count);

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
