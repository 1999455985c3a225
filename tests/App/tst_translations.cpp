/*
 * Looks at the translations from two sides: the table sources are read as text and their message
 * ids compared, and the running program is asked for its German texts, from single strings to the
 * titles of the tab bar. initTestCase prepares the second part and its order counts: locale,
 * string table, then screens.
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
        // Comes after the default locale is set; the other way round, the machine's own language
        // would pick the table.
        Strings::install();
        MainStoryboard::registerScreens();
    }

    void everyTableHasEveryKey()
    {
        const QDir tables(GlimmetTest::sourcePath(QStringLiteral("resources/translations")));
        const QSet<QString> english = keys(tables.filePath(QStringLiteral("glimmet_en.ts")));
        // keys gives an empty set for a file it cannot open, and no table could lack a key of an
        // empty set. This keeps the test from passing that way.
        QVERIFY(english.size() > 100);
        // The pattern drops exactly glimmet_en.ts from the list, so glimmet_de.ts, for example,
        // stays.
        const QStringList others =
            tables.entryList({QStringLiteral("glimmet_*.ts")}, QDir::Files)
                .filter(QRegularExpression(QStringLiteral("^(?!glimmet_en\\.ts$)")));
        // With an empty list the loop below would check nothing and still pass.
        QVERIFY(others.contains(QStringLiteral("glimmet_de.ts")));
        for (const QString& table : others) {
            const QSet<QString> present = keys(tables.filePath(table));
            // Only keys missing from the other table are found; extra ones go unreported. subtract
            // changes the set it is called on, hence the copy.
            QStringList missing = QSet<QString>(english).subtract(present).values();
            // A QSet has no fixed order, so sorting keeps the message the same from run to run.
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
        std::unique_ptr<ViewController> main(
            Storyboard::main().instantiateViewController(QStringLiteral("Main")));
        auto* tabs = qobject_cast<QRTabBarController*>(main.get());
        QVERIFY(tabs);
        tabs->resize(390, 844);
        // Builds the tab bar without showing a window.
        tabs->loadViewIfNeeded();
        QStringList titles;
        for (const TabBarItem* item : tabs->tabBar()->items())
            titles << item->title();
        // The third title is empty because the middle item is blank.
        QCOMPARE(titles,
                 (QStringList{QStringLiteral("QR-Codes"), QStringLiteral("Strichcodes"), QString(),
                              QStringLiteral("Karte"), QStringLiteral("Einstellungen")}));
    }

private:
    // Collects the ids by pattern, without parsing the XML: a line with <message id="b_cancel">
    // yields b_cancel. An id that occurs twice counts once.
    static QSet<QString> keys(const QString& path)
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return {};
        QSet<QString> ids;
        static const QRegularExpression id(QStringLiteral("<message id=\"([^\"]+)\">"));
        for (auto match = id.globalMatch(QString::fromUtf8(file.readAll())); match.hasNext();)
            ids.insert(match.next().captured(1));
        return ids;
    }
};

GLIMMET_TEST_MAIN(TestTranslations)
#include "tst_translations.moc"
