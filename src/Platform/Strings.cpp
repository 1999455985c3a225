/*
 * Installs Qt translators once and answers key look-ups from them.
 */
#include "Platform/Strings.h"

#include <QCoreApplication>
#include <QLocale>
#include <QTranslator>

void Strings::install()
{
    static bool installed = false;
    if (installed || !QCoreApplication::instance())
        return;
    // Set only here, so a call made before the application exists leaves a later one free to
    // install.
    installed = true;
    // Translators installed later are asked first: English goes in first as the fallback.
    auto* english = new QTranslator(QCoreApplication::instance());
    if (english->load(QStringLiteral(":/i18n/glimmet_en.qm")))
        QCoreApplication::installTranslator(english);
    auto* local = new QTranslator(QCoreApplication::instance());
    // An English locale can lead back to the English file; comparing the paths avoids installing
    // it twice.
    if (local->load(QLocale(), QStringLiteral("glimmet"), QStringLiteral("_"),
                    QStringLiteral(":/i18n")) &&
        local->filePath() != english->filePath()) {
        QCoreApplication::installTranslator(local);
    } else {
        delete local;
    }
}

QString Strings::text(const char* key)
{
    return qtTrId(key);
}

QString Strings::text(const char* key, int n)
{
    return qtTrId(key, n);
}
