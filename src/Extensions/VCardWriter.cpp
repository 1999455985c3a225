#include "Extensions/VCardWriter.h"

#include <QSet>

namespace {

constexpr qsizetype maxLineOctets = 75;

bool isNameCharacter(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z') || (u >= u'0' && u <= u'9') ||
           u == u'-' || u == u'_';
}

bool isName(const QString& text)
{
    return !text.isEmpty() && std::all_of(text.begin(), text.end(), isNameCharacter);
}

QString escapedText(const QString& text)
{
    QString result;
    result.reserve(text.size() + 8);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == QLatin1Char('\\') || c == QLatin1Char(';') || c == QLatin1Char(',')) {
            result.append(QLatin1Char('\\')).append(c);
        } else if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            if (c == QLatin1Char('\r') && i + 1 < text.size() && text[i + 1] == QLatin1Char('\n'))
                ++i;
            result.append(QLatin1String("\\n"));
        } else {
            result.append(c);
        }
    }
    return result;
}

// A URI is no text value: only what could break the line or the escaping is escaped.
QString escapedUri(const QString& text)
{
    QString result = text;
    result.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    result.replace(QLatin1String("\r\n"), QLatin1String("\\n"));
    result.replace(QLatin1Char('\r'), QLatin1String("\\n"));
    result.replace(QLatin1Char('\n'), QLatin1String("\\n"));
    return result;
}

// A kept value is written as it came; only a line break, which the reader never leaves in
// one, is turned into its escape so that it cannot start a line.
QString safeRawValue(const QString& text)
{
    if (!text.contains(QLatin1Char('\r')) && !text.contains(QLatin1Char('\n')))
        return text;
    QString result = text;
    result.replace(QLatin1String("\r\n"), QLatin1String("\\n"));
    result.replace(QLatin1Char('\r'), QLatin1String("\\n"));
    result.replace(QLatin1Char('\n'), QLatin1String("\\n"));
    return result;
}

bool isControl(QChar c)
{
    return c.unicode() < 0x20 || c.unicode() == 0x7F;
}

QString withoutControls(QString text)
{
    text.removeIf(isControl);
    return text;
}

// A parameter value: quoted when it holds a separator; quotes cannot be written inside.
QString parameterValue(const QString& value)
{
    QString clean = withoutControls(value);
    clean.remove(QLatin1Char('"'));
    if (clean.contains(QLatin1Char(';')) || clean.contains(QLatin1Char(':')) ||
        clean.contains(QLatin1Char(',')))
        return QLatin1Char('"') + clean + QLatin1Char('"');
    return clean;
}

// Whether a reader would take the parameter for a transfer encoding or a character set.
// Values are written as UTF-8 text (or kept base64 with the reader's own "ENCODING=b"), so
// such a parameter can only come from a kept one whose control characters were taken out,
// and would make the value, or the rest of the card, read as something else.
bool changesDecoding(const QString& parameter)
{
    const qsizetype equals = parameter.indexOf(QLatin1Char('='));
    const QString name = parameter.left(equals).trimmed().toUpper();
    const QString value = parameter.mid(equals + 1).trimmed().toUpper();
    if (equals < 0)
        return name == QLatin1String("QUOTED-PRINTABLE") || name == QLatin1String("BASE64") ||
               name == QLatin1String("B") || name == QLatin1String("8BIT") ||
               name == QLatin1String("7BIT");
    return name == QLatin1String("CHARSET") ||
           (name == QLatin1String("ENCODING") && value != QLatin1String("B"));
}

