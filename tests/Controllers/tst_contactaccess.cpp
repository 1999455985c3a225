/*
 * Checks how access to a capability is asked for, remembered and changed by the user. The state
 * lives in the shared Permissions object, which requestAccess(), the permissions page and the
 * tests all work on, so it is put back before each test and data row. Alerts are caught through a
 * presentation hook and answered from code. The shared contact store sits on a temporary folder,
 * whose path has to turn up both in the question and on the page.
 */
#include "App/MainStoryboard.h"
#include "Controllers/PermissionPrompt.h"
#include "Controllers/QRPermissionsTVC.h"
#include "Kit/Navigation/AppWindow.h"
#include "Kit/Navigation/BarButtonItem.h"
#include "Kit/Navigation/NavigationController.h"
#include "Kit/Navigation/NavigationItem.h"
#include "Kit/Navigation/Storyboard.h"
#include "Kit/Popups/AlertController.h"
#include "Platform/ContactStore.h"
#include "Platform/Permissions.h"
#include "Platform/Strings.h"
#include "Platform/VdirContactStore.h"
#include "support/GlimmetTest.h"

#include <QCheckBox>
#include <QLabel>
#include <QTemporaryDir>
#include <QtTest>

using Capability = Permissions::Capability;
using State = Permissions::State;

