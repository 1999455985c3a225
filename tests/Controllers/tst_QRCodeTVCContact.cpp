/*
 * Checks how the text of a contact card becomes the rows of a code page, and how editing a field,
 * saving the contact or picking another one acts on that text and on the address book. Cards are
 * built by vcard() and makeCard() as codes in the shared AMCoreData context, then given to
 * QRCodeTVC::buildContent() directly or opened in a CodePageHost. Outcomes are flattened to
 * strings, so the _data tables can state them. The contact store, the permission, the clock and
 * the context are shared by the whole process, so init() and cleanup() set them afresh around
 * every table row.
 */
#include "App/MainStoryboard.h"
#include "Controllers/ContactPickerVC.h"
#include "Controllers/Emoji.h"
#include "Extensions/CodeText.h"
#include "Extensions/VCardReader.h"
#include "Kit/Drawing/ViewTag.h"
#include "Model/AMCoreData.h"
#include "Model/Code.h"
#include "Platform/Clock.h"
#include "Platform/Permissions.h"
#include "Platform/Strings.h"
#include "Views/QRCellTextField.h"
#include "fakes/Platform/FakeContactStore.h"
#include "support/CodePageHost.h"
#include "support/GlimmetTest.h"

namespace {

// join() puts breaks only between the lines, so the closing literal starts with its own. One line
// "N:;Ada;;;" gives BEGIN, VERSION, N and END, each ended by CR LF.
QString vcard(const QStringList& lines)
{
    return QStringLiteral("BEGIN:VCARD\r\nVERSION:3.0\r\n") + lines.join(QStringLiteral("\r\n")) +
           QStringLiteral("\r\nEND:VCARD\r\n");
}

// Inserts the code without saving it, so the context has pending changes until a test saves or
// deletes it. Text that is no readable card still gets the vcard type, which the unreadable-card
// rows rely on.
std::shared_ptr<Code> makeCard(const QString& text, bool own)
{
    auto code = AMCoreData::context()->insert<Code>();
    code->setRawValue(text);
    // A scan stores a MECARD as text; it is a contact card all the same.
    code->setContentType(text.startsWith(QLatin1String("MECARD:")) ? QRCodeContentType::string
                                                                   : QRCodeContentType::vcard);
    code->setIsOwn(own);
    return code;
}

// "tag:title=value" per row.
QStringList rows(const QList<QRCodeContent>& content)
{
    // The tag is part of the string because it names the field, not the position: a scanned card
    // with only a name and an e-mail gives the tags 0 and 3.
    QStringList list;
    for (const QRCodeContent& entry : content)
        list << QString::number(entry.tag) + QLatin1Char(':') + entry.title + QLatin1Char('=') +
                    entry.value;
    return list;
}

// Builds an expected row in the form rows() produces. The title is looked up by key, so the tables
// do not depend on the wording of the strings.
QString row(int tag, const char* key, const QString& value)
{
    return QString::number(tag) + QLatin1Char(':') + Strings::text(key) + QLatin1Char('=') + value;
}

} // namespace

class TestQRCodeTVCContact : public QObject
{
    Q_OBJECT

    FakeContactStore* m_store = nullptr;

private slots:
    void initTestCase()
    {
        // Has to happen here and not in init(): Qt Test calls a _data function before init(), and
        // the tables already look up strings.
        Strings::install();
        MainStoryboard::registerScreens();
        Animator::setInstant(true);
    }
    void init()
    {
        // The unique_ptr handed over on the next line owns the fake. m_store is only a view of it
        // for setting refusals and reading what was added, and must not be deleted or used after
        // cleanup().
        m_store = new FakeContactStore;
        ContactStore::setShared(std::unique_ptr<ContactStore>(m_store));
        Permissions::shared().setState(Permissions::Capability::Contacts,
                                       Permissions::State::Authorized);
    }
    void cleanup()
    {
        ContactStore::setShared(nullptr);
        // Drops the fixed time that fieldUpdates() and pickContact() install, so it does not reach
        // the next row.
        Clock::setSource({});
        // Writes out whatever a test left pending, such as the unsaved pick in add mode. Otherwise
        // the next hasChanges() check would see changes that are not its own.
        AMCoreData::context()->save();
    }

