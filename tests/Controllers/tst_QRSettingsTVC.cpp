#include "App/MainStoryboard.h"
#include "Controllers/LinkOpener.h"
#include "Controllers/QRNavigationController.h"
#include "Controllers/QRSettingsTVC.h"
#include "Kit/Animation/Animator.h"
#include "Kit/Drawing/Appearance.h"
#include "Kit/Drawing/Layer.h"
#include "Kit/Navigation/AppWindow.h"
#include "Kit/Popups/AlertController.h"
#include "Kit/Popups/FQValuePicker.h"
#include "Kit/Popups/FolderBrowser.h"
#include "Kit/Popups/ModalLayer.h"
#include "Kit/Popups/SharePresenter.h"
#include "Kit/Popups/TextFieldSheet.h"
#include "Managers/MBHapticManager.h"
#include "Platform/Settings.h"
#include "Platform/Strings.h"
#include "Views/QRSettingsCell.h"
#include "fakes/Controllers/UrlRecorder.h"
#include "fakes/Kit/Popups/RecordingSharePresenter.h"
#include "support/GlimmetTest.h"

#include <QFileSystemModel>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QRegularExpression>
#include <QStyle>
#include <QTemporaryDir>

namespace {

// The screen under test, nested as settings inside navigation inside the window. The two raw
// pointers are handed on during construction and never deleted here; tests use them only while the
// Screen is in scope.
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
        // Showing the window matters beyond layout: QWidget::isVisible() is true only when all
        // ancestors are shown, and titleOnlyRowsCentreTheirTitle relies on it. The forced layout
        // afterwards works with the size set above.
        window.show();
        settings->tableView()->layoutIfNeeded();
    }

    // Lays the table out first so that a reload just requested has taken effect. The result is
    // null when there is no cell at that position or it is of another class, so callers check it
    // before use.
    QRSettingsCell* cell(int section, int row)
    {
        settings->tableView()->layoutIfNeeded();
        return qobject_cast<QRSettingsCell*>(
            settings->tableView()->cellForRow(IndexPath{section, row}));
    }
    // Calls the selection method directly, with no mouse event. Whether the row would accept a
    // highlight is not asked here, which is why the version row test checks that separately.
    void select(int section, int row)
    {
        settings->didSelectRow(settings->tableView(), IndexPath{section, row});
    }
    QString subtitle(int section, int row)
    {
        // Reloading first makes the cell take its text from the current settings instead of
        // showing what it held before a change. With no cell, the marker text makes the comparison
        // fail readably instead of dereferencing null.
        settings->tableView()->reloadData();
        QRSettingsCell* c = cell(section, row);
        return c ? c->labelSubtitle()->text() : QStringLiteral("<no cell>");
    }
};

} // namespace

