#include "App/MainStoryboard.h"
#include "Controllers/QRCodeListTVC.h"
#include "Controllers/QRCodeSection.h"
#include "Controllers/QRCodeTVC.h"
#include "Controllers/QRNavigationController.h"
#include "Controllers/QRTabBarController.h"
#include "Kit/Animation/Animator.h"
#include "Kit/Controls/Button.h"
#include "Kit/Controls/PickerView.h"
#include "Kit/Drawing/Layer.h"
#include "Kit/Navigation/AppWindow.h"
#include "Kit/Navigation/BarButtonItem.h"
#include "Kit/Navigation/NavigationBar.h"
#include "Kit/Navigation/NavigationItem.h"
#include "Kit/Navigation/Storyboard.h"
#include "Kit/Navigation/TabBar.h"
#include "Kit/Popups/AlertController.h"
#include "Kit/Popups/FQValuePicker.h"
#include "Kit/Popups/VKPopupView.h"
#include "Kit/Table/TableView.h"
#include "Model/AMCoreData.h"
#include "Model/Code.h"
#include "Platform/Settings.h"
#include "Platform/Strings.h"
#include "Views/QRCellCode.h"
#include "Views/QRCellTextField.h"
#include "Views/QRGradientButton.h"
#include "Views/SearchBar.h"
#include "support/AlertWatch.h"
#include "support/GlimmetTest.h"

#include <QLineEdit>
#include <QTimer>
#include <QToolButton>