// A kept parameter ("NAME=value"), left as it is unless it could end the parameters early
// or change how the value is read; empty when it is left out.
QString safeParameter(const QString& parameter)
{
    const QString clean = withoutControls(parameter);
    if (changesDecoding(clean))
        return {};
    // A name that is not one ('"=x') would be read back as other parameters each time.
    if (const qsizetype equals = clean.indexOf(QLatin1Char('='));
        equals >= 0 && !isName(clean.left(equals)))
        return {};
    bool quoted = false;
    bool safe = true;
    for (const QChar c : clean) {
        if (c == QLatin1Char('"'))
            quoted = !quoted;
        else if (!quoted && (c == QLatin1Char(':') || c == QLatin1Char(';')))
            safe = false;
    }
    if (safe && !quoted)
        return clean;
    const qsizetype equals = clean.indexOf(QLatin1Char('='));
    if (equals < 0)
        return QStringLiteral("TYPE=") + parameterValue(clean);
    return clean.left(equals) + QLatin1Char('=') + parameterValue(clean.mid(equals + 1));
}

class CardWriter
{
public:
    explicit CardWriter(QByteArray* out)
        : m_out(out)
    {}

    void line(const QString& group, const QString& name, const QStringList& parameters,
              const QString& value)
    {
        QString text;
        if (!group.isEmpty())
            text += group + QLatin1Char('.');
        text += name;
        for (const QString& parameter : parameters)
            text += QLatin1Char(';') + parameter;
        text += QLatin1Char(':') + value;
        fold(text.toUtf8());
    }

private:
    // Splits into lines of at most 75 octets; a continuation line starts with a space.
    // A cut never falls before a UTF-8 continuation byte.
    void fold(const QByteArray& bytes)
    {
        qsizetype start = 0;
        qsizetype limit = maxLineOctets;
        while (bytes.size() - start > limit) {
            qsizetype cut = start + limit;
            while (cut > start + 1 && (uchar(bytes[cut]) & 0xC0) == 0x80)
                --cut;
            m_out->append(bytes.constData() + start, cut - start);
            m_out->append("\r\n ");
            start = cut;
            limit = maxLineOctets - 1;
        }
        m_out->append(bytes.constData() + start, bytes.size() - start);
        m_out->append("\r\n");
    }

    QByteArray* m_out;
};

QStringList entryParameters(const QStringList& types, const QStringList& parameters)
{
    QStringList result;
    QStringList typeTexts;
    for (const QString& type : types) {
        const QString value = parameterValue(type);
        if (!value.isEmpty())
            typeTexts.append(value);
    }
    if (!typeTexts.isEmpty())
        result.append(QStringLiteral("TYPE=") + typeTexts.join(QLatin1Char(',')));
    for (const QString& parameter : parameters) {
        const QString safe = safeParameter(parameter);
        if (!safe.isEmpty())
            result.append(safe);
    }
    return result;
}

// Hands out the group of each entry: its own while no other entry took it, a new "itemN"
// when it needs one (a label, or address parts written beside the ADR), none otherwise.
class Groups
{
public:
    explicit Groups(const Contact& contact)
    {
        for (const VCardProperty& property : contact.otherProperties)
            m_reserved.insert(property.group.toLower());
        auto reserve = [&](const auto& entries) {
            for (const auto& entry : entries)
                m_reserved.insert(entry.group.toLower());
        };
        reserve(contact.phoneNumbers);
        reserve(contact.emailAddresses);
        reserve(contact.urlAddresses);
        reserve(contact.postalAddresses);
    }

    QString groupFor(const QString& own, bool needed)
    {
        if (isName(own) && !m_taken.contains(own.toLower())) {
            m_taken.insert(own.toLower());
            return own;
        }
        if (!needed)
            return {};
        QString name;
        do {
            name = QStringLiteral("item%1").arg(++m_counter);
        } while (m_reserved.contains(name) || m_taken.contains(name));
        m_taken.insert(name);
        return name;
    }

private:
    QSet<QString> m_reserved;
    QSet<QString> m_taken;
    int m_counter = 0;
};

