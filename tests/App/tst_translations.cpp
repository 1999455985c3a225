/*
 * Tests the string tables in two ways: the .ts sources are read as plain text, for their keys and
 * their spelling, and the .qm tables are asked for texts as the program would ask them.
 * initTestCase() runs before the other slots and sets up the German state that the tests using
 * Strings and the main screen rely on. The source checks need none of that state and share only
 * the keys() reader.
 */
#include "App/MainStoryboard.h"
#include "Controllers/QRTabBarController.h"
#include "Extensions/DocumentReader.h"
#include "Kit/Navigation/Storyboard.h"
#include "Kit/Navigation/TabBar.h"
#include "Kit/Navigation/TabBarItem.h"
#include "Platform/Strings.h"
#include "support/GlimmetTest.h"

#include <QDir>
#include <QRegularExpression>
#include <QTranslator>

// The string tables: every language has every key of the English table, and a German desktop
// gets German texts, with English beneath for anything a table lacks.
class TestTranslations : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // The user's language decides the table, as on a desktop set to German.
        QLocale::setDefault(QLocale(QStringLiteral("de_DE")));
        // Comes after the default locale is set, because the locale decides which table is used.
        Strings::install();
        MainStoryboard::registerScreens();
    }

    void everyTableHasEveryKey()
    {
        const QDir tables(GlimmetTest::sourcePath(QStringLiteral("resources/translations")));
        const QSet<QString> english = keys(tables.filePath(QStringLiteral("glimmet_en.ts")));
        // keys() returns an empty set for a file it cannot open, and nothing is ever missing from
        // an empty set; this floor keeps the test from passing that way.
        QVERIFY(english.size() > 100);
        // The lookahead rejects exactly "glimmet_en.ts"; a name such as "glimmet_en_GB.ts" would
        // still be compared.
        const QStringList others =
            tables.entryList({QStringLiteral("glimmet_*.ts")}, QDir::Files)
                .filter(QRegularExpression(QStringLiteral("^(?!glimmet_en\\.ts$)")));
        // With an empty list the loop below would check nothing and pass.
        QVERIFY(others.contains(QStringLiteral("glimmet_de.ts")));
        for (const QString& table : others) {
            const QSet<QString> present = keys(tables.filePath(table));
            // subtract() changes the set it is called on, so it works on a copy and the next table
            // meets the full English set. English {a, b, c} less present {a, c, d} leaves {b}:
            // extra keys are not reported.
            QStringList missing = QSet<QString>(english).subtract(present).values();
            // A QSet has no fixed order; sorting keeps the failure message the same between runs.
            missing.sort();
            QVERIFY2(missing.isEmpty(),
                     qPrintable(table + QStringLiteral(" lacks ") + missing.join(u' ')));
        }
    }

    void germanTexts()
    {
        QCOMPARE(Strings::text("t_qrcodes"), QStringLiteral("QR-Codes"));
        QCOMPARE(Strings::text("b_cancel"), QStringLiteral("Abbrechen"));
        QCOMPARE(Strings::text("t_settings"), QStringLiteral("Einstellungen"));
        // A document's reasons are in the user's language too.
        const DocumentReader::Result broken =
            DocumentReader::read(QByteArray("%PDF-1.7\nbroken"), DocumentReader::Format::Pdf);
        QCOMPARE(broken.error,
                 QStringLiteral("keine lesbare PDF-Datei (beschädigt oder unvollständig)"));
    }

    void mainScreensInGerman()
    {
        // The unique_ptr owns the controller, also when a check returns early; tabs below only
        // borrows it.
        std::unique_ptr<ViewController> main(
            Storyboard::main().instantiateViewController(QStringLiteral("Main")));
        auto* tabs = qobject_cast<QRTabBarController*>(main.get());
        QVERIFY(tabs);
        tabs->resize(390, 844);
        tabs->loadViewIfNeeded();
        QStringList titles;
        for (const TabBarItem* item : tabs->tabBar()->items())
            titles << item->title();
        // The order counts too, and the middle tab must have an empty title.
        QCOMPARE(titles,
                 (QStringList{QStringLiteral("QR-Codes"), QStringLiteral("Strichcodes"), QString(),
                              QStringLiteral("Karte"), QStringLiteral("Einstellungen")}));
    }

    // A count takes the plural form of the table's language, through the installed tables
    // (German over English) as well as in each table.
    void countsTakeTheirPluralForm_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QByteArray>("key");
        QTest::addColumn<int>("n");
        QTest::addColumn<QString>("text");
        QTest::newRow("en one deleted")
            << "en" << QByteArray("t_codes_deleted") << 1 << QStringLiteral("1 code deleted");
        QTest::newRow("en three deleted")
            << "en" << QByteArray("t_codes_deleted") << 3 << QStringLiteral("3 codes deleted");
        QTest::newRow("en delete one")
            << "en" << QByteArray("msg_delete_codes") << 1
            << QStringLiteral("Delete 1 code? You can undo this for a few seconds.");
        QTest::newRow("en one selected")
            << "en" << QByteArray("t_n_selected") << 1 << QStringLiteral("1 selected");
        QTest::newRow("de one deleted")
            << "de" << QByteArray("t_codes_deleted") << 1 << QStringLiteral("1 Code gelöscht");
        QTest::newRow("de three deleted")
            << "de" << QByteArray("t_codes_deleted") << 3 << QStringLiteral("3 Codes gelöscht");
        QTest::newRow("de delete one") << "de" << QByteArray("msg_delete_codes") << 1
                                       << QStringLiteral("1 Code löschen? Das lässt sich einige "
                                                         "Sekunden lang rückgängig machen.");
    }

    void countsTakeTheirPluralForm()
    {
        QFETCH(QString, table);
        QFETCH(QByteArray, key);
        QFETCH(int, n);
        QFETCH(QString, text);
        // Loaded but not installed, so this table answers alone, with no other language beneath
        // it.
        QTranslator translator;
        QVERIFY(translator.load(QStringLiteral(":/i18n/glimmet_%1.qm").arg(table)));
        // QTranslator picks the form for n but leaves "%n" in the text, so the number is put in
        // here: for n = 3, "%n" becomes "3".
        QCOMPARE(translator.translate(nullptr, key.constData(), nullptr, n)
                     .replace(QStringLiteral("%n"), QString::number(n)),
                 text);
        // The installed tables answer in German, so only the German rows can be compared through
        // Strings.
        if (table == QLatin1String("de"))
            QCOMPARE(Strings::text(key.constData(), n), text);
    }

    // The English texts use one spelling, the American one of the keys ("b_favorite").
    void englishTextsSpellAmerican()
    {
        QFile file(GlimmetTest::sourcePath(QStringLiteral("resources/translations/glimmet_en.ts")));
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The back-reference ties the closing tag to the opening one. A translation that holds
        // numerusform elements does not match itself, but each form inside does.
        static const QRegularExpression text(
            QStringLiteral("<(source|translation|numerusform)>([^<]*)</\\1>"));
        // The stems match at the start of a word and \w* takes the rest, so "customis" reports
        // "customised" whole.
        static const QRegularExpression british(
            QStringLiteral("\\b(colour|favourite|centre|grey|cancelled|customis|recognis|"
                           "behaviour|licence|dialogue)\\w*"),
            QRegularExpression::CaseInsensitiveOption);
        QStringList found;
        const QString all = QString::fromUtf8(file.readAll());
        for (auto match = text.globalMatch(all); match.hasNext();) {
            const QString words = match.next().captured(2);
            for (auto word = british.globalMatch(words); word.hasNext();)
                found << word.next().captured(0);
        }
        QVERIFY2(found.isEmpty(), qPrintable(found.join(QStringLiteral(", "))));
    }

private:
    // Gives the distinct message ids of a .ts file, or an empty set if it cannot be opened. The id
    // must be the first attribute; others may follow it.
    static QSet<QString> keys(const QString& path)
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return {};
        QSet<QString> ids;
        static const QRegularExpression id(QStringLiteral("<message id=\"([^\"]+)\"[^>]*>"));
        for (auto match = id.globalMatch(QString::fromUtf8(file.readAll())); match.hasNext();)
            ids.insert(match.next().captured(1));
        return ids;
    }
};

GLIMMET_TEST_MAIN(TestTranslations)
#include "tst_translations.moc"
