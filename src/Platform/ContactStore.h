#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <functional>
#include <memory>

class QObject;

// The user's address book. Cards travel as vCard text, so every backend speaks the format the
// address books themselves keep.
//
// Two backends, chosen at start by the "ContactsBackend" setting: Evolution Data Server (the
// address book of GNOME and Phosh) and a vdir folder (one .vcf file per contact, as khard,
// vdirsyncer and KDE's address book keep them). "auto" takes Evolution Data Server when its
// address-book service is known on the session bus, else the folder.
//
// add() and cards() block while the address book works; screens call them through
// addInBackground() and cardsInBackground(). Backends are safe to call from any thread.
class ContactStore
{
public:
    enum class Backend
    {
        EvolutionDataServer,
        Vdir,
    };

    virtual ~ContactStore() = default;

    virtual Backend backend() const = 0;
    // Where contacts go, for messages: "Evolution Data Server", a folder…
    virtual QString description() const = 0;
    // Adds one new contact (one card) under a fresh identity, so that adding the same card
    // twice gives two contacts. False with a message when the address book refuses it.
    virtual bool add(const QByteArray& vcard, QString* error) = 0;
    // Every card of the address book, each entry the vCard text of one contact or, for a file
    // that holds several, of several. What cannot be read is skipped; `error` tells why the
    // address book itself could not be read (the list is then empty or partial).
    virtual QList<QByteArray> cards(QString* error) = 0;

    // The address book chosen at start (see the contacts settings).
    static ContactStore& shared();
    // Tests: replaces the shared store (none = choose again).
    static void setShared(std::unique_ptr<ContactStore> store);
    // A new store as the settings ask for it.
    static std::unique_ptr<ContactStore> fromSettings();
    // $XDG_DATA_HOME/kpeoplevcard, the folder KDE's address book reads.
    static QString defaultFolder();

    // add() and cards() of the shared store on a worker thread; the answer arrives on the
    // thread of `context`, and not at all once `context` is gone.
    using AddDone = std::function<void(bool added, const QString& error)>;
    using CardsDone = std::function<void(const QList<QByteArray>& cards, const QString& error)>;
    static void addInBackground(const QByteArray& vcard, QObject* context, AddDone done);
    static void cardsInBackground(QObject* context, CardsDone done);
};
