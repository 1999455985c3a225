/*
 * Walks the app on phone-sized windows and fails wherever the layout does not fit. A table of
 * openers is crossed with three sizes and two appearances; for each row a fresh App is built, the
 * opener brings up one screen, sheet or alert, and problems() inspects the live widget tree of the
 * window. The helpers before the class judge single widgets and put them into words, so a failure
 * names the widget it concerns. The codes saved at the start serve all rows, while the window and
 * the appearance variable belong to one row.
 */
#include "Controllers/QRCodeListTVC.h"
#include "Controllers/QRSettingsTVC.h"
#include "Kit/Controls/Button.h"
#include "Kit/Gestures/TouchTargets.h"
#include "Kit/Popups/ModalCard.h"
#include "Kit/Popups/ShortcutOverlay.h"
#include "Kit/Popups/TextFieldSheet.h"
#include "Platform/Settings.h"
#include "Platform/Strings.h"
#include "support/GlimmetTest.h"
#include "support/ScreenTour.h"

#include <QAbstractSlider>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QToolButton>

using ScreenTour::App;
using Opener = std::function<QWidget*(App&)>;
// A test data column can only hold a type known to Qt's meta-type system. The macro specialises a
// Qt template, so it must stay outside the anonymous namespace.
Q_DECLARE_METATYPE(Opener)

namespace {

// Builds a label by which a widget can be found again: class, object name, then a readable name in
// quotes. A push button with the object name chooseFolder and the text Pick gives
// QPushButton#chooseFolder "Pick"; empty parts are left out.
QString describe(const QWidget* widget)
{
    QString text = QString::fromLatin1(widget->metaObject()->className());
    if (!widget->objectName().isEmpty())
        text += QLatin1Char('#') + widget->objectName();
    QString name = widget->accessibleName();
    if (auto* button = qobject_cast<const QAbstractButton*>(widget); button && name.isEmpty())
        name = button->text();
    if (!name.isEmpty())
        text += QStringLiteral(" \"%1\"").arg(name);
    return text;
}

// Picks the widgets a finger is meant to hit, which problems() then measures. Scroll bars inherit
// from the slider class too, so they are excluded explicitly; otherwise a thin bar would be
// reported as too small a target.
bool isControl(const QWidget* widget)
{
    return qobject_cast<const QAbstractButton*>(widget) || qobject_cast<const QLineEdit*>(widget) ||
           qobject_cast<const QComboBox*>(widget) ||
           (qobject_cast<const QAbstractSlider*>(widget) &&
            !qobject_cast<const QScrollBar*>(widget));
}

// Whether the button's title shows whole: the kit's own buttons elide or shrink it by
// design; Qt's must have room for it.
bool titleFits(const QAbstractButton* button)
{
    if (qobject_cast<const Button*>(button) || button->text().isEmpty())
        return true;
    // An icon-only tool button keeps its text but does not draw it, so the length cannot matter.
    if (auto* tool = qobject_cast<const QToolButton*>(button);
        tool && tool->toolButtonStyle() == Qt::ToolButtonIconOnly)
        return true;
    QString text = button->text();
    // The ampersand marks a mnemonic and takes no room when drawn.
    text.remove(QLatin1Char('&'));
    int room = button->contentsRect().width();
    // The box or dot is drawn inside the same rectangle as the title, so 20 px are kept for it:
    // with a contents width of 120 px, 100 are left for the words.
    if (qobject_cast<const QCheckBox*>(button) || qobject_cast<const QRadioButton*>(button))
        room -= 20;
    return button->fontMetrics().horizontalAdvance(text) <= room;
}

// What is wrong with the window as shown now, one line each.
QStringList problems(QWidget* window)
{
    QStringList found;
    const int width = window->width();
    for (QWidget* widget : window->findChildren<QWidget*>()) {
        // Hidden widgets may never have been laid out, so their geometry says nothing. Nested
        // top-level windows have coordinates of their own and cannot be compared with this window.
        if (!widget->isVisibleTo(window) || widget->isWindow())
            continue;
        const QRect rect(widget->mapTo(window, QPoint(0, 0)), widget->size());
        // QRect::right() is the last pixel inside, left + width - 1. In a window 320 px wide a
        // full-width widget ends at 319 and passes, while 320 is already outside. Only the width
        // counts here, since content may run on below the bottom and be scrolled to.
        if (rect.left() < 0 || rect.right() >= width)
            found << QStringLiteral("outside the width: %1 at x %2 to %3")
                         .arg(describe(widget))
                         .arg(rect.left())
                         .arg(rect.right());
        // An alert or sheet shows whole, its bottom included.
        if (qobject_cast<const ModalCard*>(widget) && !window->rect().contains(rect))
            found << QStringLiteral("card not whole in the window: %1 at %2,%3 %4x%5")
                         .arg(describe(widget))
                         .arg(rect.x())
                         .arg(rect.y())
                         .arg(rect.width())
                         .arg(rect.height());
        // A row's accessory (the chevron of a row that leads on) sits at the trailing edge.
        if (widget->objectName() == QLatin1String("accessory") && rect.right() < width - 24)
            found << QStringLiteral("accessory off the trailing edge: %1 ends at x %2")
                         .arg(describe(widget->parentWidget()))
                         .arg(rect.right());
        if (auto* bar = qobject_cast<QScrollBar*>(widget);
            bar && bar->orientation() == Qt::Horizontal)
            found << QStringLiteral("horizontal scroll bar: %1").arg(describe(bar->parentWidget()));
        if (auto* button = qobject_cast<QAbstractButton*>(widget); button && !titleFits(button))
            found << QStringLiteral("title cut: %1, %2 px wide")
                         .arg(describe(button))
                         .arg(button->width());
        // A control partly scrolled out of view is checked where it shows whole.
        const bool whole = widget->visibleRegion().boundingRect() == widget->rect() &&
                           window->rect().contains(rect);
        // A disabled control cannot be tapped, and one transparent for mouse events leaves the tap
        // to what lies beneath, so neither needs a full-sized target.
        if (isControl(widget) && whole && widget->isEnabled() &&
            !widget->testAttribute(Qt::WA_TransparentForMouseEvents)) {
            // Both sides must reach the minimum: a wide but flat target still fails.
            const QRect area = TouchTargets::area(widget);
            if (area.width() < TouchTargets::minimumSide ||
                area.height() < TouchTargets::minimumSide)
                found << QStringLiteral("touch target %1 x %2: %3")
                             .arg(area.width())
                             .arg(area.height())
                             .arg(describe(widget));
        }
    }
    found.removeDuplicates();
    return found;
}

// GLIMMET_WALK_SHOTS names a folder that gets a picture of every screen walked.
void savePicture(QWidget* window, const QString& name)
{
    const QString folder = qEnvironmentVariable("GLIMMET_WALK_SHOTS");
    if (folder.isEmpty())
        return;
    QDir().mkpath(folder);
    QString file = name;
    // Each run of other characters becomes one hyphen, so the row "QR codes 320x568 light" is
    // saved as QR-codes-320x568-light.png.
    file.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9x-]+")), QStringLiteral("-"));
    window->grab().save(QDir(folder).filePath(file + QStringLiteral(".png")));
}

} // namespace

