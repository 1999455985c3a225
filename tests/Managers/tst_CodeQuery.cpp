/*
 * Checks how codes are filtered, ordered and searched, and how a stored order number is turned
 * into a valid order. Each filter or search test fills a temporary store from rows, runs a query
 * on its context and flattens the result with texts(), so one string comparison covers both which
 * codes came back and in what order. Searching is a second step that works on the list a query
 * returned. The stored order goes through the shared settings instead and needs no store.
 */
#include "Managers/CodeQuery.h"
#include "Model/Code.h"
#include "Model/ManagedObjectContext.h"
#include "Platform/Settings.h"
#include "support/GlimmetTest.h"

#include <QTemporaryDir>

namespace {

// The tables below fill this by position, so the order of the members matters.
struct Row
{
    QString text;
    QRCodeType type;
    double timestamp;
    bool favorite;
};

// A fresh store holding `rows` in this order.
struct Store
{
    // Declared before the context so that it is destroyed after it: the database is closed before
    // its folder is deleted.
    QTemporaryDir dir;
    std::unique_ptr<ManagedObjectContext> context;
    explicit Store(const QList<Row>& rows)
    {
        StoreError error;
        context = ManagedObjectContext::open(dir.filePath(QStringLiteral("s.sqlite")), &error);
        for (const Row& row : rows) {
            auto code = context->insert<Code>();
            code->setRawValue(row.text);
            code->setType(row.type);
            code->setTimestamp(row.timestamp);
            code->setFavorite(row.favorite);
        }
        context->save(&error);
    }
};

// A code without text shows as "-", so it cannot slip into a result unseen. An empty list gives an
// empty string, which is what the rows expecting no match compare with.
QString texts(const CodeQuery::Codes& codes)
{
    QStringList list;
    for (const auto& code : codes)
        list << code->rawValue().value_or(QStringLiteral("-"));
    return list.join(QLatin1Char(' '));
}

// The letters run in store order, so a result that keeps this order reads alphabetically within a
// kind. Kinds, times and favourites are mixed so that each filter and order gives a different
// text.
const QList<Row> mixed = {
    {"a", QRCodeType::qr, 20, false}, {"B", QRCodeType::bar, 50, true},
    {"c", QRCodeType::qr, 10, true},  {"d", QRCodeType::qr, 20, false},
    {"e", QRCodeType::bar, 5, false}, {"f", QRCodeType::qr, 30, true},
};

} // namespace

class TestCodeQuery : public QObject
{
    Q_OBJECT

private slots:
    // Filter then stable order, as the lists and the history command show the codes.
    void filterAndOrder_data()
    {
        QTest::addColumn<int>("type"); // -1 = every kind
        QTest::addColumn<bool>("favorites");
        QTest::addColumn<int>("sort");
        QTest::addColumn<QString>("expected");
        // a and d share a timestamp: they keep the store's order both ways.
        QTest::newRow("qr newest first") << 0 << false << 0 << "f a d c";
        // The times are 10, 20, 20, 30. Merely reversing the newest-first list "f a d c" would
        // give "c d a f" and swap the two codes that tie.
        QTest::newRow("qr oldest first") << 0 << false << 1 << "c a d f";
        // With a single kind left, all codes tie under this order, so nothing may move.
        QTest::newRow("qr by type keeps store order") << 0 << false << 2 << "a c d f";
        QTest::newRow("bar newest first") << 1 << false << 0 << "B e";
        QTest::newRow("qr favourites") << 0 << true << 0 << "f c";
        QTest::newRow("bar favourites oldest") << 1 << true << 1 << "B";
        // Bar comes before qr although its raw number is the higher one, 1 against 0; inside each
        // kind the store order stays.
        QTest::newRow("all kinds by type, bar first") << -1 << false << 2 << "B e a c d f";
        QTest::newRow("all favourites oldest") << -1 << true << 1 << "c f B";
    }
    void filterAndOrder()
    {
        QFETCH(int, type);
        QFETCH(bool, favorites);
        QFETCH(int, sort);
        QFETCH(QString, expected);
        Store store(mixed);
        CodeQuery query;
        // For -1 the type is left unset, which is how a query asks for every kind.
        if (type >= 0)
            query.type = QRCodeType(type);
        query.favoritesOnly = favorites;
        QCOMPARE(texts(query.run(store.context.get(), QRSort(sort))), expected);
    }

