/*
 * Presents alerts and share sheets over a page with live controls and checks the layer that holds
 * them. The layer shows one card at a time inside the window, over a dim, and cuts the page off
 * from clicks, keys, shortcuts, focus and screen readers until the card is answered. The page
 * fixture counts what gets through to it, and alert actions write their names into a list owned by
 * the test. Mouse input goes both straight to widgets and through the window handle, because the
 * two reach the page by different ways. Animations are instant except in one test, which moves
 * time by hand.
 */
#include "Kit/Animation/Animator.h"
#include "Kit/Drawing/Appearance.h"
#include "Kit/Navigation/AppWindow.h"
#include "Kit/Popups/AlertController.h"
#include "Kit/Popups/AlertLook.h"
#include "Kit/Popups/ModalLayer.h"
#include "Kit/Popups/ShareSheetDialog.h"
#include "Platform/Strings.h"
#include "fakes/Kit/Animation/ManualAnimationDriver.h"
#include "support/GlimmetTest.h"

#include <QAccessible>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QShortcut>
#include <QTest>

namespace {

// A window with a page as the application has one: a field with the focus, a button, a
// shortcut of the window, all counting what reaches them.
struct Page
{
    // Declared first because the page is built with it as parent, and the field and button with
    // the page. The window therefore owns all three, and nothing here deletes them.
    AppWindow window;
    QWidget* page;
    QLineEdit* field;
    QPushButton* button;
    // Counts clicks that got through to the page button. Together with the shortcut count below,
    // it must stay 0 while a card shows.
    int clicks = 0;
    int shortcuts = 0;

    explicit Page(QSize size = {390, 844}, bool dark = false)
        : page(new QWidget(&window))
        , field(new QLineEdit(page))
        , button(new QPushButton(QStringLiteral("Page button"), page))
    {
        window.setPalette(Appearance::palette(dark));
        window.resize(size);
        page->setGeometry(QRect(QPoint(), size));
        page->setAutoFillBackground(true);
        field->setGeometry(20, 100, 200, 30);
        // Lies in the vertical middle, from 402 to 442 in a window 844 high, which is also where
        // alerts are centred. A shown alert therefore lies over it.
        button->setGeometry(20, size.height() / 2 - 20, size.width() - 40, 40);
        QObject::connect(button, &QPushButton::clicked, [this] { ++clicks; });
        // A QShortcut works for its whole window by default, so this one would fire wherever in
        // the window the focus is, unless the layer stops it.
        auto* shortcut = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_N), &window);
        QObject::connect(shortcut, &QShortcut::activated, [this] { ++shortcuts; });
        window.show();
        // Keyboard focus and window shortcuts need an active window. The field then takes the
        // focus, so tests can see it move to a card and come back.
        window.activateWindow();
        field->setFocus();
    }
};

// Names each action by title and position, so "A" with the default styles gives A0 for Default and
// A1 for Cancel. The handlers write through the given pointer, so the list must outlive the last
// answer. The parent decides which screen the alert goes away with.
AlertController* alert(const QString& title, QStringList* ran, QWidget* parent = nullptr,
                       const QList<AlertAction::Style>& styles = {AlertAction::Style::Default,
                                                                  AlertAction::Style::Cancel})
{
    auto* alert = new AlertController(title, QStringLiteral("Message"), parent);
    for (int i = 0; i < styles.size(); ++i) {
        const QString name = title + QString::number(i);
        alert->addAction(AlertAction(name, styles[i], [ran, name] { *ran << name; }));
    }
    return alert;
}

// Counts visible top-level widgets of the whole application. A card that opened as a window of its
// own would raise the result above 1.
int visibleWindows()
{
    int count = 0;
    for (QWidget* widget : QApplication::topLevelWidgets())
        count += widget->isVisible() ? 1 : 0;
    return count;
}

// How far apart two colours are, channel by channel.
int distance(const QColor& a, const QColor& b)
{
    // Takes the largest difference, not the sum: (10, 20, 30) against (12, 20, 25) gives 5.
    return std::max({std::abs(a.red() - b.red()), std::abs(a.green() - b.green()),
                     std::abs(a.blue() - b.blue())});
}

} // namespace

