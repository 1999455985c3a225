/*
 * Drives the record context and its store file from both ends: records are inserted, changed,
 * deleted and saved through ManagedObjectContext or AMCoreData, and the result is checked through
 * a second context or by raw SQLite reads that bypass the object layer. Stores opened by plain
 * name share one temporary folder for the whole run, so tests stay apart by using different file
 * names. Faults come from SQL triggers, a dropped table, foreign bytes or unwritable paths, and
 * printed messages are captured by swapping the Qt message handler. The shared store that cannot
 * open is tried in a child process, because that failure ends the process.
 */
#include "Model/AMCoreData.h"
#include "Model/Code.h"
#include "Model/Location.h"
#include "Model/ManagedObjectContext.h"
#include "Model/PersistentContainer.h"
#include "Model/StoreSchema.h"
#include "Model/Style.h"
#include "support/GlimmetTest.h"
#include "support/Unwritable.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>
#include <optional>
#include <sqlite3.h>

namespace {

// Runs SQL on a store file behind the context's back (fixtures and injected faults).
void rawExec(const QString& path, const char* sql)
{
    sqlite3* db = nullptr;
    // The check macros return only from this helper. A failure here marks the test as failed, but
    // the calling test goes on with its next line.
    QCOMPARE(sqlite3_open(path.toUtf8().constData(), &db), SQLITE_OK);
    char* error = nullptr;
    // sqlite3_exec runs every statement in the string, separated by semicolons, and stops at the
    // first error. The migration fixtures rely on this to build a whole store in one call.
    const int rc = sqlite3_exec(db, sql, nullptr, nullptr, &error);
    // The message is copied before sqlite3_free releases it, and rc is checked last so that the
    // connection is closed even when the SQL failed.
    const QString message = error ? QString::fromUtf8(error) : QString();
    sqlite3_free(error);
    sqlite3_close(db);
    QVERIFY2(rc == SQLITE_OK, qPrintable(message));
}

// Reads the first column of each row as text through a connection of its own, so it sees only what
// has been committed. Numbers arrive as text, so a count of 2 is compared as "2". SQL that cannot
// be prepared gives an empty list, which then fails the comparison in the caller.
QStringList rawValues(const QString& path, const char* sql)
{
    QStringList values;
    sqlite3* db = nullptr;
    sqlite3_open(path.toUtf8().constData(), &db);
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) == SQLITE_OK) {
        while (sqlite3_step(statement) == SQLITE_ROW) {
            // SQLite owns this text and may release it at the next step, so it is copied into the
            // list at once. A null pointer stands for SQL NULL and gets a marker, which keeps it
            // apart from an empty string.
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
            values << (text ? QString::fromUtf8(text) : QStringLiteral("<null>"));
        }
    }
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return values;
}

QStringList payloads(const QList<std::shared_ptr<Code>>& codes)
{
    QStringList list;
    for (const auto& code : codes)
        list << code->rawValue().value_or(QStringLiteral("<none>"));
    return list;
}

// Collects what the store prints.
struct MessageLog
{
    // A Qt message handler is a plain function without an object, so the list has to be static.
    // All instances share it and each new one clears it, so two logs must not be alive at the same
    // time.
    static inline QStringList messages;
    static void handler(QtMsgType, const QMessageLogContext&, const QString& message)
    {
        messages << message;
    }
    // Capture lasts from construction to destruction. Meanwhile messages are only collected and
    // not passed on to the earlier handler, so a test that wants to see them must print them
    // itself.
    MessageLog()
    {
        messages.clear();
        previous = qInstallMessageHandler(handler);
    }
    ~MessageLog() { qInstallMessageHandler(previous); }
    // The handler that was active before, put back by the destructor. Logs therefore sit in the
    // smallest block that needs them.
    QtMessageHandler previous;
};

} // namespace

