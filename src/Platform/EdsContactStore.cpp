/*
 * Saves contact cards to the default address book of Evolution Data Server and reads the cards of
 * the enabled ones. Private holds the registry, which knows the address books, and one connected
 * client for each book used so far. Both are made on first use and guarded by m_mutex, which the
 * public methods working on them hold for their whole run. A book whose request fails loses its
 * client, so the next use connects again while the other books keep theirs.
 */
#include "Platform/EdsContactStore.h"

#include "Platform/EdsServices.h"

// GLib names a struct member "signals", which Qt defines as a keyword.
#undef signals
#include <libebook/libebook.h>
#define signals Q_SIGNALS

#include <QHash>

namespace {

constexpr const char* registryService = "org.gnome.evolution.dataserver.Sources5";
constexpr const char* addressBookService = "org.gnome.evolution.dataserver.AddressBook10";
// Seconds a remote address book may take to come on line before it is left out.
constexpr guint32 connectSeconds = 5;

// Frees the GError and leaves the caller's pointer null; the fallback serves when the call failed
// without giving a reason.
QString takeError(GError*& error, const QString& fallback)
{
    QString message = error && error->message ? QString::fromUtf8(error->message) : fallback;
    g_clear_error(&error);
    return message;
}

template<typename T> struct GObjectDeleter
{
    void operator()(T* object) const
    {
        if (object)
            g_object_unref(object);
    }
};
// For objects whose reference this code owns; a borrowed pointer must not go in, or it would be
// released once too often.
template<typename T> using GObjectPtr = std::unique_ptr<T, GObjectDeleter<T>>;

} // namespace

// Its methods do no locking of their own: the caller holds m_mutex.
struct EdsContactStore::Private
{
    GObjectPtr<ESourceRegistry> registry;
    // Connected address books by source UID.
    QHash<QString, EBookClient*> clients;
    QString defaultName;

    ~Private()
    {
        // Each entry owns one reference. This body runs before the members are destroyed, so the
        // clients go before the registry.
        for (EBookClient* client : std::as_const(clients))
            g_object_unref(client);
    }

    bool ensureRegistry(QString* error)
    {
        if (registry)
            return true;
        GError* gerror = nullptr;
        registry.reset(e_source_registry_new_sync(nullptr, &gerror));
        if (!registry) {
            if (error)
                *error = QStringLiteral("Evolution Data Server does not answer: %1")
                             .arg(takeError(gerror, QStringLiteral("no registry")));
            return false;
        }
        return true;
    }

    // The returned client stays owned by `clients` and is valid until forget() is called for its
    // source. A failed connection is not remembered, so each later call tries again and may wait
    // up to connectSeconds once more.
    EBookClient* client(ESource* source, QString* error)
    {
        const QString uid = QString::fromUtf8(e_source_get_uid(source));
        if (EBookClient* known = clients.value(uid))
            return known;
        GError* gerror = nullptr;
        EClient* made = e_book_client_connect_sync(source, connectSeconds, nullptr, &gerror);
        if (!made) {
            if (error)
                *error = QStringLiteral("Cannot open the address book “%1”: %2")
                             .arg(QString::fromUtf8(e_source_get_display_name(source)),
                                  takeError(gerror, QStringLiteral("no answer")));
            return nullptr;
        }
        EBookClient* book = E_BOOK_CLIENT(made);
        clients.insert(uid, book);
        return book;
    }

    // take() removes the entry before the reference is dropped, so no released client stays in the
    // table. A source without a client is left as it is.
    void forget(ESource* source)
    {
        const QString uid = QString::fromUtf8(e_source_get_uid(source));
        if (EBookClient* client = clients.take(uid))
            g_object_unref(client);
    }
};

EdsContactStore::EdsContactStore()
    : d(std::make_unique<Private>())
{}

EdsContactStore::~EdsContactStore() = default;

bool EdsContactStore::serviceAnswers()
{
    return EdsServices::answer({registryService, addressBookService});
}

QString EdsContactStore::description() const
{
    return QStringLiteral("Evolution Data Server");
}