class TestModalLayer : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        Strings::install();
        // Holds for the whole program. The one test that needs running animations switches this
        // off and on again itself.
        Animator::setInstant(true);
    }

    void cardsShowInsideTheWindowOverADim_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::addColumn<bool>("sheet");
        QTest::newRow("alert, light") << false << false;
        QTest::newRow("alert, dark") << true << false;
        QTest::newRow("sheet, light") << false << true;
        QTest::newRow("sheet, dark") << true << true;
    }
    // Reads a picture of the window to check the dim, the card's colour, the title's contrast and
    // the card's place. It then cancels the card and checks that the page is back in its full
    // colour.
    void cardsShowInsideTheWindowOverADim()
    {
        QFETCH(bool, dark);
        QFETCH(bool, sheet);
        Page page({390, 844}, dark);
        // The scanner's page is always dark, whatever the appearance: the card follows the
        // window's appearance, never the page's.
        page.page->setPalette(Appearance::palette(true));
        QVERIFY(QTest::qWaitForWindowExposed(&page.window));
        // Taken from the page, not the window: in the light rows the two differ, and it is the
        // page's dark colour that the dim covers.
        const QColor pageColor = page.page->palette().color(QPalette::Window);
        QStringList ran;
        ModalCard* card = nullptr;
        if (sheet) {
            card = new ShareSheetDialog(ShareItem::fromText(QStringLiteral("shared")), page.page);
            card->presentOver(page.page);
        } else {
            auto* shown = alert(QStringLiteral("Title"), &ran, page.page);
            shown->present(page.page);
            card = shown;
        }
        // Asked by window although the card was presented over the page, because the layer belongs
        // to the whole window.
        QCOMPARE(ModalLayer::shownCard(&page.window), card);
        // Drawn inside the one window: no window of its own.
        QVERIFY(!card->isWindow());
        QCOMPARE(card->window(), &page.window);
        QCOMPARE(visibleWindows(), 1);

        const QImage shot = page.window.grab().toImage();
        // Everywhere around the card, the page shows through black at 40 %.
        const QColor dimmed(qRound(pageColor.red() * 0.6), qRound(pageColor.green() * 0.6),
                            qRound(pageColor.blue() * 0.6));
        QVERIFY(distance(shot.pixelColor(5, 5), dimmed) <= 2);
        QVERIFY(distance(shot.pixelColor(385, 60), dimmed) <= 2);
        // Makes sure that the second point above really lay beside the card and not on it.
        QVERIFY(!card->geometry().contains(385, 60));
        // The card is in the appearance's colour, and so is its title.
        QWidget* surface = sheet ? static_cast<ShareSheetDialog*>(card)->sheetCard() : card;
        // mapTo works through whatever parents lie in between, so the same line serves an alert
        // and the inner card of a sheet.
        const QRect cardRect(surface->mapTo(&page.window, QPoint()), surface->size());
        const QColor cardColor = AlertLook::cardColor(dark);
        QCOMPARE(shot.pixelColor(cardRect.center().x(), cardRect.top() + 6), cardColor);
        auto* title = card->findChild<QLabel*>(sheet ? QStringLiteral("shareTitle")
                                                     : QStringLiteral("alertTitle"));
        QVERIFY(title);
        const QRect titleRect(title->mapTo(&page.window, QPoint()), title->size());
        // Finds the title pixel that stands out most from the card. A title drawn for the other
        // appearance, such as dark text on a dark card, would stay close to the card's colour and
        // miss the limit of 150.
        int contrast = 0;
        for (int x = titleRect.left(); x < titleRect.right(); ++x)
            for (int y = titleRect.top(); y < titleRect.bottom(); ++y)
                contrast = std::max(contrast, distance(shot.pixelColor(x, y), cardColor));
        QVERIFY2(contrast > 150, qPrintable(QString::number(contrast)));
        // Sheets sit at the bottom edge, alerts in the middle.
        if (sheet)
            QCOMPARE(card->geometry().bottom(), 844 - 1 - ModalCard::sheetBottomMargin);
        else
            QVERIFY(std::abs(card->geometry().center().y() - 422) <= 1);

        card->cancel();
        // The card must be off the layer as soon as cancel() returns, with no event loop run in
        // between.
        QVERIFY(!ModalLayer::shownCard(&page.window));
        const QImage after = page.window.grab().toImage();
        QCOMPARE(after.pixelColor(5, 5), pageColor);
    }

    // The page takes nothing while a card shows: no click (sent to its widgets or to the
    // window where they are), no key, no shortcut. Once the card is answered it does again.
    void inputOutsideTheCardReachesNothing()
    {
        Page page;
        // Being exposed is not enough here, since focus and shortcuts depend on the window being
        // active.
        QVERIFY(QTest::qWaitForWindowActive(&page.window));
        QStringList ran;
        QPointer<AlertController> shown = alert(QStringLiteral("Title"), &ran);
        shown->present(page.page);
        // This click goes straight to the button, past the window's search for the widget under
        // the pointer. The next one goes through the window and lands on whatever lies at that
        // place. Both ways to the page must be closed.
        QTest::mouseClick(page.button, Qt::LeftButton);
        QTest::mouseClick(page.window.windowHandle(), Qt::LeftButton, {},
                          page.button->geometry().center());
        QTest::keyClick(page.field, Qt::Key_X);
        // Sent to the card and then to the window itself, as the page's shortcut must not fire
        // from either.
        QTest::keyClick(shown, Qt::Key_N, Qt::ControlModifier);
        QTest::keyClick(&page.window, Qt::Key_N, Qt::ControlModifier);
        QWheelEvent wheel(QPointF(50, 50), QPointF(50, 50), {}, QPoint(0, -120), Qt::NoButton, {},
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(page.button, &wheel);
        QCOMPARE(page.clicks, 0);
        QCOMPARE(page.shortcuts, 0);
        QCOMPARE(page.field->text(), QString());
        // Focus that wanders to the page comes back to the card.
        page.field->setFocus();
        // Polled, because the focus may come back only after events have run. The card itself
        // counts as well as anything inside it.
        QTRY_VERIFY(shown->isAncestorOf(QApplication::focusWidget()) ||
                    QApplication::focusWidget() == shown);
        // None of the input so far may have answered the alert, or the Escape below would prove
        // nothing.
        QVERIFY(ran.isEmpty());

        QTest::keyClick(shown, Qt::Key_Escape);
        QCOMPARE(ran, QStringList{"Title1"});
        // The focus is back in the field, and the page is live again.
        QCOMPARE(QApplication::focusWidget(), page.field);
        // The same kinds of input as before now get through exactly once each. The earlier ones
        // must have been dropped, not held back and delivered late.
        QTest::keyClick(page.field, Qt::Key_X);
        QTest::mouseClick(page.window.windowHandle(), Qt::LeftButton, {},
                          page.button->geometry().center());
        QTest::keyClick(page.field, Qt::Key_N, Qt::ControlModifier);
        QCOMPARE(page.field->text(), QStringLiteral("x"));
        QCOMPARE(page.clicks, 1);
        QCOMPARE(page.shortcuts, 1);
    }

    // Animated: once the card has left, the page takes a click while the dim still fades (a
    // quick second tap after an answer is not lost on the fading dim).
    void thePageIsLiveWhileTheDimFades()
    {
        Animator::setInstant(false);
        // Runs however the function ends, including the early return of a failed check, so later
        // tests get instant animations again.
        const auto instantAgain = qScopeGuard([] { Animator::setInstant(true); });
        // From here on animation time moves only through advanceBy, which lets the test stop in
        // the middle of the fade. Declared before the page, so it outlives the window and its
        // animations.
        ManualAnimationDriver time;
        Page page;
        QVERIFY(QTest::qWaitForWindowActive(&page.window));
        QStringList ran;
        QPointer<AlertController> shown = alert(QStringLiteral("Title"), &ran);
        shown->present(page.page);
        time.advanceBy(1000);
        QTest::keyClick(shown, Qt::Key_Escape);
        // The action runs with the key press, before any time has passed for the card to leave.
        QCOMPARE(ran, QStringList{"Title1"});
        // The card leaves, then the dim starts fading: half way through it, a click.
        for (int ms = 0; ms < 1000 && shown; ms += 10) {
            // Small steps end the loop soon after the card is deleted, while the dim has barely
            // begun to fade. No event loop runs here, so the deferred deletion has to be carried
            // out by hand.
            time.advanceBy(10);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        QVERIFY(!shown);
        // Half of the fade leaves the layer still visible, which is checked before the click.
        // Otherwise the click would only prove that an uncovered button works.
        time.advanceBy(ModalLayer::fadeMs / 2);
        auto* layer = ModalLayer::of(&page.window, false);
        QVERIFY(layer && layer->isVisible());
        // A pointer comes to the button before it presses, as a real one does.
        QTest::mouseMove(page.window.windowHandle(), QPoint(1, 1));
        // Coming from (1, 1) makes this a real move onto the button.
        QTest::mouseMove(page.window.windowHandle(), page.button->geometry().center());
        QTest::mouseClick(page.window.windowHandle(), Qt::LeftButton, {},
                          page.button->geometry().center());
        QCOMPARE(page.clicks, 1);
        // A whole fade more than covers the remaining half, so the layer has to be hidden after
        // it.
        time.advanceBy(ModalLayer::fadeMs);
        QVERIFY(!layer->isVisible());
    }

    // Every row uses an alert with three actions: Title0 is destructive, Title1 the default and
    // Title2 the cancel. The focused column is -1 where a key answers the alert, since no button
    // is left to hold the focus.
    void keyboardStaysInTheCard_data()
    {
        QTest::addColumn<QList<int>>("keys"); // negative: with Shift
        QTest::addColumn<int>("focused");     // button index, -1: none
        QTest::addColumn<QStringList>("ran");
        // No button has the focus at first. The first Tab goes to button 0, the next two to 1 and
        // 2, and the fourth comes round to 0 again.
        QTest::newRow("tab cycles")
            << QList<int>{Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Tab} << 0 << QStringList{};
        // Tab goes to button 0, and one step back from there wraps to the last, button 2.
        QTest::newRow("shift+tab cycles back")
            << QList<int>{Qt::Key_Tab, -Qt::Key_Tab} << 2 << QStringList{};
        // With no button focused, Return runs the Default action, although a destructive one
        // stands before it.
        QTest::newRow("return is the default")
            << QList<int>{Qt::Key_Return} << -1 << QStringList{"Title1"};
        // A focused button wins over the default, so even the destructive action runs on Return
        // once the user has tabbed to it.
        QTest::newRow("return presses the focused button")
            << QList<int>{Qt::Key_Tab, Qt::Key_Return} << -1 << QStringList{"Title0"};
        // Escape runs the cancel action whichever button has the focus, here button 0.
        QTest::newRow("escape is the cancel")
            << QList<int>{Qt::Key_Tab, Qt::Key_Escape} << -1 << QStringList{"Title2"};
    }
    // Sends each key to the widget that has the focus at that moment, as a real keyboard would,
    // after checking that the focus is still in the card.
    void keyboardStaysInTheCard()
    {
        QFETCH(QList<int>, keys);
        QFETCH(int, focused);
        QFETCH(QStringList, ran);
        Page page;
        QVERIFY(QTest::qWaitForWindowActive(&page.window));
        QStringList answered;
        using S = AlertAction::Style;
        QPointer<AlertController> shown = alert(QStringLiteral("Title"), &answered, nullptr,
                                                {S::Destructive, S::Default, S::Cancel});
        shown->present(page.page);
        for (int key : keys) {
            QWidget* target = QApplication::focusWidget();
            QVERIFY(target && (target == shown || shown->isAncestorOf(target)));
            // A negative value is the same key with Shift, so -Key_Tab is sent as Key_Tab with the
            // Shift modifier.
            QTest::keyClick(target, Qt::Key(std::abs(key)),
                            key < 0 ? Qt::ShiftModifier : Qt::NoModifier);
        }
        QCOMPARE(answered, ran);
        if (focused >= 0) {
            QVERIFY(shown);
            QCOMPARE(QApplication::focusWidget(), shown->buttons()[focused]);
        } else {
            QVERIFY(!ModalLayer::shownCard(&page.window));
        }
        QCOMPARE(page.clicks, 0);
        // Rows that only move the focus leave the alert unanswered, so it is deleted here. After
        // an answer the pointer may be null already, and deleting null does nothing.
        delete shown.data();
    }

    // Alerts asked for while one shows wait their turn; a card of a screen that is destroyed
    // goes with it, unanswered, shown or waiting.
    void alertsQueueAndGoWithTheirPresenter()
    {
        Page page;
        QVERIFY(QTest::qWaitForWindowExposed(&page.window));
        // Two screens on one page, each of which can be destroyed on its own while the window
        // lives on.
        auto* screen = new QWidget(page.page);
        auto* other = new QWidget(page.page);
        QStringList ran;
        QPointer<AlertController> first = alert(QStringLiteral("A"), &ran, screen);
        QPointer<AlertController> second = alert(QStringLiteral("B"), &ran, other);
        QPointer<AlertController> third = alert(QStringLiteral("C"), &ran, screen);
        // A and C belong to the first screen, B to the other and D to the page. Each deletion
        // below can therefore be seen to take its own cards and no others.
        QPointer<AlertController> fourth = alert(QStringLiteral("D"), &ran, page.page);
        first->present(screen);
        second->present(other);
        third->present(screen);
        fourth->present(page.page);
        ModalLayer* layer = ModalLayer::of(&page.window);
        QCOMPARE(layer->card(), first.data());
        // The queue keeps the order of presentation and leaves out the card that is showing.
        QCOMPARE(layer->waiting(), (QList<ModalCard*>{second, third, fourth}));
        QVERIFY(first->isVisible() && !second->isVisible());

        // Answering A must bring up B at once, before any events are processed.
        first->triggerAction(0);
        QCOMPARE(ran, QStringList{"A0"});
        QCOMPARE(layer->card(), second.data());
        QVERIFY(second->isVisible());

        // The screen goes while B shows and its C waits: C goes too.
        delete screen;
        // B belongs to the other screen and stays up. Only the waiting C leaves the queue.
        QCOMPARE(layer->waiting(), QList<ModalCard*>{fourth});
        QCOMPARE(layer->card(), second.data());
        // Now the owner of the shown card goes. B leaves without an answer, and D, the last one
        // waiting, takes its place.
        delete other;
        QCOMPARE(layer->card(), fourth.data());
        QVERIFY(fourth->isVisible());
        QTRY_VERIFY(!second && !third);
        // Neither B nor C ran an action on its way out.
        QCOMPARE(ran, QStringList{"A0"});
        QTest::keyClick(fourth, Qt::Key_Return);
        // Return runs the Default action, which is index 0 here, hence D0.
        QCOMPARE(ran, (QStringList{"A0", "D0"}));
        QVERIFY(!layer->isActive());
        QVERIFY(!layer->isVisible());
        QTRY_VERIFY(!first && !fourth);
    }

    // An alert needs an answer, so a press beside it changes nothing, while the same press closes
    // a sheet.
    void aPressOnTheDimCancelsSheetsOnly()
    {
        Page page;
        QVERIFY(QTest::qWaitForWindowExposed(&page.window));
        QStringList ran;
        QPointer<AlertController> shown = alert(QStringLiteral("Title"), &ran);
        shown->present(page.page);
        // Pressed where the user presses: through the window, at a place of the dim.
        QTest::mouseClick(page.window.windowHandle(), Qt::LeftButton, {}, QPoint(10, 10));
        QCOMPARE(ModalLayer::shownCard(&page.window), shown.data());
        // Frees the layer. An alert still showing would make the sheet below wait in the queue.
        shown->triggerAction(1);

        // Known content that differs from the shared text shows later that closing by the dim
        // copied nothing.
        QApplication::clipboard()->setText(QStringLiteral("before"));
        QPointer<ShareSheetDialog> sheet =
            new ShareSheetDialog(ShareItem::fromText(QStringLiteral("shared")));
        sheet->presentOver(page.page);
        QCOMPARE(ModalLayer::shownCard(&page.window), sheet.data());
        // A press on the sheet's own card is the card's.
        QTest::mouseClick(sheet->sheetCard(), Qt::LeftButton, {}, QPoint(10, 10));
        // The point (10, 10) counts from the card's own corner this time, so the press is on the
        // sheet and must leave it open.
        QCOMPARE(ModalLayer::shownCard(&page.window), sheet.data());
        QTest::mouseClick(page.window.windowHandle(), Qt::LeftButton, {}, QPoint(10, 10));
        QVERIFY(!ModalLayer::shownCard(&page.window));
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("before"));
        QCOMPARE(page.clicks, 0);
    }

    // Screen readers hear the card as an alert (or dialog) named by its title, and see
    // nothing of the page below while it shows.
    void screenReadersSeeOnlyTheCard()
    {
        Page page;
        QVERIFY(QTest::qWaitForWindowExposed(&page.window));
        QAccessibleInterface* window = QAccessible::queryAccessibleInterface(&page.window);
        QVERIFY(window);
        const int before = window->childCount();
        QVERIFY(before >= 1);
        QStringList ran;
        QPointer<AlertController> shown = alert(QStringLiteral("Delete"), &ran);
        shown->present(page.page);
        // While a card shows, the window lists the layer as its one accessible child, in place of
        // its usual children.
        QCOMPARE(window->childCount(), 1);
        QAccessibleInterface* layer = window->child(0);
        QCOMPARE(layer->object(), ModalLayer::of(&page.window));
        QCOMPARE(window->indexOfChild(layer), 0);
        QAccessibleInterface* card = QAccessible::queryAccessibleInterface(shown);
        QCOMPARE(card->role(), QAccessible::AlertMessage);
        QCOMPARE(card->text(QAccessible::Name), QStringLiteral("Delete"));
        // The tree runs from window to layer to card. It is checked upwards by parent and
        // downwards by index, as both ways have to agree.
        QCOMPARE(card->parent()->object(), layer->object());
        QVERIFY(layer->indexOfChild(card) >= 0);
        // An index of -1 means that the window does not list the page, although the page can still
        // be asked for directly.
        QCOMPARE(window->indexOfChild(QAccessible::queryAccessibleInterface(page.page)), -1);
        shown->triggerAction(1);

        QPointer<ShareSheetDialog> sheet =
            new ShareSheetDialog(ShareItem::fromText(QStringLiteral("shared")));
        sheet->presentOver(page.page);
        QAccessibleInterface* sheetInterface = QAccessible::queryAccessibleInterface(sheet);
        // A sheet announces itself as a dialog, not as an alert, and takes its name from the
        // t_share text.
        QCOMPARE(sheetInterface->role(), QAccessible::Dialog);
        QCOMPARE(sheetInterface->text(QAccessible::Name), Strings::text("t_share"));
        sheet->cancel();
        // With the last card gone, the page has to be listed again.
        QVERIFY(window->indexOfChild(QAccessible::queryAccessibleInterface(page.page)) >= 0);
    }

    // At every window size the card stays inside the window with its margins; on a window
    // resized while it shows too.
    void cardsFitTheWindow_data()
    {
        // These are the sizes the window is changed to. It opens at 390 x 844 each time, so the
        // first row changes nothing while the others shrink or widen it.
        QTest::addColumn<QSize>("size");
        QTest::newRow("390 x 844") << QSize(390, 844);
        QTest::newRow("360 x 720") << QSize(360, 720);
        QTest::newRow("320 x 480") << QSize(320, 480);
        QTest::newRow("desktop") << QSize(1200, 800);
    }
    // The sheet is tall on purpose: a picture and five rows, made up of save, copy, the two added
    // ones and cancel. All of it has to fit even into 320 x 480.
    void cardsFitTheWindow()
    {
        QFETCH(QSize, size);
        Page page({390, 844});
        QVERIFY(QTest::qWaitForWindowExposed(&page.window));
        QImage image(512, 512, QImage::Format_ARGB32);
        image.fill(Qt::black);
        auto* sheet = new ShareSheetDialog(ShareItem::fromImage(image));
        for (const QString& title : {QStringLiteral("One"), QStringLiteral("Two")})
            sheet->addAction(title, {});
        sheet->presentOver(page.page);
        // The sheet is already showing, so it has to be laid out again for the new size.
        page.window.resize(size);
        // Polled, since the window system may apply a new size later than the call.
        QTRY_COMPARE(page.window.size(), size);
        // The window less the margin on all four sides, which the whole sheet must keep within.
        const QRect inside = QRect(QPoint(), size)
                                 .adjusted(ModalCard::sheetMargin, ModalCard::sheetMargin,
                                           -ModalCard::sheetMargin, -ModalCard::sheetMargin);
        QVERIFY2(inside.contains(sheet->geometry()), qPrintable(QStringLiteral("%1,%2 %3x%4")
                                                                    .arg(sheet->x())
                                                                    .arg(sheet->y())
                                                                    .arg(sheet->width())
                                                                    .arg(sheet->height())));
        // On the window 1200 wide the sheet must keep to its own width and not stretch.
        QVERIFY(sheet->width() <= ShareSheetDialog::sheetWidth);
        // The last line of a window is its height less 1, which is where the 1 comes from.
        QCOMPARE(sheet->geometry().bottom(), size.height() - 1 - ModalCard::sheetBottomMargin);
        // Every row is whole and reachable.
        for (QPushButton* row : sheet->actionButtons()) {
            QVERIFY(row->isVisible());
            // Rows must not be squeezed below their height to make the sheet fit a low window.
            QVERIFY(row->height() >= ShareSheetDialog::rowHeight);
            // Rows sit in cards inside the sheet, so each is mapped to the window and checked for
            // itself. The sheet's outline could fit while a row reached beyond it.
            const QRect onWindow(row->mapTo(&page.window, QPoint()), row->size());
            QVERIFY(QRect(QPoint(), size).contains(onWindow));
        }
        sheet->cancel();
    }
};

GLIMMET_TEST_MAIN(TestModalLayer)
#include "tst_ModalLayer.moc"