class TestStore : public QObject
{
    Q_OBJECT

private:
    // Created once for the test object and removed with it. Opening the same name twice reaches
    // the same file, which is how the tests read back what an earlier context wrote.
    QTemporaryDir m_dir;
    QString path(const QString& name) const { return m_dir.filePath(name); }
    // Returns null when the store cannot be opened, after printing the reason. Tests that expect a
    // failure call ManagedObjectContext::open themselves so that they can look at the error.
    std::unique_ptr<ManagedObjectContext> open(const QString& name)
    {
        StoreError error;
        auto context = ManagedObjectContext::open(path(name), &error);
        if (!context)
            qWarning() << error.description;
        return context;
    }

private Q_SLOTS:
    void freshRecordHasStartingValues()
    {
        auto context = open(QStringLiteral("start.sqlite"));
        auto code = context->insert<Code>();
        QCOMPARE(code->type(), QRCodeType::qr);
        QCOMPARE(code->contentType(), QRCodeContentType::string);
        QCOMPARE(code->timestamp(), 0.0);
        QVERIFY(!code->favorite());
        QVERIFY(!code->isOwn());
        QVERIFY(!code->rawValue().has_value());
        QVERIFY(!code->picturePath().has_value());
        QVERIFY(!code->location());
        QVERIFY(!code->style());
        // insert() attaches the record to its context at once, before any save.
        QCOMPARE(code->managedObjectContext(), context.get());
        // Zero is the id of a record that has no row yet. The failed-save tests use the same value
        // to show that a record is still unsaved.
        QCOMPARE(code->objectID(), 0);
    }

    // Sequences of insert / change / delete / save / fetch, checked against what the context
    // shows and what a fresh context reads back from the file.
    void sequences_data()
    {
        // inMemory is what the open context fetches after the last step, and onDisk is what a new
        // context reads from the file. They differ where a script ends with unsaved steps: "i
        // a;s;c a x" shows x in memory but leaves a in the file.
        QTest::addColumn<QString>("script");
        QTest::addColumn<QStringList>("inMemory");
        QTest::addColumn<QStringList>("onDisk");

        // i X: insert code X; c X Y: change X's payload to Y; d X: delete X; s: save.
        QTest::newRow("insert shows before save") << "i a" << QStringList{"a"} << QStringList{};
        QTest::newRow("insert, save") << "i a;s" << QStringList{"a"} << QStringList{"a"};
        QTest::newRow("store order then inserts")
            << "i a;i b;s;i c" << QStringList{"a", "b", "c"} << QStringList{"a", "b"};
        QTest::newRow("unsaved change shows")
            << "i a;s;c a x" << QStringList{"x"} << QStringList{"a"};
        QTest::newRow("change saved") << "i a;s;c a x;s" << QStringList{"x"} << QStringList{"x"};
        // The record never had a row, so the deletion just cancels the insert. The save still has
        // to succeed and leave the store empty.
        QTest::newRow("delete unsaved insert") << "i a;d a;s" << QStringList{} << QStringList{};
        // A pending delete hides the record from fetches at once, while the file keeps its row
        // until the next save.
        QTest::newRow("delete unsaved")
            << "i a;i b;s;d a" << QStringList{"b"} << QStringList{"a", "b"};
        QTest::newRow("delete saved") << "i a;i b;s;d a;s" << QStringList{"b"} << QStringList{"b"};
        // The record has both a pending change and a pending delete. The delete must win, or the
        // save would leave the row behind.
        QTest::newRow("change then delete")
            << "i a;s;c a x;d a;s" << QStringList{} << QStringList{};
        // One save carries an update, a delete and an insert. After a, b and c are stored, b
        // becomes y in its old place, c goes and d is added at the end, which gives a, y, d.
        QTest::newRow("one save writes all")
            << "i a;i b;i c;s;c b y;d c;i d;s" << QStringList{"a", "y", "d"}
            << QStringList{"a", "y", "d"};
    }

    void sequences()
    {
        QFETCH(QString, script);
        QFETCH(QStringList, inMemory);
        QFETCH(QStringList, onDisk);
        // The row's tag is part of the file name, so each script starts with an empty store.
        const QString name = QStringLiteral("seq-%1.sqlite").arg(QTest::currentDataTag());
        // Declared outside the block so that the records outlive the context. The key is the
        // payload at insertion and does not follow later changes: after "c b y" the record is
        // still found under b.
        QHash<QString, std::shared_ptr<Code>> records;
        {
            auto context = open(name);
            for (const QString& step : script.split(QLatin1Char(';'))) {
                const QStringList words = step.split(QLatin1Char(' '));
                if (words[0] == QLatin1String("i")) {
                    auto code = context->insert<Code>();
                    code->setRawValue(words[1]);
                    records.insert(words[1], code);
                } else if (words[0] == QLatin1String("c")) {
                    // Setting the attribute is all it takes: the record tells its context about
                    // the change, and the next save writes it.
                    records.value(words[1])->setRawValue(words[2]);
                } else if (words[0] == QLatin1String("d")) {
                    context->deleteObject(records.value(words[1]));
                } else {
                    // Any step that is not i, c or d counts as a save. After a successful save
                    // nothing may be left pending.
                    QVERIFY(context->save());
                    QVERIFY(!context->hasChanges());
                }
            }
            QCOMPARE(payloads(context->fetch<Code>()), inMemory);
            // One object per record: fetching again gives the same objects.
            const auto first = context->fetch<Code>();
            const auto second = context->fetch<Code>();
            for (qsizetype i = 0; i < first.size(); ++i)
                QCOMPARE(first[i].get(), second[i].get());
        }
        // The first context is gone by now. Since onDisk lacks the unsaved steps, this also shows
        // that destroying a context does not save it.
        auto reopened = open(name);
        QCOMPARE(payloads(reopened->fetch<Code>()), onDisk);
        // Deleted records stay valid for whoever still holds them, in no context.
        for (const auto& code : std::as_const(records)) {
            // Records that were not deleted are passed over, because their context has already
            // been destroyed and this check says nothing about them.
            if (code->isDeleted())
                QVERIFY(!code->managedObjectContext());
        }
    }