namespace {

// Lets queued work (layouts, deferred deletes) run.
void settle()
{
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

void click(QWidget* widget, QPoint at = {})
{
    QVERIFY(widget);
    QVERIFY(widget->isVisible());
    QTest::mouseClick(widget, Qt::LeftButton, {}, at.isNull() ? widget->rect().center() : at);
    settle();
}

QToolButton* barButton(ViewController* screen, BarButtonItem* item)
{
    return screen->navigationController()->navigationBar()->buttonFor(item);
}

QRCellCode* card(QRCodeListTVC* list, int row)
{
    list->tableView()->layoutIfNeeded();
    return qobject_cast<QRCellCode*>(list->tableView()->cellForRow(IndexPath{0, row}));
}

QStringList texts(const CodeQuery::Codes& codes)
{
    QStringList list;
    for (const auto& code : codes)
        list << code->rawValue().value_or(QString());
    return list;
}

std::shared_ptr<Code> stored(const QString& text, double timestamp)
{
    ManagedObjectContext* context = AMCoreData::context();
    auto code = context->insert<Code>();
    code->setRawValue(text);
    code->setTimestamp(timestamp);
    code->setFavorite(true);
    code->save();
    return code;
}

} // namespace

// A person uses the history from start to finish with mouse and keys on the real screens:
// makes a code from the add menu, saves it, finds it in the list, marks it, opens the
// favourites, changes their order, searches them and opens the code again.
class TestHistoryEndToEnd : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        Strings::install();
        Animator::setInstant(true);
        MainStoryboard::registerScreens();
        Settings::shared().setNextPromo(100);
        Settings::shared().setOrder(0);
    }

    void fromTheAddMenuToTheFavouritesAndBack()
    {
        GlimmetTest::AlertWatch alerts;
        // The user confirms the save with its first button; an error would fail the test.
        alerts.expectAnyQuestion([](AlertController* alert) {
            QTimer::singleShot(0, alert, [alert] { alert->triggerAction(0); });
        });
        // An older favourite, so order and search have something to tell apart.
        stored(QStringLiteral("older favourite"), 1000);
        const QString text = QStringLiteral("Glimmet end to end");

        AppWindow window;
        auto* tabs = qobject_cast<QRTabBarController*>(
            Storyboard::main().instantiateViewController(QStringLiteral("Main")));
        QVERIFY(tabs);
        window.setRootViewController(tabs);
        window.resize(390, 844);
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        settle();
        auto* navigation = qobject_cast<QRNavigationController*>(tabs->selectedViewController());
        QVERIFY(navigation);
        auto* list = qobject_cast<QRCodeListTVC*>(navigation->topViewController());
        QVERIFY(list);
        QCOMPARE(texts(list->codes()), QStringList{QStringLiteral("older favourite")});

        // Add menu → generate: the code page comes up to make a new code.
        click(tabs->buttonAdd()->button());
        QVERIFY(tabs->isAddMenuDisplayed());
        QRGradientButton* generate = tabs->buttonGenerate();
        const QRectF drawn = Layer::of(generate)->transform().mapRect(QRectF(generate->rect()));
        click(tabs->viewOverlay(),
              tabs->viewOverlay()->mapFrom(tabs, generate->pos() + drawn.center().toPoint()));
        auto* pageNavigation =
            qobject_cast<QRNavigationController*>(tabs->presentedViewController());
        QVERIFY(pageNavigation);
        QPointer<QRCodeTVC> page = qobject_cast<QRCodeTVC*>(pageNavigation->topViewController());
        QVERIFY(page);
        QCOMPARE(page->mode(), QRCodeTVCMode::add);

        // Type the text into the first value row, where the user would tap.
        TableView* table = page->tableView();
        const IndexPath valueRow{int(QRCodeSection::values), 0};
        table->scrollToRow(valueRow, TableView::ScrollPosition::None, false);
        table->layoutIfNeeded();
        auto* field = qobject_cast<QRCellTextField*>(table->cellForRow(valueRow));
        QVERIFY(field);
        QWidget* title = field->labelTitle();
        click(field, title->mapTo(field, title->rect().center()));
        QTRY_VERIFY(field->textField()->hasFocus());
        QTest::keyClicks(field->textField(), text);
        QTest::keyClick(field->textField(), Qt::Key_Return);
        settle();

        // Save, confirmed: the page goes and the list shows the new card on top.
        NavigationItem* pageItem = page->navigationItem();
        QVERIFY(!pageItem->rightBarButtonItems().isEmpty());
        click(barButton(page, pageItem->rightBarButtonItems().first()));
        QTRY_VERIFY(!tabs->presentedViewController());
        QCOMPARE(alerts.count(), 1);
        QVERIFY(!AMCoreData::context()->hasChanges());
        settle();
        QCOMPARE(texts(list->codes()), (QStringList{text, QStringLiteral("older favourite")}));
        QRCellCode* newCard = card(list, 0);
        QVERIFY(newCard);
        QVERIFY(newCard->isVisible());
        const std::shared_ptr<Code> created = list->codes().first();
        QVERIFY(created->isOwn());
        QVERIFY(!created->favorite());

        // The star marks it and saves at once.
        click(newCard->buttonFavorite());
        QVERIFY(created->favorite());
        QVERIFY(!AMCoreData::context()->hasChanges());
        QCOMPARE(newCard->buttonFavorite()->imageName(), QStringLiteral("ic_favorite_on"));

        // The favourites: both marked codes, newest first.
        click(barButton(list, list->favoriteButton()));
        auto* favorites = qobject_cast<QRCodeListTVC*>(navigation->topViewController());
        QVERIFY(favorites && favorites != list);
        QVERIFY(favorites->isFavoritesOnly());
        QCOMPARE(texts(favorites->codes()), (QStringList{text, QStringLiteral("older favourite")}));

        // Oldest first, chosen on the sort picker of the list below and taken when the blur
        // around the picker is tapped: the favourites follow when they show again.
        click(navigation->navigationBar()->backButton());
        QCOMPARE(navigation->topViewController(), list);
        click(barButton(list, list->sortButton()));
        FQValuePicker* picker = list->pickerSort();
        QVERIFY(picker->popup() && picker->popup()->isShown());
        QTest::keyClick(picker->valuePicker(), Qt::Key_Down);
        click(picker->popup()->backgroundView(), QPoint(10, 10));
        QTRY_VERIFY(!picker->popup() || !picker->popup()->isShown());
        QCOMPARE(Settings::shared().order(), 1);
        QCOMPARE(texts(list->codes()), (QStringList{QStringLiteral("older favourite"), text}));
        click(barButton(list, list->favoriteButton()));
        favorites = qobject_cast<QRCodeListTVC*>(navigation->topViewController());
        QVERIFY(favorites && favorites->isFavoritesOnly());
        QCOMPARE(texts(favorites->codes()), (QStringList{QStringLiteral("older favourite"), text}));

        // Search in the favourites with Ctrl+F and a few letters.
        favorites->tableView()->setFocus();
        QTest::keyClick(favorites->tableView(), Qt::Key_F, Qt::ControlModifier);
        QLineEdit* search = favorites->searchBar()->textField();
        QVERIFY(search->hasFocus());
        QTest::keyClicks(search, QStringLiteral("END TO"));
        QCOMPARE(texts(favorites->searchDataSource()), QStringList{text});
        QCOMPARE(favorites->tableView()->numberOfRows(0), 1);
        QTest::keyClick(search, Qt::Key_Return);

        // Open the card it found: the code's page, for viewing.
        QRCellCode* found = card(favorites, 0);
        QVERIFY(found);
        click(found->subContentView());
        QTRY_VERIFY(favorites->presentedViewController());
        auto* viewNavigation =
            qobject_cast<QRNavigationController*>(favorites->presentedViewController());
        QVERIFY(viewNavigation);
        auto* viewPage = qobject_cast<QRCodeTVC*>(viewNavigation->topViewController());
        QVERIFY(viewPage);
        QCOMPARE(viewPage->mode(), QRCodeTVCMode::view);
        QCOMPARE(viewPage->code(), created);
        QCOMPARE(viewPage->code()->rawValue(), std::optional<QString>(text));
        GLIMMET_VERIFY_ALERTS(alerts);
    }
};

GLIMMET_TEST_MAIN(TestHistoryEndToEnd)
#include "tst_HistoryEndToEnd.moc"
