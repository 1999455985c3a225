#include "Extensions/PostalAddress.h"

QString PostalAddress::oneLine() const
{
    return {};
}

bool PostalAddress::isEmpty() const
{
    return true;
}
