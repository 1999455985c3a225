#include "Extensions/Contact.h"

QString Contact::formattedName() const
{
    return m_formattedName;
}

void Contact::setFormattedName(const QString& text)
{
    m_formattedName = text;
    m_formattedNameParts = nameParts();
}

QStringList Contact::nameParts() const
{
    return {namePrefix, givenName, middleName, familyName, nameSuffix};
}