    void attributesAndRelationshipsRoundTrip()
    {
        {
            auto context = open(QStringLiteral("round.sqlite"));
            auto code = context->insert<Code>();
            // Carriage returns and a letter outside ASCII have to come back unchanged, so the
            // payload must not be normalised or narrowed on its way through the file.
            code->setRawValue(QStringLiteral("BEGIN:VCARD\r\nFN:Zoë\r\nEND:VCARD"));
            code->setType(QRCodeType::bar);
            code->setContentType(QRCodeContentType::vcard);
            code->setTimestamp(1765000000.25);
            code->setFavorite(true);
            code->setIsOwn(true);
            code->setPicturePath(QStringLiteral("/kept/as/is.png"));
            auto location = context->insert<Location>();
            location->setLat(52.52);
            location->setLon(-13.4);
            location->setAddress(QStringLiteral("Unter den Linden 1, Berlin"));
            // The link is set while neither record has an id, so the save has to settle the ids
            // before the relation can be stored.
            code->setLocation(location);
            auto style = context->insert<Style>();
            style->setForeground(QStringLiteral("#112233FF"));
            style->setBackground(QStringLiteral("#FFFFFF"));
            style->setCornerRadius(7);
            code->setStyle(style);
            auto empty = context->insert<Code>();
            empty->setRawValue(QString(QLatin1String("")));
            QVERIFY(context->save());
        }
        // The writing context was closed with its block, so everything checked below comes from
        // the file and not from objects still in memory.
        auto context = open(QStringLiteral("round.sqlite"));
        const auto codes = context->fetch<Code>();
        QCOMPARE(codes.size(), 2);
        const auto& code = codes[0];
        QCOMPARE(code->rawValue().value(), QStringLiteral("BEGIN:VCARD\r\nFN:Zoë\r\nEND:VCARD"));
        QCOMPARE(code->type(), QRCodeType::bar);
        QCOMPARE(code->contentType(), QRCodeContentType::vcard);
        // contentKind() is not simply the stored content type: this bar record is stored as vcard,
        // yet its kind is string.
        QCOMPARE(code->contentKind(), QRCodeContentType::string);
        // QCOMPARE allows doubles a relative difference of about 1e-12, which is roughly 0.002 at
        // this size. Losing the quarter second would therefore still fail the test.
        QCOMPARE(code->timestamp(), 1765000000.25);
        QVERIFY(code->favorite());
        QVERIFY(code->isOwn());
        QCOMPARE(code->picturePath().value(), QStringLiteral("/kept/as/is.png"));
        QVERIFY(code->location());
        QCOMPARE(code->location()->lat(), 52.52);
        QCOMPARE(code->location()->lon(), -13.4);
        QCOMPARE(code->location()->address().value(), QStringLiteral("Unter den Linden 1, Berlin"));
        // The relation works in both directions and leads back to the very same object, not to a
        // second copy of the record.
        QCOMPARE(code->location()->code(), code);
        QVERIFY(code->style());
        QCOMPARE(code->style()->foreground().value(), QStringLiteral("#112233FF"));
        QCOMPARE(code->style()->cornerRadius(), qint16(7));
        QCOMPARE(code->style()->code(), code);
        // Empty and absent payloads are different.
        QVERIFY(codes[1]->rawValue().has_value());
        QVERIFY(codes[1]->rawValue()->isEmpty());
    }

