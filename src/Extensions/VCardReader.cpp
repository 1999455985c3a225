#include "Extensions/VCardReader.h"

QList<Contact> VCardReader::read(const QByteArray&)
{
    return {};
}