void writeContact(const Contact& contact, QByteArray* out)
{
    CardWriter card(out);
    Groups groups(contact);
    card.line({}, QStringLiteral("BEGIN"), {}, QStringLiteral("VCARD"));
    card.line({}, QStringLiteral("VERSION"), {}, QStringLiteral("3.0"));
    const QStringList name{contact.familyName, contact.givenName, contact.middleName,
                           contact.namePrefix, contact.nameSuffix};
    QStringList escapedName;
    for (const QString& part : name)
        escapedName.append(escapedText(part));
    card.line({}, QStringLiteral("N"), {}, escapedName.join(QLatin1Char(';')));
    card.line({}, QStringLiteral("FN"), {}, escapedText(contact.formattedName()));
    if (!contact.organizationName.isEmpty() || !contact.organizationalUnits.isEmpty()) {
        QStringList organization{escapedText(contact.organizationName)};
        for (const QString& unit : contact.organizationalUnits)
            organization.append(escapedText(unit));
        card.line({}, QStringLiteral("ORG"), {}, organization.join(QLatin1Char(';')));
    }
    if (!contact.jobTitle.isEmpty())
        card.line({}, QStringLiteral("TITLE"), {}, escapedText(contact.jobTitle));

    auto writeLabel = [&](const QString& group, const QString& label) {
        if (!label.isEmpty())
            card.line(group, QStringLiteral("X-ABLabel"), {}, escapedText(label));
    };
    auto writeEntries = [&](const QList<LabeledValue<QString>>& entries, const QString& property,
                            QString (*escape)(const QString&)) {
        for (const auto& entry : entries) {
            const QString group = groups.groupFor(entry.group, !entry.label.isEmpty());
            card.line(group, property, entryParameters(entry.types, entry.parameters),
                      escape(entry.value));
            writeLabel(group, entry.label);
        }
    };
    writeEntries(contact.phoneNumbers, QStringLiteral("TEL"), escapedText);
    writeEntries(contact.emailAddresses, QStringLiteral("EMAIL"), escapedText);
    writeEntries(contact.urlAddresses, QStringLiteral("URL"), escapedUri);
    for (const auto& entry : contact.postalAddresses) {
        const PostalAddress& address = entry.value;
        const bool needsGroup = !entry.label.isEmpty() || !address.subLocality.isEmpty() ||
                                !address.subAdministrativeArea.isEmpty();
        const QString group = groups.groupFor(entry.group, needsGroup);
        const QStringList parts{QString(),
                                QString(),
                                escapedText(address.street),
                                escapedText(address.city),
                                escapedText(address.state),
                                escapedText(address.postalCode),
                                escapedText(address.country)};
        card.line(group, QStringLiteral("ADR"), entryParameters(entry.types, entry.parameters),
                  parts.join(QLatin1Char(';')));
        if (!address.subLocality.isEmpty())
            card.line(group, QStringLiteral("X-GLIMMET-SUBLOCALITY"), {},
                      escapedText(address.subLocality));
        if (!address.subAdministrativeArea.isEmpty())
            card.line(group, QStringLiteral("X-GLIMMET-SUBADMINAREA"), {},
                      escapedText(address.subAdministrativeArea));
        writeLabel(group, entry.label);
    }
    if (!contact.note.isEmpty())
        card.line({}, QStringLiteral("NOTE"), {}, escapedText(contact.note));

    for (const VCardProperty& property : contact.otherProperties) {
        const QString upper = property.name.toUpper();
        // These frame the card; the reader never keeps them and they must not be repeated.
        if (!isName(property.name) || upper == QLatin1String("BEGIN") ||
            upper == QLatin1String("END") || upper == QLatin1String("VERSION"))
            continue;
        QStringList parameters;
        for (const QString& parameter : property.parameters) {
            const QString safe = safeParameter(parameter);
            if (!safe.isEmpty())
                parameters.append(safe);
        }
        card.line(isName(property.group) ? property.group : QString(), property.name, parameters,
                  safeRawValue(property.value));
    }
    card.line({}, QStringLiteral("END"), {}, QStringLiteral("VCARD"));
}

} // namespace

QByteArray VCardWriter::write(const QList<Contact>& contacts)
{
    QByteArray out;
    for (const Contact& contact : contacts)
        writeContact(contact, &out);
    return out;
}