    void deletingCodeDeletesWhatItOwns()
    {
        const QString file = path(QStringLiteral("cascade.sqlite"));
        // Held outside the context's block to play the part of a screen that keeps a record after
        // it was deleted and its context closed.
        std::shared_ptr<Code> held;
        {
            auto context = open(QStringLiteral("cascade.sqlite"));
            held = context->insert<Code>();
            held->setRawValue(QStringLiteral("held"));
            held->setLocation(context->insert<Location>());
            held->setStyle(context->insert<Style>());
            QVERIFY(context->save());
            // Replacing a style deletes the old one: a style belongs to one code.
            held->setStyle(context->insert<Style>());
            QVERIFY(context->save());
            // The raw read sees one style, so the save wrote the new one and removed the replaced
            // one in the same go.
            QCOMPARE(rawValues(file, "SELECT count(*) FROM Style"), QStringList{"1"});
            context->deleteObject(held);
            // Location and style vanish from fetches before any save. The cascade thus happens in
            // the context when the code is deleted, not just in the file.
            QVERIFY(context->fetch<Location>().isEmpty());
            QVERIFY(context->fetch<Style>().isEmpty());
            QVERIFY(context->save());
        }
        for (const char* table : {"SELECT count(*) FROM Code", "SELECT count(*) FROM Location",
                                  "SELECT count(*) FROM Style"})
            QCOMPARE(rawValues(file, table), QStringList{"0"});
        // The screen that held it reads what it showed and cannot write it anywhere.
        QCOMPARE(held->rawValue().value(), QStringLiteral("held"));
        // Setters still work on the detached object. They change only its memory, because there is
        // no context left to record the change.
        held->setFavorite(true);
        MessageLog log;
        held->save();
        QVERIFY(log.messages.isEmpty());
    }

    void saveOfRecordInNoContextDoesNothing()
    {
        MessageLog log;
        // This record was never inserted, unlike one that lost its context by deletion. Saving it
        // must be just as quiet.
        auto loose = std::make_shared<Code>();
        loose->setRawValue(QStringLiteral("x"));
        loose->save();
        QVERIFY(log.messages.isEmpty());
    }

    void failedSaveRollsBackAndStaysPending()
    {
        const QString file = path(QStringLiteral("fail.sqlite"));
        auto context = open(QStringLiteral("fail.sqlite"));
        auto kept = context->insert<Code>();
        kept->setRawValue(QStringLiteral("kept"));
        QVERIFY(context->save());
        // The trigger is added after the first save and refuses just the payload 'bad'.
        // RAISE(ABORT) makes SQLite return an error with this text, which the log check below
        // looks for.
        rawExec(file, "CREATE TRIGGER refuse BEFORE INSERT ON Code WHEN NEW.rawValue = 'bad' "
                      "BEGIN SELECT RAISE(ABORT, 'refused by test'); END");

        // Three changes are now pending: an update and an insert that would both succeed, and an
        // insert that is refused. Whatever order they are written in, the refusal has to undo the
        // other two.
        kept->setRawValue(QStringLiteral("changed"));
        auto good = context->insert<Code>();
        good->setRawValue(QStringLiteral("good"));
        auto bad = context->insert<Code>();
        bad->setRawValue(QStringLiteral("bad"));
        {
            MessageLog log;
            // The record's own save() reports failure by printing a message, whereas
            // context->save() returns false.
            bad->save();
            QCOMPARE(log.messages.size(), 1);
            QVERIFY2(log.messages[0].startsWith(QStringLiteral("Data save error: ")),
                     qPrintable(log.messages[0]));
            QVERIFY(log.messages[0].contains(QStringLiteral("refused by test")));
        }
        // Nothing of the failed save reached the file, and every change is still pending.
        QCOMPARE(rawValues(file, "SELECT rawValue FROM Code ORDER BY id"), QStringList{"kept"});
        QVERIFY(context->hasChanges());
        // This record's insert may have run before the refusal, but its row was rolled back. It
        // must not keep an id that points to no row.
        QCOMPARE(good->objectID(), 0);
        QCOMPARE(payloads(context->fetch<Code>()), (QStringList{"changed", "good", "bad"}));

        // With the cause gone, the same context saves all three changes without any of them being
        // made again.
        rawExec(file, "DROP TRIGGER refuse");
        QVERIFY(context->save());
        QCOMPARE(rawValues(file, "SELECT rawValue FROM Code ORDER BY id"),
                 (QStringList{"changed", "good", "bad"}));
    }

