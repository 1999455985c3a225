/*
 * Runs the code list screen in a real window and checks its rows, sort order, search, favourites,
 * navigation and rating prompt. A test fills the shared store through add, then builds a Screen,
 * which takes the list from the storyboard, puts it in a navigation stack and shows it. The order
 * matters: a code stored after the Screen exists reaches the list only when the list reloads. The
 * store and Settings::shared() outlive a single test, so init empties the one and resets the sort
 * order in the other, and cleanup checks the alerts seen meanwhile.
 */
#include "App/MainStoryboard.h"
#include "Controllers/QRCodeListTVC.h"
#include "Controllers/QRCodeTVC.h"
#include "Controllers/QRNavigationController.h"
#include "Kit/Animation/Animator.h"
#include "Kit/Navigation/AppWindow.h"
#include "Kit/Navigation/BarButtonItem.h"
#include "Kit/Navigation/NavigationItem.h"
#include "Kit/Navigation/Storyboard.h"
#include "Kit/Popups/AlertController.h"
#include "Kit/Popups/FQValuePicker.h"
#include "Model/AMCoreData.h"
#include "Model/Code.h"
#include "Model/Location.h"
#include "Platform/Settings.h"
#include "Platform/Strings.h"
#include "Views/FKCellMessage.h"
#include "Views/QRCellCode.h"
#include "Views/SearchBar.h"
#include "fakes/Controllers/UrlRecorder.h"
#include "support/AlertWatch.h"
#include "support/GlimmetTest.h"

#include <QLineEdit>

namespace {

struct Entry
{
    QString text;
    QRCodeType type = QRCodeType::qr;
    double timestamp = 0;
    bool favorite = false;
    std::optional<QString> address = std::nullopt;
};

// Inserts into the shared context and saves at once, so a Screen built afterwards finds the code.
// The returned pointer lets a test compare the record with what the page shows, or see what the
// list did to it.
std::shared_ptr<Code> add(const Entry& entry)
{
    ManagedObjectContext* context = AMCoreData::context();
    auto code = context->insert<Code>();
    code->setRawValue(entry.text);
    code->setType(entry.type);
    code->setTimestamp(entry.timestamp);
    code->setFavorite(entry.favorite);
    if (entry.address) {
        auto location = context->insert<Location>();
        location->setAddress(*entry.address == QLatin1String("<none>")
                                 ? std::nullopt
                                 : std::optional<QString>(*entry.address));
        code->setLocation(location);
    }
    code->save();
    return code;
}

// Short form for codes without a place. It goes through the Entry version, so both store their
// codes in the same way.
std::shared_ptr<Code> add(const QString& text, QRCodeType type, double timestamp,
                          bool favorite = false)
{
    return add(Entry{text, type, timestamp, favorite, std::nullopt});
}

// Deletes the fetched codes one by one and saves once at the end. Besides init, messageRow uses it
// to take back the code it has just added.
void clearStore()
{
    ManagedObjectContext* context = AMCoreData::context();
    for (const auto& code : context->fetch<Code>())
        context->deleteObject(code);
    context->save();
}

// Joins the texts in list order, so one comparison checks both which codes are there and how they
// are sorted. A code without text adds an empty part, seen as an extra space. Texts with spaces of
// their own run together, as in "HELLO again hello world".
QString texts(const CodeQuery::Codes& codes)
{
    QStringList list;
    for (const auto& code : codes)
        list << code->rawValue().value_or(QString());
    return list.join(QLatin1Char(' '));
}

// The kind changes the first sentence only; the blank line and the hint below it are the same for
// both. Built from string keys, so the tests hold no wording of their own.
QString emptyMessage(bool qr)
{
    return Strings::text(qr ? "t_no_qrcodes" : "t_no_barcodes") + QStringLiteral("\n\n") +
           Strings::text("t_tap_plus_to_add");
}

// A list in a tab's navigation stack, in a window.
struct Screen
{
    // Held by value, so the window goes away with the Screen. The two pointers below it are plain
    // ones that Screen itself does not delete.
    AppWindow window;
    QRNavigationController* navigation;
    // messageRow points this at the pushed favourites list, after which cell and message read that
    // list instead of the first one.
    QRCodeListTVC* list;

