#include "Platform/ContactStore.h"

namespace {

// Until the address book backends are chosen, no contact store answers.
class UnavailableContactStore : public ContactStore
{
public:
    QString description() const override { return {}; }
    bool add(const QByteArray&, QString* error) override
    {
        if (error)
            *error = QStringLiteral("No address book is available.");
        return false;
    }
    QList<QByteArray> cards(QString*) override { return {}; }
};

std::unique_ptr<ContactStore>& current()
{
    static std::unique_ptr<ContactStore> store;
    return store;
}

} // namespace

ContactStore& ContactStore::shared()
{
    if (!current())
        current() = std::make_unique<UnavailableContactStore>();
    return *current();
}

void ContactStore::setShared(std::unique_ptr<ContactStore> store)
{
    current() = std::move(store);
}
