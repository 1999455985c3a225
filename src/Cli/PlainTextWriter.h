#pragma once

#include <QString>

class QJsonObject;
class QJsonValue;
class QTextStream;

// Writes a JSON object as plain "key: value" lines a person reads: nested objects indented
// below their key, list entries after "- ", lists of words on one line, a value of several
// lines continued under itself, empty values left out, and the keys in the order a reader
// expects rather than JSON's sorted order.
class PlainTextWriter
{
public:
    explicit PlainTextWriter(QTextStream& out)
        : m_out(out)
    {}

    void write(const QJsonObject& object);

private:
    // `lead` starts the entry's first line, `indent` its other lines. Gives whether anything
    // was written.
    bool write(const QJsonValue& value, const QString& lead, const QString& indent,
               const QString& key);

    QTextStream& m_out;
};