class TestContactAccess : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        Strings::install();
        MainStoryboard::registerScreens();
        // The shared store takes ownership and stays in place for all the tests, so the folder it
        // is given must last as long as the test object.
        ContactStore::setShared(std::make_unique<VdirContactStore>(m_folder.path()));
    }

    // Qt Test runs this before each test function and each data row. Without it, a Denied left by
    // one row would make the next one skip the question it expects.
    void init()
    {
        for (Capability capability : QRPermissionsTVC::capabilities())
            Permissions::shared().setState(capability, State::NotDetermined);
    }

    // The hooks capture a local list by reference. Qt Test calls this even when a failed check has
    // left the test early, so no later test can reach a hook whose list is gone.
    void cleanup() { AlertController::setPresentationHook({}); }

    void requestAccessFollowsTheState_data()
    {
        // Capabilities and states travel through the table as plain ints, and the test casts them
        // back.
        QTest::addColumn<int>("capability");
        QTest::addColumn<int>("before");
        // The column holds the string's key, not the button's title; the test looks the title up
        // with Strings::text().
        QTest::addColumn<QString>("answer"); // the alert button pressed, empty = no alert
        QTest::addColumn<bool>("granted");
        QTest::addColumn<int>("after");
        for (Capability capability : QRPermissionsTVC::capabilities()) {
            const QByteArray name = QMetaEnum::fromType<Capability>().valueToKey(int(capability));
            QTest::newRow(name + " asked, allowed") << int(capability) << int(State::NotDetermined)
                                                    << "b_allow" << true << int(State::Authorized);
            QTest::newRow(name + " asked, refused")
                << int(capability) << int(State::NotDetermined) << "b_dont_allow" << false
                << int(State::Denied);
        }
        // A state that is already decided must be answered without an alert and stay as it was,
        // whether it grants or refuses.
        QTest::newRow("authorised earlier") << int(Capability::Contacts) << int(State::Authorized)
                                            << "" << true << int(State::Authorized);
        QTest::newRow("denied earlier")
            << int(Capability::Camera) << int(State::Denied) << "" << false << int(State::Denied);
    }

    // Takes one row through two requests. For "asked, refused": one alert appears and no answer is
    // given yet, pressing b_dont_allow makes the answers {false} and the state Denied, and the
    // second request makes them {false, false} without an alert.
    void requestAccessFollowsTheState()
    {
        QFETCH(int, capability);
        QFETCH(int, before);
        QFETCH(QString, answer);
        QFETCH(bool, granted);
        QFETCH(int, after);
        Permissions::shared().setState(Capability(capability), State(before));

        QList<AlertController*> alerts;
        AlertController::setPresentationHook([&](AlertController* alert) { alerts << alert; });
        QWidget presenter;
        QList<bool> answers;
        requestAccess(Capability(capability), &presenter, [&](bool ok) { answers << ok; });
        if (answer.isEmpty()) {
            QVERIFY(alerts.isEmpty());
        } else {
            QCOMPARE(alerts.size(), 1);
            QCOMPARE(alerts[0]->title(), accessQuestionTitle(Capability(capability)));
            QVERIFY(answers.isEmpty()); // nothing until the user answers
            QVERIFY(alerts[0]->triggerAction(Strings::text(answer.toLatin1().constData())));
        }
        // No event loop has run since the request, so the callback must have been called directly,
        // by requestAccess() itself or by the pressed button.
        QCOMPARE(answers, QList<bool>{granted});
        QCOMPARE(int(Permissions::shared().state(Capability(capability))), after);

        // Asked once: the next request answers without a question.
        alerts.clear();
        requestAccess(Capability(capability), &presenter, [&](bool ok) { answers << ok; });
        QVERIFY(alerts.isEmpty());
        QCOMPARE(answers, (QList<bool>{granted, granted}));
    }

    void theQuestionSaysWhatItIsFor()
    {
        // Contacts: where saved contacts will go.
        QVERIFY2(accessQuestionMessage(Capability::Contacts).contains(m_folder.path()),
                 qPrintable(accessQuestionMessage(Capability::Contacts)));
        QVERIFY(accessQuestionMessage(Capability::Camera).contains(QLatin1String("scan")));
        QVERIFY(accessQuestionMessage(Capability::Location).contains(QLatin1String("map")));
        QVERIFY(accessQuestionMessage(Capability::Location).contains(QLatin1String("scan")));
        QList<AlertController*> alerts;
        AlertController::setPresentationHook([&](AlertController* alert) { alerts << alert; });
        // Neither a presenter nor a callback is given: the question must still come up, and the
        // answer must still be stored.
        requestAccess(Capability::Contacts, nullptr, {});
        QCOMPARE(alerts.size(), 1);
        QCOMPARE(alerts[0]->message(), accessQuestionMessage(Capability::Contacts));
        QCOMPARE(alerts[0]->actions().size(), 2);
        QCOMPARE(alerts[0]->actions()[0].style(), AlertAction::Style::Cancel);
        // Action 0 is the Cancel-style button checked above, so pressing it has to count as a
        // refusal.
        alerts[0]->triggerAction(0);
        QCOMPARE(Permissions::shared().state(Capability::Contacts), State::Denied);
    }

    void permissionsPageSwitchesFollowAndSetTheStates()
    {
        // Contacts keeps the NotDetermined from init(), so the page opens with one capability in
        // each of the three states.
        Permissions::shared().setState(Capability::Camera, State::Authorized);
        Permissions::shared().setState(Capability::Location, State::Denied);
        AppWindow window;
        ViewController* made =
            Storyboard::main().instantiateViewController(QStringLiteral("QRPermissionsTVC"));
        auto* page = qobject_cast<QRPermissionsTVC*>(made);
        QVERIFY(page);
        window.setRootViewController(new NavigationController(page));
        window.resize(390, 844);
        window.show();
        // The rows have to be laid out before their switches can be looked up. After each change
        // the layout is run and the switch fetched again, because the table may have rebuilt its
        // cells and an earlier pointer could be stale.
        page->tableView()->layoutIfNeeded();

        QCheckBox* camera = page->switchFor(Capability::Camera);
        QCheckBox* location = page->switchFor(Capability::Location);
        QCheckBox* contacts = page->switchFor(Capability::Contacts);
        QVERIFY(camera && location && contacts);
        QVERIFY(camera->isChecked());
        QVERIFY(!location->isChecked());
        QVERIFY(!contacts->isChecked()); // not asked yet shows off

        // Switching on a capability that was never asked for goes straight to Authorized; the
        // state is compared right after the click, with no alert answered in between.
        QTest::mouseClick(contacts, Qt::LeftButton, {}, contacts->rect().center());
        QCOMPARE(Permissions::shared().state(Capability::Contacts), State::Authorized);
        page->tableView()->layoutIfNeeded();
        QVERIFY(page->switchFor(Capability::Contacts)->isChecked());
        camera = page->switchFor(Capability::Camera);
        // Switching off stores Denied, not NotDetermined, so a later request would be refused
        // without a question.
        QTest::mouseClick(camera, Qt::LeftButton, {}, camera->rect().center());
        QCOMPARE(Permissions::shared().state(Capability::Camera), State::Denied);
        // A tap on the row, beside the switch, flips it too.
        page->tableView()->layoutIfNeeded();
        TableViewCell* cameraRow =
            page->tableView()->cellForRow(IndexPath{QRPermissionsTVC::permissions, 0});
        // Twenty pixels from the left edge is clear of the switch, so the row itself gets the
        // click. The state is then polled, since the row may act on the tap only once events are
        // processed.
        QTest::mouseClick(cameraRow, Qt::LeftButton, {}, QPoint(20, cameraRow->height() / 2));
        QTRY_COMPARE(Permissions::shared().state(Capability::Camera), State::Authorized);

        // A change made elsewhere shows at once.
        Permissions::shared().setState(Capability::Location, State::Authorized);
        page->tableView()->layoutIfNeeded();
        QVERIFY(page->switchFor(Capability::Location)->isChecked());

        // The address book's row names the folder contacts go to.
        TableViewCell* store =
            page->tableView()->cellForRow(IndexPath{QRPermissionsTVC::addressBook, 0});
        QVERIFY(store);
        bool named = false;
        // One label whose whole text equals the path is enough; a path inside a longer text would
        // not count.
        for (QLabel* label : store->findChildren<QLabel*>())
            named = named || label->text() == m_folder.path();
        QVERIFY(named);
    }

    void openPermissionsPagePresentsItWithDone()
    {
        AppWindow window;
        auto* root = new NavigationController(new QRPermissionsTVC);
        window.setRootViewController(root);
        window.show();
        // The root already shows a page of the same class, so the checks go through
        // presentedViewController() to be sure of meeting the newly presented one.
        openPermissionsPage(root);
        auto* sheet = qobject_cast<NavigationController*>(root->presentedViewController());
        QVERIFY(sheet);
        auto* page = qobject_cast<QRPermissionsTVC*>(sheet->topViewController());
        QVERIFY(page);
        QCOMPARE(page->navigationItem()->rightBarButtonItems().size(), 1);
        page->navigationItem()->rightBarButtonItems()[0]->trigger();
        // Dismissal may take some turns of the event loop, so it is waited for, while the
        // presentation above must be in place as soon as the call returns.
        QTRY_VERIFY(!root->presentedViewController());
    }

private:
    // QTemporaryDir deletes the folder when the test object is destroyed.
    QTemporaryDir m_folder;
};

GLIMMET_TEST_MAIN(TestContactAccess)
#include "tst_contactaccess.moc"
