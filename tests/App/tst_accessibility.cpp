/*
 * Walks the application's screens as assistive technology, the keyboard and a finger meet them,
 * and checks that controls have names, can be reached with Tab and are large enough to tap. The
 * screens come from one table, screens(), which three data-driven tests share. Each test builds
 * its screen through show(), which puts it in a phone-sized window and waits for the expected
 * controls, then inspects the accessibility tree or the widgets. The setup in initTestCase() has
 * to come first, since it registers the screens and replaces camera and contacts with fakes. Codes
 * made by one test stay in the shared context for the next.
 */
#include "App/MainStoryboard.h"
#include "Controllers/CodeScreen.h"
#include "Controllers/ContactPickerVC.h"
#include "Controllers/QRCodeTVC.h"
#include "Controllers/QRMapVC.h"
#include "Controllers/QRNavigationController.h"
#include "Controllers/QRScannerVC.h"
#include "Controllers/QRTabBarController.h"
#include "Extensions/CodeText.h"
#include "Kit/Animation/Animator.h"
#include "Kit/Drawing/Layer.h"
#include "Kit/Gestures/TouchTargets.h"
#include "Kit/Navigation/AppWindow.h"
#include "Kit/Navigation/Storyboard.h"
#include "Kit/Navigation/TabBar.h"
#include "Kit/Table/TableView.h"
#include "Kit/Table/TableViewCell.h"
#include "Model/AMCoreData.h"
#include "Model/Code.h"
#include "Model/ManagedObjectContext.h"
#include "Platform/ContactStore.h"
#include "Platform/Permissions.h"
#include "Platform/Settings.h"
#include "Platform/Strings.h"
#include "fakes/FakeCameraSource.h"
#include "fakes/Platform/FakeContactStore.h"
#include "support/GlimmetTest.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleInterface>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>
#include <functional>

