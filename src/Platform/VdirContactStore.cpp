/*
 * Stores contacts as single files in a folder and reads them back as raw vCard text. add() passes
 * the incoming text through withUid(), which checks that it holds one complete card and swaps in a
 * fresh UID, then writes the result through a temporary file. cards() lists the folder tree first
 * and reads the files afterwards, in path order. Both take the same mutex, so within one store
 * object a read never overlaps a write.
 */
#include "Platform/VdirContactStore.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QSaveFile>
#include <QUuid>

namespace {

// The property name of an unfolded content line, without its group ("item1.TEL" -> "TEL").
QByteArray propertyName(const QByteArray& line)
{
    int end = 0;
    while (end < line.size() && line.at(end) != ':' && line.at(end) != ';')
        ++end;
    QByteArray name = line.left(end).trimmed();
    // The last dot counts, so everything before it is treated as the group. A line with neither
    // colon nor semicolon is taken whole as the name.
    const int dot = name.lastIndexOf('.');
    if (dot >= 0)
        name = name.mid(dot + 1);
    return name.toUpper();
}

QByteArray propertyValue(const QByteArray& line)
{
    // Upper-cased for comparing with "VCARD" only; the output is built from the original lines, so
    // their case is kept. A line without a colon gives an empty value and so never matches.
    const int colon = line.indexOf(':');
    return colon < 0 ? QByteArray() : line.mid(colon + 1).trimmed().toUpper();
}

} // namespace

// Cleaning also drops a trailing slash, which cards() relies on when it cuts the folder off each
// path by length.
VdirContactStore::VdirContactStore(const QString& folder)
    : m_folder(QDir::cleanPath(folder))
{}

// Walks the lines once, counting BEGIN and END nesting in depth, and copies what lies inside the
// card. Text outside the card is dropped, and so are blank lines.
QByteArray VdirContactStore::withUid(const QByteArray& vcard, const QString& uid, QString* error)
{
    const auto fail = [error](const QString& message) {
        if (error)
            *error = message;
        return QByteArray();
    };
    // One CRLF anywhere makes the whole output CRLF, so mixed input comes out uniform.
    const QByteArray newline =
        vcard.contains("\r\n") ? QByteArrayLiteral("\r\n") : QByteArrayLiteral("\n");
    QList<QByteArray> lines = vcard.split('\n');
    for (QByteArray& line : lines) {
        if (line.endsWith('\r'))
            line.chop(1);
    }

    QByteArray out;
    int depth = 0;
    int cardsSeen = 0;
    // A long value goes on in lines that start with a space or tab. They belong to the property
    // above them, so they must go when that property goes, or they would be glued to the line
    // before it.
    bool dropping = false; // inside a folded UID line
    for (const QByteArray& line : std::as_const(lines)) {
        const bool continuation = line.startsWith(' ') || line.startsWith('\t');
        if (continuation) {
            if (!dropping && depth > 0)
                out += line + newline;
            continue;
        }
        dropping = false;
        if (line.trimmed().isEmpty())
            continue;
        const QByteArray name = propertyName(line);
        if (name == "BEGIN" && propertyValue(line) == "VCARD") {
            // Only a BEGIN at depth 0 counts as a new card. A card nested inside another raises
            // depth to 2 and passes through as part of the outer one.
            if (depth == 0 && ++cardsSeen > 1)
                return fail(QStringLiteral("Only one contact can be added at a time."));
            ++depth;
        } else if (name == "END" && propertyValue(line) == "VCARD" && depth > 0) {
            // Written just before the outer END, so a card that had no UID gets one as well. At
            // depth 2 the END belongs to a nested card, which keeps its own UID lines.
            if (depth == 1)
                out += "UID:" + uid.toUtf8() + newline;
            --depth;
            out += line + newline;
            continue;
        } else if (depth == 1 && name == "UID") {
            dropping = true;
            continue;
        }
        if (depth > 0)
            out += line + newline;
    }
    // A depth above 0 here means the text stopped before its END:VCARD.
    if (cardsSeen == 0 || depth != 0)
        return fail(QStringLiteral("The contact card is not complete."));
    return out;
}

bool VdirContactStore::add(const QByteArray& vcard, QString* error)
{
    const QString uid = QUuid::createUuid().toString(QUuid::WithoutBraces);
    const QByteArray card = withUid(vcard, uid, error);
    if (card.isEmpty())
        return false;

    // Taken only now: withUid() is static and touches no member, so parsing need not hold up a
    // reader.
    QMutexLocker lock(&m_mutex);
    QDir dir(m_folder);
    if (!dir.exists()) {
        if (!QDir().mkpath(m_folder)) {
            if (error)
                *error = QStringLiteral("Cannot create the folder %1.").arg(m_folder);
            return false;
        }
        // A folder of contacts is the user's alone.
        QFile::setPermissions(m_folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                            QFileDevice::ExeOwner);
    }

    QSaveFile file(dir.filePath(uid + QStringLiteral(".vcf")));
    const auto fail = [&] {
        if (error)
            *error = QStringLiteral("Cannot write %1: %2").arg(file.fileName(), file.errorString());
        file.cancelWriting();
        return false;
    };
    if (!file.open(QIODevice::WriteOnly))
        return fail();
    // Set on the temporary file, before it takes the final name, so the card is never
    // readable by others.
    if (!file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        return fail();
    // A short write counts as a failure; cancelWriting() then makes sure that the partial card
    // never takes the final name.
    if (file.write(card) != card.size())
        return fail();
    // The card appears under its final name only here, when the temporary file is renamed.
    if (!file.commit()) {
        if (error)
            *error = QStringLiteral("Cannot write %1: %2").arg(file.fileName(), file.errorString());
        return false;
    }
    return true;
}

QList<QByteArray> VdirContactStore::cards(QString* error)
{
    QMutexLocker lock(&m_mutex);
    QList<QByteArray> result;
    const QDir dir(m_folder);
    if (!dir.exists()) {
        // No folder yet simply means no contacts yet.
        return result;
    }
    if (!dir.isReadable()) {
        if (error)
            *error = QStringLiteral("Cannot read the folder %1.").arg(m_folder);
        return result;
    }
    QStringList files;
    // Symbolic links are not followed, so a link back up the tree cannot loop.
    QDirIterator it(m_folder, {QStringLiteral("*.vcf")}, QDir::Files | QDir::Readable,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        // Only the part below the store's folder is tested, so a store that itself lies under a
        // hidden folder still works. With "/home/u/.contacts" as the folder, "/work/a.vcf" is kept
        // and "/work/.a.vcf" is skipped.
        if (path.mid(m_folder.size()).contains(QLatin1String("/.")))
            continue;
        files.append(path);
    }
    // Directory order is arbitrary; sorting gives the same order of cards on each read of an
    // unchanged folder.
    files.sort();
    for (const QString& path : std::as_const(files)) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        QByteArray text = file.readAll();
        // A file that fails halfway is left out whole, without a message: one bad file does not
        // hide the other contacts.
        if (file.error() != QFileDevice::NoError || text.isEmpty())
            continue;
        result.append(std::move(text));
    }
    return result;
}
