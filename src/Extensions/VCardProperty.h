#pragma once

#include <QString>
#include <QStringList>

// A vCard property a contact does not model (photo, birthday, X- extensions...), kept as the
// reader met it so that the writer can put it back unchanged.
struct VCardProperty
{
    QString group;          // "item1" in "item1.X-ABDATE", else empty
    QString name;           // as written, e.g. "PHOTO", "X-ABDATE"
    QStringList parameters; // verbatim in vCard 3.0 form, e.g. "TYPE=JPEG", "ENCODING=b"
    QString value;          // the value in vCard 3.0 form: escapes kept, base64 unfolded

    bool operator==(const VCardProperty&) const = default;
};
