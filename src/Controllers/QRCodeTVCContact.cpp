// Contact cards on the code page: their rows, edits written back into the card, and saving a
// scanned card to the address book or filling a created one from it.

#include "Controllers/ContactPickerVC.h"
#include "Controllers/Emoji.h"
#include "Controllers/PermissionPrompt.h"
#include "Controllers/QRCodeTVC.h"
#include "Extensions/CodeText.h"
#include "Extensions/Payload.h"
#include "Extensions/VCardWriter.h"
#include "Kit/Navigation/NavigationController.h"
#include "Kit/Navigation/Storyboard.h"
#include "Managers/MBHapticManager.h"
#include "Model/Code.h"
#include "Platform/ContactStore.h"
#include "Platform/Permissions.h"
#include "Platform/Strings.h"

namespace {

// The position of an entry in contactFields is its field number, the same one that fieldValues,
// applyContactField and the rows use. Moving an entry means changing those switches too.
struct ContactField
{
    const char* titleKey;
    bool isList;
};

// Field numbers 0 to 7, in row order.
constexpr ContactField contactFields[] = {
    {"t_first_name", false}, {"t_last_name", false}, {"t_phone", true},    {"t_email", true},
    {"t_org_name", false},   {"t_job_title", false}, {"t_web_site", true}, {"t_address", true},
};

// Keeps the order of the entries and drops their labels, which the rows do not show.
QStringList values(const QList<LabeledValue<QString>>& entries)
{
    QStringList list;
    for (const auto& entry : entries)
        list << entry.value;
    return list;
}

// The field's text values: one for a text field, every entry for a list field.
QStringList fieldValues(const Contact& contact, int field)
{
    switch (field) {
    case 0:
        return {contact.givenName};
    case 1:
        return {contact.familyName};
    case 2:
        return values(contact.phoneNumbers);
    case 3:
        return values(contact.emailAddresses);
    case 4:
        return {contact.organizationName};
    case 5:
        return {contact.jobTitle};
    case 6:
        return values(contact.urlAddresses);
    // The address has no plain text here; contactContent reads it from postalAddresses before it
    // would call this.
    default:
        return {};
    }
}

// Empty text gives an empty list, so clearing a row removes the entry instead of leaving a blank
// one in the card.
QList<LabeledValue<QString>> oneEntry(const QString& text, const QString& label)
{
    if (text.isEmpty())
        return {};
    LabeledValue<QString> entry;
    entry.value = text;
    entry.label = label;
    return {entry};
}

} // namespace

// Tries the card stored with the code first, then the parsed payload, but the payload only for a
// scanned code that is not of the vcard kind. The result is a copy, which callers may change
// without touching the code.
std::optional<Contact> QRCodeTVC::shownContact(const Code& code)
{
    if (auto card = CodeText::contact(code))
        return card;
    // A scanned MECARD is a contact card too, though its text is stored as text.
    if (code.isOwn() || code.contentKind() == QRCodeContentType::vcard)
        return std::nullopt;
    const Payload payload = Payload::of(code);
    // The pointer is read out of the local payload, so the contact is copied into the result
    // before the payload goes away.
    if (const auto* card = payload.as<Contact>())
        return *card;
    return std::nullopt;
}

// A created code gets all eight rows, filled or not, so that each can be edited. A scanned one
// gets just the rows that hold something, or its raw text as a single row.
QList<QRCodeContent> QRCodeTVC::contactContent(const Code& code)
{
    const std::optional<Contact> contact = shownContact(code);
    const bool own = code.isOwn();
    const QRCodeContent textRow{Strings::text("t_content"), code.rawValue().value_or(QString()), 0};
    // A created code without a card goes on from here and gets empty rows to fill in.
    if (!contact && !own)
        return {textRow};
    QList<QRCodeContent> rows;
    // The bound is inclusive: the address is the last field and also indexes contactFields, so it
    // must stay within the table.
    for (int field = 0; field <= addressField; ++field) {
        const ContactField& description = contactFields[field];
        QString value;
        bool holds = false;
        if (field == addressField) {
            // Only the first postal address is shown, on one line. Without one the value is the
            // "t_na" text, which appears on a created card only, since a scanned card drops the
            // row.
            holds = contact && !contact->postalAddresses.isEmpty();
            value =
                holds ? contact->postalAddresses.first().value.oneLine() : Strings::text("t_na");
        } else if (contact) {
            const QStringList texts = fieldValues(*contact, field);
            if (description.isList) {
                // With the phones 111 and 222, a scanned card shows both on two lines and a
                // created one shows 111. An empty list gives an empty string, as value(0) allows a
                // missing entry.
                holds = !texts.isEmpty();
                // A created card edits its first entry; a scanned one shows them all.
                value = own ? texts.value(0) : texts.join(QLatin1Char('\n'));
            } else {
                value = texts.value(0);
                holds = !value.isEmpty();
            }
        }
        if (own || holds)
            rows.append({Strings::text(description.titleKey), value, field});
    }
    // Reached by a scanned card with no filled field; a created code has added its rows by now.
    if (rows.isEmpty())
        return {textRow};
    return rows;
}

