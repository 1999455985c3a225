/*
 * Turns a JSON object into indented text by recursion. The private write() takes one value at a
 * time: objects and lists of non-words call it again for their members with a deeper indent, while
 * word lists, booleans and numbers become a string and call it again with the same place and key.
 * All values therefore end in the string branch, which alone decides what is left out as empty.
 * The returned bool travels back up, so that an object inside a list knows whether its list marker
 * has been used yet.
 */
#include "Cli/PlainTextWriter.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QStringList>
#include <QTextStream>
#include <algorithm>

namespace {

// JSON objects sort their keys; the plain output keeps the order a reader expects.
QStringList orderedKeys(const QJsonObject& object)
{
    // A key's position here is its rank at every nesting level, so one list serves payloads,
    // contacts, addresses and Wi-Fi objects alike. A key moved for one of them moves for the
    // others that use it.
    static const QStringList order = {
        QStringLiteral("kind"), // of a payload, which has no other type
        QStringLiteral("type"),
        QStringLiteral("contentType"),
        QStringLiteral("displayText"),
        QStringLiteral("contact"),
        QStringLiteral("formattedName"),
        QStringLiteral("namePrefix"),
        QStringLiteral("givenName"),
        QStringLiteral("middleName"),
        QStringLiteral("familyName"),
        QStringLiteral("nameSuffix"),
        QStringLiteral("organizationName"),
        QStringLiteral("organizationalUnits"),
        QStringLiteral("jobTitle"),
        QStringLiteral("phoneNumbers"),
        QStringLiteral("emailAddresses"),
        QStringLiteral("urlAddresses"),
        QStringLiteral("postalAddresses"),
        QStringLiteral("note"),
        QStringLiteral("otherProperties"),
        QStringLiteral("group"),
        QStringLiteral("name"),
        QStringLiteral("parameters"),
        QStringLiteral("value"),
        QStringLiteral("label"),
        QStringLiteral("types"),
        QStringLiteral("street"),
        QStringLiteral("subLocality"),
        QStringLiteral("city"),
        QStringLiteral("subAdministrativeArea"),
        QStringLiteral("state"),
        QStringLiteral("postalCode"),
        QStringLiteral("country"),
        QStringLiteral("wifi"),
        QStringLiteral("ssid"),
        QStringLiteral("security"),
        QStringLiteral("password"),
        QStringLiteral("hidden"),
        QStringLiteral("unsupported"),
        QStringLiteral("payload"),
        QStringLiteral("url"),
        QStringLiteral("number"),
        QStringLiteral("to"),
        QStringLiteral("cc"),
        QStringLiteral("bcc"),
        QStringLiteral("subject"),
        QStringLiteral("body"),
        QStringLiteral("latitude"),
        QStringLiteral("longitude"),
        QStringLiteral("altitude"),
        QStringLiteral("query"),
        QStringLiteral("issuer"),
        QStringLiteral("account"),
        QStringLiteral("algorithm"),
        QStringLiteral("digits"),
        QStringLiteral("period"),
        QStringLiteral("counter"),
        QStringLiteral("secret"),
        QStringLiteral("summary"),
        QStringLiteral("start"),
        QStringLiteral("end"),
        QStringLiteral("timeZone"),
        QStringLiteral("location"),
        QStringLiteral("description"),
        QStringLiteral("iban"),
        QStringLiteral("bic"),
        QStringLiteral("amount"),
        QStringLiteral("currency"),
        QStringLiteral("reference"),
        QStringLiteral("text"),
        QStringLiteral("purpose"),
        QStringLiteral("information"),
    };
    QStringList keys = object.keys();
    // Keys missing from the list all get the rank order.size(), which puts them last. The stable
    // sort then leaves those in the order keys() gave them, so a new field still prints, after the
    // known ones.
    std::stable_sort(keys.begin(), keys.end(), [](const QString& a, const QString& b) {
        const auto rank = [](const QString& k) {
            const qsizetype i = order.indexOf(k);
            return i < 0 ? order.size() : i;
        };
        return rank(a) < rank(b);
    });
    return keys;
}

} // namespace

void PlainTextWriter::write(const QJsonObject& object)
{
    write(object, {}, {}, {});
}

// The key is empty for the outermost object and for list entries; these print no label of their
// own.
bool PlainTextWriter::write(const QJsonValue& value, const QString& lead, const QString& indent,
                            const QString& key)
{
    const QString label = key.isEmpty() ? QString() : key + QLatin1Char(':');
    if (value.isObject()) {
        const QJsonObject object = value.toObject();
        // An object without a key has no header line, so its first printed member must carry the
        // caller's lead. In a list with an empty outer indent, the first member starts with "  - "
        // and the later ones with four spaces.
        QString childLead = lead, childIndent = indent;
        if (!key.isEmpty()) {
            m_out << lead << label << '\n';
            childLead = childIndent = indent + QStringLiteral("  ");
        }
        // A header already used up the lead. Otherwise the lead waits for the first member that
        // really prints: if "label" is empty and left out, "value" gets the "- " instead.
        bool printed = !key.isEmpty();
        for (const QString& name : orderedKeys(object)) {
            if (write(object.value(name), printed ? childIndent : childLead, childIndent, name))
                printed = true;
        }
        return printed;
    }
    if (value.isArray()) {
        const QJsonArray array = value.toArray();
        // Tested before all_of, which is true for an empty range and would treat the empty list as
        // words.
        if (array.isEmpty())
            return false;
        const bool words = std::all_of(array.begin(), array.end(),
                                       [](const QJsonValue& item) { return item.isString(); });
        if (words) {
            QStringList list;
            for (const QJsonValue& item : array)
                list << item.toString();
            // Goes through the string branch, so a list holding just one empty string is left out
            // like any empty value.
            return write(list.join(QStringLiteral(", ")), lead, indent, key);
        }
        m_out << lead << label << '\n';
        // Both strings add four characters, which keeps an entry's later lines aligned with its
        // first.
        for (const QJsonValue& item : array)
            write(item, indent + QStringLiteral("  - "), indent + QStringLiteral("    "), {});
        return true;
    }
    if (value.isBool())
        return write(value.toBool() ? QStringLiteral("yes") : QStringLiteral("no"), lead, indent,
                     key);
    // Fifteen significant digits hide binary rounding: 0.1 prints as 0.1, and 52.5 keeps no
    // trailing zeros.
    if (value.isDouble())
        return write(QString::number(value.toDouble(), 'g', 15), lead, indent, key);
    // The display text and an address's seven parts show even when empty.
    static const QStringList always = {QStringLiteral("displayText"),
                                       QStringLiteral("street"),
                                       QStringLiteral("subLocality"),
                                       QStringLiteral("city"),
                                       QStringLiteral("subAdministrativeArea"),
                                       QStringLiteral("state"),
                                       QStringLiteral("postalCode"),
                                       QStringLiteral("country")};
    // Null is dropped even for the keys in `always`; only an empty string is kept for them.
    if (value.isNull() || (value.toString().isEmpty() && !always.contains(key)))
        return false;
    QStringList lines = value.toString().split(QLatin1Char('\n'));
    // An empty value that is shown ends at the colon, without a trailing space.
    const QString gap =
        label.isEmpty() || value.toString().isEmpty() ? QString() : QStringLiteral(" ");
    m_out << lead << label << gap << lines.takeFirst() << '\n';
    // Lines up with the value's first character: "note: " is six characters, so the second line of
    // a note starts six columns past the indent.
    const QString continuation = indent + QString(label.size() + gap.size(), QLatin1Char(' '));
    for (const QString& line : lines)
        m_out << continuation << line << '\n';
    return true;
}
