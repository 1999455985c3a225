/*
 * Decides what kind of content a scanned text is, stores that on a code, and later turns the code
 * back into a contact or a short text for display. The kind is settled once, when the code is
 * filled; the reading methods rely on the stored kind and do not test the text again for card
 * markers. Contact payloads pass through the vCard reader and writer, other texts through Payload.
 */
#include "Extensions/CodeText.h"

#include "Extensions/CodeReader.h"
#include "Extensions/LinkDetector.h"
#include "Extensions/Payload.h"
#include "Extensions/VCardReader.h"
#include "Extensions/VCardWriter.h"
#include "Extensions/WifiCode.h"
#include "Model/Code.h"
#include "Platform/Clock.h"
#include "Platform/Strings.h"

#include <QDateTime>
#include <QStringDecoder>

namespace {

// Labels are dropped and only the values kept; an empty list gives an empty string.
template<typename T> QString joinedValues(const QList<LabeledValue<T>>& entries)
{
    QStringList values;
    for (const auto& entry : entries)
        values.append(entry.value);
    return values.join(QLatin1String(", "));
}

} // namespace

QRCodeContentType CodeText::contentTypeOf(const QString& text, QRCodeType type)
{
    if (type == QRCodeType::bar)
        return QRCodeContentType::string;
    // A link counts only when it is the whole text.
    const auto link = LinkDetector::first(text);
    // Equal lengths mean the link starts at the first character and ends at the last. A
    // 20-character text whose link covers 19 is not a url.
    if (link && link->length == text.size())
        return QRCodeContentType::url;
    if (text.contains(QLatin1String("BEGIN:VCARD")) && text.contains(QLatin1String("END:VCARD")))
        return QRCodeContentType::vcard;
    return QRCodeContentType::string;
}

void CodeText::fillFromText(Code& code, const QString& text, QRCodeType type)
{
    code.setTimestamp(Clock::secondsSince1970());
    code.setType(type);
    code.setRawValue(text);
    code.setContentType(contentTypeOf(text, type));
}

void CodeText::fillInSymbology(Code& code, const QString& text, const QString& symbology)
{
    // This sets no symbology, so it is stored separately afterwards.
    fillFromText(code, text, CodeReader::storedType(symbology));
    code.setSymbology(symbology);
}

std::optional<Contact> CodeText::contact(const Code& code)
{
    if (code.type() != QRCodeType::qr || code.contentKind() != QRCodeContentType::vcard ||
        !code.rawValue())
        return std::nullopt;
    // Further cards in the same payload are ignored.
    const QList<Contact> contacts = VCardReader::read(code.rawValue()->toUtf8());
    if (contacts.isEmpty())
        return std::nullopt;
    return contacts.first();
}

void CodeText::setContact(Code& code, const std::optional<Contact>& contact)
{
    if (!contact) {
        code.setRawValue(std::nullopt);
        return;
    }
    const QByteArray bytes = VCardWriter::write({*contact});
    QStringDecoder decoder(QStringConverter::Utf8);
    // The conversion to QString is what runs the decoder, so the type must be spelled out: with
    // auto, hasError() would be asked before any byte was decoded.
    const QString text = decoder.decode(bytes);
    if (decoder.hasError())
        code.setRawValue(std::nullopt);
    else
        code.setRawValue(text);
}

QString CodeText::contactText(const Contact& card)
{
    QStringList lines;
    const QString name = card.givenName + QLatin1Char(' ') + card.familyName;
    if (!name.trimmed().isEmpty())
        lines.append(name);
    QString organization = card.organizationName;
    // Organisation A and title B give "A, B"; a title alone stands without the comma.
    if (!card.jobTitle.trimmed().isEmpty()) {
        if (!organization.isEmpty())
            organization += QLatin1String(", ");
        organization += card.jobTitle;
    }
    if (!organization.trimmed().isEmpty())
        lines.append(organization);
    // Phones and e-mails are a fallback, used only when neither a name nor an organisation line
    // was made.
    if (lines.isEmpty()) {
        const QString phones = joinedValues(card.phoneNumbers);
        if (!phones.trimmed().isEmpty())
            lines.append(phones);
        const QString emails = joinedValues(card.emailAddresses);
        if (!emails.trimmed().isEmpty())
            lines.append(emails);
    }
    return lines.join(QLatin1Char('\n'));
}

QString CodeText::displayText(const Code& code)
{
    if (code.type() == QRCodeType::qr && code.contentKind() == QRCodeContentType::vcard) {
        // A card that cannot be read falls through to its raw text.
        if (const auto card = contact(code))
            return contactText(*card);
    }
    if (code.rawValue() && !code.rawValue()->isEmpty())
        return *code.rawValue();
    return Strings::text("t_no_data");
}

QString CodeText::displayTextWithPasswordHidden(const Code& code)
{
    // A contact card's own lines; its card is read once.
    if (code.type() == QRCodeType::qr && code.contentKind() == QRCodeContentType::vcard)
        return displayText(code);
    // Payload's own summary wins; only when it is empty is the general text used, and that passes
    // through the masking first.
    const QString shown = Payload::of(code).displayText();
    if (!shown.isEmpty())
        return shown;
    return Payload::textWithSecretsHidden(displayText(code));
}

QString CodeText::kindTitle(const Code& code)
{
    // The stored kind decides, so a card that fails to parse is still titled as a contact.
    if (code.type() == QRCodeType::qr && code.contentKind() == QRCodeContentType::vcard)
        return Payload::kindTitle(Payload::Kind::contact);
    return Payload::kindTitle(Payload::of(code).kind());
}
