/*
 * Drives the contact picker with real key and mouse events against vCard files in a temporary
 * folder. The setup slot writes the cards and installs a shared ContactStore over that folder, and
 * the later tests read from it. Contacts reach the picker in two ways: the appearance calls start
 * a load that ends with the loaded signal, or a test parses the store's cards itself and hands
 * them to setContacts, with nothing to wait for. The last test swaps the shared store and puts a
 * folder store back at its end.
 */
#include "Controllers/ContactPickerVC.h"
#include "Kit/Navigation/AppWindow.h"
#include "Kit/Table/TableView.h"
#include "Platform/ContactStore.h"
#include "Platform/Strings.h"
#include "Platform/VdirContactStore.h"
#include "support/GlimmetTest.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// N holds the family name first, FN the given name first. Text in extra must be whole lines ending
// in CRLF, because END:VCARD follows it directly.
QByteArray card(const QByteArray& given, const QByteArray& family, const QByteArray& extra = {})
{
    return "BEGIN:VCARD\r\nVERSION:3.0\r\nN:" + family + ";" + given + ";;;\r\nFN:" + given + " " +
           family + "\r\n" + extra + "END:VCARD\r\n";
}

// Creates the parent folder first, so a path such as work/two.vcf needs no preparation. The file
// is flushed and closed when the QFile goes out of scope.
void writeFile(const QString& path, const QByteArray& text)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(text);
}

QStringList names(const QList<Contact>& contacts)
{
    QStringList out;
    for (const Contact& contact : contacts)
        out << ContactPickerVC::displayName(contact);
    return out;
}

// An address book that cannot be read.
class BrokenStore : public ContactStore
{
public:
    Backend backend() const override { return Backend::EvolutionDataServer; }
    QString description() const override { return QStringLiteral("broken"); }
    bool add(const QByteArray&, QString*) override { return false; }
    // Writes through error unconditionally, so callers must pass a real string. The tests that
    // call cards(nullptr) need the folder store installed instead.
    QList<QByteArray> cards(QString* error) override
    {
        *error = QStringLiteral("The address book service does not answer.");
        return {};
    }
};

} // namespace