namespace {

using ScreenMaker = std::function<ViewController*()>;

// Carries a phone, an e-mail and a full home address, so that the address editor has parts to show
// and the contact picker has an entry.
const QByteArray card = "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Hopper;Grace;;;\r\nFN:Grace Hopper\r\n"
                        "TEL;TYPE=CELL:+1 555 0100\r\nEMAIL:grace@example.org\r\n"
                        "ADR;TYPE=HOME:;;1 Main St;Springfield;IL;62701;USA\r\nEND:VCARD\r\n";

// Inserts into the shared context without saving. A test that wants the code in a list saves the
// context itself, as initTestCase() does.
std::shared_ptr<Code> makeCode(const QString& text, QRCodeType type, bool own)
{
    auto code = AMCoreData::context()->insert<Code>();
    CodeText::fillFromText(*code, text, type);
    code->setIsOwn(own);
    return code;
}

ViewController* screen(const char* identifier)
{
    return Storyboard::main().instantiateViewController(QString::fromLatin1(identifier));
}

// The index counts the place under the add button, which is 2: the lists are 0 and 1, the map is 3
// and settings 4.
ViewController* mainTab(int index)
{
    auto* tabs = qobject_cast<QRTabBarController*>(screen("Main"));
    tabs->loadViewIfNeeded();
    tabs->setSelectedIndex(index);
    return tabs;
}

// The page gets its code and mode before it enters the navigation controller, so it is complete by
// the time it is shown. The navigation controller, not the page, is returned as the window's root.
ViewController* codePage(const QString& text, QRCodeType type, bool own, QRCodeTVCMode mode)
{
    ViewController* page = screen("QRCodeTVC");
    auto* code = dynamic_cast<CodeScreen*>(page);
    code->setCode(makeCode(text, type, own));
    code->setMode(mode);
    auto* navigation = new QRNavigationController;
    navigation->setViewControllers({page});
    return navigation;
}

ViewController* editor(const char* identifier, const QString& text)
{
    ViewController* page = screen(identifier);
    dynamic_cast<CodeScreen*>(page)->setCode(makeCode(text, QRCodeType::qr, true));
    auto* navigation = new QRNavigationController;
    navigation->setViewControllers({page});
    return navigation;
}

// Looks the names up by key, so the expectations follow the language in use. Strings::install()
// must have run; QtTest calls the data functions after initTestCase(), which sees to that.
QStringList texts(std::initializer_list<const char*> keys)
{
    QStringList result;
    for (const char* key : keys)
        result << Strings::text(key);
    return result;
}

ViewController* contactPicker()
{
    auto* picker = new ContactPickerVC;
    picker->setContacts(ContactPickerVC::contactsFromCards({card}));
    return picker;
}

// The kinds of element a person acts on.
bool isInteractive(const QAccessibleInterface* element)
{
    switch (element->role()) {
    case QAccessible::PushButton:
    case QAccessible::CheckBox:
    case QAccessible::RadioButton:
    case QAccessible::ComboBox:
    case QAccessible::EditableText:
    case QAccessible::SpinBox:
    case QAccessible::Slider:
    case QAccessible::Dial:
    case QAccessible::PageTab:
    case QAccessible::Link:
    case QAccessible::MenuItem:
    case QAccessible::ButtonMenu:
    case QAccessible::ButtonDropDown:
    case QAccessible::ListItem:
    case QAccessible::Cell:
        return true;
    default:
        // A widget that takes the keyboard's focus is one, whatever it calls itself.
        return element->state().focusable && element->role() != QAccessible::ScrollBar;
    }
}

// A control faded out by its layer (the closed add menu's buttons) is not there for the user.
bool drawnInvisible(const QWidget* widget)
{
    // Opacity is looked for on the ancestors too, because fading a container hides its children
    // while their own layers still say they are opaque. Only exactly 0 counts, so a half-faded
    // control must still be reachable.
    for (const QWidget* up = widget; up; up = up->parentWidget()) {
        if (const Layer* layer = Layer::find(up); layer && layer->opacity() == 0)
            return true;
    }
    return false;
}

bool insideRow(const QWidget* widget)
{
    // The search starts at the parent, so a row is not inside itself. A cell counts as a row only
    // when its grandparent is a TableView; a cell used elsewhere does not excuse its controls from
    // the Tab check.
    for (const QWidget* up = widget->parentWidget(); up; up = up->parentWidget()) {
        if (qobject_cast<const TableViewCell*>(up) && up->parentWidget() &&
            qobject_cast<const TableView*>(up->parentWidget()->parentWidget()))
            return true;
    }
    return false;
}

// The names of `expected` that are not among `found`, and what was found, for a message.
QString missing(const QStringList& expected, const QStringList& found)
{
    // An empty result means that nothing is missing, which is what show() waits for. Expecting
    // "Cancel" and "Save" but finding just "Cancel" gives: missing "Save" among "Cancel".
    QStringList absent;
    for (const QString& name : expected) {
        if (!found.contains(name))
            absent << name;
    }
    if (absent.isEmpty())
        return {};
    return QStringLiteral("missing \"%1\" among \"%2\"")
        .arg(absent.join(QStringLiteral("\", \"")), found.join(QStringLiteral("\", \"")));
}

QString describe(const QAccessibleInterface* element)
{
    QString text = QStringLiteral("role %1").arg(int(element->role()));
    // An accessible element need not have a QObject behind it, a tab of the tab bar for example;
    // then the role number is the whole description.
    if (QObject* object = element->object())
        text += QStringLiteral(" %1 \"%2\"")
                    .arg(QLatin1String(object->metaObject()->className()), object->objectName());
    return text;
}

// Every element shown, depth first.
void walk(QAccessibleInterface* element, const std::function<void(QAccessibleInterface*)>& visit)
{
    // An invisible element ends its branch, so children of a hidden page are not visited even if
    // they do not report themselves as invisible.
    if (!element || !element->isValid() || element->state().invisible)
        return;
    visit(element);
    for (int i = 0; i < element->childCount(); ++i)
        walk(element->child(i), visit);
}

} // namespace

// The window under test is the state the tests share: show() replaces it and cleanup() destroys
// it, so an interface or widget pointer taken from it is good only within one test.
class TestAccessibility : public QObject
{
    Q_OBJECT

    std::unique_ptr<AppWindow> m_window;

    void show(ViewController* controller, const QStringList& expected = {})
    {
        m_window = std::make_unique<AppWindow>();
        // Lifts whatever minimum the window has set, which could otherwise stop it from shrinking
        // to the phone's width.
        m_window->setMinimumSize(0, 0);
        m_window->resize(360, 640);
        m_window->setRootViewController(controller);
        m_window->makeKeyAndVisible();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
        // Cells, pictures and background reads settle: the controls expected are there.
        QTRY_VERIFY2(missing(expected, controlNames()).isEmpty(),
                     qPrintable(missing(expected, controlNames())));
    }

