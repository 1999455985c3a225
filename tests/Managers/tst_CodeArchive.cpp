/*
 * Checks the export of stored codes to JSON and CSV and the import of JSON into a store. Tests
 * work on SQLite files in a temporary directory of their own, so no records pass from one test to
 * another. Most start from the same three codes, and comparing exported bytes before and after an
 * import shows at once whether any exported field was changed, lost or added. The import tests
 * cover the round trip, duplicates, entries with missing details and files that must be refused as
 * a whole.
 */
#include "Managers/CodeArchive.h"
#include "Model/Code.h"
#include "Model/Location.h"
#include "Model/ManagedObjectContext.h"
#include "Model/Style.h"
#include "support/GlimmetTest.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>

namespace {

// Opening the same name twice gives a second context on the same file, which the round trip test
// uses to see what was really written.
std::unique_ptr<ManagedObjectContext> openStore(const QTemporaryDir& dir, const QString& name)
{
    StoreError error;
    return ManagedObjectContext::open(dir.filePath(name), &error);
}

// Three codes covering every field: a placed, styled favourite text of two lines, a barcode
// and a created code without a time.
void fill(ManagedObjectContext& context)
{
    auto card = context.insert<Code>();
    // The comma, the quotes and the line break are there for the CSV test, since each of them
    // forces a field to be quoted.
    card->setRawValue(QStringLiteral("Ann, \"Nan\" Lee\nsecond line"));
    // The fraction .125 is one eighth and exact in binary, so it must come out as precisely 125
    // milliseconds in the exported time.
    card->setTimestamp(1700000000.125);
    card->setFavorite(true);
    auto location = context.insert<Location>();
    location->setLat(52.52);
    location->setLon(13.405);
    location->setAddress(QStringLiteral("Unter den Linden 1, Berlin"));
    card->setLocation(location);
    auto style = context.insert<Style>();
    style->setForeground(QStringLiteral("#FF0000"));
    style->setBackground(QStringLiteral("#FFFFFF"));
    style->setCornerRadius(4);
    card->setStyle(style);
    // No payload kind is set on this code; the export is still expected to call it "string".
    auto bar = context.insert<Code>();
    bar->setRawValue(QStringLiteral("4006381333931"));
    bar->setType(QRCodeType::bar);
    bar->setSymbology(QStringLiteral("EAN-13"));
    bar->setTimestamp(1600000000);
    // No timestamp is set, so this code stands for the case of a missing time, and without a
    // location or style for missing groups as well.
    auto own = context.insert<Code>();
    own->setRawValue(QStringLiteral("https://example.org"));
    own->setContentType(QRCodeContentType::url);
    own->setIsOwn(true);
    StoreError error;
    // Saving puts the records in the file and leaves no pending changes, which the malformed file
    // test relies on when it later checks hasChanges().
    QVERIFY(context.save(&error));
}

QByteArray exported(ManagedObjectContext& context)
{
    // Tests pick records by position and compare whole exports, so they depend on fetch()
    // returning the card, the barcode and the created code in that order every time.
    return CodeArchive::toJsonArray(context.fetch<Code>());
}

} // namespace

class TestCodeArchive : public QObject
{
    Q_OBJECT

private slots:
    void exportHasEveryField()
    {
        QTemporaryDir dir;
        auto store = openStore(dir, QStringLiteral("a.sqlite"));
        fill(*store);
        const QJsonArray array = QJsonDocument::fromJson(exported(*store)).array();
        QCOMPARE(array.size(), 3);
        const QJsonObject card = array.at(0).toObject();
        // The fixture never sets a type on this code, so "qr" is what a new code exports by
        // default.
        QCOMPARE(card.value("kind").toString(), QStringLiteral("qr"));
        QCOMPARE(card.value("payloadKind").toString(), QStringLiteral("string"));
        QCOMPARE(card.value("displayText").toString(),
                 QStringLiteral("Ann, \"Nan\" Lee\nsecond line"));
        QCOMPARE(card.value("time").toString(), QStringLiteral("2023-11-14T22:13:20.125Z"));
        QCOMPARE(card.value("favorite").toBool(), true);
        QCOMPARE(card.value("place").toObject().value("address").toString(),
                 QStringLiteral("Unter den Linden 1, Berlin"));
        QCOMPARE(card.value("colors").toObject().value("foreground").toString(),
                 QStringLiteral("#FF0000"));
        // A barcode's payload kind is always plain text; an unstamped code has no time.
        QCOMPARE(array.at(1).toObject().value("payloadKind").toString(), QStringLiteral("string"));
        // The symbology as read; none for a code that has none.
        QCOMPARE(array.at(1).toObject().value("symbology").toString(), QStringLiteral("EAN-13"));
        // A code without a symbology lacks the key altogether, unlike the time and place below,
        // whose keys stay.
        QVERIFY(!card.contains("symbology"));
        // Reading an absent key gives an undefined value, for which isNull() is false. These
        // checks therefore require the keys to be present with an explicit null.
        QVERIFY(array.at(2).toObject().value("time").isNull());
        QVERIFY(array.at(2).toObject().value("place").isNull());
    }

