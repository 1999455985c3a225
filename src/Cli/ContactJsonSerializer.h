#pragma once

#include <QJsonObject>

class Contact;

// A contact as JSON: every name part, its organisation, its labelled phone numbers, e-mail
// and web addresses and postal addresses, its note, and the vCard properties it keeps as
// they came.
class ContactJsonSerializer
{
public:
    static QJsonObject toJson(const Contact& contact);
};
