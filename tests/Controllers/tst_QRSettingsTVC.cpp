#include "App/MainStoryboard.h"
#include "Controllers/LinkOpener.h"
#include "Controllers/QRNavigationController.h"
#include "Controllers/QRSettingsTVC.h"
#include "Kit/Animation/Animator.h"
#include "Kit/Navigation/AppWindow.h"
#include "Kit/Popups/AlertController.h"
#include "Kit/Popups/FQValuePicker.h"
#include "Kit/Popups/SharePresenter.h"
#include "Managers/MBHapticManager.h"
#include "Platform/Settings.h"
#include "Platform/Strings.h"
#include "Views/QRSettingsCell.h"
#include "fakes/Controllers/UrlRecorder.h"
#include "fakes/Kit/Popups/RecordingSharePresenter.h"
#include "support/GlimmetTest.h"

#include <QInputDialog>
#include <QLabel>
#include <QRegularExpression>
#include <QStyle>

namespace {

struct Screen
{
    AppWindow window;
    QRNavigationController* navigation;
    QRSettingsTVC* settings;

    Screen()
    {
        settings = new QRSettingsTVC;
        navigation = new QRNavigationController(settings);
        window.setRootViewController(navigation);
        window.resize(390, 1400);
        window.show();
        settings->tableView()->layoutIfNeeded();
    }

    QRSettingsCell* cell(int section, int row)
    {
        settings->tableView()->layoutIfNeeded();
        return qobject_cast<QRSettingsCell*>(
            settings->tableView()->cellForRow(IndexPath{section, row}));
    }
    void select(int section, int row)
    {
        settings->didSelectRow(settings->tableView(), IndexPath{section, row});
    }
    QString subtitle(int section, int row)
    {
        settings->tableView()->reloadData();
        QRSettingsCell* c = cell(section, row);
        return c ? c->labelSubtitle()->text() : QStringLiteral("<no cell>");
    }
};

} // namespace