class TestContactPickerVC : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        Strings::install();
        const QString folder = m_folder.path();
        writeFile(
            folder + QStringLiteral("/zoe.vcf"),
            card("Zoë", "Ångström", "TEL;TYPE=CELL:+41 79 123 45 67\r\nTEL:044 555 01 02\r\n"));
        // One file with two cards, in a subfolder: both people must show up in the list.
        writeFile(folder + QStringLiteral("/work/two.vcf"),
                  card("Ada", "Lovelace", "TEL:+44 20 7946 0000\r\n") + card("alan", "Turing"));
        // With N and FN empty, the organisation is all that is left to show as the name.
        writeFile(
            folder + QStringLiteral("/org.vcf"),
            "BEGIN:VCARD\r\nVERSION:3.0\r\nN:;;;;\r\nFN:\r\nORG:Bletchley Park\r\nEND:VCARD\r\n");
        // Must add no row: the tests expect four contacts from these files.
        writeFile(folder + QStringLiteral("/junk.vcf"), "not a card at all");
        ContactStore::setShared(std::make_unique<VdirContactStore>(folder));
    }

    void listsEveryContactByName()
    {
        ContactPickerVC picker;
        // The spy has to exist before the appearance calls start the load, or it could miss the
        // signal.
        QSignalSpy loaded(&picker, &ContactPickerVC::loaded);
        picker.resize(390, 700);
        picker.show();
        picker.beginAppearanceTransition(true, false);
        picker.endAppearanceTransition();
        // Checked before wait() runs the event loop, while the load is still pending.
        QVERIFY(picker.isLoading());
        QCOMPARE(picker.message(), Strings::text("t_loading"));
        QVERIFY(loaded.wait(10000));
        // Sorting ignores case: by character code "alan" (97) would come after "Zoë" (90), not
        // second.
        QCOMPARE(names(picker.visibleContacts()),
                 (QStringList{"Ada Lovelace", "alan Turing", "Bletchley Park", "Zoë Ångström"}));
        QVERIFY(picker.message().isEmpty());
        // A row shows the name and every phone number.
        picker.tableView()->layoutIfNeeded();
        TableViewCell* zoe = picker.tableView()->cellForRow(IndexPath{0, 3});
        QVERIFY(zoe);
        QStringList texts;
        for (QLabel* label : zoe->findChildren<QLabel*>())
            texts << label->text();
        // Both TEL values share one label, in card order and as written. On failure the message
        // prints all label texts.
        QVERIFY2(texts.contains(QStringLiteral("+41 79 123 45 67, 044 555 01 02")),
                 qPrintable(texts.join(u'|')));
        // Also passes when no widget has focus, as happens if the platform does not activate the
        // window.
        QVERIFY(picker.searchField()->hasFocus() || !QApplication::focusWidget() ||
                QApplication::focusWidget() == picker.searchField());
    }

    void typingFilters_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("given name, any case") << "ADA" << QStringList{"Ada Lovelace"};
        QTest::newRow("family name") << "turing" << QStringList{"alan Turing"};
        QTest::newRow("without accents") << "angstrom" << QStringList{"Zoë Ångström"};
        QTest::newRow("two words") << "zoe ang" << QStringList{"Zoë Ångström"};
        QTest::newRow("organisation") << "bletchley" << QStringList{"Bletchley Park"};
        QTest::newRow("number as written") << "+41 79" << QStringList{"Zoë Ångström"};
        // Found once spaces are dropped: "+44 20 7946 0000" becomes 442079460000, which contains
        // 7946000.
        QTest::newRow("number without spaces") << "7946000" << QStringList{"Ada Lovelace"};
        QTest::newRow("second number") << "5550102" << QStringList{"Zoë Ångström"};
        // Matches inside words too, as in "Park". "Zoë Ångström" has no plain a and is found
        // through its Å.
        QTest::newRow("shared letters")
            << "a" << QStringList{"Ada Lovelace", "alan Turing", "Bletchley Park", "Zoë Ångström"};
        QTest::newRow("nothing") << "xyz" << QStringList{};
        // Blank input counts as no filter, so the full list stays and no message appears.
        QTest::newRow("spaces only")
            << "   "
            << QStringList{"Ada Lovelace", "alan Turing", "Bletchley Park", "Zoë Ångström"};
    }

    void typingFilters()
    {
        QFETCH(QString, query);
        QFETCH(QStringList, expected);
        ContactPickerVC picker;
        picker.setContacts(
            ContactPickerVC::contactsFromCards(ContactStore::shared().cards(nullptr)));
        QTest::keyClicks(picker.searchField(), query);
        QCOMPARE(names(picker.visibleContacts()), expected);
        QCOMPARE(picker.message(),
                 expected.isEmpty() ? Strings::text("msg_nothing_found") : QString());
    }

    void keysPickAndCancel()
    {
        ContactPickerVC picker;
        picker.setContacts(
            ContactPickerVC::contactsFromCards(ContactStore::shared().cards(nullptr)));
        picker.resize(390, 700);
        picker.show();
        QSignalSpy picked(&picker, &ContactPickerVC::contactPicked);
        QSignalSpy cancelled(&picker, &ContactPickerVC::cancelled);
        QLineEdit* search = picker.searchField();

        // Return with several rows and none selected picks nothing.
        QTest::keyClick(search, Qt::Key_Return);
        QCOMPARE(picked.size(), 0);
        // The keys go to the search field but move the row selection: 0, 1, 0, 1. Return then
        // picks row 1, "alan Turing".
        QTest::keyClick(search, Qt::Key_Down);
        QTest::keyClick(search, Qt::Key_Down);
        QTest::keyClick(search, Qt::Key_Up);
        QTest::keyClick(search, Qt::Key_Down);
        QTest::keyClick(search, Qt::Key_Return);
        QCOMPARE(picked.size(), 1);
        QCOMPARE(picked[0][0].value<Contact>().givenName, QStringLiteral("alan"));

        // With one match, Return picks it; the full card comes along.
        QTest::keyClicks(search, QStringLiteral("zoe"));
        // Key_Enter is the keypad key, which Qt reports separately from Key_Return; both must
        // pick.
        QTest::keyClick(search, Qt::Key_Enter);
        QCOMPARE(picked.size(), 2);
        const Contact zoe = picked[1][0].value<Contact>();
        QCOMPARE(zoe.familyName, QStringLiteral("Ångström"));
        QCOMPARE(zoe.phoneNumbers.size(), 2);

        QTest::keyClick(search, Qt::Key_Escape);
        // The spy has counted from the start, so 1 also proves that neither pick emitted
        // cancelled.
        QCOMPARE(cancelled.size(), 1);
    }

    void clickingARowPicksIt()
    {
        ContactPickerVC picker;
        picker.setContacts(
            ContactPickerVC::contactsFromCards(ContactStore::shared().cards(nullptr)));
        picker.resize(390, 700);
        picker.show();
        QVERIFY(QTest::qWaitForWindowExposed(&picker));
        picker.tableView()->layoutIfNeeded();
        QSignalSpy picked(&picker, &ContactPickerVC::contactPicked);
        // Row 2 in sorted order is "Bletchley Park", after Ada and alan.
        TableViewCell* row = picker.tableView()->cellForRow(IndexPath{0, 2});
        QVERIFY(row);
        QTest::mouseClick(row, Qt::LeftButton, {}, row->rect().center());
        QTRY_COMPARE(picked.size(), 1);
        QCOMPARE(picked[0][0].value<Contact>().organizationName, QStringLiteral("Bletchley Park"));
    }

    void anAddressBookThatCannotBeReadSaysWhy()
    {
        ContactStore::setShared(std::make_unique<BrokenStore>());
        ContactPickerVC picker;
        QSignalSpy loaded(&picker, &ContactPickerVC::loaded);
        // The window is never shown here; the view is loaded by hand and the appearance calls
        // alone start the load.
        picker.loadViewIfNeeded();
        picker.beginAppearanceTransition(true, false);
        picker.endAppearanceTransition();
        QVERIFY(loaded.wait(10000));
        QCOMPARE(picker.message(), QStringLiteral("The address book service does not answer."));

        // A readable but empty folder is not an error, so it gets its own message.
        QTemporaryDir empty;
        ContactStore::setShared(std::make_unique<VdirContactStore>(empty.path()));
        ContactPickerVC none;
        QSignalSpy noneLoaded(&none, &ContactPickerVC::loaded);
        none.loadViewIfNeeded();
        none.beginAppearanceTransition(true, false);
        none.endAppearanceTransition();
        QVERIFY(noneLoaded.wait(10000));
        QCOMPARE(none.message(), Strings::text("t_no_contacts"));
        // Replaces the store over the empty folder, which is deleted when this function returns.
        ContactStore::setShared(std::make_unique<VdirContactStore>(m_folder.path()));
    }

private:
    // Deleted along with the test object, so the folder outlasts every test that reads it.
    QTemporaryDir m_folder;
};

GLIMMET_TEST_MAIN(TestContactPickerVC)
#include "tst_ContactPickerVC.moc"