    void filterOfOtherKindOnlyIsEmpty()
    {
        // The only code is a favourite, so the favourites filter could not drop it; its kind alone
        // must leave it out.
        Store store({{"x", QRCodeType::bar, 1, true}});
        CodeQuery query;
        query.type = QRCodeType::qr;
        QVERIFY(query.run(store.context.get(), QRSort::mostRecent).isEmpty());
    }

    void search_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        // Both spellings are found, and they keep the order of the list searched: times 3 and 1,
        // newest first.
        QTest::newRow("capitals find lower case") << "HELLO"
                                                  << "hello-1 Hello-2";
        QTest::newRow("lower case finds capitals") << "hello"
                                                   << "hello-1 Hello-2";
        QTest::newRow("substring") << "lo-2"
                                   << "Hello-2";
        // A plain substring test would find the empty text in every code, so this case needs its
        // own answer.
        QTest::newRow("empty matches nothing") << ""
                                               << "";
        QTest::newRow("no match") << "zzz"
                                  << "";
        QTest::newRow("vcard text is searched") << "begin:vcard"
                                                << "BEGIN:VCARD\nFN:Ann\nEND:VCARD";
        // Folding only the letters A to Z would miss this one.
        QTest::newRow("non-ascii case") << "ÄPFEL"
                                        << "äpfel";
        // Secrets shown as dots are not there to be found; the rest of the text is.
        QTest::newRow("Wi-Fi password") << "s3cret"
                                        << "";
        QTest::newRow("Wi-Fi network") << "S:HOME"
                                       << "WIFI:S:Home;T:WPA;P:s3cret;;";
        // Written in lower case, this would match the secret in the last row of the store if that
        // part were searched, since case is ignored.
        QTest::newRow("otp secret") << "jbswy3dp"
                                    << "";
        QTest::newRow("otp issuer") << "bank"
                                    << "otpauth://totp/Bank:ann?secret=JBSWY3DP";
    }
    void search()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        // The last four rows share time 0 and so stay in the order given here.
        Store store({{"hello-1", QRCodeType::qr, 3, false},
                     {"other", QRCodeType::qr, 2, false},
                     {"Hello-2", QRCodeType::qr, 1, false},
                     {"BEGIN:VCARD\nFN:Ann\nEND:VCARD", QRCodeType::qr, 0, false},
                     {"äpfel", QRCodeType::qr, 0, false},
                     {"WIFI:S:Home;T:WPA;P:s3cret;;", QRCodeType::qr, 0, false},
                     {"otpauth://totp/Bank:ann?secret=JBSWY3DP", QRCodeType::qr, 0, false}});
        auto codes = CodeQuery().run(store.context.get(), QRSort::mostRecent);
        // A code without any text is never found, and does not stop the search.
        codes.append(store.context->insert<Code>());
        QCOMPARE(texts(CodeQuery::search(codes, text)), expected);
    }

    void storedOrderFallsBackToNewestFirst_data()
    {
        QTest::addColumn<int>("stored");
        QTest::addColumn<int>("expected");
        // The valid numbers are 0 to 2; the last two rows take the nearest values outside, 3 above
        // and -1 below, which both become 0.
        QTest::newRow("0") << 0 << 0;
        QTest::newRow("1") << 1 << 1;
        QTest::newRow("2") << 2 << 2;
        QTest::newRow("3 is not an order") << 3 << 0;
        QTest::newRow("-1 is not an order") << -1 << 0;
    }
    void storedOrderFallsBackToNewestFirst()
    {
        QFETCH(int, stored);
        QFETCH(int, expected);
        Settings::shared().setOrder(stored);
        QCOMPARE(int(CodeQuery::storedOrder()), expected);
        // The raw conversion reports an unknown number as no value; replacing it with newest first
        // is left to storedOrder().
        QCOMPARE(qrSortFromRaw(stored).has_value(), stored >= 0 && stored <= 2);
        // The settings object is shared by the whole process, so the order is put back to 0 for
        // whatever runs next.
        Settings::shared().setOrder(0);
    }
};

GLIMMET_TEST_GUILESS_MAIN(TestCodeQuery)
#include "tst_CodeQuery.moc"