// Every screen, sheet and alert of Glimmet at three phone sizes, light and dark: nothing
// reaches past the window's width, no horizontal scroll bar shows, button titles fit (or the
// kit's buttons elide them by design) and every control can be hit with a finger.
class TestPhoneWalk : public QObject
{
    Q_OBJECT

private slots:
    // Runs once before the first row. Nothing in this class removes these codes again, so the
    // lists walked later have rows to lay out.
    void initTestCase()
    {
        Strings::install();
        Settings::shared().setNextPromo(100);
        // Codes of every kind in the lists.
        ScreenTour::savedCode(QStringLiteral("A plain note with some words that go on and on"));
        ScreenTour::savedCode(QStringLiteral("https://example.org/a/rather/long/address/to/fit"));
        ScreenTour::savedCode(QStringLiteral("WIFI:S:Home network;T:WPA;P:secret;;"));
        ScreenTour::savedCode(
            QStringLiteral("BEGIN:VCARD\nVERSION:3.0\nFN:Ada Lovelace\nTEL:+441234\nEND:VCARD"));
        ScreenTour::savedCode(QStringLiteral("4006381333931"), QRCodeType::bar);
    }

    // Runs after every row, failed ones included, so a forced appearance does not outlive its row.
    void cleanup() { qunsetenv("GLIMMET_APPEARANCE"); }

    // Crosses 28 stops with three sizes and two appearances, 168 rows in all. One more entry in
    // the list is enough to have a new screen walked in all six ways.
    void everyScreenFits_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("dark");
        QTest::addColumn<Opener>("open");