class TestQRSettingsTVC : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        Strings::install();
        Animator::setInstant(true);
        MainStoryboard::registerScreens();
    }

    void cleanup() { AlertController::setPresentationHook({}); }

    void rowsInTheirSections_data()
    {
        QTest::addColumn<int>("section");
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("icon");
        QTest::addColumn<bool>("disclosure");
        QTest::newRow("share") << 0 << 0 << "t_share"
                               << "ic_settings_share" << true;
        QTest::newRow("rate") << 1 << 0 << "t_rate"
                              << "ic_settings_appstore" << true;
        QTest::newRow("visit") << 1 << 1 << "t_visit_veltrop"
                               << "ic_settings_visit" << true;
        QTest::newRow("version") << 1 << 2 << "t_version"
                                 << "ic_settings_version" << false;
        QTest::newRow("permissions") << 2 << 0 << "t_permissions"
                                     << "ic_settings_permissions" << true;
        QTest::newRow("haptics") << 2 << 7 << "t_haptics"
                                 << "ic_settings_haptics" << false;
    }
    void rowsInTheirSections()
    {
        QFETCH(int, section);
        QFETCH(int, row);
        QFETCH(QString, title);
        QFETCH(QString, icon);
        QFETCH(bool, disclosure);
        Screen screen;
        QCOMPARE(screen.settings->title(), Strings::text("t_settings"));
        QCOMPARE(screen.settings->tableView()->numberOfSections(), 3);
        QCOMPARE(screen.settings->titleForHeader(screen.settings->tableView(), 2),
                 Strings::text("t_privacy"));
        QRSettingsCell* cell = screen.cell(section, row);
        QVERIFY(cell);
        QCOMPARE(cell->reuseIdentifier(), QStringLiteral("FKCellBasic"));
        QCOMPARE(cell->labelTitle()->text(), Strings::text(title.toLatin1().constData()));
        QCOMPARE(cell->imageViewIcon()->imageName(), icon);
        QCOMPARE(cell->accessory() == QRSettingsCell::Accessory::DisclosureIndicator, disclosure);
        QCOMPARE(cell->labelSubtitle()->textColor(), QColor(41, 148, 255));
    }

    // Rows with long subtitles (the look-up service, the tile server) keep their chevron in
    // the column of the others, inside the row.
    void chevronsStandInOneColumn()
    {
        Screen screen;
        TableView* table = screen.settings->tableView();
        QList<int> rights;
        QStringList where;
        for (int section = 0; section < table->numberOfSections(); ++section) {
            for (int row = 0; row < table->numberOfRows(section); ++row) {
                QRSettingsCell* cell = screen.cell(section, row);
                QVERIFY(cell);
                if (cell->accessory() != QRSettingsCell::Accessory::DisclosureIndicator)
                    continue;
                auto* chevron = cell->findChild<QLabel*>(QStringLiteral("accessory"));
                QVERIFY(chevron && chevron->isVisibleTo(cell));
                const QRect box(chevron->mapTo(cell, QPoint()), chevron->size());
                QVERIFY2(cell->rect().contains(box), qPrintable(cell->labelTitle()->text()));
                // Where the glyph is drawn: its box and its alignment in the box both count.
                const QSize drawn(chevron->fontMetrics().horizontalAdvance(chevron->text()),
                                  chevron->fontMetrics().height());
                const int glyph =
                    QStyle::alignedRect(Qt::LeftToRight, chevron->alignment(), drawn, box)
                        .center()
                        .x();
                rights << glyph;
                where << QStringLiteral("%1: %2").arg(cell->labelTitle()->text()).arg(glyph);
            }
        }
        QVERIFY(rights.size() >= 6);
        QVERIFY2(
            std::all_of(rights.begin(), rights.end(), [&](int r) { return r == rights.first(); }),
            qPrintable(where.join(QStringLiteral("; "))));
    }

    void versionRowShowsVersionAndBuildAndIsInert()
    {
        Screen screen;
        const QString text = QRSettingsTVC::versionText();
        QVERIFY2(QRegularExpression(QStringLiteral("^\\d+\\.\\d+(\\.\\d+)? \\(\\d+\\)$"))
                     .match(text)
                     .hasMatch(),
                 qPrintable(text));
        QVERIFY(text.startsWith(QStringLiteral(GLIMMET_VERSION " (")));
        QCOMPARE(screen.subtitle(1, 2), text);
        QVERIFY(!screen.settings->shouldHighlightRow(screen.settings->tableView(), {1, 2}));
        screen.select(1, 2);
        QVERIFY(!screen.settings->presentedViewController());
    }

    void linkRowsOpenTheirAddresses()
    {
        UrlRecorder recorder;
        auto sharing = std::make_unique<RecordingSharePresenter>();
        RecordingSharePresenter* shares = sharing.get();
        SharePresenter::setCurrent(std::move(sharing));
        Settings::shared().setValue(Settings::Key::MakerPage,
                                    QStringLiteral("https://maker.example"));
        Screen screen;
        screen.select(0, 0);
        screen.select(1, 0);
        screen.select(1, 1);
        QCOMPARE(shares->requests.size(), 1);
        QCOMPARE(shares->requests.first().url,
                 QUrl(Settings::shared().text(Settings::Key::WebAddress)));
        QCOMPARE(recorder.opened,
                 (QList<QUrl>{QUrl(QStringLiteral("appstream://com.veltrop.Glimmet")),
                              QUrl(QStringLiteral("https://maker.example"))}));
        QVERIFY(!screen.settings->tableView()->indexPathForSelectedRow());
        SharePresenter::setCurrent(nullptr);
    }

    // An address no program takes says so on screen, with the address.
    void linkRowsThatNothingOpensSaySo_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("address");
        QTest::newRow("rate") << 0 << QStringLiteral("appstream://com.veltrop.Glimmet");
        QTest::newRow("website") << 1 << QStringLiteral("https://maker.example");
    }

    void linkRowsThatNothingOpensSaySo()
    {
        QFETCH(int, row);
        QFETCH(QString, address);
        QList<QUrl> tried;
        setURLOpenHandler([&tried](const QUrl& url) {
            tried << url;
            return false;
        });
        QList<QPointer<AlertController>> alerts;
        AlertController::setPresentationHook(
            [&alerts](AlertController* alert) { alerts << alert; });
        Settings::shared().setValue(Settings::Key::MakerPage,
                                    QStringLiteral("https://maker.example"));
        Screen screen;
        screen.select(1, row);
        setURLOpenHandler({});
        QCOMPARE(tried, QList<QUrl>{QUrl(address)});
        QCOMPARE(alerts.size(), 1);
        QCOMPARE(alerts.first()->title(), Strings::text("t_error"));
        QCOMPARE(alerts.first()->message(),
                 Strings::text("msg_cannot_open_link").arg(QUrl(address).toDisplayString()));
        QCOMPARE(alerts.first()->actions().size(), 1);
    }

    void switchesFlipTheirSettings_data()
    {
        QTest::addColumn<int>("row");
        QTest::newRow("address look-up") << int(QRSettingsTVC::geocoder);
        QTest::newRow("map tiles") << int(QRSettingsTVC::mapTiles);
        QTest::newRow("haptics") << int(QRSettingsTVC::haptics);
        QTest::newRow("scan sound") << int(QRSettingsTVC::scanSound);
    }
    void switchesFlipTheirSettings()
    {
        QFETCH(int, row);
        const auto isOn = [row] {
            switch (row) {
            case QRSettingsTVC::geocoder:
                return Settings::shared().flag(Settings::Key::GeocoderEnabled);
            case QRSettingsTVC::mapTiles:
                return Settings::shared().flag(Settings::Key::MapTilesEnabled);
            case QRSettingsTVC::scanSound:
                return Settings::shared().flag(Settings::Key::ScanSound);
            default:
                return !MBHapticManager::shared().hapticOff();
            }
        };
        Screen screen;
        QVERIFY(isOn()); // every switch starts on
        QCOMPARE(screen.subtitle(2, row), Strings::text("t_on"));
        screen.select(2, row);
        QVERIFY(!isOn());
        QCOMPARE(screen.subtitle(2, row), Strings::text("t_off"));
        screen.select(2, row);
        QVERIFY(isOn());
    }

    void textSettingsAcceptOnlyWhatTheirFeatureCanUse_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("entered");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("endpoint https")
            << int(QRSettingsTVC::geocoderEndpoint) << "https://geo.example/reverse" << true;
        QTest::newRow("endpoint not a web address")
            << int(QRSettingsTVC::geocoderEndpoint) << "file:///etc/passwd" << false;
        QTest::newRow("endpoint empty") << int(QRSettingsTVC::geocoderEndpoint) << "" << false;
        QTest::newRow("tiles with placeholders")
            << int(QRSettingsTVC::mapTileServer) << "https://t.example/{z}/{x}/{y}.png" << true;
        QTest::newRow("tiles without placeholders")
            << int(QRSettingsTVC::mapTileServer) << "https://t.example/tile.png" << false;
        QTest::newRow("folder absolute")
            << int(QRSettingsTVC::contactsFolder) << "/home/u/cards" << true;
        QTest::newRow("folder relative") << int(QRSettingsTVC::contactsFolder) << "cards" << false;
        QTest::newRow("folder empty = standard")
            << int(QRSettingsTVC::contactsFolder) << "" << true;
    }
    void textSettingsAcceptOnlyWhatTheirFeatureCanUse()
    {
        QFETCH(int, row);
        QFETCH(QString, entered);
        QFETCH(bool, accepted);
        QList<QString> errors;
        AlertController::setPresentationHook([&errors](AlertController* alert) {
            errors << alert->message();
            alert->deleteLater();
        });
        Screen screen;
        const QString before = screen.subtitle(2, row);
        screen.select(2, row);
        QInputDialog* editor = screen.settings->openEditor();
        QVERIFY(editor);
        editor->setTextValue(entered);
        editor->accept();
        QCOMPARE(errors.isEmpty(), accepted);
        const QString after = screen.subtitle(2, row);
        if (accepted)
            QCOMPARE(after, entered.isEmpty() ? Strings::text("t_default") : entered);
        else
            QCOMPARE(after, before);
    }

    void backendPickerStoresTheChoice()
    {
        Screen screen;
        screen.select(2, QRSettingsTVC::contactsBackend);
        FQValuePicker* picker = screen.settings->backendPicker();
        QCOMPARE(picker->items(), QList<QStringList>{QRSettingsTVC::contactsBackends()});
        QCOMPARE(picker->selectedIndexes(), QList<int>{0});
        screen.settings->valuePickerDidFinish(picker, {2}, {QStringLiteral("vdir")});
        QCOMPARE(Settings::shared().text(Settings::Key::ContactsBackend), QStringLiteral("vdir"));
        QCOMPARE(screen.subtitle(2, QRSettingsTVC::contactsBackend), QStringLiteral("vdir"));
    }

    void permissionsRowPushesThePermissionsPage()
    {
        Screen screen;
        screen.select(2, QRSettingsTVC::permissions);
        QCOMPARE(screen.navigation->topViewController()->storyboardIdentifier(),
                 QStringLiteral("QRPermissionsTVC"));
    }
};

GLIMMET_TEST_MAIN(TestQRSettingsTVC)
#include "tst_QRSettingsTVC.moc"