    // AMCoreData::deleteObject deletes and saves in one call. When the save fails it prints the
    // reason, and the record stays out of fetches although its row is still in the file.
    void deleteWhoseSaveFailsStaysRemoved()
    {
        const QString file = path(QStringLiteral("faildelete.sqlite"));
        auto context = open(QStringLiteral("faildelete.sqlite"));
        auto code = context->insert<Code>();
        code->setRawValue(QStringLiteral("doomed"));
        QVERIFY(context->save());
        rawExec(file, "CREATE TRIGGER keep BEFORE DELETE ON Code "
                      "BEGIN SELECT RAISE(ABORT, 'kept by test'); END");
        MessageLog log;
        AMCoreData::deleteObject(code, context.get());
        QCOMPARE(log.messages.size(), 1);
        QVERIFY(log.messages[0].startsWith(QStringLiteral("Failed to delete object: ")));
        QVERIFY(context->fetch<Code>().isEmpty());
        QCOMPARE(rawValues(file, "SELECT rawValue FROM Code"), QStringList{"doomed"});
    }

    void fetchErrorGivesEmptyList()
    {
        const QString file = path(QStringLiteral("fetcherror.sqlite"));
        auto context = open(QStringLiteral("fetcherror.sqlite"));
        // The table disappears through another connection while the context is open, so the error
        // first shows when the fetch runs.
        rawExec(file, "DROP TABLE Code");
        MessageLog log;
        // The caller gets an empty list, the same result as for an empty store. Only the printed
        // message tells the two apart.
        QVERIFY(AMCoreData::fetch<Code>(context.get()).isEmpty());
        QCOMPARE(log.messages.size(), 1);
        // The prefix is compared letter for letter, so its spelling here and in the code that
        // prints it have to stay the same.
        QVERIFY(log.messages[0].startsWith(QStringLiteral("Error ocurred during execution: ")));
    }

    void fetchWithPredicate()
    {
        auto context = open(QStringLiteral("predicate.sqlite"));
        for (const char* text : {"a", "b", "c"}) {
            auto code = context->insert<Code>();
            code->setRawValue(QString::fromLatin1(text));
            // qstrcmp returns 0 for equal strings, so a and c become favorites and b does not.
            // Nothing is saved, so the predicate must also work on unsaved records.
            code->setFavorite(qstrcmp(text, "b") != 0);
        }
        const auto favorites = AMCoreData::fetch<Code>(
            context.get(), [](const Code& code) { return code.favorite(); });
        QCOMPARE(payloads(favorites), (QStringList{"a", "c"}));
    }

    void olderStoreIsMigratedInPlace()
    {
        // A store of the first public layout: no picturePath, no Style table, no version.
        const QString file = path(QStringLiteral("old.sqlite"));
        // SQLite reports user_version 0 for a file that never set it, which is how a store without
        // a version is recognised. The ids are left to SQLite and come out as 1 and 2, so the
        // location's code value 1 links it to the first code.
        rawExec(file, "CREATE TABLE Code (id INTEGER PRIMARY KEY, rawValue TEXT, type INTEGER "
                      "NOT NULL DEFAULT 0, contentType INTEGER NOT NULL DEFAULT 0, timestamp REAL "
                      "NOT NULL DEFAULT 0, favorite INTEGER NOT NULL DEFAULT 0, isOwn INTEGER NOT "
                      "NULL DEFAULT 0);"
                      "CREATE TABLE Location (id INTEGER PRIMARY KEY, lat REAL, lon REAL, "
                      "address TEXT, code INTEGER);"
                      "INSERT INTO Code (rawValue, type, contentType, timestamp, favorite) VALUES "
                      "('https://example.org', 0, 1, 1700000000, 1), ('4006381333931', 1, 0, "
                      "1700000100, 0);"
                      "INSERT INTO Location (lat, lon, address, code) VALUES (48.1, 11.5, "
                      "'Marienplatz', 1);");
        auto context = open(QStringLiteral("old.sqlite"));
        QVERIFY(context);
        const auto codes = context->fetch<Code>();
        QCOMPARE(payloads(codes), (QStringList{"https://example.org", "4006381333931"}));
        // The enums are stored as numbers that are part of the file format: contentType 1 has to
        // read as url, and type 1 on the second row as bar. Renumbering either enum would change
        // the meaning of existing stores.
        QCOMPARE(codes[0]->contentType(), QRCodeContentType::url);
        QVERIFY(codes[0]->favorite());
        QVERIFY(!codes[0]->picturePath().has_value());
        QCOMPARE(codes[0]->location()->address().value(), QStringLiteral("Marienplatz"));
        QCOMPARE(codes[1]->type(), QRCodeType::bar);
        // Opening has raised the file to the current version, so the next open has nothing left to
        // migrate.
        QCOMPARE(rawValues(file, "PRAGMA user_version"),
                 QStringList{QString::number(StoreSchema::version)});
        // The new table and column are usable.
        auto style = context->insert<Style>();
        codes[1]->setStyle(style);
        codes[1]->setPicturePath(QStringLiteral("p"));
        QVERIFY(context->save());
    }