    // The names of the controls shown.
    QStringList controlNames() const
    {
        // Nameless controls add an empty string, and names are left untrimmed, so an expected name
        // must match exactly.
        QStringList names;
        walk(QAccessible::queryAccessibleInterface(m_window.get()),
             [&names](QAccessibleInterface* element) {
                 if (isInteractive(element))
                     names << element->text(QAccessible::Name);
             });
        return names;
    }

    // Each row holds a function rather than a ready screen, because the table is filled before the
    // row runs and every run needs a controller of its own. The column names must match those in
    // the tests' QFETCH lines.
    static void screens()
    {
        QTest::addColumn<ScreenMaker>("make");
        // The names of controls the screen must show, among others (show() waits for them).
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("QR code list") << ScreenMaker([] {
            return mainTab(0);
        }) << texts({"t_qrcodes", "t_barcodes", "t_settings", "t_favorites", "t_sort", "t_search"});
        QTest::newRow("barcode list") << ScreenMaker([] {
            return mainTab(1);
        }) << texts({"t_qrcodes", "t_barcodes", "t_settings", "t_favorites", "t_sort", "t_search"});
        QTest::newRow("map") << ScreenMaker([] { return mainTab(3); })
                             << texts({"t_qrcodes", "t_settings", "b_zoom_in", "b_zoom_out"});
        QTest::newRow("settings") << ScreenMaker([] { return mainTab(4); })
                                  << texts({"t_qrcodes", "t_barcodes", "t_map", "t_settings"});
        QTest::newRow("code page, new text") << ScreenMaker([] {
            return codePage(QStringLiteral("hello"), QRCodeType::qr, true, QRCodeTVCMode::add);
        }) << texts({"b_cancel", "b_save"});
        QTest::newRow("code page, scanned link") << ScreenMaker([] {
            return codePage(QStringLiteral("https://example.org/a"), QRCodeType::qr, false,
                            QRCodeTVCMode::add);
        }) << texts({"b_cancel", "b_save"});
        QTest::newRow("code page, saved link") << ScreenMaker([] {
            return codePage(QStringLiteral("https://example.org/b"), QRCodeType::qr, false,
                            QRCodeTVCMode::view);
        }) << texts({"b_cancel", "t_share"});
        QTest::newRow("code page, contact card") << ScreenMaker([] {
            return codePage(QString::fromUtf8(card), QRCodeType::qr, false, QRCodeTVCMode::view);
        }) << texts({"b_cancel", "t_share"});
        QTest::newRow("code page, own contact card") << ScreenMaker([] {
            return codePage(QString::fromUtf8(card), QRCodeType::qr, true, QRCodeTVCMode::view);
        }) << texts({"b_cancel", "t_share"});
        QTest::newRow("code page, barcode") << ScreenMaker([] {
            return codePage(QStringLiteral("GLIMMET-7"), QRCodeType::bar, true,
                            QRCodeTVCMode::view);
        }) << texts({"b_cancel", "t_share"});
        QTest::newRow("style editor")
            << ScreenMaker([] { return editor("QRCodeCustomizeTVC", QStringLiteral("styled")); })
            << texts({"b_reset"});
        QTest::newRow("address editor")
            << ScreenMaker([] { return editor("QRCodeAddressTVC", QString::fromUtf8(card)); })
            << texts({"t_street", "t_city", "t_postal_code"});
        QTest::newRow("permissions") << ScreenMaker([] { return screen("QRPermissionsTVC"); })
                                     << texts({"t_camera", "t_location", "t_contacts"});
        // Without a device the scanner has to offer its other sources, so those are the names
        // expected here.
        QTest::newRow("scanner, no camera")
            << ScreenMaker([] { return screen("QRScannerNC"); })
            << texts({"b_scan_open_image", "b_scan_paste", "b_scan_screen"});
        // This map is the window's root directly and gets one code, unlike the map tab above.
        QTest::newRow("map of one code") << ScreenMaker([] {
            auto* map = qobject_cast<QRMapVC*>(screen("QRMapVC"));
            auto code = makeCode(QStringLiteral("placed"), QRCodeType::qr, false);
            map->setCode(code);
            return map;
        }) << texts({"b_zoom_in", "b_zoom_out"});
        QTest::newRow("contact picker") << ScreenMaker(contactPicker) << texts({"b_cancel"});
    }

private Q_SLOTS:
    void initTestCase()
    {
        // The texts are installed before any screen is built, and the screens are registered
        // before screen() asks the storyboard for one. Instant animations keep a check from
        // meeting a control halfway through a move.
        Strings::install();
        Animator::setInstant(true);
        MainStoryboard::registerScreens();
        Settings::shared().setValue(Settings::Key::MapTilesEnabled, false);
        Settings::shared().setValue(Settings::Key::GeocoderEnabled, false);
        // The rate prompt was answered long ago: while an alert shows, screen readers see
        // only the alert, and this test walks the screens.
        Settings::shared().setValue(Settings::Key::NextPromo, 100);
        ContactStore::setShared(std::make_unique<FakeContactStore>());
        // The factory makes a new fake for each request. Together with the permission granted
        // below, the scanner meets a missing device and not a refusal.
        QRScannerVC::setCameraFactory([] {
            auto camera = std::make_unique<FakeCameraSource>();
            camera->deviceFound = false;
            return camera;
        });
        Permissions::shared().setState(Permissions::Capability::Camera,
                                       Permissions::State::Authorized);
        // One QR code and one barcode, saved so that both list tabs have a row to show.
        makeCode(QStringLiteral("https://example.org"), QRCodeType::qr, false);
        makeCode(QStringLiteral("GLIMMET-0042"), QRCodeType::bar, true);
        AMCoreData::context()->save(nullptr);
    }

