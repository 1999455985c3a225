#include "Extensions/VCardWriter.h"

QByteArray VCardWriter::write(const QList<Contact>&)
{
    return {};
}