    // A store of the previous version (every table as it was, codes read before the
    // symbology was kept) opens with every record as it was; the new column is empty.
    void previousVersionStoreOpensUnchanged()
    {
        const QString file = path(QStringLiteral("v1.sqlite"));
        rawExec(file,
                "CREATE TABLE Code (id INTEGER PRIMARY KEY, rawValue TEXT, type INTEGER NOT NULL "
                "DEFAULT 0, contentType INTEGER NOT NULL DEFAULT 0, timestamp REAL NOT NULL "
                "DEFAULT 0, favorite INTEGER NOT NULL DEFAULT 0, isOwn INTEGER NOT NULL DEFAULT 0, "
                "picturePath TEXT);"
                "CREATE TABLE Location (id INTEGER PRIMARY KEY, lat REAL NOT NULL DEFAULT 0, lon "
                "REAL NOT NULL DEFAULT 0, address TEXT, code INTEGER);"
                "CREATE INDEX Location_code ON Location(code);"
                "CREATE TABLE Style (id INTEGER PRIMARY KEY, foreground TEXT, background TEXT, "
                "cornerRadius INTEGER NOT NULL DEFAULT 0, code INTEGER);"
                "CREATE INDEX Style_code ON Style(code);"
                "INSERT INTO Code VALUES (1, 'https://example.org', 0, 1, 1700000000.5, 1, 0, "
                "'/p/a.png'), (2, '4006381333931', 1, 0, 1700000100, 0, 1, NULL);"
                "INSERT INTO Location VALUES (1, 48.1, 11.5, 'Marienplatz', 1);"
                "INSERT INTO Style VALUES (1, '#1C4E80', '#FFFFFF', 3, 2);"
                "PRAGMA user_version = 1");
        const char* everything =
            "SELECT c.id || '|' || c.rawValue || '|' || c.type || '|' || c.contentType || '|' || "
            "c.timestamp || '|' || c.favorite || '|' || c.isOwn || '|' || ifnull(c.picturePath, "
            "'-') || '|' || ifnull(l.address, '-') || '|' || ifnull(s.foreground, '-') "
            "FROM Code c LEFT JOIN Location l ON l.code = c.id LEFT JOIN Style s ON s.code = c.id "
            "ORDER BY c.id";
        const QStringList before = rawValues(file, everything);
        {
            auto context = open(QStringLiteral("v1.sqlite"));
            QVERIFY(context);
            const auto codes = context->fetch<Code>();
            QCOMPARE(codes.size(), 2);
            for (const auto& code : codes)
                QVERIFY(!code->symbology());
            QCOMPARE(codes[1]->type(), QRCodeType::bar);
            QCOMPARE(codes[1]->style()->cornerRadius(), qint16(3));
            // Neither the migration nor reading the records may leave changes pending, or merely
            // opening a store would cause a later write.
            QVERIFY(!context->hasChanges());
        }
        QCOMPARE(rawValues(file, everything), before);
        // This also proves that the column exists: without it the query could not be prepared and
        // the list would be empty.
        QCOMPARE(rawValues(file, "SELECT count(*) FROM Code WHERE symbology IS NULL"),
                 QStringList{"2"});
        QCOMPARE(rawValues(file, "PRAGMA user_version"),
                 QStringList{QString::number(StoreSchema::version)});
        // And the symbology is kept from now on.
        auto context = open(QStringLiteral("v1.sqlite"));
        // The fetched list is gone at the end of this statement, so the context itself has to keep
        // the changed record alive until the save.
        context->fetch<Code>()[1]->setSymbology(QStringLiteral("EAN-13"));
        QVERIFY(context->save());
        QCOMPARE(rawValues(file, "SELECT ifnull(symbology, '-') FROM Code ORDER BY id"),
                 (QStringList{"-", "EAN-13"}));
    }