    // The restoration identifier is the one difference between a barcode screen and a QR screen,
    // and the list is expected to take its kind from it. It is set before the list joins the
    // stack, so it is already there when the list first looks at its navigation controller.
    explicit Screen(bool barcodes = false)
    {
        list = qobject_cast<QRCodeListTVC*>(
            Storyboard::main().instantiateViewController(QStringLiteral("QRCodeListTVC")));
        navigation = new QRNavigationController;
        if (barcodes)
            navigation->setRestorationIdentifier(QStringLiteral("QRBarCodeNC"));
        navigation->setViewControllers({list});
        window.setRootViewController(navigation);
        window.resize(390, 844);
        window.show();
        window.activateWindow();
        // Keyboard focus needs an active window, and the search tests depend on focus. A window
        // that stays inactive leaves only a warning here, which helps to explain the focus checks
        // that fail after it.
        if (!QTest::qWaitForWindowActive(&window))
            qWarning("the window did not become active");
        list->tableView()->layoutIfNeeded();
    }

    // Lays the table out first, because a change since the last pass, such as newly typed search
    // text, may not have its cells yet. The row counts within section 0, the section these tests
    // read.
    TableViewCell* cell(int row) const
    {
        list->tableView()->layoutIfNeeded();
        return list->tableView()->cellForRow(IndexPath{0, row});
    }
    QString message() const
    {
        // The cast also checks the kind of row: a code row or a null cell gives the placeholder
        // text, so a wrong row shows up in the failed comparison rather than as a crash. The
        // this-> is needed because the local variable hides the method of the same name.
        auto* cell = qobject_cast<FKCellMessage*>(this->cell(0));
        return cell ? cell->label()->text() : QStringLiteral("<no message row>");
    }
};

} // namespace

