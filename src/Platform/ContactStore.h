#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <memory>

// The user's address book. Cards travel as vCard text, so every backend speaks the format the
// address books themselves keep.
class ContactStore
{
public:
    virtual ~ContactStore() = default;

    // Where contacts go, for messages: "Evolution Data Server", a folder…
    virtual QString description() const = 0;
    // Adds one new contact; false with a message when the address book refuses it.
    virtual bool add(const QByteArray& vcard, QString* error) = 0;
    // Every card of the address book; what cannot be read is skipped.
    virtual QList<QByteArray> cards(QString* error) = 0;

    // The address book chosen at start (see the contacts settings).
    static ContactStore& shared();
    // Tests: replaces the shared store (none = choose again).
    static void setShared(std::unique_ptr<ContactStore> store);
};
