/*
 * Passes a record's saves and first changes on to its context, and does nothing for a record
 * without one.
 */
#include "Model/ManagedObject.h"

#include "Model/ManagedObjectContext.h"

#include <QDebug>

ManagedObject::~ManagedObject() = default;

void ManagedObject::save()
{
    if (!m_context)
        return;
    StoreError error;
    if (!m_context->save(&error))
        qWarning().noquote() << QStringLiteral("Data save error: ") + error.description;
}

void ManagedObject::willChange()
{
    // A record already flagged is not reported again.
    if (m_context && !m_inserted && !m_updated && !m_deleted)
        m_context->markUpdated(this);
}
