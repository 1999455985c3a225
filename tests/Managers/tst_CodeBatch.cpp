/*
 * Checks that removing, restoring or marking several codes at once either happens completely or
 * leaves everything as it was. Before each test, init() saves four codes through m_context into a
 * new file. The tests act through that context and then compare two views: the records in its
 * memory, and the file as a second context from reopen() reads it. Failures are provoked by SQL
 * triggers that rawExec() puts into the same file, so they strike while a batch is being written.
 */
#include "Managers/CodeArchive.h"
#include "Managers/CodeBatch.h"
#include "Model/Code.h"
#include "Model/Location.h"
#include "Model/ManagedObjectContext.h"
#include "Model/Style.h"
#include "support/GlimmetTest.h"

#include <QJsonDocument>
#include <QTemporaryDir>
#include <sqlite3.h>

namespace {

// Runs SQL on a connection of its own, without m_context taking part. A failed QCOMPARE returns
// from this helper only: the failure is recorded, but the calling test carries on.
void rawExec(const QString& path, const char* sql)
{
    sqlite3* db = nullptr;
    QCOMPARE(sqlite3_open(path.toUtf8().constData(), &db), SQLITE_OK);
    char* message = nullptr;
    const int rc = sqlite3_exec(db, sql, nullptr, nullptr, &message);
    sqlite3_free(message);
    sqlite3_close(db);
    // Compared only after the message is freed and the connection closed, because a failed
    // comparison returns at once.
    QCOMPARE(rc, SQLITE_OK);
}

// Every field of each code, its place and colours included, as one comparable text.
QStringList describe(const CodeQuery::Codes& codes)
{
    QStringList list;
    for (const auto& code : codes)
        list << QString::fromUtf8(
                    QJsonDocument(CodeArchive::toJson(*code)).toJson(QJsonDocument::Compact)) +
                    code->picturePath().value_or(QStringLiteral("(no picture)"));
    return list;
}

} // namespace

class TestCodeBatch : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_file;
    std::unique_ptr<ManagedObjectContext> m_context;
    CodeQuery::Codes m_codes; // a plain code, one with a place, one with colours, a kept one

    // A second connection sees only what was saved, so a change that merely sits in m_context's
    // memory cannot satisfy a check made through it.
    std::unique_ptr<ManagedObjectContext> reopen() const
    {
        return ManagedObjectContext::open(m_file, nullptr);
    }