// Qt Test feeds the rows of a slot ending in _data to the slot named without it, and runs init and
// cleanup around each row. So each row starts with an empty store and the newest-first order.
class TestQRCodeListTVC : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // The screens have to be registered before the first Screen asks the storyboard for the
        // list by name. Instant animation lets the tests look at the pushed or presented
        // controller right after the action that brings it up.
        Strings::install();
        Animator::setInstant(true);
        MainStoryboard::registerScreens();
        // The rate prompt has its own test below; keep it out of the others.
        Settings::shared().setNextPromo(100);
    }

    void init()
    {
        clearStore();
        // Order 0 is newest first. Tests that set no order of their own count on it, for example
        // when row 0 has to be the code with the highest timestamp.
        Settings::shared().setOrder(0);
    }

    void cleanup()
    {
        // The check reads what the watch has gathered, so it has to come before the reset.
        GLIMMET_VERIFY_ALERTS(m_alerts);
        m_alerts.reset();
    }

    void tabListTakesItsKindAndButtons_data()
    {
        QTest::addColumn<bool>("barcodes");
        QTest::newRow("qr tab") << false;
        QTest::newRow("barcode tab") << true;
    }
    void tabListTakesItsKindAndButtons()
    {
        QFETCH(bool, barcodes);
        Screen screen(barcodes);
        QCOMPARE(screen.list->codeType(), barcodes ? QRCodeType::bar : QRCodeType::qr);
        QCOMPARE(screen.list->title(), Strings::text(barcodes ? "t_barcodes" : "t_qrcodes"));
        QCOMPARE(screen.list->navigationItem()->leftBarButtonItems().size(), 1);
        // The order button, then the one that starts selecting.
        QCOMPARE(screen.list->navigationItem()->rightBarButtonItems(),
                 (QList<BarButtonItem*>{screen.list->sortButton(), screen.list->selectButton()}));
    }

    // The one message row: what it says, and the order button's state with it.
    void messageRow_data()
    {
        // otherKindOnly fills the store with the kind the list does not show. qrMessage says which
        // of the two empty messages is due; the searching row returns before it is compared, so
        // its value has no effect there.
        QTest::addColumn<bool>("barcodes");
        QTest::addColumn<bool>("favorites");
        QTest::addColumn<bool>("otherKindOnly");
        QTest::addColumn<bool>("searching");
        QTest::addColumn<bool>("qrMessage");
        QTest::newRow("no codes, qr") << false << false << false << false << true;
        QTest::newRow("no codes, bar") << true << false << false << false << false;
        QTest::newRow("barcodes only in qr list") << false << false << true << false << true;
        QTest::newRow("qr codes only in bar list") << true << false << true << false << false;
        QTest::newRow("favourites without favourites") << false << true << false << false << true;
        QTest::newRow("search begun, nothing typed") << false << false << false << true << true;
    }
    void messageRow()
    {
        QFETCH(bool, barcodes);
        QFETCH(bool, favorites);
        QFETCH(bool, otherKindOnly);
        QFETCH(bool, searching);
        QFETCH(bool, qrMessage);
        const QRCodeType kind = barcodes ? QRCodeType::bar : QRCodeType::qr;
        const QRCodeType other = barcodes ? QRCodeType::qr : QRCodeType::bar;
        // With no flag set, this code is removed again below and the list meets an empty store.
        // The favourites and search rows keep two codes of the list's own kind, neither of them a
        // favourite, so their message cannot come from an empty store.
        add(QStringLiteral("x"), otherKindOnly ? other : kind, 5, false);
        if (otherKindOnly || favorites || searching)
            add(QStringLiteral("y"), otherKindOnly ? other : kind, 6, false);
        else
            clearStore();
        Screen screen(barcodes);
        if (favorites) {
            screen.list->onButtonFavorite();
            auto* pushed = qobject_cast<QRCodeListTVC*>(screen.navigation->topViewController());
            // Had nothing been pushed, the top controller would still be the first list, and the
            // cast alone would succeed. The inequality is what proves the push.
            QVERIFY(pushed && pushed != screen.list);
            screen.list = pushed;
        }
        if (searching) {
            // Focus alone begins the search. With nothing typed the list says that nothing was
            // found, although two matching codes are stored.
            screen.list->searchBar()->textField()->setFocus();
            QVERIFY(screen.list->isSearching());
            QCOMPARE(screen.message(), Strings::text("msg_nothing_found"));
            return;
        }
        QCOMPARE(screen.list->tableView()->numberOfRows(0), 1);
        QCOMPARE(screen.message(), emptyMessage(qrMessage));
        // The favourites list offers no order button, so the pointer is tested first. In the main
        // list the button must be disabled while there is nothing to sort.
        if (BarButtonItem* sort = screen.list->sortButton())
            QVERIFY(!sort->isEnabled());
    }

    void listShowsItsKindInTheStoredOrder_data()
    {
        QTest::addColumn<int>("order");
        QTest::addColumn<QString>("expected");
        // The timestamps are a 20, b 10 and c 30, so newest first gives c (30), a (20), b (10).
        // All three are QR codes, so sorting by type finds no difference and leaves them as they
        // were added, an order that matches neither of the time orders. The value 7 names no
        // order.
        QTest::newRow("newest first") << 0 << "c a b";
        QTest::newRow("oldest first") << 1 << "b a c";
        QTest::newRow("by type keeps store order") << 2 << "a b c";
        QTest::newRow("unknown value reads as newest first") << 7 << "c a b";
    }
    void listShowsItsKindInTheStoredOrder()
    {
        QFETCH(int, order);
        QFETCH(QString, expected);
        add(QStringLiteral("a"), QRCodeType::qr, 20);
        add(QStringLiteral("b"), QRCodeType::qr, 10);
        // At 15 this barcode would fall between b and a in both time orders, so a list that did
        // not filter by kind would show it in the middle.
        add(QStringLiteral("bar"), QRCodeType::bar, 15);
        add(QStringLiteral("c"), QRCodeType::qr, 30);
        Settings::shared().setOrder(order);
        Screen screen;
        QCOMPARE(texts(screen.list->codes()), expected);
        QVERIFY(screen.list->sortButton()->isEnabled());
        QCOMPARE(screen.list->tableView()->numberOfRows(0), 3);
    }

    void sortButtonOpensThePickerOnTheSavedOrder()
    {
        add(QStringLiteral("a"), QRCodeType::qr, 1);
        // The last order is used rather than 0, so a picker that simply opened on its first entry
        // would fail here.
        Settings::shared().setOrder(2);
        Screen screen;
        screen.list->sortButton()->trigger();
        FQValuePicker* picker = screen.list->pickerSort();
        // The picker has a single column, hence one inner list of three titles and one selected
        // index.
        QCOMPARE(picker->items(), (QList<QStringList>{{Strings::text("t_sort_recent"),
                                                       Strings::text("t_sort_oldest"),
                                                       Strings::text("t_sort_type")}}));
        QCOMPARE(picker->selectedIndexes(), QList<int>{2});
        QCOMPARE(picker->title(), std::optional<QString>(Strings::text("t_sort")));
        QVERIFY(picker->popup());
    }

    // The picker's final report: a new valid order is stored and the list reloads; the
    // saved order, a value outside the orders or no index at all change nothing.
    void pickerReport_data()
    {
        QTest::addColumn<int>("saved");
        QTest::addColumn<QList<int>>("reported");
        QTest::addColumn<int>("storedAfter");
        QTest::addColumn<bool>("reloads");
        QTest::newRow("new order") << 0 << QList<int>{1} << 1 << true;
        QTest::newRow("type order") << 1 << QList<int>{2} << 2 << true;
        QTest::newRow("same order") << 1 << QList<int>{1} << 1 << false;
        QTest::newRow("outside the orders") << 0 << QList<int>{3} << 0 << false;
        QTest::newRow("no index") << 0 << QList<int>{} << 0 << false;
    }
    void pickerReport()
    {
        QFETCH(int, saved);
        QFETCH(QList<int>, reported);
        QFETCH(int, storedAfter);
        QFETCH(bool, reloads);
        add(QStringLiteral("old"), QRCodeType::qr, 1);
        Settings::shared().setOrder(saved);
        Screen screen;
        // A code saved behind the list's back shows only if the list reloads.
        add(QStringLiteral("new"), QRCodeType::qr, 2);
        // The report is handed to the list directly, without opening the popup. That way the rows
        // can send an index of 3 or none at all, which the three entries of the picker do not
        // offer.
        screen.list->valuePickerDidFinish(screen.list->pickerSort(), reported, {});
        QCOMPARE(Settings::shared().order(), storedAfter);
        // The list was loaded with "old" alone and so holds 1 code. Only a reload fetches "new" as
        // well and makes it 2.
        QCOMPARE(screen.list->codes().size(), reloads ? 2 : 1);
    }

    void searchFollowsTheTypedTextAndEnds()
    {
        add(QStringLiteral("hello world"), QRCodeType::qr, 1);
        add(QStringLiteral("Other"), QRCodeType::qr, 2);
        add(QStringLiteral("HELLO again"), QRCodeType::qr, 3);
        Screen screen;
        SearchBar* bar = screen.list->searchBar();
        QLineEdit* field = bar->textField();
        QVERIFY(!bar->showsCancelButton());

        // Ctrl+F goes to the search field, which starts the search.
        screen.list->tableView()->setFocus();
        // The key goes to the table and not to the field, so the shortcut has to work while the
        // rows have the focus.
        QTest::keyClick(screen.list->tableView(), Qt::Key_F, Qt::ControlModifier);
        QVERIFY(field->hasFocus());
        QVERIFY(screen.list->isSearching());
        QVERIFY(bar->showsCancelButton());

        QTest::keyClicks(field, QStringLiteral("Hello"));
        // Matching ignores case, and the hits keep the stored order: timestamp 3 comes before 1,
        // and "Other" at 2 is left out.
        QCOMPARE(texts(screen.list->searchDataSource()), QStringLiteral("HELLO again hello world"));
        QCOMPARE(screen.list->tableView()->numberOfRows(0), 2);

        // Return gives up the focus and leaves the text as it was.
        QTest::keyClick(field, Qt::Key_Return);
        QVERIFY(!field->hasFocus());
        QCOMPARE(field->text(), QStringLiteral("Hello"));
        QVERIFY(screen.list->isSearching());

        // Clearing the text finds nothing rather than showing everything.
        field->setFocus();
        field->clear();
        QCOMPARE(screen.message(), Strings::text("msg_nothing_found"));

        QTest::keyClicks(field, QStringLiteral("other"));
        QCOMPARE(texts(screen.list->searchDataSource()), QStringLiteral("Other"));
        // Unlike Return, Escape ends the whole search: the text is emptied, the cancel button goes
        // and all three codes are listed again.
        QTest::keyClick(field, Qt::Key_Escape);
        QVERIFY(!screen.list->isSearching());
        QVERIFY(!bar->showsCancelButton());
        QCOMPARE(field->text(), QString());
        QCOMPARE(screen.list->tableView()->numberOfRows(0), 3);
    }

    // The field getting the focus back (the window activated again, the field's context menu
    // closed, a click into it while searching) goes on with the same search.
    void focusComingBackKeepsTheSearch_data()
    {
        QTest::addColumn<int>("reason");
        QTest::newRow("window activated") << int(Qt::ActiveWindowFocusReason);
        QTest::newRow("context menu closed") << int(Qt::PopupFocusReason);
        QTest::newRow("click while searching") << int(Qt::MouseFocusReason);
    }

    void focusComingBackKeepsTheSearch()
    {
        QFETCH(int, reason);
        add(QStringLiteral("hello world"), QRCodeType::qr, 1);
        add(QStringLiteral("Other"), QRCodeType::qr, 2);
        Screen screen;
        QLineEdit* field = screen.list->searchBar()->textField();
        screen.list->tableView()->setFocus();
        QTest::keyClick(screen.list->tableView(), Qt::Key_F, Qt::ControlModifier);
        QTest::keyClicks(field, QStringLiteral("hello"));
        QCOMPARE(screen.list->tableView()->numberOfRows(0), 1);
        // Takes the focus away without ending the search, which is the state that each of the
        // three reasons then comes back to.
        screen.list->tableView()->setFocus();
        QVERIFY(!field->hasFocus());

        // Gaining the focus is also what begins a search. If coming back began a new one, the
        // typed text and its single hit would be lost.
        field->setFocus(Qt::FocusReason(reason));
        QVERIFY(field->hasFocus());
        QVERIFY(screen.list->isSearching());
        QCOMPARE(field->text(), QStringLiteral("hello"));
        QCOMPARE(texts(screen.list->searchDataSource()), QStringLiteral("hello world"));
        QCOMPARE(screen.list->tableView()->numberOfRows(0), 1);
    }

    void leavingTheScreenEndsTheSearch()
    {
        add(QStringLiteral("a"), QRCodeType::qr, 1);
        Screen screen;
        screen.list->searchBar()->textField()->setFocus();
        QTest::keyClicks(screen.list->searchBar()->textField(), QStringLiteral("a"));
        QVERIFY(screen.list->isSearching());
        // Pushing the favourites list is how the main list leaves the display. screen.list still
        // points at the main list here, so the checks below read the one that was left.
        screen.list->onButtonFavorite();
        QVERIFY(!screen.list->isSearching());
        QCOMPARE(screen.list->searchBar()->text(), QString());
    }

    void rowLayoutFollowsTheAddress_data()
    {
        // Only an address with text in it gets the layout "QRCellCode"; the other three cases
        // share "QRCellCode2".
        QTest::addColumn<QString>("address"); // "" = no place at all
        QTest::addColumn<QString>("identifier");
        QTest::newRow("with address") << "Main Street 1"
                                      << "QRCellCode";
        QTest::newRow("empty address") << "<empty>"
                                       << "QRCellCode2";
        QTest::newRow("place without address") << "<none>"
                                               << "QRCellCode2";
        QTest::newRow("no place") << ""
                                  << "QRCellCode2";
    }
    void rowLayoutFollowsTheAddress()
    {
        QFETCH(QString, address);
        QFETCH(QString, identifier);
        Entry entry{QStringLiteral("x"), QRCodeType::qr, 1, false, std::nullopt};
        if (address == QLatin1String("<empty>"))
            entry.address = QString(QLatin1String(""));
        else if (!address.isEmpty())
            entry.address = address;
        add(entry);
        Screen screen;
        TableViewCell* cell = screen.cell(0);
        QVERIFY(qobject_cast<QRCellCode*>(cell));
        QCOMPARE(cell->reuseIdentifier(), identifier);
    }

    void favouriteButtonMarksAndSavesTheCode()
    {
        auto code = add(QStringLiteral("x"), QRCodeType::qr, 1);
        Screen screen;
        auto* cell = qobject_cast<QRCellCode*>(screen.cell(0));
        QVERIFY(cell);
        QCOMPARE(cell->delegate(), static_cast<FQTableViewCellDelegate*>(screen.list));
        cell->buttonFavorite()->click();
        QVERIFY(code->favorite());
        // Setting the flag alone would leave a change pending in the context, so this holds only
        // if the click saved as well.
        QVERIFY(!AMCoreData::context()->hasChanges());
        QCOMPARE(cell->buttonFavorite()->imageName(), QStringLiteral("ic_favorite_on"));
    }

    void favouritesListIsPushedForTheSameKind()
    {
        // The three codes tell the two filters apart: "plain" has the right kind but is no
        // favourite, "qr fav" is a favourite of the other kind, and only "fav" passes both.
        add(QStringLiteral("fav"), QRCodeType::bar, 1, true);
        add(QStringLiteral("plain"), QRCodeType::bar, 2, false);
        add(QStringLiteral("qr fav"), QRCodeType::qr, 3, true);
        Screen screen(true);
        screen.list->favoriteButton()->trigger();
        auto* favorites = qobject_cast<QRCodeListTVC*>(screen.navigation->topViewController());
        QVERIFY(favorites && favorites != screen.list);
        QVERIFY(favorites->isFavoritesOnly());
        QCOMPARE(favorites->codeType(), std::optional<QRCodeType>(QRCodeType::bar));
        QCOMPARE(favorites->title(), Strings::text("t_favorites"));
        // No order button there; selecting works as in the main list.
        QCOMPARE(favorites->navigationItem()->rightBarButtonItems(),
                 QList<BarButtonItem*>{favorites->selectButton()});
        QCOMPARE(texts(favorites->codes()), QStringLiteral("fav"));
    }

    void tapOpensTheCodeForViewing()
    {
        add(QStringLiteral("first"), QRCodeType::qr, 1);
        auto second = add(QStringLiteral("second"), QRCodeType::qr, 2);
        Screen screen;
        // Row 0 is "second", since timestamp 2 sorts before 1 when the newest comes first.
        auto* cell = qobject_cast<QRCellCode*>(screen.cell(0));
        QTest::mouseClick(cell->subContentView(), Qt::LeftButton, {},
                          cell->subContentView()->rect().center());
        QTRY_VERIFY(screen.list->presentedViewController());
        auto* navigation =
            qobject_cast<QRNavigationController*>(screen.list->presentedViewController());
        QVERIFY(navigation);
        QCOMPARE(navigation->modalPresentationStyle(),
                 ViewController::ModalPresentationStyle::FullScreen);
        auto* page = qobject_cast<QRCodeTVC*>(navigation->topViewController());
        QVERIFY(page);
        QCOMPARE(page->code(), second);
        QCOMPARE(page->mode(), QRCodeTVCMode::view);
    }

    void keyboardMovesThroughRowsAndOpensOne()
    {
        add(QStringLiteral("a"), QRCodeType::qr, 3);
        auto b = add(QStringLiteral("b"), QRCodeType::qr, 2);
        add(QStringLiteral("c"), QRCodeType::qr, 1);
        Screen screen;
        QWidget* table = screen.list->tableView();
        table->setFocus();
        // Timestamps 3, 2 and 1 put the rows in the order a, b, c. Three steps down from no
        // selection reach rows 0, 1 and 2, and one step up goes back to row 1, which is b.
        QTest::keyClick(table, Qt::Key_Down);
        QTest::keyClick(table, Qt::Key_Down);
        QTest::keyClick(table, Qt::Key_Down);
        QTest::keyClick(table, Qt::Key_Up);
        QCOMPARE(screen.list->keyboardRow(), std::optional<int>(1));
        QTest::keyClick(table, Qt::Key_Return);
        auto* navigation =
            qobject_cast<QRNavigationController*>(screen.list->presentedViewController());
        QVERIFY(navigation);
        QCOMPARE(qobject_cast<QRCodeTVC*>(navigation->topViewController())->code(), b);
    }

    void fourthListLoadAsksForARating()
    {
        UrlRecorder recorder;
        // A QPointer turns null when its alert is deleted, so the check below also notices a
        // prompt that did not stay open.
        QList<QPointer<AlertController>> alerts;
        m_alerts.expect(Strings::text("t_rate_prompt"),
                        [&alerts](AlertController* alert) { alerts << alert; });
        Settings::shared().setNextPromo(0);
        int shown = 0;
        // Starting from 0, loads 1 to 3 stay quiet and load 4 brings the prompt, so shown becomes
        // 1. Its rate button is pressed there, and load 5 must not ask again. Each round builds a
        // new Screen, because it is the loading of a list that counts.
        for (int load = 1; load <= 5; ++load) {
            Screen screen;
            QCoreApplication::processEvents();
            // takeFirst below removes an alert once it has been handled, so the same one is not
            // counted again in the next round.
            shown += int(alerts.size());
            QCOMPARE(shown, load >= 4 ? 1 : 0);
            if (alerts.isEmpty())
                continue;
            AlertController* alert = alerts.takeFirst();
            QVERIFY(alert);
            QCOMPARE(alert->title(), Strings::text("t_rate_prompt"));
            QCOMPARE(alert->actions().size(), 2);
            QCOMPARE(alert->actions().at(1).title(), Strings::text("b_not_now"));
            QCOMPARE(alert->actions().at(1).style(), AlertAction::Style::Cancel);
            QVERIFY(alert->triggerAction(Strings::text("b_rate")));
        }
        QCOMPARE(recorder.opened,
                 QList<QUrl>{QUrl(Settings::shared().text(Settings::Key::StorePage))});
        // Puts back the value from initTestCase, since init does not reset this setting between
        // tests.
        Settings::shared().setNextPromo(100);
    }

private:
    // A member rather than a local, so that cleanup can still check it after the test's own Screen
    // is gone.
    GlimmetTest::AlertWatch m_alerts;
};

// A class with Q_OBJECT declared in a source file needs its generated .moc included after the
// class, as done below.
GLIMMET_TEST_MAIN(TestQRCodeListTVC)
#include "tst_QRCodeListTVC.moc"