QString EdsContactStore::defaultAddressBookName()
{
    QMutexLocker lock(&m_mutex);
    // Needs only the registry and opens no address book. Without a registry or a default book the
    // name stays empty, and the next call asks again.
    if (d->defaultName.isEmpty() && d->ensureRegistry(nullptr)) {
        ESource* source = e_source_registry_ref_default_address_book(d->registry.get());
        if (source) {
            d->defaultName = QString::fromUtf8(e_source_get_display_name(source));
            g_object_unref(source);
        }
    }
    return d->defaultName;
}

bool EdsContactStore::add(const QByteArray& vcard, QString* error)
{
    // Compared in upper case because vCard keywords may come in any case: "begin:vcard" passes as
    // well. Only the comparison uses the changed copy; the card is parsed from the original text.
    if (!vcard.toUpper().contains("BEGIN:VCARD")) {
        if (error)
            *error = QStringLiteral("The contact card is not complete.");
        return false;
    }
    QMutexLocker lock(&m_mutex);
    if (!d->ensureRegistry(error))
        return false;
    GObjectPtr<ESource> source(e_source_registry_ref_default_address_book(d->registry.get()));
    if (!source) {
        if (error)
            *error = QStringLiteral("Evolution Data Server has no default address book.");
        return false;
    }
    // Refreshed with each add, so the name follows a change of the default address book.
    d->defaultName = QString::fromUtf8(e_source_get_display_name(source.get()));
    EBookClient* book = d->client(source.get(), error);
    if (!book)
        return false;

    GObjectPtr<EContact> contact(e_contact_new_from_vcard(vcard.constData()));
    if (!contact) {
        if (error)
            *error = QStringLiteral("The contact card cannot be read.");
        return false;
    }
    // Every save is a new contact: the address book gives it an identity of its own.
    e_contact_set(contact.get(), E_CONTACT_UID, nullptr);

    GError* gerror = nullptr;
    gchar* uid = nullptr;
    const gboolean added = e_book_client_add_contact_sync(
        book, contact.get(), E_BOOK_OPERATION_FLAG_NONE, &uid, nullptr, &gerror);
    g_free(uid);
    if (!added) {
        // Read outside the check of `error`, so the GError is freed even for a caller that passes
        // no `error`.
        const QString message =
            takeError(gerror, QStringLiteral("The address book refused the contact."));
        // A lost connection is made afresh next time.
        d->forget(source.get());
        if (error)
            *error = message;
        return false;
    }
    return true;
}

QList<QByteArray> EdsContactStore::cards(QString* error)
{
    QMutexLocker lock(&m_mutex);
    QList<QByteArray> result;
    if (!d->ensureRegistry(error))
        return result;

    // An empty string is contained in any field, so this query selects the whole address book. Its
    // text form is made once and used for each book below.
    EBookQuery* query = e_book_query_any_field_contains("");
    gchar* sexp = e_book_query_to_string(query);
    e_book_query_unref(query);

    QStringList problems;
    GList* sources =
        e_source_registry_list_enabled(d->registry.get(), E_SOURCE_EXTENSION_ADDRESS_BOOK);
    // One failing book does not end the run. With three enabled books of which the second cannot
    // be opened, the result holds the cards of the first and third, and `error` gets one line
    // about the second.
    for (GList* each = sources; each; each = each->next) {
        ESource* source = E_SOURCE(each->data);
        QString problem;
        EBookClient* book = d->client(source, &problem);
        if (!book) {
            problems.append(problem);
            continue;
        }
        GSList* contacts = nullptr;
        GError* gerror = nullptr;
        if (!e_book_client_get_contacts_sync(book, sexp, &contacts, nullptr, &gerror)) {
            problems.append(takeError(gerror, QStringLiteral("no answer")));
            d->forget(source);
            continue;
        }
        for (GSList* c = contacts; c; c = c->next) {
            // Each contact is written out as vCard 3.0, whatever form the address book keeps it
            // in, so readers of the list meet a single version.
            gchar* text = e_vcard_to_string(E_VCARD(c->data), EVC_FORMAT_VCARD_30);
            if (text)
                result.append(QByteArray(text));
            g_free(text);
        }
        g_slist_free_full(contacts, g_object_unref);
    }
    g_list_free_full(sources, g_object_unref);
    g_free(sexp);
    // `error` is written only when something went wrong, so a caller that tells success by its
    // being empty must pass it in empty.
    if (error && !problems.isEmpty())
        *error = problems.join(QLatin1Char('\n'));
    return result;
}