    // QtTest runs this after every data row, so no screen is left over when the next one is shown.
    void cleanup() { m_window.reset(); }

    void everyControlHasAName_data() { screens(); }
    void everyControlHasAName()
    {
        QFETCH(ScreenMaker, make);
        QFETCH(QStringList, expected);
        show(make(), expected);
        // Collects the offenders before failing, so one run reports them all. A name made of
        // blanks counts as none.
        QStringList nameless;
        walk(QAccessible::queryAccessibleInterface(m_window.get()),
             [&](QAccessibleInterface* element) {
                 if (isInteractive(element) && element->text(QAccessible::Name).trimmed().isEmpty())
                     nameless << describe(element);
             });
        QVERIFY2(nameless.isEmpty(), qPrintable(nameless.join(QStringLiteral("; "))));
    }

    void fieldsAreNamedAfterTheirRows()
    {
        // No names are expected here, so show() returns as soon as the window is exposed.
        show(editor("QRCodeAddressTVC", QString::fromUtf8(card)));
        QStringList names;
        for (const QLineEdit* field : m_window->findChildren<QLineEdit*>()) {
            if (field->isVisible())
                names << QAccessible::queryAccessibleInterface(const_cast<QLineEdit*>(field))
                             ->text(QAccessible::Name);
        }
        QVERIFY(names.size() >= 7);
        QVERIFY(names.contains(Strings::text("t_street")));
        QVERIFY(names.contains(Strings::text("t_postal_code")));
        // A set drops duplicates: seven names of which two are equal would leave six, and the
        // comparison would fail.
        QCOMPARE(QSet<QString>(names.begin(), names.end()).size(), names.size());
    }

    // A screen reader hears a history row as an item of a list, with what the row shows, and
    // can open it without a pointer.
    void listRowsAreNamedItemsThatOpen()
    {
        // The text is unlike the seeded codes, so the row can be found by its name. It is saved
        // before the list is built.
        makeCode(QStringLiteral("https://example.org/row"), QRCodeType::qr, false);
        AMCoreData::context()->save(nullptr);
        show(mainTab(0));
        TableView* table = nullptr;
        // The tab controller may hold tables of other tabs, so only one that is visible and has
        // rows is taken.
        for (TableView* candidate : m_window->findChildren<TableView*>()) {
            if (candidate->isVisible() && !candidate->visibleCells().isEmpty())
                table = candidate;
        }
        QVERIFY(table);
        QCOMPARE(QAccessible::queryAccessibleInterface(table)->role(), QAccessible::List);
        QAccessibleInterface* item = nullptr;
        for (TableViewCell* row : table->visibleCells()) {
            QAccessibleInterface* candidate = QAccessible::queryAccessibleInterface(row);
            QCOMPARE(candidate->role(), QAccessible::ListItem);
            if (candidate->text(QAccessible::Name).contains(QStringLiteral("example.org/row")))
                item = candidate;
        }
        QVERIFY(item);
        QVERIFY(item->state().selectable);
        QVERIFY(item->actionInterface());
        // Goes through the accessibility action alone, with no mouse or key event, and then waits
        // for the code page to appear.
        item->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QTRY_VERIFY(!m_window->findChildren<QRCodeTVC*>().isEmpty() &&
                    m_window->findChildren<QRCodeTVC*>().first()->isVisible());
    }

