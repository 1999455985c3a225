#pragma once

#include "Managers/CodeQuery.h"

#include <QByteArray>
#include <QJsonObject>
#include <QString>

class Code;
class ManagedObjectContext;

// Codes as files: every field of a code (kind, payload kind, text, display text, time,
// favourite, own, symbology, place and colours) as JSON or CSV rows, and the import of such a JSON
// file back into a store.
class CodeArchive
{
public:
    // Whether a Wi-Fi code's password is written as it is (a backup) or as dots (a listing
    // someone may read along).
    enum class Passwords
    {
        Keep,
        Hide,
    };

    static QJsonObject toJson(const Code& code, Passwords passwords = Passwords::Keep);
    // A JSON array of the codes, in the order given.
    static QByteArray toJsonArray(const CodeQuery::Codes& codes,
                                  Passwords passwords = Passwords::Keep);
    // RFC 4180: a header line, then one line per code; CRLF line ends; fields holding a
    // comma, a quote or a line break are quoted.
    static QByteArray toCsv(const CodeQuery::Codes& codes, Passwords passwords = Passwords::Keep);

    struct ImportResult
    {
        bool ok = false;
        int added = 0;
        // Records the store already held (same kind, text and timestamp), or that came twice.
        int skipped = 0;
        QString error;
    };
    // Adds the records of an exported JSON array that the store does not hold yet, in one
    // save. A file that is not such an array, or any record in it that is not valid,
    // changes nothing and says why.
    static ImportResult importJson(ManagedObjectContext* context, const QByteArray& data);
};
