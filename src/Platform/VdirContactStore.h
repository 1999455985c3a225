#pragma once

#include "Platform/ContactStore.h"

#include <QMutex>

// An address book kept as a vdir: a folder with one "<UID>.vcf" file per contact, the layout
// khard and vdirsyncer keep and KDE's address book reads. New contacts go into the folder
// itself; reading walks its subfolders too (one per vdirsyncer collection).
class VdirContactStore : public ContactStore
{
public:
    explicit VdirContactStore(const QString& folder);

    QString folder() const { return m_folder; }

    Backend backend() const override { return Backend::Vdir; }
    QString description() const override { return m_folder; }
    // Writes the card with a fresh UID (any UID it had is dropped) to "<UID>.vcf", atomically
    // and readable by the user only.
    bool add(const QByteArray& vcard, QString* error) override;
    // The text of every readable .vcf file in the folder and its subfolders (several cards
    // per file included). Hidden files and folders are left out: vdirsyncer keeps its
    // half-written files and its state there.
    QList<QByteArray> cards(QString* error) override;

    // The card with its UID lines replaced by one "UID:<uid>" line. Empty, with a message,
    // when the text is not exactly one vCard.
    static QByteArray withUid(const QByteArray& vcard, const QString& uid, QString* error);

private:
    QString m_folder;
    QMutex m_mutex;
};
