#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <optional>

// The "NAME:value;NAME:value;;" fields of MECARD: and MATMSG: codes, where "\;", "\:",
// "\," and "\\" stand for the character itself.
class MeCardFields
{
public:
    // The fields after the "MECARD:"/"MATMSG:" prefix, names in capitals, values with their
    // escapes still in (a value may be split further at unescaped commas). Empty fields and
    // anything after ";;" are left out; a part without a name belongs to the value before it.
    // None when the first part has no name.
    static std::optional<QList<QPair<QString, QString>>> split(QStringView text);
    // The value's parts between unescaped commas, each unescaped.
    static QStringList commaParts(QStringView value);
    static QString unescaped(QStringView value);
    // TEXT split at every unescaped SEPARATOR; the escapes stay in the parts (Wi-Fi codes
    // share this syntax).
    static QStringList splitUnescaped(QStringView text, QChar separator);
};
