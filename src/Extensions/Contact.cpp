/*
 * Decides a contact's formatted name; the name fields are public and can change unnoticed, so a
 * stored copy of them tells whether the set text still applies.
 */
#include "Extensions/Contact.h"

QString Contact::formattedName() const
{
    if (!m_formattedName.isEmpty() && m_formattedNameParts == nameParts())
        return m_formattedName;
    QStringList used;
    for (const QString& part : nameParts()) {
        const QString trimmed = part.trimmed();
        if (!trimmed.isEmpty())
            used.append(trimmed);
    }
    if (!used.isEmpty())
        return used.join(QLatin1Char(' '));
    return organizationName.trimmed();
}

void Contact::setFormattedName(const QString& text)
{
    m_formattedName = text;
    // Fill in the name parts before this call: changing one afterwards makes formattedName()
    // ignore the text.
    m_formattedNameParts = nameParts();
}

QStringList Contact::nameParts() const
{
    return {namePrefix, givenName, middleName, familyName, nameSuffix};
}