// Qt Test calls the private slots in the order they are declared, and pairs a slot with the one of
// the same name ending in _data.
class TestQRSettingsTVC : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this once, before the first test. Expected texts are looked up through Strings,
    // and instant animation lets tests check many results straight after an action.
    void initTestCase()
    {
        Strings::install();
        Animator::setInstant(true);
        MainStoryboard::registerScreens();
    }

    // Runs after every test function and every data row, also after a failure. The hook set in
    // linkRowsThatNothingOpensSaySo refers to a local list, so it must not outlive that test.
    void cleanup() { AlertController::setPresentationHook({}); }

    // Positions are written as plain numbers, which pins the order of the rows: moving a row fails
    // here, whereas tests that use the enum constants would follow it. The title column holds a
    // string key, not the text shown.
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
        // Compares two booleans, so a data row with false only demands that the accessory is
        // something other than the chevron.
        QCOMPARE(cell->accessory() == QRSettingsCell::Accessory::DisclosureIndicator, disclosure);
        QCOMPARE(cell->labelSubtitle()->textColor(), QColor(41, 148, 255));
    }

    // Rows with long subtitles (the look-up service, the tile server) keep their chevron in
    // the column of the others, inside the row.
    void chevronsStandInOneColumn()
    {
        Screen screen;
        TableView* table = screen.settings->tableView();
        // Collects the horizontal centre of each drawn chevron, while the list below pairs it with
        // the row's title for the failure message.
        QList<int> rights;
        QStringList where;
        for (int section = 0; section < table->numberOfSections(); ++section) {
            for (int row = 0; row < table->numberOfRows(section); ++row) {
                QRSettingsCell* cell = screen.cell(section, row);
                QVERIFY(cell);
                if (cell->accessory() != QRSettingsCell::Accessory::DisclosureIndicator)
                    continue;
                // isVisibleTo(cell) asks whether the label would show if the cell did, so the
                // answer does not depend on the state of the window.
                auto* chevron = cell->findChild<QLabel*>(QStringLiteral("accessory"));
                QVERIFY(chevron && chevron->isVisibleTo(cell));
                // The label's box in the cell's coordinates, which makes boxes from different rows
                // comparable. It must lie wholly inside the cell, so a chevron pushed past the
                // edge by a long subtitle fails.
                const QRect box(chevron->mapTo(cell, QPoint()), chevron->size());
                QVERIFY2(cell->rect().contains(box), qPrintable(cell->labelTitle()->text()));
                // Where the glyph is drawn: its box and its alignment in the box both count.
                const QSize drawn(chevron->fontMetrics().horizontalAdvance(chevron->text()),
                                  chevron->fontMetrics().height());
                // Works out where the glyph lands within its box. In a box 20 wide starting at x
                // 300, a glyph 8 wide aligned right spans 312 to 319 and has its centre at 315;
                // aligned left it would be at 303. Equal boxes with different alignments are
                // therefore still told apart.
                const int glyph =
                    QStyle::alignedRect(Qt::LeftToRight, chevron->alignment(), drawn, box)
                        .center()
                        .x();
                rights << glyph;
                where << QStringLiteral("%1: %2").arg(cell->labelTitle()->text()).arg(glyph);
            }
        }
        // Guards the next check, since all_of over an empty list is true and would pass with no
        // chevrons found.
        QVERIFY(rights.size() >= 6);
        QVERIFY2(
            std::all_of(rights.begin(), rights.end(), [&](int r) { return r == rights.first(); }),
            qPrintable(where.join(QStringLiteral("; "))));
    }

    void versionRowShowsVersionAndBuildAndIsInert()
    {
        Screen screen;
        const QString text = QRSettingsTVC::versionText();
        // Accepts two or three number groups and a build number in brackets: "1.2 (34)" and "1.2.3
        // (34)" match, "1.2" alone does not.
        QVERIFY2(QRegularExpression(QStringLiteral("^\\d+\\.\\d+(\\.\\d+)? \\(\\d+\\)$"))
                     .match(text)
                     .hasMatch(),
                 qPrintable(text));
        // The macro must expand to a string literal, because it is joined to the one beside it.
        // The trailing space and bracket stop version 1.2 from matching a text that begins with
        // 1.2.3.
        QVERIFY(text.startsWith(QStringLiteral(GLIMMET_VERSION " (")));
        QCOMPARE(screen.subtitle(1, 2), text);
        // Inert means two things: the row refuses the highlight, and choosing it anyway presents
        // nothing.
        QVERIFY(!screen.settings->shouldHighlightRow(screen.settings->tableView(), {1, 2}));
        screen.select(1, 2);
        QVERIFY(!screen.settings->presentedViewController());
    }

    void linkRowsOpenTheirAddresses()
    {
        UrlRecorder recorder;
        auto sharing = std::make_unique<RecordingSharePresenter>();
        // Ownership moves to SharePresenter on the next line, so this plain pointer is kept for
        // reading the requests. It must not be used after setCurrent(nullptr) at the end of the
        // test.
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
        // The whole list is compared, order included: the rate row's address, then the website's.
        // The share row must add nothing here, as its address goes to the share presenter instead.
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
        // Returning false reports that nothing took the address, which leads to the alert checked
        // below. The handler refers to the local list, so it has to be removed before the list
        // goes out of scope.
        setURLOpenHandler([&tried](const QUrl& url) {
            tried << url;
            return false;
        });
        // QPointer turns null when an alert is destroyed, so the list never holds a dangling
        // pointer, and its size still counts each presentation.
        QList<QPointer<AlertController>> alerts;
        AlertController::setPresentationHook(
            [&alerts](AlertController* alert) { alerts << alert; });
        Settings::shared().setValue(Settings::Key::MakerPage,
                                    QStringLiteral("https://maker.example"));
        Screen screen;
        screen.select(1, row);
        // Removed before the first check because a failing QCOMPARE returns from the function at
        // once and would skip any later reset.
        setURLOpenHandler({});
        // Exactly one attempt is expected, so a second try at the same address would fail.
        QCOMPARE(tried, QList<QUrl>{QUrl(address)});
        QCOMPARE(alerts.size(), 1);
        QCOMPARE(alerts.first()->title(), Strings::text("t_error"));
        QCOMPARE(alerts.first()->message(),
                 Strings::text("msg_cannot_open_link").arg(QUrl(address).toDisplayString()));
        QCOMPARE(alerts.first()->actions().size(), 1);
    }

    // The casts to int are needed because a value fed to a test table must have exactly the type
    // its column was declared with.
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
        // Reads the state behind the row instead of its text. Haptics falls to the default branch
        // and is negated, because the manager reports whether haptics are off.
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
        // The second choice proves that the row toggles both ways, and leaves the shared setting
        // on, as it was found.
        screen.select(2, row);
        QVERIFY(isOn());
    }

    // Each refused entry breaks one rule: an endpoint that is not a web address or is empty, a
    // tile address without the z, x and y placeholders, a relative folder. Emptiness is judged by
    // field: refused for the endpoint, accepted for the folder, where it stands for the standard
    // one.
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
        Screen screen;
        screen.window.activateWindow();
        // Keyboard focus needs an active window; without this wait the focusWidget() check below
        // could see null.
        QVERIFY(QTest::qWaitForWindowActive(&screen.window));
        const QString before = screen.subtitle(2, row);
        screen.select(2, row);
        // A sheet inside the window, not a window of its own.
        QPointer<TextFieldSheet> editor = screen.settings->openEditor();
        QVERIFY(editor);
        QVERIFY(!editor->isWindow());
        QCOMPARE(editor->window(), &screen.window);
        QCOMPARE(ModalLayer::shownCard(&screen.window), editor.data());
        QCOMPARE(QApplication::focusWidget(), editor->field());
        editor->field()->setText(entered);
        // Return in the field submits the sheet, so this passes through the same validation as
        // typing would.
        QTest::keyClick(editor->field(), Qt::Key_Return);
        const QString after = screen.subtitle(2, row);
        if (accepted) {
            QCOMPARE(after, entered.isEmpty() ? Strings::text("t_default") : entered);
            // Both outcomes count as closed: the sheet may already be destroyed, which empties the
            // QPointer, or may still be on its way out.
            QVERIFY(!editor || editor->isDismissing());
        } else {
            // Refused: the reason shows in the sheet, which keeps what was typed.
            QCOMPARE(after, before);
            // Here the sheet has to exist and stay open, hence "and" where the accepted branch has
            // "or". The checks after it use the pointer.
            QVERIFY(editor && !editor->isDismissing());
            QVERIFY(!editor->error().isEmpty());
            QCOMPARE(editor->field()->text(), entered);
            // Escape abandons the refused entry; the subtitle is read once more to show that
            // closing did not store it.
            QTest::keyClick(editor->field(), Qt::Key_Escape);
            QVERIFY(!editor || editor->isDismissing());
            QCOMPARE(screen.subtitle(2, row), before);
        }
    }

    // The editors take the window's appearance.
    void editorSheetFollowsTheAppearance_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::newRow("light") << false;
        QTest::newRow("dark") << true;
    }
    void editorSheetFollowsTheAppearance()
    {
        QFETCH(bool, dark);
        Screen screen;
        // The palette is set before the row is chosen, so the sheet is created in a window that
        // already has the wanted appearance.
        screen.window.setPalette(Appearance::palette(dark));
        screen.window.resize(360, 640);
        screen.select(2, QRSettingsTVC::mapTileServer);
        TextFieldSheet* editor = screen.settings->openEditor();
        QVERIFY(editor);
        // Retries while events are processed, so the picture below is taken of a sheet that
        // reports itself shown.
        QTRY_VERIFY(editor->isShown());
        QVERIFY(editor->width() <= 360);
        const QImage shot = editor->grab().toImage();
        // Samples one pixel, halfway across and six below the top of the picture. A lightness of
        // 0.1 counts as dark and 0.9 as light, and the result must agree with the data row.
        const QColor middle = shot.pixelColor(shot.width() / 2, 6);
        QCOMPARE(middle.lightnessF() < 0.5, dark);
    }

    // Where the desktop has no file chooser (a test's bus has none), the folder is chosen
    // inside the sheet.
    void contactsFolderIsChosenInTheSheet()
    {
        // The directory and its contents are removed when this object goes out of scope. mkpath
        // creates both cards and the family folder inside it.
        QTemporaryDir root;
        QVERIFY(QDir(root.path()).mkpath(QStringLiteral("cards/family")));
        Screen screen;
        screen.select(2, QRSettingsTVC::contactsFolder);
        TextFieldSheet* editor = screen.settings->openEditor();
        QVERIFY(editor);
        // The text in the field decides where the browser opens, as the folder check below shows.
        editor->field()->setText(root.path());
        auto* choose = editor->findChild<QPushButton*>(QStringLiteral("chooseFolder"));
        QVERIFY(choose);
        choose->click();
        // The cast gives null if the sheet has no extension or one of another kind, so the check
        // after it proves the browser is inside the sheet.
        auto* browser = qobject_cast<FolderBrowser*>(editor->extension());
        QVERIFY(browser);
        QCOMPARE(browser->folder(), root.path());
        // Into cards with the keyboard, then take it.
        QFileSystemModel* model = browser->model();
        // QFileSystemModel reads directories in the background, so the entry may not be there yet;
        // the check repeats until it is valid or time runs out.
        QTRY_VERIFY(model->index(root.filePath(QStringLiteral("cards"))).isValid());
        browser->list()->setCurrentIndex(model->index(root.filePath(QStringLiteral("cards"))));
        // Return in the list only steps into the folder. The sheet must stay open and the choice
        // is not taken until the button is clicked.
        QTest::keyClick(browser->list(), Qt::Key_Return);
        QCOMPARE(browser->folder(), root.filePath(QStringLiteral("cards")));
        QVERIFY(!editor->isDismissing());
        // Taking the folder copies its path into the field and removes the browser from the sheet.
        // The setting is checked only after save(), which must report success.
        browser->chooseButton()->click();
        QCOMPARE(editor->field()->text(), root.filePath(QStringLiteral("cards")));
        QVERIFY(!editor->extension());
        QVERIFY(editor->save());
        QCOMPARE(Settings::shared().text(Settings::Key::ContactsFolder),
                 root.filePath(QStringLiteral("cards")));
    }

    void backendPickerStoresTheChoice()
    {
        Screen screen;
        screen.select(2, QRSettingsTVC::contactsBackend);
        FQValuePicker* picker = screen.settings->backendPicker();
        // The outer list holds columns and the inner one the entries of a column. With a single
        // column, the selected index list {0} means its first entry, Automatic.
        QCOMPARE(picker->items(), (QList<QStringList>{{"Automatic", "Evolution address book",
                                                       "A folder of vCard files"}}));
        QCOMPARE(picker->selectedIndexes(), QList<int>{0});
        // Reports the choice directly instead of operating the picker: index 2 in the only column,
        // with "vdir" as its value. That value is what gets stored, while the row shows the
        // readable label.
        screen.settings->valuePickerDidFinish(picker, {2}, {QStringLiteral("vdir")});
        QCOMPARE(Settings::shared().text(Settings::Key::ContactsBackend), QStringLiteral("vdir"));
        QCOMPARE(screen.subtitle(2, QRSettingsTVC::contactsBackend),
                 QStringLiteral("A folder of vCard files"));
    }

    // Every row's icon stands out from the row in both appearances.
    void rowIconsShow_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::newRow("light") << false;
        QTest::newRow("dark") << true;
    }
    void rowIconsShow()
    {
        QFETCH(bool, dark);
        Screen screen;
        screen.window.setPalette(Appearance::palette(dark));
        TableView* table = screen.settings->tableView();
        // Reloads after the palette change so that the cells are set up under the new appearance
        // before they are pictured.
        table->reloadData();
        for (int section = 0; section < table->numberOfSections(); ++section) {
            for (int row = 0; row < table->numberOfRows(section); ++row) {
                QRSettingsCell* cell = screen.cell(section, row);
                QVERIFY(cell);
                const QRect icon(cell->imageViewIcon()->mapTo(cell, QPoint(0, 0)),
                                 cell->imageViewIcon()->size());
                // Pictures the cell, cropped to the icon's area, so the icon appears over the
                // row's own background.
                const QImage shot = cell->grab(icon).toImage();
                const QColor ground = Appearance::background(cell);
                int standingOut = 0;
                for (int y = 0; y < shot.height(); ++y)
                    for (int x = 0; x < shot.width(); ++x) {
                        const QColor c = shot.pixelColor(x, y);
                        // Adds one for a pixel whose summed channel difference from the background
                        // exceeds 120, since the comparison is made before the addition. On white,
                        // (200, 210, 220) differs by 55 + 45 + 35 = 135 and counts; (230, 230,
                        // 230) differs by 75 and does not.
                        standingOut += std::abs(c.red() - ground.red()) +
                                           std::abs(c.green() - ground.green()) +
                                           std::abs(c.blue() - ground.blue()) >
                                       120;
                    }
                // Asking for more than 20 pixels keeps a few stray ones from passing as an icon.
                QVERIFY2(standingOut > 20, qPrintable(cell->labelTitle()->text()));
            }
        }
    }

    // A row without a subtitle puts its title in the middle, beside the icon and chevron.
    void titleOnlyRowsCentreTheirTitle_data()
    {
        // The version row is the counterexample: it has a subtitle, so its title must sit above
        // the icon's centre.
        QTest::addColumn<int>("section");
        QTest::addColumn<int>("row");
        QTest::addColumn<bool>("hasSubtitle");
        QTest::newRow("share") << 0 << 0 << false;
        QTest::newRow("rate") << 1 << int(QRSettingsTVC::rate) << false;
        QTest::newRow("permissions") << 2 << int(QRSettingsTVC::permissions) << false;
        QTest::newRow("version") << 1 << int(QRSettingsTVC::version) << true;
    }
    void titleOnlyRowsCentreTheirTitle()
    {
        QFETCH(int, section);
        QFETCH(int, row);
        QFETCH(bool, hasSubtitle);
        Screen screen;
        QRSettingsCell* cell = screen.cell(section, row);
        QVERIFY(cell);
        QCOMPARE(cell->labelSubtitle()->isVisible(), hasSubtitle);
        // Vertical centre in the cell's coordinates. The halving rounds down, so a label at 12
        // with height 21 gives 22; rounding like this is why titles without a subtitle may be one
        // pixel off the icon.
        const auto middle = [cell](QWidget* w) {
            return w->mapTo(cell, QPoint(0, 0)).y() + w->height() / 2;
        };
        const int icon = middle(cell->imageViewIcon());
        const int title = middle(cell->labelTitle());
        if (hasSubtitle)
            QVERIFY(title < icon);
        else
            QVERIFY2(std::abs(title - icon) <= 1,
                     qPrintable(QStringLiteral("title %1, icon %2").arg(title).arg(icon)));
    }

    // Dragging off a held row lets it go: no grey is left behind.
    void dragOffARowLeavesNoHighlight()
    {
        Screen screen;
        QRSettingsCell* cell = screen.cell(2, QRSettingsTVC::geocoder);
        QVERIFY(cell);
        // Taken before the press, as the colour the row has to return to.
        const QColor resting = Appearance::background(cell);
        // Choosing this row would flip the setting, so comparing it at the end shows whether the
        // release was taken as a choice.
        const bool geocoder = Settings::shared().flag(Settings::Key::GeocoderEnabled);
        const QPoint start = cell->rect().center();
        QTest::mousePress(cell, Qt::LeftButton, {}, start);
        QVERIFY(cell->isHeld());
        QCOMPARE(Layer::of(cell->viewContainer())->backgroundColor(), FKCellBasic::heldColor());
        // A move changes no button, hence NoButton, but the left one is listed as still down,
        // which makes this a drag. sendEvent delivers it to the cell before returning, so the
        // release always comes after it.
        QMouseEvent move(QEvent::MouseMove, start + QPoint(0, 40),
                         cell->mapToGlobal(start + QPoint(0, 40)), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QApplication::sendEvent(cell, &move);
        QTest::mouseRelease(cell, Qt::LeftButton, {}, start + QPoint(0, 40));
        QVERIFY(!cell->isHeld());
        QCOMPARE(Layer::of(cell->viewContainer())->backgroundColor(), resting);
        // And nothing was chosen.
        QCOMPARE(Settings::shared().flag(Settings::Key::GeocoderEnabled), geocoder);
    }

    void permissionsRowPushesThePermissionsPage()
    {
        Screen screen;
        screen.select(2, QRSettingsTVC::permissions);
        // Read straight after the choice with no waiting, so the push has to change the top
        // controller at once.
        QCOMPARE(screen.navigation->topViewController()->storyboardIdentifier(),
                 QStringLiteral("QRPermissionsTVC"));
    }
};

// The test class declares Q_OBJECT in a source file, so the generated moc code is included below,
// after the full class definition it depends on.
GLIMMET_TEST_MAIN(TestQRSettingsTVC)
#include "tst_QRSettingsTVC.moc"
