#pragma once

#include <QString>

// Where Glimmet keeps everything it writes. GLIMMET_DATA_DIR, when set, replaces the
// user's data folder, so tests and scripts never touch a user's codes or settings.
class AppPaths
{
public:
    // The data folder, created when missing.
    static QString dataDirectory();
    static QString filePath(const QString& name);
};
