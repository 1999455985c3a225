#pragma once

#include <QObject>

// Tells the windows that the application's appearance changed (the desktop switched between
// light and dark), so that they take the other palette.
class AppearanceNotifier : public QObject
{
    Q_OBJECT
public:
    static AppearanceNotifier* shared();

signals:
    void changed();

private:
    AppearanceNotifier() = default;
};