private slots:
    void init()
    {
        // Counting up gives each test its own file in the shared folder, so it does not meet the
        // codes or triggers of an earlier one.
        static int n = 0;
        m_file = m_dir.filePath(QStringLiteral("batch%1.sqlite").arg(++n));
        m_context = ManagedObjectContext::open(m_file, nullptr);
        QVERIFY(m_context);
        m_codes.clear();
        for (const char* text : {"plain", "placed", "coloured", "kept"}) {
            const auto code = m_context->insert<Code>();
            code->setRawValue(QString::fromLatin1(text));
            // The size is read before the append, so the four codes get +0, +1, +2 and +3 in list
            // order. The fraction .125 is exact in binary, so a fraction lost on the way through
            // the store shows up as a difference.
            code->setTimestamp(1'700'000'000.125 + m_codes.size());
            m_codes << code;
        }
        m_codes[0]->setFavorite(true);
        m_codes[0]->setIsOwn(true);
        m_codes[0]->setType(QRCodeType::bar);
        m_codes[0]->setSymbology(QStringLiteral("Interleaved 2 of 5"));
        m_codes[0]->setPicturePath(QStringLiteral("/pictures/plain.png"));
        const auto location = m_context->insert<Location>();
        location->setLat(52.52);
        location->setLon(13.405);
        location->setAddress(QStringLiteral("Unter den Linden 1, Berlin"));
        m_codes[1]->setLocation(location);
        m_codes[1]->setContentType(QRCodeContentType::url);
        const auto style = m_context->insert<Style>();
        style->setForeground(QStringLiteral("#1C4E80"));
        style->setBackground(QStringLiteral("#FFFFFF"));
        style->setCornerRadius(3);
        m_codes[2]->setStyle(style);
        QVERIFY(m_context->save());
    }

    void removeThenRestoreGivesTheSameRecords()
    {
        const CodeQuery::Codes chosen = m_codes.mid(0, 3);
        const QStringList before = describe(chosen);
        QList<CodeBatch::Removed> removed;
        QString error;
        QVERIFY2(CodeBatch::remove(m_context.get(), chosen, &removed, &error), qPrintable(error));
        QCOMPARE(describe(m_context->fetch<Code>()), describe({m_codes[3]}));
        QCOMPARE(reopen()->fetch<Code>().size(), 1);
        // The place and the colours must go along with their codes, leaving no records that
        // nothing refers to.
        QCOMPARE(reopen()->fetch<Location>().size(), 0);
        QCOMPARE(reopen()->fetch<Style>().size(), 0);

        const CodeQuery::Codes restored = CodeBatch::restore(m_context.get(), removed, &error);
        QCOMPARE(describe(restored), before);
        // In the store too, read back by another connection.
        auto other = reopen();
        CodeQuery::Codes stored = other->fetch<Code>();
        QCOMPARE(stored.size(), 4);
        // The kept code never left the store and comes first; the three restored ones follow at
        // positions 1 to 3, in the order they were chosen.
        QCOMPARE(describe(stored.mid(1)), before);
        QCOMPARE(other->fetch<Location>().size(), 1);
        QCOMPARE(other->fetch<Style>().size(), 1);
    }

    void failedRemoveLosesNothing()
    {
        const QStringList before = describe(m_codes);
        // Only the delete of the coloured code is refused; nothing stops the other two chosen
        // ones, so a removal that is carried out in part would be noticed below.
        rawExec(m_file, "CREATE TRIGGER keep BEFORE DELETE ON Code WHEN OLD.rawValue = 'coloured' "
                        "BEGIN SELECT RAISE(ABORT, 'kept by test'); END");
        QList<CodeBatch::Removed> removed;
        QString error;
        QVERIFY(!CodeBatch::remove(m_context.get(), m_codes.mid(0, 3), &removed, &error));
        QVERIFY2(error.contains(QStringLiteral("kept by test")), qPrintable(error));
        // Nothing was removed, so the caller must not be handed records to restore: they would
        // duplicate codes that are still there.
        QVERIFY(removed.isEmpty());
        QCOMPARE(describe(m_context->fetch<Code>()), before);
        // The deletes are taken back, not left pending for the next save to carry out.
        rawExec(m_file, "DROP TRIGGER keep");
        // Changing the kept code gives the save something to write. With the trigger gone, deletes
        // still pending would now succeed and leave 1 code, 0 places and 0 styles.
        m_codes[3]->setFavorite(true);
        QVERIFY(m_context->save());
        auto other = reopen();
        QCOMPARE(other->fetch<Code>().size(), 4);
        QCOMPARE(other->fetch<Location>().size(), 1);
        QCOMPARE(other->fetch<Style>().size(), 1);
    }

    void favoriteAllOrNothing()
    {
        QString error;
        QVERIFY(CodeBatch::setFavorite(m_context.get(), m_codes, true, &error));
        QCOMPARE(reopen()->fetch<Code>([](const Code& c) { return c.favorite(); }).size(), 4);

        // The first three codes can be updated and only the last is refused, so both checks below,
        // in memory and in the file, depend on the earlier updates being undone.
        rawExec(m_file, "CREATE TRIGGER keep BEFORE UPDATE ON Code WHEN OLD.rawValue = 'kept' "
                        "BEGIN SELECT RAISE(ABORT, 'kept by test'); END");
        QVERIFY(!CodeBatch::setFavorite(m_context.get(), m_codes, false, &error));
        QVERIFY(error.contains(QStringLiteral("kept by test")));
        for (const auto& code : std::as_const(m_codes))
            QVERIFY(code->favorite());
        QCOMPARE(reopen()->fetch<Code>([](const Code& c) { return c.favorite(); }).size(), 4);
    }

    void textsOneALine()
    {
        // The texts follow the order of the list passed in, not that of the store, and no line
        // break ends the last one.
        QCOMPARE(CodeBatch::texts({m_codes[2], m_codes[0]}), QStringLiteral("coloured\nplain"));
    }
};

GLIMMET_TEST_GUILESS_MAIN(TestCodeBatch)
#include "tst_CodeBatch.moc"