    void importIntoEmptyStoreGivesTheSameHistoryAndTwiceAddsNothing()
    {
        QTemporaryDir dir;
        auto source = openStore(dir, QStringLiteral("a.sqlite"));
        fill(*source);
        const QByteArray file = exported(*source);

        auto target = openStore(dir, QStringLiteral("b.sqlite"));
        auto first = CodeArchive::importJson(target.get(), file);
        QVERIFY2(first.ok, qPrintable(first.error));
        QCOMPARE(first.added, 3);
        // Byte equality covers every exported field of all three codes, and their order.
        QCOMPARE(exported(*target), file);

        auto second = CodeArchive::importJson(target.get(), file);
        QVERIFY(second.ok);
        QCOMPARE(second.added, 0);
        // All three are recognised as already present, including the one without a time.
        QCOMPARE(second.skipped, 3);
        // What was saved is in the file, not only in memory.
        auto reopened = openStore(dir, QStringLiteral("b.sqlite"));
        // This second context opens the file while the first is still open, so it can only see
        // what the import saved, not what the first merely holds in memory.
        QCOMPARE(exported(*reopened), file);
    }

    // Same kind and text but another time is another record; a record twice in one file
    // is added once.
    void identityIsKindTextAndTimestamp()
    {
        QTemporaryDir dir;
        auto store = openStore(dir, QStringLiteral("a.sqlite"));
        const QByteArray file = R"([
            {"kind": "qr", "text": "x", "timestamp": 1},
            {"kind": "qr", "text": "x", "timestamp": 2},
            {"kind": "bar", "text": "x", "timestamp": 1},
            {"kind": "qr", "text": "x", "timestamp": 1}
        ])";
        auto result = CodeArchive::importJson(store.get(), file);
        QVERIFY(result.ok);
        // The second entry differs from the first in time only and the third in kind only, so both
        // count as new records.
        QCOMPARE(result.added, 3);
        // The fourth entry equals the first. The store was empty when the import began, so
        // duplicates must also be looked for among the entries added from the same file.
        QCOMPARE(result.skipped, 1);
    }

    // An entry without a payload kind gets the kind a scan of its text would give; one with
    // a kind keeps it.
    void importClassifiesEntriesWithoutAPayloadKind_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("payloadKind"); // "" = absent
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("expected");
        // The doubled backslash leaves a backslash and an n in the string, which the JSON parser
        // then turns into a line break. A raw line break inside a JSON string would make the file
        // invalid.
        const QString card =
            QStringLiteral("BEGIN:VCARD\\nVERSION:3.0\\nFN:Ann Lee\\nEND:VCARD"); // JSON-escaped
        QTest::newRow("link") << "qr"
                              << ""
                              << "https://example.org/a" << int(QRCodeContentType::url);
        QTest::newRow("card") << "qr"
                              << "" << card << int(QRCodeContentType::vcard);
        // A link in the middle of other words does not make the text a link.
        QTest::newRow("text") << "qr"
                              << ""
                              << "hello https://example.org" << int(QRCodeContentType::string);
        // The same kind of text that is a link in a QR code stays plain text in a barcode.
        QTest::newRow("barcode link") << "bar"
                                      << ""
                                      << "https://example.org" << int(QRCodeContentType::string);
        // The stated kind wins over what the text looks like; without it this entry would become a
        // link like the first row.
        QTest::newRow("link kept as text")
            << "qr"
            << "string"
            << "https://example.org" << int(QRCodeContentType::string);
    }
    void importClassifiesEntriesWithoutAPayloadKind()
    {
        QFETCH(QString, kind);
        QFETCH(QString, payloadKind);
        QFETCH(QString, text);
        QFETCH(int, expected);
        QTemporaryDir dir;
        auto store = openStore(dir, QStringLiteral("a.sqlite"));
        // The %2 stands directly before "text", so an empty value drops the key and its comma
        // together. With "string" the entry starts {"kind": "qr", "payloadKind": "string", "text":
        // and so on. Passing all three values to one arg() call keeps a percent sign in a value
        // from being replaced in turn.
        const QString entry =
            QStringLiteral(R"([{"kind": "%1", %2"text": "%3", "timestamp": 1}])")
                .arg(kind,
                     payloadKind.isEmpty()
                         ? QString()
                         : QStringLiteral(R"("payloadKind": "%1", )").arg(payloadKind),
                     text);
        const auto result = CodeArchive::importJson(store.get(), entry.toUtf8());
        QVERIFY2(result.ok, qPrintable(result.error));
        const auto codes = store->fetch<Code>();
        QCOMPARE(codes.size(), 1);
        QCOMPARE(int(codes.first()->contentKind()), expected);
    }

    // The messages are fragments that the error must contain. Where a record number appears it
    // counts from 1, so "code 2" is the second entry in the array.
    void malformedFileChangesNothing_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("message");
        QTest::newRow("not json") << QByteArray("[{\"kind\": ") << "not a JSON file";
        QTest::newRow("not an array") << QByteArray("{\"kind\": \"qr\"}") << "array of codes";
        // The first entry is acceptable even without a text; only the second is wrong. The import
        // must still add neither, so it cannot store entries as it goes and stop at the first bad
        // one.
        QTest::newRow("bad kind") << QByteArray(R"([{"kind":"qr","timestamp":1},
            {"kind":"aztec","timestamp":1}])")
                                  << "code 2: \"kind\"";
        QTest::newRow("no timestamp")
            << QByteArray(R"([{"kind":"qr","text":"a"}])") << "code 1: \"timestamp\"";
        QTest::newRow("text not text")
            << QByteArray(R"([{"kind":"qr","text":5,"timestamp":1}])") << "\"text\"";
        // Latitude ends at 90 degrees, so 95 is out of range while the longitude of 0 is fine.
        QTest::newRow("bad place")
            << QByteArray(R"([{"kind":"qr","timestamp":1,"place":{"latitude":95,"longitude":0}}])")
            << "\"place\"";
        QTest::newRow("bad color")
            << QByteArray(R"([{"kind":"qr","timestamp":1,"colors":{"foreground":"red"}}])")
            << "not a color";
        // Names must match exactly: "EAN 13" with a space is refused, although "EAN-13" is a
        // symbology the other tests use.
        QTest::newRow("unknown symbology")
            << QByteArray(R"([{"kind":"bar","text":"1","timestamp":1,"symbology":"EAN 13"}])")
            << "code 1: \"symbology\" must be one of";
        // This name is refused because of the kind it is paired with, which is a separate check
        // with its own message.
        QTest::newRow("symbology of the other kind")
            << QByteArray(R"([{"kind":"qr","text":"1","timestamp":1,"symbology":"Aztec"}])")
            << "not of kind \"qr\"";
        QTest::newRow("symbology not text")
            << QByteArray(R"([{"kind":"bar","text":"1","timestamp":1,"symbology":13}])")
            << "\"symbology\" must be a text";
        QTest::newRow("record not object")
            << QByteArray(R"([{"kind":"qr","timestamp":1}, 7])") << "code 2: not an object";
    }
    void malformedFileChangesNothing()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, message);
        QTemporaryDir dir;
        auto store = openStore(dir, QStringLiteral("a.sqlite"));
        // Starting from a filled store shows that a refused file leaves existing records alone
        // too, not just that it adds none.
        fill(*store);
        const QByteArray before = exported(*store);
        const auto result = CodeArchive::importJson(store.get(), file);
        QVERIFY(!result.ok);
        QVERIFY2(result.error.contains(message), qPrintable(result.error));
        QCOMPARE(result.added, 0);
        // Unsaved inserts left in the context would be written by the next save, so an unchanged
        // file alone would not be enough.
        QVERIFY(!store->hasChanges());
        QCOMPARE(exported(*store), before);
    }

    void csvQuotesByRfc4180()
    {
        QTemporaryDir dir;
        auto store = openStore(dir, QStringLiteral("a.sqlite"));
        fill(*store);
        const QByteArray csv = CodeArchive::toCsv(store->fetch<Code>());
        // Splitting at the carriage return isolates the header, the first part. The line break
        // inside the card's text is a bare line feed and causes no split.
        const QList<QByteArray> parts = csv.split('\r');
        QCOMPARE(parts.first(),
                 QByteArray("kind,payloadKind,text,displayText,time,favorite,own,"
                            "latitude,longitude,address,foreground,background,symbology"));
        // The card's text holds line breaks, a comma and quotes: one quoted field, quotes
        // doubled; the line ends in CRLF.
        QVERIFY(
            csv.contains("\r\nqr,string,\"Ann, \"\"Nan\"\" Lee\nsecond line\",\"Ann, \"\"Nan\"\" "
                         "Lee\nsecond line\",2023-11-14T22:13:20.125Z,"
                         "true,false,52.52,13.405,\"Unter den Linden 1, Berlin\","
                         "#FF0000,#FFFFFF,\r\n"));
        // The barcode has no place or colors, so the five columns from latitude to background are
        // empty before the symbology. Whole seconds still get three decimals. Matching the line
        // ends on both sides pins the complete record.
        QVERIFY(csv.contains("\r\nbar,string,4006381333931,4006381333931,"
                             "2020-09-13T12:26:40.000Z,false,false,,,,,,EAN-13\r\n"));
        // The last record is terminated as well, not only separated from the one before.
        QVERIFY(csv.endsWith("\r\n"));
    }
};

GLIMMET_TEST_GUILESS_MAIN(TestCodeArchive)
#include "tst_CodeArchive.moc"