    // A scanned card lists only the fields it holds and falls back to one row with the raw text
    // when it has none. An own card always lists the eight fields, tags 0 to 7, empty or not.
    void contactRows_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("own");
        QTest::addColumn<QStringList>("expected");
        // An address that is absent shows this text on an own card, while the other absent fields
        // show an empty value.
        const QString na = Strings::text("t_na");
        // The next two rows share this text, so the difference between their results comes from
        // the own flag alone.
        const QString twoPhones =
            vcard({"N:Lovelace;Ada;;;", "TEL;TYPE=CELL:+44 1", "TEL;TYPE=WORK:+44 2"});
        QTest::newRow("scanned, two phones on two lines")
            << twoPhones << false
            << QStringList{row(0, "t_first_name", "Ada"), row(1, "t_last_name", "Lovelace"),
                           row(2, "t_phone", "+44 1\n+44 2")};
        // The second number stays in the card but is not shown; a scanned card joins both with a
        // line break.
        QTest::newRow("created, the first phone only")
            << twoPhones << true
            << QStringList{row(0, "t_first_name", "Ada"), row(1, "t_last_name", "Lovelace"),
                           row(2, "t_phone", "+44 1"),    row(3, "t_email", ""),
                           row(4, "t_org_name", ""),      row(5, "t_job_title", ""),
                           row(6, "t_web_site", ""),      row(7, "t_address", na)};
        QTest::newRow("scanned, name and e-mail only")
            << vcard({"N:;Ada;;;", "EMAIL:ada@example.org"}) << false
            << QStringList{row(0, "t_first_name", "Ada"), row(3, "t_email", "ada@example.org")};
        // The given name is two spaces: it is not empty, so it gets its row, untrimmed. The family
        // name is empty and gets none.
        QTest::newRow("scanned, a name of spaces counts")
            << vcard({"N:;  ;;;", "TITLE:Countess"}) << false
            << QStringList{row(0, "t_first_name", "  "), row(5, "t_job_title", "Countess")};
        // The street is three spaces and drops out. The city keeps the spaces around it, and the
        // country comes before the postal code although the card has them the other way round.
        QTest::newRow("scanned, one-line address")
            << vcard({"N:;Ada;;;", "ADR:;;   ;  Springfield ;IL;62701;USA"}) << false
            << QStringList{row(0, "t_first_name", "Ada"),
                           row(7, "t_address", "  Springfield , IL, USA, 62701")};
        QTest::newRow("scanned, unreadable card")
            << QStringLiteral("BEGIN:VCARD\nEND:VCARD (cut off") << false
            << QStringList{row(0, "t_content", "BEGIN:VCARD\nEND:VCARD (cut off")};
        // The same text as in the row above. An own card gives the empty form here, not the raw
        // text.
        QTest::newRow("created, unreadable card: eight empty rows")
            << QStringLiteral("BEGIN:VCARD\nEND:VCARD (cut off") << true
            << QStringList{row(0, "t_first_name", ""), row(1, "t_last_name", ""),
                           row(2, "t_phone", ""),      row(3, "t_email", ""),
                           row(4, "t_org_name", ""),   row(5, "t_job_title", ""),
                           row(6, "t_web_site", ""),   row(7, "t_address", na)};
        // makeCard() stores this one with the string type, yet it must give contact rows.
        // "Lovelace,Ada" is family name first, and the two TEL fields are joined as in a vCard.
        QTest::newRow("scanned MECARD, as a vCard")
            << QStringLiteral("MECARD:N:Lovelace,Ada;TEL:+44 1;TEL:+44 2;EMAIL:ada@example.org;;")
            << false
            << QStringList{row(0, "t_first_name", "Ada"), row(1, "t_last_name", "Lovelace"),
                           row(2, "t_phone", "+44 1\n+44 2"), row(3, "t_email", "ada@example.org")};
        // The card reads well but has nothing to list, so its whole text, line breaks included, is
        // the value of the single row.
        QTest::newRow("scanned, a card holding none of the fields")
            << vcard({"NOTE:only a note"}) << false
            << QStringList{row(0, "t_content", vcard({"NOTE:only a note"}))};
    }
    void contactRows()
    {
        QFETCH(QString, text);
        QFETCH(bool, own);
        QFETCH(QStringList, expected);
        auto code = makeCard(text, own);
        QCOMPARE(rows(QRCodeTVC::buildContent(code.get())), expected);
        // Reached only when the comparison holds, since a failing QCOMPARE returns at once;
        // cleanup() then saves the code that is left.
        AMCoreData::deleteObject(code, AMCoreData::context());
    }

    // The field number is the tag of the edited row. The check is "name=value", where phone,
    // e-mail and web entries are written as "value/label"; the word "unchanged" stands for a card
    // left as it was.
    void fieldUpdates_data()
    {
        QTest::addColumn<int>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("check"); // what the card holds afterwards
        QTest::newRow("first name") << 0 << "Augusta"
                                    << "given=Augusta";
        QTest::newRow("last name") << 1 << "King"
                                   << "family=King";
        QTest::newRow("typing a phone writes one mobile number") << 2 << "+41 79"
                                                                 << "tel=+41 79/mobile";
        // The card in fieldUpdates() has two numbers. An empty list flattens to an empty string,
        // hence nothing after the equals sign.
        QTest::newRow("clearing the phone removes every number") << 2 << ""
                                                                 << "tel=";
        QTest::newRow("e-mail") << 3 << "a@example.org"
                                << "email=a@example.org/E-mail";
        QTest::newRow("organisation") << 4 << "Analytical Engines"
                                      << "org=Analytical Engines";
        QTest::newRow("job title") << 5 << "Countess"
                                   << "title=Countess";
        QTest::newRow("web site") << 6 << "https://ada.example"
                                  << "url=https://ada.example/Web-site";
        QTest::newRow("address is not edited here") << 7 << "Elsewhere"
                                                    << "unchanged";
    }
    // Ends the editing of one field on an open page, then reads the card back from the code's text
    // to see what was rewritten.
    void fieldUpdates()
    {
        QFETCH(int, field);
        QFETCH(QString, text);
        QFETCH(QString, check);
        // Two phones show that one typed number replaces them both; the note and the custom
        // property show that the rest of the card is kept.
        const QString original = vcard(
            {"N:Lovelace;Ada;;;", "TEL:+44 1", "TEL:+44 2", "NOTE:kept", "X-CUSTOM:survives"});
        auto code = makeCard(original, true);
        // Saved before the edit, so that hasChanges() below speaks of the edit alone.
        code->save();
        Clock::setSource([] { return QDateTime::fromSecsSinceEpoch(1'700'000'000); });
        CodePageHost host(code, QRCodeTVCMode::view);
        // For the address, field 7, the cell of row 6 is borrowed and tagged 7 below. The tag
        // tells the page which field was edited, so the web site must not change either.
        auto* cell = host.cell<QRCellTextField>(QRCodeSection::values, qMin(field, 6));
        QVERIFY(cell);
        ViewTag::setTag(cell->textField(), field);
        host.page->textFieldDidEnd(cell, text);
        // Compares the full text, so even a rewrite with the same meaning would fail.
        if (check == QLatin1String("unchanged")) {
            QCOMPARE(code->rawValue(), original);
            return;
        }
        const Contact contact = *CodeText::contact(*code);
        // One mobile number gives "+41 79/mobile", and several entries would be separated by
        // commas. The label is included because the edit has to set it too.
        const auto listed = [](const QList<LabeledValue<QString>>& list) {
            QStringList out;
            for (const auto& entry : list)
                out << entry.value + QLatin1Char('/') + entry.label;
            return out.join(QLatin1Char(','));
        };
        const QString name = check.section(QLatin1Char('='), 0, 0);
        // Takes everything after the first equals sign, so a value could contain one itself.
        const QString value = check.section(QLatin1Char('='), 1);
        const QHash<QString, QString> fields{
            {"given", contact.givenName},          {"family", contact.familyName},
            {"tel", listed(contact.phoneNumbers)}, {"email", listed(contact.emailAddresses)},
            {"org", contact.organizationName},     {"title", contact.jobTitle},
            {"url", listed(contact.urlAddresses)},
        };
        QCOMPARE(fields.value(name), value);
        // The rest of the card survives the rewrite; the page shows and saves the edit.
        QCOMPARE(contact.note, QStringLiteral("kept"));
        // Searched for in the raw text, as the check is that the line itself is still there.
        QVERIFY(code->rawValue()->contains(QStringLiteral("X-CUSTOM:survives")));
        QCOMPARE(code->timestamp(), 1'700'000'000.0);
        QVERIFY(!AMCoreData::context()->hasChanges());
        // An own card keeps its eight rows, also after its phone was cleared.
        QCOMPARE(host.page->content().size(), 8);
    }

    // An empty refusal lets the fake store accept the contact. The feedback starts with its kind,
    // which saveContact() puts there from what it observed; a toast follows as title, message and
    // emoji parted by bars.
    void saveContact_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("permission");
        QTest::addColumn<QString>("refusal");
        QTest::addColumn<int>("added");
        QTest::addColumn<QString>("feedback"); // toast, alert message, or the page pushed
        const QString card = vcard({"N:Lovelace;Ada;;;", "TEL:+44 1"});
        const int allowed = int(Permissions::State::Authorized);
        QTest::newRow("saved") << card << allowed << "" << 1
                               << "toast:" + Strings::text("t_qrcode") + "|" +
                                      Strings::text("t_saved") + "|" + Emoji::party();
        QTest::newRow("saved from a MECARD")
            << "MECARD:N:Lovelace,Ada;TEL:+44 1;;" << allowed << "" << 1
            << "toast:" + Strings::text("t_qrcode") + "|" + Strings::text("t_saved") + "|" +
                   Emoji::party();
        // The store's own words must reach the alert unaltered.
        QTest::newRow("address book refuses") << card << allowed << "The address book is read-only."
                                              << 0 << "alert:The address book is read-only.";
        QTest::newRow("unreadable card") << "BEGIN:VCARD\nEND:VCARD?" << allowed << "" << 0
                                         << "alert:" + Strings::text("msg_invalid_contact");
        QTest::newRow("access refused before")
            << card << int(Permissions::State::Denied) << "" << 0 << "pushed:QRPermissionsTVC";
        // The question names where contacts would go; declining it saves nothing.
        QTest::newRow("not asked yet, the question declined")
            << card << int(Permissions::State::NotDetermined) << "" << 0
            << "alert:" + Strings::text("msg_allow_contacts")
                              .arg(Strings::text("t_contacts_folder_named")
                                       .arg(QStringLiteral("test address book")));
    }
    void saveContact()
    {
        QFETCH(QString, text);
        QFETCH(int, permission);
        QFETCH(QString, refusal);
        QFETCH(int, added);
        QFETCH(QString, feedback);
        // Replaces the authorized state from init(), before the page opens.
        Permissions::shared().setState(Permissions::Capability::Contacts,
                                       Permissions::State(permission));
        m_store->refusal = refusal;
        // Has to exist before the action runs, as the toasts, alerts and haptic signals are read
        // from it afterwards.
        FeedbackRecorder recorder;
        CodePageHost host(makeCard(text, false), QRCodeTVCMode::add);
        host.page->runAction(QRCodeAction::saveContact);
        host.settle();
        QCOMPARE(m_store->added.size(), added);
        // Stays empty when there was no feedback at all. The pushed page is looked at last, and
        // only when the stack holds more than the page under test.
        QString seen;
        if (!recorder.toasts.isEmpty())
            seen = "toast:" + recorder.toasts.last();
        else if (recorder.lastAlert())
            seen = "alert:" + recorder.lastAlert()->message();
        else if (host.navigation->viewControllers().size() > 1)
            seen = "pushed:" + host.navigation->topViewController()->storyboardIdentifier();
        QCOMPARE(seen, feedback);
        if (added) {
            // The store received vCard text, for the MECARD row as well. Neither card has a note,
            // so the one found here was added by the save.
            const QList<Contact> saved = VCardReader::read(m_store->added[0]);
            QCOMPARE(saved.size(), 1);
            QCOMPARE(saved[0].givenName, QStringLiteral("Ada"));
            QCOMPARE(saved[0].note, Strings::text("msg_contact_message"));
            // Waited for, because the signal may come after the toast.
            QTRY_COMPARE(recorder.hapticSignals(), QStringList{QStringLiteral("notify warning")});
            // Every save adds a new contact.
            host.page->runAction(QRCodeAction::saveContact);
            QCOMPARE(m_store->added.size(), 2);
        }
        QVERIFY(host.isPageShown());
    }

    void pickContact_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("saved");
        QTest::newRow("view: saved at once") << int(QRCodeTVCMode::view) << true;
        QTest::newRow("add: saved by the confirmed save") << int(QRCodeTVCMode::add) << false;
    }
    void pickContact()
    {
        QFETCH(int, mode);
        QFETCH(bool, saved);
        Clock::setSource([] { return QDateTime::fromSecsSinceEpoch(1'750'000'000); });
        // An own card, so its content has all eight rows and the index used below equals the tag.
        auto code = makeCard(vcard({"N:;Old;;;"}), true);
        code->save();
        CodePageHost host(code, QRCodeTVCMode(mode));
        host.page->runAction(QRCodeAction::pickContact);
        host.settle();
        // The picker may be presented by the navigation controller or by the page itself; either
        // will do.
        auto* picker = qobject_cast<ContactPickerVC*>(
            host.navigation->presentedViewController() ? host.navigation->presentedViewController()
                                                       : host.page->presentedViewController());
        QVERIFY(picker);
        Contact chosen;
        chosen.givenName = QStringLiteral("Grace");
        chosen.familyName = QStringLiteral("Hopper");
        chosen.phoneNumbers = {{QStringLiteral("+1 555"), QStringLiteral("mobile"), {}, {}, {}}};
        // Stands in for the user's choice in the picker.
        emit picker->contactPicked(chosen);
        host.settle();
        QVERIFY(!host.page->presentedViewController());
        QCOMPARE(CodeText::contact(*code)->givenName, QStringLiteral("Grace"));
        QCOMPARE(host.page->content().value(2).value, QStringLiteral("+1 555"));
        // In both modes the picked contact is in the code by now. They differ in whether it was
        // saved: add mode leaves the change pending and the timestamp untouched.
        QCOMPARE(AMCoreData::context()->hasChanges(), !saved);
        QCOMPARE(code->timestamp() == 1'750'000'000.0, saved);

        // Cancelling closes the picker and changes nothing.
        host.page->runAction(QRCodeAction::pickContact);
        host.settle();
        auto* second = qobject_cast<ContactPickerVC*>(host.page->presentedViewController());
        QVERIFY(second);
        emit second->cancelled();
        host.settle();
        QVERIFY(!host.page->presentedViewController());
        QCOMPARE(CodeText::contact(*code)->givenName, QStringLiteral("Grace"));
        QVERIFY(host.isPageShown());
    }
};

GLIMMET_TEST_MAIN(TestQRCodeTVCContact)
#include "tst_QRCodeTVCContact.moc"
