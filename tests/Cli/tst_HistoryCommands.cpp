/*
 * Runs the add, history, export and import commands as child processes while this process keeps
 * the same store open, and checks what they print and what the store then holds. initTestCase()
 * puts in four codes, and the later tests count on exactly these, so a test that adds more removes
 * them again through a scope guard. Listings mostly go through history(), which parses the JSON
 * form, and texts(), which reduces it to the code texts in listed order. Commands that are refused
 * are checked by comparing those texts before and after.
 */
#include "Extensions/CodeText.h"
#include "Model/AMCoreData.h"
#include "Model/Code.h"
#include "support/ChildProcess.h"
#include "support/GlimmetTest.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QThread>

namespace {

struct Result
{
    // Stays -1 when the process could not be started, which matches none of the statuses the tests
    // expect.
    int exitCode = -1;
    QString out;
    QString err;
};

// Runs the glimmet binary on the data folder of this test, so its store is the one
// AMCoreData::context() opens here: two processes on one store.
Result glimmet(const QStringList& arguments, const QByteArray& input = {})
{
    QProcess process;
    process.setProcessEnvironment(QProcessEnvironment::systemEnvironment());
    process.start(GlimmetTest::glimmetBinary(), arguments);
    if (!process.waitForStarted())
        return {};
    // The input goes to the child's standard input, which a command reads when its text argument
    // is "-"; for the other commands it is empty.
    process.write(input);
    // Ends the input. A command reading standard input to its end would otherwise wait until the
    // time limit below runs out.
    process.closeWriteChannel();
    process.waitForFinished(60000);
    const Result result{process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
                        QString::fromUtf8(process.readAllStandardError())};
    GlimmetTest::showSanitizerReport(result.exitCode, result.err);
    return result;
}

QStringList lines(const QString& text)
{
    // Skipping empty parts drops the piece after the last line break: "a\nb\n" gives two lines,
    // not three. Blank lines in between are dropped as well, so the count is of lines with text.
    return text.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

QJsonArray history(const QStringList& options = {})
{
    // The options come after --json, so a caller passes just the filters and the order it wants to
    // test.
    const Result result =
        glimmet(QStringList{QStringLiteral("history"), QStringLiteral("--json")} + options);
    // Output that is no JSON array turns into an empty array here, without an error; a test that
    // needs the exit status calls glimmet() itself.
    return QJsonDocument::fromJson(result.out.toUtf8()).array();
}

QStringList texts(const QJsonArray& array)
{
    // Keeps the order of the array, which is what the sorting tests compare. An entry without a
    // text would give an empty string and keep its place.
    QStringList list;
    for (const QJsonValue& value : array)
        list << value.toObject().value(QLatin1String("text")).toString();
    return list;
}

} // namespace

class TestHistoryCommands : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // The store of this process is opened first: the commands then write to it from
        // another process while it stays open.
        QCOMPARE(AMCoreData::fetch<Code>(AMCoreData::context()).size(), 0);
        // Two QR codes and two barcodes, one of each marked as own. The order of adding is the
        // order of their times, and the tests for newest and oldest rest on it; the third text has
        // quotes and a line break for the CSV and one-line listings.
        const QList<QStringList> adds = {
            {"add", "https://glimmet.app"},
            {"add", "--barcode", "4006381333931"},
            {"add", "--own", "Hello, \"world\"\nsecond line"},
            {"add", "--barcode", "--own", "ABC-123"},
        };
        for (const QStringList& add : adds) {
            const Result result = glimmet(add);
            QCOMPARE(result.exitCode, 0);
            QThread::msleep(5); // distinct times
        }
    }

    void addPrintsTheDisplayTextAndTheRunningStoreSeesIt()
    {
        const Result result =
            glimmet({QStringLiteral("add"), QStringLiteral("-")},
                    "BEGIN:VCARD\nVERSION:3.0\nN:Lee;Ann;;;\nFN:Ann Lee\nORG:Veltrop\nEND:VCARD\n");
        QCOMPARE(result.exitCode, 0);
        // Fetched through the context opened in initTestCase(), not a new one: the fifth code was
        // written by another process, so finding it shows that an open store picks up outside
        // changes.
        const auto codes = AMCoreData::fetch<Code>(AMCoreData::context());
        // Compared before last() is called, since QCOMPARE returns on failure and last() may not
        // be called on an empty list.
        QCOMPARE(codes.size(), 5);
        const auto card = codes.last();
        // Back to the four codes the other tests expect, whatever is checked below.
        const auto cleanup =
            qScopeGuard([card] { AMCoreData::deleteObject(card, AMCoreData::context()); });
        QCOMPARE(card->contentKind(), QRCodeContentType::vcard);
        QVERIFY(card->rawValue()->endsWith(QLatin1String("END:VCARD"))); // piped line break dropped
        QVERIFY(!card->isOwn());
        QVERIFY(card->timestamp() > 0);
        QVERIFY(!CodeText::displayText(*card).isEmpty());
        // The whole output is compared: the display text and one line break, with no other message
        // on standard output.
        QCOMPARE(result.out, CodeText::displayText(*card) + QLatin1Char('\n'));
    }

    void historyFiltersOrdersAndSearchesAsTheLists_data()
    {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QStringList>("expected");
        const QString hello = QStringLiteral("Hello, \"world\"\nsecond line");
        // The reverse of the order in which initTestCase() added them.
        QTest::newRow("all, newest first")
            << QStringList{}
            << QStringList{"ABC-123", hello, "4006381333931", "https://glimmet.app"};
        QTest::newRow("qr, oldest first") << QStringList{"--type", "qr", "--sort", "oldest"}
                                          << QStringList{"https://glimmet.app", hello};
        QTest::newRow("bar") << QStringList{"--type", "bar"}
                             << QStringList{"ABC-123", "4006381333931"};
        // Within one type the order is oldest first: 4006381333931 was added before ABC-123, and
        // the link before the text with two lines.
        QTest::newRow("by type: bar first")
            << QStringList{"--sort", "type"}
            << QStringList{"4006381333931", "ABC-123", "https://glimmet.app", hello};
        QTest::newRow("search any case")
            << QStringList{"--search", "GLIMMET"} << QStringList{"https://glimmet.app"};
        // An empty search term is not the same as no --search: without the option all four codes
        // are listed, with an empty term none.
        QTest::newRow("empty search finds nothing") << QStringList{"--search", ""} << QStringList{};
        QTest::newRow("no favourites") << QStringList{"--favorites"} << QStringList{};
    }
    void historyFiltersOrdersAndSearchesAsTheLists()
    {
        QFETCH(QStringList, options);
        QFETCH(QStringList, expected);
        QCOMPARE(texts(history(options)), expected);
    }

    void historyJsonHasEveryField()
    {
        // With this filter and order the link is entry 0 and the text added with --own is entry 1,
        // which the index checks below rely on.
        const QJsonArray array = history({QStringLiteral("--type"), QStringLiteral("qr"),
                                          QStringLiteral("--sort"), QStringLiteral("oldest")});
        QCOMPARE(array.size(), 2);
        const QJsonObject link = array.at(0).toObject();
        // contains() asks for the key, not for a value, so a field that is null passes; a reader
        // of the JSON can count on each key being there.
        for (const char* key : {"kind", "payloadKind", "text", "displayText", "time", "timestamp",
                                "favorite", "own", "place", "colors"})
            QVERIFY2(link.contains(QLatin1String(key)), key);
        QCOMPARE(link.value("payloadKind").toString(), QStringLiteral("url"));
        // The ending Z marks the time as UTC in ISO 8601, so the output does not depend on the
        // time zone of the machine.
        QVERIFY(link.value("time").toString().endsWith(QLatin1Char('Z')));
        QCOMPARE(array.at(1).toObject().value("own").toBool(), true);
    }

    void historyCsvQuotesFieldsWithBreaks()
    {
        // The search word occurs in one code, so the output is the header and a single record.
        const Result result = glimmet({QStringLiteral("history"), QStringLiteral("--csv"),
                                       QStringLiteral("--search"), QStringLiteral("world")});
        QCOMPARE(result.exitCode, 0);
        QVERIFY(result.out.startsWith(QStringLiteral("kind,payloadKind,text,")));
        // Records are parted by CR LF, while the bare line break inside the text stays as it is.
        // That field is put in quotes and its own quotes are doubled: "world" becomes ""world"".
        QVERIFY(result.out.contains(
            QStringLiteral("\r\nqr,string,\"Hello, \"\"world\"\"\nsecond line\",")));
    }

    void historyTextIsOneLinePerCode()
    {
        const Result result = glimmet({QStringLiteral("history")});
        QCOMPARE(result.exitCode, 0);
        // Four codes, four lines, although one text has a line break itself: it is printed as " /
        // ", so a script can read one code per line.
        QCOMPARE(lines(result.out).size(), 4);
        QVERIFY(result.out.contains(QStringLiteral("Hello, \"world\" / second line")));
    }

    // A Wi-Fi code's password and a one-time-password key's secret read as dots in the JSON
    // and CSV listings unless asked for; the plain listing shows what the codes say, which
    // holds neither. The export, a backup, keeps them.
    void secretsAreHiddenUnlessAsked_data()
    {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<bool>("shown");
        // The column says whether the secrets are expected in the output. It is false for the row
        // "plain, asked" too, as --show-password changes nothing in the plain listing.
        QTest::newRow("plain") << QStringList{} << false;
        QTest::newRow("csv") << QStringList{"--csv"} << false;
        QTest::newRow("json") << QStringList{"--json"} << false;
        QTest::newRow("plain, asked") << QStringList{"--show-password"} << false;
        QTest::newRow("csv, shown") << QStringList{"--csv", "--show-password"} << true;
        QTest::newRow("json, shown") << QStringList{"--json", "--show-password"} << true;
    }
    void secretsAreHiddenUnlessAsked()
    {
        QFETCH(QStringList, options);
        QFETCH(bool, shown);
        const QString key =
            QStringLiteral("otpauth://totp/Example:alice@example.com?secret=JBFHX9CSUMMI2IFV");
        QCOMPARE(glimmet({QStringLiteral("add"), QStringLiteral("WIFI:S:Home;T:WPA;P:s3cret-pw;;")})
                     .exitCode,
                 0);
        // What add prints is what the lists show: the key's issuer and account.
        const Result added = glimmet({QStringLiteral("add"), key});
        QCOMPARE(added.exitCode, 0);
        QCOMPARE(added.out, QStringLiteral("Example: alice@example.com\n"));
        // Runs after each row and takes out both codes by the start of their text, so the next row
        // and the later tests find the four first codes again. Without it the second row would
        // list the Wi-Fi code and the key twice, or be told of a duplicate.
        const auto cleanup = qScopeGuard([] {
            for (const auto& code : AMCoreData::fetch<Code>(AMCoreData::context())) {
                if (code->rawValue()->startsWith(QLatin1String("WIFI:")) ||
                    code->rawValue()->startsWith(QLatin1String("otpauth:")))
                    AMCoreData::deleteObject(code, AMCoreData::context());
            }
        });
        const Result result = glimmet(QStringList{QStringLiteral("history")} + options);
        QCOMPARE(result.exitCode, 0);
        // One comparison serves both cases: the secret must be there when shown is true and must
        // be missing when it is false.
        QCOMPARE(result.out.contains(QStringLiteral("s3cret-pw")), shown);
        QCOMPARE(result.out.contains(QStringLiteral("JBFHX9CSUMMI2IFV")), shown);
        // Holds for each row, also where the secret is shown: it belongs on standard output, not
        // among the messages.
        QVERIFY(!result.err.contains(QStringLiteral("JBFHX9CSUMMI2IFV")));
        // These two option lists give the plain listing, which has no raw text to look for; CSV
        // and JSON are checked in the other branch.
        if (options.isEmpty() || options == QStringList{QStringLiteral("--show-password")}) {
            // Each code's line: its kind, then what it says.
            const QStringList shownLines = lines(result.out);
            // A line has to hold the kind and end with the text; what stands between them, such as
            // a time, is left open. The space before each text makes sure it starts a word.
            for (const auto& [kind, text] :
                 {std::pair{"Wi-Fi ", " Home"},
                  {"Authenticator key ", " Example: alice@example.com"}}) {
                QVERIFY2(std::any_of(shownLines.begin(), shownLines.end(),
                                     [&](const QString& line) {
                                         return line.contains(QLatin1String(kind)) &&
                                                line.endsWith(QLatin1String(text));
                                     }),
                         qPrintable(result.out));
            }
        } else {
            // The network name stays readable next to the hidden password: the raw text is masked
            // in part, not left out.
            QVERIFY(result.out.contains(QStringLiteral("S:Home")));
            // U+2022 is the bullet. The key is still listed, with at least eight of these right
            // after "secret=" in place of its value.
            if (!shown)
                QVERIFY(result.out.contains(QStringLiteral("secret=") + QString(8, QChar(0x2022))));
        }

        // The exported file holds both secrets in clear; the temporary folder takes it away when
        // the function ends.
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("codes.json"));
        QCOMPARE(glimmet({QStringLiteral("export"), file}).exitCode, 0);
        QFile exported(file);
        QVERIFY(exported.open(QIODevice::ReadOnly));
        const QByteArray backup = exported.readAll();
        QVERIFY(backup.contains("P:s3cret-pw;"));
        QVERIFY(backup.contains("secret=JBFHX9CSUMMI2IFV"));
    }

    void exportThenImportRoundTripsAndDedupes()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("codes.json"));
        QCOMPARE(glimmet({QStringLiteral("export"), file}).exitCode, 0);
        // Importing into the store the file came from: each of the four codes is recognised as
        // present, so nothing is added and the status is still 0.
        const Result again = glimmet({QStringLiteral("import"), file});
        QCOMPARE(again.exitCode, 0);
        QCOMPARE(again.out, QStringLiteral("0 added, 4 already there\n"));

        // Into an empty store: the same history.
        QProcess fresh;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // A folder that does not exist yet, so the command starts with a store of its own; the
        // store this process has open is not touched.
        environment.insert(QStringLiteral("GLIMMET_DATA_DIR"),
                           dir.filePath(QStringLiteral("other")));
        // One QProcess serves both runs. That works because each run waits for the end of the
        // process before the next start().
        const auto run = [&](const QStringList& arguments) {
            fresh.setProcessEnvironment(environment);
            fresh.start(GlimmetTest::glimmetBinary(), arguments);
            fresh.waitForFinished(60000);
            return QString::fromUtf8(fresh.readAllStandardOutput());
        };
        QCOMPARE(run({QStringLiteral("import"), file}),
                 QStringLiteral("4 added, 0 already there\n"));
        // The complete JSON is compared, not just the texts, so times, own marks and order have to
        // survive the export and import as well.
        QCOMPARE(run({QStringLiteral("history"), QStringLiteral("--json")}),
                 glimmet({QStringLiteral("history"), QStringLiteral("--json")}).out);
    }

    void errorsExitWithStatusAndChangeNothing_data()
    {
        // Each row ends with status 2. The message is a fragment to be found on standard error, so
        // the rest of the wording may change.
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QByteArray>("fileContent"); // written to FILE when non-empty
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("message");
        QTest::newRow("history: json and csv")
            << QStringList{"history", "--json", "--csv"} << QByteArray() << 2 << "exclude";
        QTest::newRow("history: bad type")
            << QStringList{"history", "--type", "aztec"} << QByteArray() << 2 << "--type";
        QTest::newRow("history: bad sort")
            << QStringList{"history", "--sort", "new"} << QByteArray() << 2 << "--sort";
        // Without its first letter, so that "Unknown option" and "unknown option" both match.
        QTest::newRow("history: unknown")
            << QStringList{"history", "--all"} << QByteArray() << 2 << "nknown option";
        QTest::newRow("add: no text") << QStringList{"add"} << QByteArray() << 2 << "no TEXT";
        QTest::newRow("add: empty") << QStringList{"add", ""} << QByteArray() << 2 << "empty";
        QTest::newRow("add: barcode not ascii")
            << QStringList{"add", "--barcode", "Grüße"} << QByteArray() << 2 << "ASCII";
        QTest::newRow("import: missing file")
            << QStringList{"import", "FILE-MISSING"} << QByteArray() << 2 << "cannot read";
        // The first entry is valid and the second is not. The message counts from one, so it names
        // code 2, and the valid entry must not be imported either: an import takes the whole file
        // or nothing.
        QTest::newRow("import: malformed") << QStringList{"import", "FILE"}
                                           << QByteArray("[{\"kind\":\"qr\",\"text\":\"new\","
                                                         "\"timestamp\":1}, {\"kind\":5}]")
                                           << 2 << "code 2";
        QTest::newRow("import: not json")
            << QStringList{"import", "FILE"} << QByteArray("hello") << 2 << "not a JSON file";
        QTest::newRow("export: unwritable") << QStringList{"export", "/nonexistent/dir/x.json"}
                                            << QByteArray() << 2 << "cannot write";
    }
    void errorsExitWithStatusAndChangeNothing()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QByteArray, fileContent);
        QFETCH(int, status);
        QFETCH(QString, message);
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("in.json"));
        if (!fileContent.isEmpty()) {
            // The block closes the file at its end, which writes out the buffered bytes before the
            // child process opens it.
            QFile out(file);
            QVERIFY(out.open(QIODevice::WriteOnly));
            out.write(fileContent);
        }
        // Has to come before the next replacement: FILE is the start of FILE-MISSING, which would
        // otherwise become the path of in.json with "-MISSING" after it.
        arguments.replaceInStrings(QStringLiteral("FILE-MISSING"),
                                   dir.filePath(QStringLiteral("none.json")));
        arguments.replaceInStrings(QStringLiteral("FILE"), file);
        const QStringList before = texts(history());
        const Result result = glimmet(arguments);
        QCOMPARE(result.exitCode, status);
        QVERIFY2(result.err.contains(message), qPrintable(result.err));
        QVERIFY(result.out.isEmpty());
        // Same texts in the same order as before the command, which rules out an added, a lost and
        // a changed code text alike.
        QCOMPARE(texts(history()), before);
    }
};

GLIMMET_TEST_GUILESS_MAIN(TestHistoryCommands)
#include "tst_HistoryCommands.moc"