    // A store that cannot take a save (read-only file or folder, full disk) keeps every
    // earlier code, says why, and keeps the change pending for when it can.
    void unwritableStoreLosesNothing_data()
    {
        // failure selects the branch taken in the test, and why is a piece of the error text that
        // must reach the user of the store.
        QTest::addColumn<QString>("failure");
        QTest::addColumn<QString>("why");
        QTest::newRow("read-only file") << "file"
                                        << "readonly database";
        QTest::newRow("read-only folder") << "folder"
                                          << "unable to open";
        QTest::newRow("disk full") << "disk"
                                   << "disk I/O error";
    }
    // Saves one code, remembers the file's bytes, takes away the ability to write, then opens the
    // store again and tries to add a second code. The folder row already fails at the open, the
    // other two only at the save.
    void unwritableStoreLosesNothing()
    {
        QFETCH(QString, failure);
        QFETCH(QString, why);
        // Each row gets a folder of its own, because the folder row takes write access from the
        // whole folder and would otherwise disturb other stores.
        const QString folder = path(QStringLiteral("unwritable-") + failure);
        QVERIFY(QDir().mkpath(folder));
        const QString file = folder + QStringLiteral("/Glimmet.sqlite");
        StoreError error;
        {
            auto context = ManagedObjectContext::open(file, &error);
            QVERIFY(context);
            context->insert<Code>()->setRawValue(QStringLiteral("kept"));
            QVERIFY(context->save());
        }
        QFile before(file);
        QVERIFY(before.open(QIODevice::ReadOnly));
        const QByteArray bytes = before.readAll();
        before.close();

        // Holds the write protection until it is lifted near the end. It stays empty for the disk
        // row, where the fault is raised only around the save.
        std::optional<GlimmetTest::Unwritable> readOnly;
        if (failure != QLatin1String("disk")) {
            readOnly.emplace(failure == QLatin1String("file") ? file : folder);
            // Where the protection cannot be put in place, the row is skipped with the reason,
            // since a writable store would prove nothing.
            if (!readOnly->ok())
                QSKIP(qPrintable(readOnly->why()));
        }
        auto context = ManagedObjectContext::open(file, &error);
        if (failure == QLatin1String("folder")) {
            // Not even readable: SQLite needs its shared-memory file beside the store.
            QVERIFY(!context);
            QVERIFY2(error.description.contains(why), qPrintable(error.description));
        } else {
            QVERIFY2(context, qPrintable(error.description));
            QCOMPARE(payloads(context->fetch<Code>()), QStringList{"kept"});
            auto added = context->insert<Code>();
            added->setRawValue(QStringLiteral("added"));
            {
                // Set up after the open and the fetch so that only the save meets the full disk.
                // It ends with this block, before the save is tried again.
                std::optional<GlimmetTest::DiskFull> full;
                if (failure == QLatin1String("disk"))
                    full.emplace(1024); // the log's first page does not fit
                MessageLog log;
                added->save();
                QCOMPARE(log.messages.size(), 1);
                QVERIFY2(log.messages[0].startsWith(QStringLiteral("Data save error: ")) &&
                             log.messages[0].contains(why),
                         qPrintable(log.messages[0]));
            }
            QVERIFY(context->hasChanges());
            QCOMPARE(added->objectID(), 0);
            QCOMPARE(payloads(context->fetch<Code>()), (QStringList{"kept", "added"}));
            if (failure == QLatin1String("disk")) {
                // Room again: the same context saves what it kept.
                QVERIFY(context->save(&error));
                QCOMPARE(rawValues(file, "SELECT rawValue FROM Code ORDER BY id"),
                         (QStringList{"kept", "added"}));
            }
        }
        // The context is closed before the bytes are compared, so that whatever closing does to
        // the file is covered as well.
        context.reset();
        // Only the protected rows must match byte for byte. The disk row saved its second code
        // once there was room, so its file has rightly changed.
        if (readOnly) {
            QFile after(file);
            QVERIFY(after.open(QIODevice::ReadOnly));
            QCOMPARE(after.readAll(), bytes);
            // Lifted before the raw checks below, because in the folder row SQLite cannot even
            // read the store while the folder is protected.
            readOnly->lift();
        }
        QCOMPARE(rawValues(file, "PRAGMA integrity_check"), QStringList{"ok"});
        // Only the first value is checked, since the disk row also holds "added" by now.
        QVERIFY(rawValues(file, "SELECT rawValue FROM Code ORDER BY id").startsWith("kept"));
    }

