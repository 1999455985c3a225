/*
 * Turns a contact into a JSON object by way of a set of toJson overloads, one for each kind of
 * value. The public method copies plain fields directly and sends the lists through the overloads,
 * which build an array entry by entry. Fields are written even when empty, so a reader finds the
 * same keys for any contact. QJsonObject sorts its keys, so the order written here is not the
 * order of the output.
 */
#include "Cli/ContactJsonSerializer.h"

#include "Extensions/Contact.h"

#include <QJsonArray>

namespace {

QJsonValue toJson(const QString& text)
{
    return text;
}

QJsonValue toJson(const PostalAddress& address)
{
    return QJsonObject{
        {QStringLiteral("street"), address.street},
        {QStringLiteral("subLocality"), address.subLocality},
        {QStringLiteral("city"), address.city},
        {QStringLiteral("subAdministrativeArea"), address.subAdministrativeArea},
        {QStringLiteral("state"), address.state},
        {QStringLiteral("postalCode"), address.postalCode},
        {QStringLiteral("country"), address.country},
    };
}

// A list field's entries with their labels and types.
template<typename T> QJsonArray toJson(const QList<LabeledValue<T>>& entries)
{
    // The type of entry.value picks the overload: a QString becomes a string, a PostalAddress an
    // object. An overload for another value type belongs above this template, where the call can
    // find it.
    QJsonArray array;
    for (const auto& entry : entries) {
        array.append(QJsonObject{
            {QStringLiteral("label"), entry.label},
            {QStringLiteral("types"), QJsonArray::fromStringList(entry.types)},
            {QStringLiteral("value"), toJson(entry.value)},
        });
    }
    return array;
}

// An array rather than an object keyed by name, so properties that share a name all stay, in their
// order.
QJsonArray toJson(const QList<VCardProperty>& properties)
{
    QJsonArray array;
    for (const VCardProperty& property : properties) {
        array.append(QJsonObject{
            {QStringLiteral("group"), property.group},
            {QStringLiteral("name"), property.name},
            {QStringLiteral("parameters"), QJsonArray::fromStringList(property.parameters)},
            {QStringLiteral("value"), property.value},
        });
    }
    return array;
}

} // namespace

// Inside this method a bare toJson means the class's own member, which hides the overloads above;
// the leading :: reaches them.
QJsonObject ContactJsonSerializer::toJson(const Contact& contact)
{
    return QJsonObject{
        {QStringLiteral("formattedName"), contact.formattedName()},
        {QStringLiteral("namePrefix"), contact.namePrefix},
        {QStringLiteral("givenName"), contact.givenName},
        {QStringLiteral("middleName"), contact.middleName},
        {QStringLiteral("familyName"), contact.familyName},
        {QStringLiteral("nameSuffix"), contact.nameSuffix},
        {QStringLiteral("organizationName"), contact.organizationName},
        {QStringLiteral("organizationalUnits"),
         QJsonArray::fromStringList(contact.organizationalUnits)},
        {QStringLiteral("jobTitle"), contact.jobTitle},
        {QStringLiteral("phoneNumbers"), ::toJson(contact.phoneNumbers)},
        {QStringLiteral("emailAddresses"), ::toJson(contact.emailAddresses)},
        {QStringLiteral("urlAddresses"), ::toJson(contact.urlAddresses)},
        {QStringLiteral("postalAddresses"), ::toJson(contact.postalAddresses)},
        {QStringLiteral("note"), contact.note},
        {QStringLiteral("otherProperties"), ::toJson(contact.otherProperties)},
    };
}