        // Makes an opener that saves a code and views it. Text, type and ownership are captured by
        // value, because the opener runs only after this function has returned.
        const auto code = [](const QString& text, QRCodeType type = QRCodeType::qr,
                             bool own = false) {
            return Opener([text, type, own](App& a) {
                return a.viewCode(ScreenTour::savedCode(text, type, own));
            });
        };
        // An opener brings its App to the state to be checked and returns a widget; null means the
        // screen did not open and fails the row. Tab 2 has no entry, as the middle item of the tab
        // bar is disabled and cannot be selected.
        const QList<QPair<QString, Opener>> stops = {
            {"QR codes", [](App& a) { return a.tab(0); }},
            {"barcodes", [](App& a) { return a.tab(1); }},
            {"map", [](App& a) { return a.tab(3); }},
            {"settings", [](App& a) { return a.tab(4); }},
            {"add menu",
             [](App& a) {
                 a.tab(0);
                 a.tabs->onButtonAdd();
                 ScreenTour::settle();
                 return a.tabs.data();
             }},
            {"sort picker",
             [](App& a) {
                 auto* list = qobject_cast<QRCodeListTVC*>(a.tab(0));
                 list->onButtonSort();
                 ScreenTour::settle();
                 return list;
             }},
            {"contacts store picker",
             [](App& a) {
                 auto* settings = qobject_cast<QRSettingsTVC*>(a.tab(4));
                 settings->didSelectRow(
                     settings->tableView(),
                     IndexPath{QRSettingsTVC::privacy, QRSettingsTVC::contactsBackend});
                 ScreenTour::settle();
                 return settings;
             }},
            {"tile server editor",
             [](App& a) -> QWidget* {
                 auto* settings = qobject_cast<QRSettingsTVC*>(a.tab(4));
                 settings->didSelectRow(
                     settings->tableView(),
                     IndexPath{QRSettingsTVC::privacy, QRSettingsTVC::mapTileServer});
                 ScreenTour::settle();
                 return settings->openEditor();
             }},
            {"contacts folder chooser",
             [](App& a) -> QWidget* {
                 auto* settings = qobject_cast<QRSettingsTVC*>(a.tab(4));
                 settings->didSelectRow(
                     settings->tableView(),
                     IndexPath{QRSettingsTVC::privacy, QRSettingsTVC::contactsFolder});
                 ScreenTour::settle();
                 // A missing sheet is returned as null and not dereferenced, so the row fails in
                 // the test instead of crashing here. The button is looked up inside the sheet,
                 // hence the settling before this line.
                 TextFieldSheet* sheet = settings->openEditor();
                 if (auto* choose =
                         sheet ? sheet->findChild<QPushButton*>(QStringLiteral("chooseFolder"))
                               : nullptr)
                     choose->click();
                 ScreenTour::settle();
                 return sheet;
             }},
            {"keyboard help",
             [](App& a) {
                 a.tab(0);
                 return ShortcutOverlay::toggle(&a.window);
             }},
            {"new code", [](App& a) { return a.newCode(); }},
            {"text code", code(QStringLiteral("Plain words, scanned"))},
            {"own text code", code(QStringLiteral("Plain words, made here"), QRCodeType::qr, true)},
            {"link code", code(QStringLiteral("https://example.org/menu"))},
            {"Wi-Fi code", code(QStringLiteral("WIFI:S:Home;T:WPA;P:secret;;"))},
            {"contact code",
             code(QStringLiteral("BEGIN:VCARD\nVERSION:3.0\nFN:Ada Lovelace\nORG:Analytical "
                                 "Engines\nTEL:+441234\nEMAIL:ada@example.org\nEND:VCARD"))},
            {"own contact code", code(QStringLiteral("BEGIN:VCARD\nVERSION:3.0\nFN:Ada\nEND:VCARD"),
                                      QRCodeType::qr, true)},
            {"barcode", code(QStringLiteral("4006381333931"), QRCodeType::bar)},
            {"style editor", [](App& a) { return a.styleEditor(); }},
            {"colour picker", [](App& a) { return a.colorPicker(); }},
            {"address editor", [](App& a) { return a.addressEditor(); }},
            {"permissions", [](App& a) { return a.permissions(); }},
            {"scanner", [](App& a) { return a.scanner(); }},
            {"contact picker", [](App& a) { return a.contactPicker(); }},
            {"save alert", [](App& a) { return a.saveAlert(); }},
            {"delete alert", [](App& a) { return a.deleteAlert(); }},
            {"error alert", [](App& a) { return a.errorAlert(); }},
            {"share sheet", [](App& a) { return a.shareSheet(); }},
        };
        for (const QSize& size : {QSize(320, 568), QSize(360, 720), QSize(390, 844)}) {
            for (bool dark : {false, true}) {
                for (const auto& [name, open] : stops) {
                    // The name identifies a failing row and later its picture, so it holds all
                    // three factors, for example "map 320x568 dark".
                    const QString row = QStringLiteral("%1 %2x%3 %4")
                                            .arg(name)
                                            .arg(size.width())
                                            .arg(size.height())
                                            .arg(dark ? "dark" : "light");
                    QTest::newRow(qPrintable(row)) << size << dark << open;
                }
            }
        }
    }

    void everyScreenFits()
    {
        QFETCH(QSize, size);
        QFETCH(bool, dark);
        QFETCH(Opener, open);
        // Must be set before the App is built, so that its screens are created in the row's
        // appearance.
        qputenv("GLIMMET_APPEARANCE", dark ? "dark" : "light");
        App app(size);
        QVERIFY(open(app));
        ScreenTour::settle();
        // A layout whose minimum is larger than the phone could widen the window. problems()
        // measures against the window's actual width and could then find nothing outside it, so
        // the size is pinned first.
        QCOMPARE(app.window.size(), size);
        // Layouts the screen posted for later settle first; what stays wrong fails below.
        (void)QTest::qWaitFor([&app] { return problems(&app.window).isEmpty(); }, 3000);
        // Taken before the verdict, since a failed check leaves the function at once and a failing
        // screen would get no picture.
        savePicture(&app.window, QString::fromLatin1(QTest::currentDataTag()));
        const QStringList found = problems(&app.window);
        QVERIFY2(found.isEmpty(), qPrintable(found.join(QStringLiteral("\n  "))));
    }
};

GLIMMET_TEST_MAIN(TestPhoneWalk)
#include "tst_phonewalk.moc"