    void unusableFilesAreLeftUntouched_data()
    {
        QTest::addColumn<QByteArray>("contents");
        QTest::addColumn<QString>("why");
        // 35 bytes repeated 200 times make 7000, well beyond SQLite's 100-byte file header, so the
        // content is what gets refused and not a short file.
        QTest::newRow("not a database")
            << QByteArray("these are not the bytes of a store\n").repeated(200)
            << QStringLiteral("not a database");
        QTest::newRow("newer model") << QByteArray() << QStringLiteral("newer version");
    }

    void unusableFilesAreLeftUntouched()
    {
        QFETCH(QByteArray, contents);
        QFETCH(QString, why);
        const QString file = path(QStringLiteral("bad-%1.sqlite").arg(QTest::currentDataTag()));
        // Empty contents mean that the file is built with SQL. Its version 99 has to stay above
        // StoreSchema::version for this row to count as newer.
        if (contents.isEmpty()) {
            rawExec(file, "CREATE TABLE Code (id INTEGER PRIMARY KEY); PRAGMA user_version = 99");
            QFile f(file);
            QVERIFY(f.open(QIODevice::ReadOnly));
            // The finished file's bytes replace the empty column value, so the comparison at the
            // end serves both rows.
            contents = f.readAll();
        } else {
            QFile f(file);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(contents);
        }
        StoreError error;
        QVERIFY(!ManagedObjectContext::open(file, &error));
        QVERIFY2(error.description.contains(why), qPrintable(error.description));
        QFile f(file);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), contents);
    }

    // The shared store ends the process with the fixed message when it cannot be opened.
    void sharedStoreThatCannotOpenEndsProcess()
    {
        QTemporaryDir dataDir;
        const QByteArray garbage = QByteArray("garbage, not SQLite\n").repeated(100);
        // The name has to be the one the shared store uses, or the child would create a new store
        // beside this file and start normally.
        QFile store(dataDir.filePath(QStringLiteral("Glimmet.sqlite")));
        QVERIFY(store.open(QIODevice::WriteOnly));
        store.write(garbage);
        store.close();

        QProcess child;
        GlimmetTest::startChild(child, dataDir.path());
        QVERIFY(child.waitForFinished(30000));
        // A child that managed to open the store would return 0 and count as a normal exit.
        // CrashExit shows that the process was ended from inside.
        QCOMPARE(child.exitStatus(), QProcess::CrashExit);
        const QString log = QString::fromUtf8(child.readAllStandardError());
        QVERIFY2(log.contains(QStringLiteral("Unresolved error Failed to initialize the "
                                             "application's saved data, {")),
                 qPrintable(log));
        QVERIFY(log.contains(QStringLiteral("There was an error creating or loading")));
        QVERIFY(store.open(QIODevice::ReadOnly));
        QCOMPARE(store.readAll(), garbage);
    }

    void sharedStoreIsCreatedOnFirstUse()
    {
        // The shared test start points GLIMMET_DATA_DIR at a folder of this run's own.
        QFile::remove(AMCoreData::storePath());
        // Earlier tests hand their own contexts to AMCoreData, so this is the first use of the
        // shared one in this process and the call that creates the file. The second call must
        // return the same context.
        ManagedObjectContext* context = AMCoreData::context();
        QCOMPARE(AMCoreData::context(), context);
        QVERIFY(QFile::exists(AMCoreData::storePath()));
        QVERIFY(AMCoreData::storePath().endsWith(QStringLiteral("/Glimmet.sqlite")));
        QVERIFY(AMCoreData::fetch<Code>(context).isEmpty());
    }

    void containerHasItsOwnStore()
    {
        PersistentContainer container(QStringLiteral("Glimmet"));
        StoreError error;
        QVERIFY(container.loadPersistentStores(&error));
        QVERIFY(QFile::exists(container.storePath()));
        // The container bears the same name as the shared store's file, yet its path must differ,
        // or two contexts would write to one store.
        QVERIFY(container.storePath() != AMCoreData::storePath());
        QVERIFY(!container.viewContext()->hasChanges());
    }
};

namespace {

// The child process: opens the shared store, which ends the process when it cannot.
int openSharedStore()
{
    // The return value is reached only if the store opened, which the parent test then sees as a
    // normal exit and reports as a failure.
    AMCoreData::context();
    return 0;
}

} // namespace

GLIMMET_TEST_GUILESS_MAIN_WITH_CHILD(TestStore, openSharedStore)

#include "tst_store.moc"
