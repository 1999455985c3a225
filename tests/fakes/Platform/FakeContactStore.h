#pragma once

#include "Platform/ContactStore.h"

// An address book in memory: keeps every card added, or refuses them all with a message.
class FakeContactStore : public ContactStore
{
public:
    QList<QByteArray> added;
    QString refusal; // non-empty: add() fails with this message

    Backend backend() const override { return Backend::Vdir; }
    QString description() const override { return QStringLiteral("test address book"); }
    bool add(const QByteArray& vcard, QString* error) override
    {
        if (!refusal.isEmpty()) {
            if (error)
                *error = refusal;
            return false;
        }
        added << vcard;
        return true;
    }
    QList<QByteArray> cards(QString*) override { return added; }
};
