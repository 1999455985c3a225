#pragma once

#include "Platform/ContactStore.h"

#include <QMutex>
#include <memory>

// The address book of Evolution Data Server, which GNOME Contacts and the phones running
// Phosh show. New contacts go into the user's default address book; the list holds the
// contacts of every enabled address book. The service is reached on first use, not when the
// store is made.
class EdsContactStore : public ContactStore
{
public:
    EdsContactStore();
    ~EdsContactStore() override;

    // Whether the session bus knows the address-book service (running, or started on
    // demand). Asks the bus only; starts nothing.
    static bool serviceAnswers();

    Backend backend() const override { return Backend::EvolutionDataServer; }
    QString description() const override;
    bool add(const QByteArray& vcard, QString* error) override;
    QList<QByteArray> cards(QString* error) override;

    // The display name of the default address book, once reached ("Personal"...).
    QString defaultAddressBookName();

private:
    struct Private;
    std::unique_ptr<Private> d;
    QMutex m_mutex;
};