// Changes the given contact in memory and leaves storing it to the caller. A list field is
// replaced as a whole by at most one entry with a fixed label. False means that the contact was
// left as it was.
bool QRCodeTVC::applyContactField(Contact& contact, int field, const QString& text)
{
    switch (field) {
    case 0:
        contact.givenName = text;
        return true;
    case 1:
        contact.familyName = text;
        return true;
    case 2:
        contact.phoneNumbers = oneEntry(text, ContactLabel::mobile);
        return true;
    case 3:
        contact.emailAddresses = oneEntry(text, ContactLabel::email);
        return true;
    case 4:
        contact.organizationName = text;
        return true;
    case 5:
        contact.jobTitle = text;
        return true;
    case 6:
        contact.urlAddresses = oneEntry(text, ContactLabel::webSite);
        return true;
    default:
        // The address is edited in the address editor only.
        return false;
    }
}

// Reads the card, changes one field and writes the whole card back, so the other fields survive
// the edit. The value rows are not reloaded, and unlike contactPicked this does not call commit().
void QRCodeTVC::updateContactField(int field, const QString& text)
{
    if (!m_code)
        return;
    // A code without a card yet starts from a blank one.
    Contact contact = CodeText::contact(*m_code).value_or(Contact());
    if (!applyContactField(contact, field, text))
        return;
    // Taken before setContact, because the comparison below needs the old text to tell whether the
    // symbol has to be drawn again.
    const std::optional<QString> before = m_code->rawValue();
    CodeText::setContact(*m_code, contact);
    // The symbol shows the card: redraw it when the card changed.
    if (m_code->rawValue() != before)
        reload({QRCodeSection::code});
}

void QRCodeTVC::openPermissionsPage()
{
    ViewController* page =
        Storyboard::main().instantiateViewController(QStringLiteral("QRPermissionsTVC"));
    if (!page)
        return;
    if (NavigationController* navigation = navigationController())
        navigation->pushViewController(page, true);
    else
        present(page, true);
}

// True means that the caller may go on now. When the user has not been asked yet, this returns
// false at once and the answer comes later: a grant calls retry with true, which passes the first
// check without looking at the state again.
bool QRCodeTVC::ensureContactsAccess(bool accessGranted, void (QRCodeTVC::*retry)(bool))
{
    if (accessGranted)
        return true;
    switch (Permissions::shared().state(Permissions::Capability::Contacts)) {
    case Permissions::State::Authorized:
        return true;
    // An earlier refusal is not asked about again; the user is taken to the page where it can be
    // changed.
    case Permissions::State::Denied:
        openPermissionsPage();
        return false;
    case Permissions::State::NotDetermined:
        break;
    }
    // The page may be closed before the answer arrives, so the callback holds it through a
    // QPointer and checks it first.
    requestAccess(Permissions::Capability::Contacts, this,
                  [page = QPointer<QRCodeTVC>(this), retry](bool granted) {
                      // A refusal ends here; a grant runs the action again.
                      if (page && granted)
                          (page.data()->*retry)(true);
                  });
    return false;
}

// Runs a second time from ensureContactsAccess when access has just been granted, so nothing may
// be changed before that check.
void QRCodeTVC::saveContact(bool accessGranted)
{
    if (!ensureContactsAccess(accessGranted, &QRCodeTVC::saveContact))
        return;
    std::optional<Contact> contact = m_code ? shownContact(*m_code) : std::nullopt;
    if (!contact) {
        showError(Strings::text("msg_invalid_contact"));
        return;
    }
    // Replaces any note the card had, on the copy from shownContact; the card in the code keeps
    // its own.
    contact->note = Strings::text("msg_contact_message");
    QString error;
    if (!ContactStore::shared().add(VCardWriter::write({*contact}), &error)) {
        // The address book refused the card: say why, keep the page.
        showError(error.isEmpty() ? Strings::text("msg_invalid_contact") : error);
        return;
    }
    // m_code is set here, since a contact was found only through it.
    showToast(::title(m_code->type()), Strings::text("t_saved"), Emoji::party());
    MBHapticManager::shared().warning(0);
}

// Like saveContact, this is called again with true after a grant. The choice arrives later through
// the picker's signals.
void QRCodeTVC::pickContact(bool accessGranted)
{
    if (!ensureContactsAccess(accessGranted, &QRCodeTVC::pickContact))
        return;
    // One picker at a time, and none over another presented screen.
    if (m_contactPicker || presentedViewController())
        return;
    auto* picker = new ContactPickerVC;
    m_contactPicker = picker;
    connect(picker, &ContactPickerVC::contactPicked, this, [this, picker](const Contact& contact) {
        picker->dismiss(true);
        contactPicked(contact);
    });
    connect(picker, &ContactPickerVC::cancelled, this, [picker] { picker->dismiss(true); });
    present(picker, true);
    if (presentedViewController() != picker)
        delete picker; // nothing to present over (no window)
}

// The card goes into the code first, the rows are rebuilt from it, and only then are the symbol
// and the rows reloaded. The commit comes last, with the new card in place.
void QRCodeTVC::contactPicked(const Contact& contact)
{
    if (!m_code)
        return;
    CodeText::setContact(*m_code, contact);
    rebuildContent();
    reload({QRCodeSection::code, QRCodeSection::values});
    commit();
}
