// The keyboard's focus seen: Tab through a screen to each of its controls, in both appearances;
// the focused control is drawn otherwise than when it had no focus, and it is the one screen
// readers are told has the focus. A page closed gives the focus back to the list's row it was
// opened from.

#include "Controllers/QRCodeListTVC.h"
#include "Controllers/QRCodeTVC.h"
#include "Kit/Drawing/AppColors.h"
#include "Kit/Table/TableViewCell.h"
#include "Platform/Settings.h"
#include "Platform/Strings.h"
#include "Views/QRCellTextField.h"
#include "support/GlimmetTest.h"
#include "support/ScreenTour.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QLineEdit>
#include <QScrollBar>

namespace {

enum class Screen
{
    list,
    newCode,
};

// What a screen reader finds focused: from the window down its accessible focus children.
QObject* toldFocus(QWidget* window)
{
    QAccessibleInterface* told = QAccessible::queryAccessibleInterface(window);
    for (int depth = 0; told && depth < 50; ++depth) {
        QAccessibleInterface* child = told->focusChild();
        if (!child || child == told)
            break;
        told = child;
    }
    return told ? told->object() : nullptr;
}

QString nameOf(QWidget* widget)
{
    if (const auto* button = qobject_cast<QAbstractButton*>(widget);
        button && !button->text().isEmpty())
        return button->text();
    return widget->accessibleName();
}

// Pixels that differ between two pictures within a rectangle.
int changed(const QImage& before, const QImage& after, const QRect& area)
{
    int count = 0;
    const QRect inside = area.intersected(before.rect()).intersected(after.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x) {
            if (before.pixel(x, y) != after.pixel(x, y))
                ++count;
        }
    }
    return count;
}

} // namespace