    void theTabsArePageTabsThatCanBePressed()
    {
        show(mainTab(0));
        auto* tabs = qobject_cast<QRTabBarController*>(m_window->rootViewController());
        QAccessibleInterface* bar = QAccessible::queryAccessibleInterface(tabs->tabBar());
        QCOMPARE(bar->role(), QAccessible::PageTabList);
        // The hidden place at index 2 is still a child, which keeps child indices equal to tab
        // indices.
        QCOMPARE(bar->childCount(), 5);
        QAccessibleInterface* map = bar->child(3);
        QCOMPARE(map->role(), QAccessible::PageTab);
        QCOMPARE(map->text(QAccessible::Name), Strings::text("t_map"));
        QCOMPARE(bar->indexOfChild(map), 3);
        QVERIFY(bar->child(2)->state().invisible); // the place under the add button
        QVERIFY(bar->child(0)->state().selected);
        map->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QCOMPARE(tabs->selectedIndex(), 3);
        QVERIFY(map->state().selected);
        // Both rect() and childAt() use screen coordinates, so a tab's centre must lead back to
        // that same tab.
        QCOMPARE(bar->childAt(map->rect().center().x(), map->rect().center().y()), map);
    }

    void everyControlIsReachedWithTab_data() { screens(); }
    void everyControlIsReachedWithTab()
    {
        QFETCH(ScreenMaker, make);
        QFETCH(QStringList, expected);
        show(make(), expected);
        // QApplication::focusWidget() is null while no window of the application is active, and
        // the Tab loop would then have nothing to follow.
        m_window->activateWindow();
        QList<QWidget*> controls;
        // QLineEditIconButton is Qt's own class for the small buttons within a line edit, such as
        // the clear button; they take no part in the Tab order.
        for (QWidget* widget : m_window->findChildren<QWidget*>()) {
            const bool control =
                qobject_cast<QAbstractButton*>(widget) || qobject_cast<QLineEdit*>(widget);
            // A list's rows are reached with the arrow keys and opened with Return.
            if (control && widget->isVisible() && widget->isEnabled() &&
                !widget->inherits("QLineEditIconButton") && !insideRow(widget) &&
                !drawnInvisible(widget))
                controls << widget;
        }
        QSet<QWidget*> reached;
        QWidget* first = nullptr;
        // Follows the focus until it returns to the first widget reached. With an order of A, B, C
        // the fourth press lands on A again and ends the loop with three reached. The limit of 200
        // ends a walk that circles without coming back to its start.
        for (int i = 0; i < 200; ++i) {
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget()
                                                        : m_window.get(),
                            Qt::Key_Tab);
            QWidget* focus = QApplication::focusWidget();
            if (!focus)
                break;
            if (focus == first)
                break;
            if (!first)
                first = focus;
            reached << focus;
        }
        QStringList missed;
        for (QWidget* control : controls) {
            if (!reached.contains(control))
                missed << QStringLiteral("%1 \"%2\"")
                              .arg(QLatin1String(control->metaObject()->className()),
                                   control->accessibleName().isEmpty() ? control->objectName()
                                                                       : control->accessibleName());
        }
        QVERIFY2(missed.isEmpty(), qPrintable(missed.join(QStringLiteral("; "))));
    }

    // On a phone (360 × 640) every control fits the width and takes taps over at least
    // 44 × 44 px, its drawing or the area around it, which no other control covers.
    void touchTargetsAreLargeEnough_data() { screens(); }
    void touchTargetsAreLargeEnough()
    {
        QFETCH(ScreenMaker, make);
        QFETCH(QStringList, expected);
        show(make(), expected);
        // The checks below are measured against this width, so a window manager that forced
        // another size has to fail the test here.
        QCOMPARE(m_window->size(), QSize(360, 640));
        QStringList faults;
        QStringList measured;
        QList<QPair<QRect, QString>> controls;
        walk(QAccessible::queryAccessibleInterface(m_window.get()),
             [&](QAccessibleInterface* element) {
                 if (!isInteractive(element) || element->state().disabled ||
                     element->role() == QAccessible::StaticText)
                     return;
                 const QString name =
                     describe(element) + QLatin1Char(' ') + element->text(QAccessible::Name);
                 // Accessible rectangles are in screen coordinates, hence the mapping.
                 // QRect::right() is the last pixel inside, so in a window 360 wide a right of 359
                 // still fits and 360 is cut.
                 const QRect drawn(m_window->mapFromGlobal(element->rect().topLeft()),
                                   element->rect().size());
                 if (drawn.left() < 0 || drawn.right() >= m_window->width())
                     faults << name + QStringLiteral(": cut at %1..%2")
                                          .arg(drawn.left())
                                          .arg(drawn.right());
                 auto* widget = qobject_cast<QWidget*>(element->object());
                 // A row scrolled partly out of view is measured when it is in view.
                 if (widget && widget->visibleRegion().boundingRect() != widget->rect())
                     return;
                 // An element without a widget has no surrounding area to ask for, so its drawn
                 // size alone must be large enough.
                 const QRect area = widget ? TouchTargets::area(widget) : drawn;
                 if (area.height() < TouchTargets::minimumSide ||
                     area.width() < TouchTargets::minimumSide) {
                     faults << name + QStringLiteral(": takes taps over %1 × %2 px")
                                          .arg(area.width())
                                          .arg(area.height());
                 }
                 // Around the control, taps reach it (the control under them wins).
                 if (widget && drawn.height() < TouchTargets::minimumSide &&
                     drawn.top() - area.top() > 1) {
                     // Probes the topmost line of the tap area, above the drawing. Another control
                     // answering there is a fault; no control answering is accepted when some
                     // other widget lies under the point.
                     const QPoint above(drawn.center().x(), area.top());
                     QWidget* reached = TouchTargets::controlAround(m_window.get(), above);
                     QWidget* under = m_window->childAt(above);
                     if (reached != widget && !(under && under != widget && reached == nullptr))
                         faults << name + QStringLiteral(": a tap just above it misses it");
                 }
                 controls.append({drawn, name});
                 measured << element->text(QAccessible::Name);
             });
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral("; "))));
        // Elements partly out of view return early above and are not measured. This makes sure
        // that the expected controls were not among them.
        QVERIFY2(missing(expected, measured).isEmpty(), qPrintable(missing(expected, measured)));
    }

    void aTapBesideASmallControlReachesIt()
    {
        // The first button covers y 50 to 73 and the second 80 to 103. The first two clicks go to
        // the host, so a count on the button can come only from the redirection.
        TouchTargets::install();
        QWidget host;
        host.resize(200, 200);
        auto* button = new QPushButton(QStringLiteral("Small"), &host);
        button->setGeometry(50, 50, 80, 24);
        auto* other = new QPushButton(QStringLiteral("Other"), &host);
        other->setGeometry(50, 80, 80, 24);
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        QSignalSpy clicks(button, &QPushButton::clicked);
        QSignalSpy otherClicks(other, &QPushButton::clicked);
        QTest::mouseClick(&host, Qt::LeftButton, {}, QPoint(90, 42)); // 8 px above it
        QCOMPARE(clicks.size(), 1);
        QTest::mouseClick(&host, Qt::LeftButton, {}, QPoint(90, 20)); // too far
        QCOMPARE(clicks.size(), 1);
        // Lands at y 85 of the host, 12 px below the first button, and must count for the button
        // actually hit.
        QTest::mouseClick(other, Qt::LeftButton, {}, QPoint(40, 5)); // on the other one
        QCOMPARE(clicks.size(), 1);
        QCOMPARE(otherClicks.size(), 1);

        // Under a popup's background, a control takes no taps around it.
        auto* cover = new QWidget(&host);
        // Created last, the cover is stacked over both buttons; a child added to a visible parent
        // stays hidden until show(). The click repeats the point that worked before, so the
        // unchanged count is due to the cover.
        cover->setGeometry(host.rect());
        cover->show();
        QTest::mouseClick(cover, Qt::LeftButton, {}, QPoint(90, 42));
        QCOMPARE(clicks.size(), 1);
    }
};

// The class has Q_OBJECT in a source file, so its moc output is included below, after the full
// declaration.
GLIMMET_TEST_MAIN(TestAccessibility)
#include "tst_accessibility.moc"
