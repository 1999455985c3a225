/*
 * Places each named container's store in a folder of its own and opens it once; after a failed
 * open the context stays null, so the next call tries again.
 */
#include "Model/PersistentContainer.h"

#include "Platform/AppPaths.h"

#include <QDir>
#include <QFileInfo>

PersistentContainer::PersistentContainer(const QString& name)
    : m_name(name)
{}

QString PersistentContainer::storePath() const
{
    return AppPaths::filePath(QStringLiteral("Containers/") + m_name + QLatin1Char('/') + m_name +
                              QStringLiteral(".sqlite"));
}

bool PersistentContainer::loadPersistentStores(StoreError* error)
{
    if (m_context)
        return true;
    // SQLite creates a missing file but not missing folders, so these come first.
    QDir().mkpath(QFileInfo(storePath()).absolutePath());
    m_context = ManagedObjectContext::open(storePath(), error);
    return m_context != nullptr;
}