class TestFocusRing : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        Strings::install();
        Settings::shared().setNextPromo(100);
    }

    void cleanup()
    {
        AppColors::setStatedScheme(-1);
        for (const auto& code : AMCoreData::context()->fetch<Code>())
            AMCoreData::context()->deleteObject(code);
        AMCoreData::context()->save();
    }

    void focusedControlIsSeenAndTold_data()
    {
        QTest::addColumn<int>("screen");
        // The control's name, "row" for the list's first row, "tabs" for the tab bar (its tabs
        // are gone through with the arrows), "segments" for a segmented control, "field" for a
        // text field.
        QTest::addColumn<QString>("control");
        QTest::addColumn<bool>("dark");
        const QList<QPair<Screen, QString>> controls{
            {Screen::list, Strings::text("t_favorites")},
            {Screen::list, Strings::text("b_select")},
            {Screen::list, Strings::text("t_sort")},
            {Screen::list, QStringLiteral("tabs")},
            {Screen::list, QStringLiteral("row")},
            {Screen::newCode, Strings::text("b_cancel")},
            {Screen::newCode, QStringLiteral("segments")},
            {Screen::newCode, Strings::text("b_customize")},
            {Screen::newCode, QStringLiteral("field")},
        };
        for (const bool dark : {false, true}) {
            for (const auto& [screen, control] : controls) {
                QTest::addRow("%s %s, %s", screen == Screen::list ? "list" : "new code",
                              qPrintable(control), dark ? "dark" : "light")
                    << int(screen) << control << dark;
            }
        }
    }
    void focusedControlIsSeenAndTold()
    {
        QFETCH(int, screen);
        QFETCH(QString, control);
        QFETCH(bool, dark);
        AppColors::setStatedScheme(dark ? 1 : 0);
        ScreenTour::savedCode(QStringLiteral("https://example.org/focus"));
        ScreenTour::App app(QSize(390, 844));
        QCOMPARE(app.window.palette().color(QPalette::Window).lightness() < 128, dark);
        if (Screen(screen) == Screen::newCode)
            QVERIFY(app.newCode());
        app.window.activateWindow();
        ScreenTour::settle();
        const QImage before = app.window.grab().toImage();

        const auto reached = [&](QWidget* focus) {
            if (!focus)
                return false;
            if (control == QLatin1String("row"))
                return focus->inherits("TableView") && focus->property("kitDrawsOwnFocus").toBool();
            if (control == QLatin1String("segments"))
                return focus->inherits("SPSegmentedControl");
            if (control == QLatin1String("tabs"))
                return focus->inherits("TabBar");
            if (control == QLatin1String("field"))
                return qobject_cast<QLineEdit*>(focus) != nullptr;
            return nameOf(focus) == control;
        };
        QWidget* focus = nullptr;
        for (int tab = 0; tab < 40 && !reached(focus); ++tab) {
            QWidget* target =
                QApplication::focusWidget() ? QApplication::focusWidget() : &app.window;
            QTest::keyClick(target, Qt::Key_Tab);
            ScreenTour::settle();
            focus = QApplication::focusWidget();
        }
        QVERIFY2(reached(focus), qPrintable(QStringLiteral("Tab never reached %1").arg(control)));
        QTest::qWait(100);
        const QImage after = app.window.grab().toImage();

        // What is drawn differently, and what screen readers hear of.
        QWidget* seen = focus;
        if (control == QLatin1String("row")) {
            auto* list = app.tabRoot<QRCodeListTVC>(0);
            QVERIFY(list && list->keyboardRow() == std::optional<int>(0));
            seen = list->tableView()->cellForRow(IndexPath{0, 0});
            QVERIFY(seen);
        }
        const QRect area =
            QRect(seen->mapTo(&app.window, QPoint()), seen->size()).adjusted(-6, -6, 6, 6);
        const qreal ratio = after.devicePixelRatio();
        const QRect pixels(area.topLeft() * ratio, area.size() * ratio);
        QVERIFY2(changed(before, after, pixels) > 40,
                 qPrintable(QStringLiteral("%1 looks the same focused").arg(control)));
        QCOMPARE(toldFocus(&app.window), static_cast<QObject*>(focus));
        if (seen != focus) {
            // A list's row: the list has the focus, and its row says it is the focused one.
            QAccessibleInterface* row = QAccessible::queryAccessibleInterface(seen);
            QVERIFY(row && row->state().focused);
        }
    }

    // Down after a code's page was closed moves on from the row it was opened from.
    void closedPageGivesTheFocusBackToItsRow()
    {
        ScreenTour::savedCode(QStringLiteral("first"));
        ScreenTour::savedCode(QStringLiteral("second"));
        ScreenTour::savedCode(QStringLiteral("third"));
        ScreenTour::App app(QSize(390, 844));
        auto* list = app.tabRoot<QRCodeListTVC>(0);
        QWidget* table = list->tableView();
        table->setFocus(Qt::TabFocusReason);
        QTest::keyClick(table, Qt::Key_Down);
        QCOMPARE(list->keyboardRow(), std::optional<int>(1));
        QTest::keyClick(table, Qt::Key_Return);
        ScreenTour::settle();
        QVERIFY(qobject_cast<QRCodeTVC*>(app.shown()));
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &app.window,
                        Qt::Key_Escape);
        ScreenTour::settle();
        QCOMPARE(app.shown(), static_cast<ViewController*>(list));
        QCOMPARE(QApplication::focusWidget(), table);
        QTest::keyClick(table, Qt::Key_Down);
        QCOMPARE(list->keyboardRow(), std::optional<int>(2));
    }

    // The window made shorter (the on-screen keyboard came up) keeps the field being typed
    // in on view: the page scrolls it up.
    void aShorterWindowKeepsTheFieldInView()
    {
        const auto code = ScreenTour::savedCode(
            QStringLiteral("BEGIN:VCARD\r\nVERSION:3.0\r\nN:Hopper;Grace;;;\r\nFN:Grace "
                           "Hopper\r\nORG:Navy\r\nTITLE:Rear admiral\r\nTEL:+1 555 0100\r\n"
                           "EMAIL:grace@example.org\r\nURL:https://example.org\r\n"
                           "NOTE:Compilers\r\nEND:VCARD\r\n"),
            QRCodeType::qr, true);
        ScreenTour::App app(QSize(360, 720));
        QRCodeTVC* page = app.viewCode(code);
        QVERIFY(page);
        page->tableView()->verticalScrollBar()->setValue(
            page->tableView()->verticalScrollBar()->maximum());
        ScreenTour::settle();
        QRCellTextField* last = nullptr;
        for (TableViewCell* cell : page->tableView()->visibleCells()) {
            auto* field = qobject_cast<QRCellTextField*>(cell);
            if (field && (!last || field->y() > last->y()))
                last = field;
        }
        QVERIFY(last);
        last->beginEditing();
        ScreenTour::settle();
        QCOMPARE(QApplication::focusWidget(), last->textField());

        app.window.resize(360, 400);
        ScreenTour::settle();
        QCOMPARE(QApplication::focusWidget(), last->textField());
        QWidget* viewport = page->tableView()->viewport();
        const QRect field(last->textField()->mapTo(viewport, QPoint()), last->textField()->size());
        QVERIFY2(viewport->rect().contains(field),
                 qPrintable(QStringLiteral("the field at %1,%2 %3x%4 of a %5 px high view")
                                .arg(field.x())
                                .arg(field.y())
                                .arg(field.width())
                                .arg(field.height())
                                .arg(viewport->height())));
    }
};

GLIMMET_TEST_MAIN(TestFocusRing)
#include "tst_focusring.moc"
