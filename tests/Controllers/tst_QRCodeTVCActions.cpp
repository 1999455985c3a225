#include "App/MainStoryboard.h"
#include "Controllers/Emoji.h"
#include "Controllers/QRLocationCapture.h"
#include "Controllers/QRMapVC.h"
#include "Extensions/CalendarEvent.h"
#include "Extensions/CodeImages.h"
#include "Extensions/CodeText.h"
#include "Kit/Controls/Label.h"
#include "Kit/Map/MapAnnotation.h"
#include "Kit/Popups/SharePresenter.h"
#include "Model/AMCoreData.h"
#include "Model/Code.h"
#include "Model/Location.h"
#include "Platform/CalendarStore.h"
#include "Platform/Clock.h"
#include "Platform/Permissions.h"
#include "Platform/Settings.h"
#include "Platform/Strings.h"
#include "Views/QRCellButton.h"
#include "Views/QRCellCodeItem.h"
#include "Views/QRCellSwitch.h"
#include "Views/QRCellWifi.h"
#include "Views/QRGradientButton.h"
#include "Views/QRSwitch.h"
#include "fakes/FakeNominatimServer.h"
#include "fakes/FakePositionSource.h"
#include "fakes/Kit/Popups/RecordingSharePresenter.h"
#include "fakes/Managers/FakeWifiConnector.h"
#include "fakes/Platform/FakeCalendarStore.h"
#include "support/CodePageHost.h"
#include "support/GlimmetTest.h"

#include <QClipboard>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace {

// Inserts an unsaved Code into the shared context. With text, CodeText fills the code and receives
// the type; with nullopt nothing fills it, so the type is set directly and the code keeps no text.
// An empty string still counts as text here, which lets tests tell the two cases apart.
std::shared_ptr<Code> makeCode(const std::optional<QString>& text, bool own,
                               QRCodeType type = QRCodeType::qr)
{
    auto code = AMCoreData::context()->insert<Code>();
    if (text)
        CodeText::fillFromText(*code, *text, type);
    code->setIsOwn(own);
    // Own and textless codes start at timestamp 0, so a later stamp can be seen:
    // saveAlertAndStamp() expects 1800000000 after saving an own code. A scanned code keeps the
    // time it got when it was filled.
    if (own || !text)
        code->setTimestamp(0);
    if (!text)
        code->setType(type);
    // Drawn with its style from the start, so that showing it writes nothing.
    CodeImages::ensureStyle(*code);
    return code;
}

// True when a fetch finds the code, it has a nonzero object id and the context has nothing
// pending. The last condition covers the whole context, so an unsaved change to some other object
// also makes this false.
bool isStored(const std::shared_ptr<Code>& code)
{
    return AMCoreData::fetch<Code>(AMCoreData::context()).contains(code) && code->objectID() != 0 &&
           !AMCoreData::context()->hasChanges();
}

// Joins the button titles in their order with slashes, so that one comparison checks the number,
// the wording and the order of the buttons.
QString titles(const AlertController* alert)
{
    QStringList list;
    for (const AlertAction& action : alert->actions())
        list << action.title();
    return list.join(QLatin1Char('/'));
}

} // namespace

// Qt Test runs each private slot as a test and calls the slot of the same name ending in _data
// first to get its rows. The init() and cleanup() slots run around every row, not just around
// every test.
class TestQRCodeTVCActions : public QObject
{
    Q_OBJECT

private slots:
    // Runs before any _data slot. The strings have to be installed here because many tables look
    // up their expected titles and messages with Strings::text() while they are being built.
    void initTestCase()
    {
        Strings::install();
        MainStoryboard::registerScreens();
        Animator::setInstant(true);
    }
    // Gives every row a fresh presenter, so a share is recorded instead of shown. share() replaces
    // it with one it keeps a pointer to.
    void init() { SharePresenter::setCurrent(std::make_unique<RecordingSharePresenter>()); }
    // Runs after failed rows too, so the clock and presenter set by one row do not reach the next.
    // The final save writes whatever the row left pending; otherwise isStored() and the
    // hasChanges() checks would fail in the next test.
    void cleanup()
    {
        // An empty function removes the fixed time that saveAlertAndStamp() installs.
        Clock::setSource({});
        SharePresenter::setCurrent(nullptr);
        AMCoreData::context()->save();
    }

    // The one action row per payload kind and ownership.
    void actionTable_data()
    {
        // The last column holds the integer values of QRCodeAction: the main action, then "+" and
        // the second one if there is one. Renumbering that enum therefore changes the expected
        // strings even when the behaviour stays the same.
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("own");
        QTest::addColumn<QString>("actions");
        const int qr = int(QRCodeType::qr), bar = int(QRCodeType::bar);
        const QString link = QStringLiteral("https://example.org");
        const QString card = QStringLiteral("BEGIN:VCARD\nVERSION:3.0\nFN:A\nEND:VCARD");
        QTest::newRow("text, own") << "hi" << qr << true << "4";
        QTest::newRow("text, scanned") << "hi" << qr << false << "0";
        // The same link as in the QR rows below, but on a barcode it gets the plain text actions:
        // "4" instead of "4+1" when own, "0" instead of "1+0" when scanned. The phone row at the
        // end shows that a tel: address on a barcode does keep its action.
        QTest::newRow("barcode, own") << link << bar << true << "4";
        QTest::newRow("barcode, scanned") << link << bar << false << "0";
        QTest::newRow("link, own") << link << qr << true << "4+1";
        QTest::newRow("link, scanned") << link << qr << false << "1+0";
        QTest::newRow("card, own") << card << qr << true << "4+3";
        QTest::newRow("card, scanned") << card << qr << false << "2";
        // A scanned code's main action follows what it says; own codes keep the design's.
        QTest::newRow("phone link, scanned") << "tel:+1-201-555-0123" << qr << false << "7+0";
        QTest::newRow("phone link, own") << "tel:+1-201-555-0123" << qr << true << "4+1";
        QTest::newRow("message") << "SMSTO:+15105550101:Hi" << qr << false << "8+0";
        QTest::newRow("e-mail link") << "mailto:a@example.org" << qr << false << "9+0";
        QTest::newRow("MATMSG text") << "MATMSG:TO:a@example.org;SUB:Hi;;" << qr << false << "9+0";
        QTest::newRow("place") << "geo:48.2010,16.3695" << qr << false << "15+10";
        QTest::newRow("otp key, no copy of its secret")
            << "otpauth://totp/A:b?secret=JBFHX9CSUMMI2IFV" << qr << false << "11";
        QTest::newRow("event") << "BEGIN:VEVENT\nDTSTART:20270314\nEND:VEVENT" << qr << false
                               << "12+0";
        // The last line of the payment text is the reference. With it the second action is 14; the
        // next row ends after the IBAN and falls back to 0.
        QTest::newRow("payment with reference")
            << "BCD\n002\n1\nSCT\n\nShop\nDE71110220330123456789\nEUR1\n\nRF18539007547034" << qr
            << false << "13+14";
        QTest::newRow("payment without reference")
            << "BCD\n002\n1\nSCT\n\nShop\nDE71110220330123456789" << qr << false << "13+0";
        QTest::newRow("MECARD, saved as a contact")
            << "MECARD:N:Roe,Ann;TEL:555;;" << qr << false << "2";
        QTest::newRow("phone on a barcode") << "tel:5550100" << bar << false << "7+0";
    }
    void actionTable()
    {
        QFETCH(QString, text);
        QFETCH(int, type);
        QFETCH(bool, own);
        QFETCH(QString, actions);
        // Neither a page nor a save is involved: buildActions() works out the pairs from the
        // code's content, type and ownership alone.
        auto code = makeCode(text, own, QRCodeType(type));
        const QList<QRCodeActionPair> pairs = QRCodeTVC::buildActions(code.get());
        QCOMPARE(pairs.size(), 1);
        // Rebuilds the table's notation: a pair of 4 and 1 gives "4+1", while 0 without a second
        // action gives "0".
        QString drawn = QString::number(int(pairs[0].first));
        if (pairs[0].second)
            drawn += QLatin1Char('+') + QString::number(int(*pairs[0].second));
        QCOMPARE(drawn, actions);
        // The code was inserted into the shared context, so it is removed before cleanup() saves
        // that context.
        AMCoreData::deleteObject(code, AMCoreData::context());
    }

    // What every bar item and button writes to the store, and whether the page closes.
    void storeWrites_data()
    {
        // The text is optional so that a code without text and one with empty text can be separate
        // rows. The "kept" outcome means unchanged: still stored in view mode, still unsaved in
        // add mode.
        QTest::addColumn<int>("mode");
        QTest::addColumn<std::optional<QString>>("text");
        QTest::addColumn<QString>("step");
        QTest::addColumn<QString>("answer"); // alert button pressed, if any
        QTest::addColumn<QString>("stored"); // "kept", "saved" or "deleted"
        QTest::addColumn<bool>("closes");
        const int add = int(QRCodeTVCMode::add), view = int(QRCodeTVCMode::view);
        const std::optional<QString> text = QStringLiteral("hello");
        QTest::newRow("cancel, add") << add << text << "cancel"
                                     << ""
                                     << "deleted" << true;
        QTest::newRow("cancel, view") << view << text << "cancel"
                                      << ""
                                      << "kept" << true;
        // With nothing to store, saving drops the code and closes the page. The answer column is
        // empty, so this has to happen without a button being pressed. The next row expects the
        // same of an empty string.
        QTest::newRow("save, no text") << add << std::optional<QString>() << "save"
                                       << ""
                                       << "deleted" << true;
        QTest::newRow("save, empty text") << add << std::optional<QString>(QString()) << "save"
                                          << ""
                                          << "deleted" << true;
        // One space counts as text: the save goes through the alert and is stored. Trimming the
        // text before the emptiness check would break this row.
        QTest::newRow("save, a single space")
            << add << std::optional<QString>(QStringLiteral(" ")) << "save"
            << Strings::text("b_save") << "saved" << true;
        QTest::newRow("save, confirmed")
            << add << text << "save" << Strings::text("b_save") << "saved" << true;
        // Declining leaves the page open and the code unsaved, so the user can still change their
        // mind.
        QTest::newRow("save, declined")
            << add << text << "save" << Strings::text("b_cancel") << "kept" << false;
        QTest::newRow("delete, confirmed")
            << view << text << "delete" << Strings::text("b_delete") << "deleted" << true;
        QTest::newRow("delete, cancelled")
            << view << text << "delete" << Strings::text("b_cancel") << "kept" << false;
        QTest::newRow("share") << view << text << "share"
                               << ""
                               << "kept" << false;
        QTest::newRow("copy") << view << text << "copy"
                              << ""
                              << "kept" << false;
        QTest::newRow("open") << view << std::optional<QString>(QStringLiteral("https://a.example"))
                              << "open"
                              << ""
                              << "kept" << false;
    }
    void storeWrites()
    {
        QFETCH(int, mode);
        QFETCH(std::optional<QString>, text);
        QFETCH(QString, step);
        QFETCH(QString, answer);
        QFETCH(QString, stored);
        QFETCH(bool, closes);
        // Declared before the host, so it is destroyed after it and still exists while the page is
        // torn down. The other tests keep this order too.
        FeedbackRecorder feedback;
        auto code = makeCode(text, false);
        // An arbitrary value other than 0, so that the "saved" branch below can tell a kept stamp
        // from a new one.
        code->setTimestamp(7); // a scanned code is stamped when it is filled
        // View mode shows a code that is already in the store, while add mode shows one that still
        // waits for a decision. The save comes before the host is built, so that whatever is
        // pending later was caused by the page.
        const bool savedBefore = mode == int(QRCodeTVCMode::view);
        if (savedBefore)
            code->save();
        CodePageHost host(code, QRCodeTVCMode(mode));
        QRCodeTVC& page = *host.page;
        if (step == QLatin1String("cancel"))
            page.onCancel();
        else if (step == QLatin1String("save"))
            page.onDone();
        else if (step == QLatin1String("delete"))
            page.runAction(QRCodeAction::delete_);
        else if (step == QLatin1String("share"))
            page.onShare();
        else if (step == QLatin1String("copy"))
            page.runAction(QRCodeAction::copy);
        else if (step == QLatin1String("open"))
            page.runAction(QRCodeAction::open);
        // The alert is checked for null first, because the macro leaves the test at once where a
        // null pointer would crash it. The button is found by its title, so the table does not
        // depend on button order.
        if (!answer.isEmpty()) {
            QVERIFY(feedback.lastAlert());
            QVERIFY(feedback.lastAlert()->triggerAction(answer));
        }
        host.settle();
        QCOMPARE(host.isPageShown(), !closes);
        if (stored == QLatin1String("deleted")) {
            // The code has to be gone from the fetch and the deletion itself saved: a delete left
            // pending would show up in hasChanges().
            QVERIFY(!AMCoreData::fetch<Code>(AMCoreData::context()).contains(code));
            QVERIFY(!AMCoreData::context()->hasChanges());
            // A page that still exists after the delete must have let go of the code, or it would
            // go on using a deleted object.
            if (host.page)
                QVERIFY(!host.page->code());
        } else if (stored == QLatin1String("saved")) {
            QVERIFY(isStored(code));
            QCOMPARE(code->timestamp(), 7.0); // kept, not restamped
        } else {
            // Compared with the state before the step, not with true. A declined save in add mode
            // must leave the code unsaved, and share, copy or open in view mode must leave it
            // stored with nothing pending.
            QCOMPARE(isStored(code), savedBefore);
        }
    }

    // Saves a created barcode and checks the alert, its haptic and the stamp. Since the code
    // starts at timestamp 0, it takes the clock's time on saving, unlike the scanned code in
    // storeWrites(), which keeps its 7.
    void saveAlertAndStamp()
    {
        FeedbackRecorder feedback;
        // A fixed time lets the stamp be compared exactly instead of within a tolerance.
        Clock::setSource([] { return QDateTime::fromSecsSinceEpoch(1'800'000'000); });
        auto code = makeCode(QStringLiteral("created"), true, QRCodeType::bar);
        CodePageHost host(code, QRCodeTVCMode::add);
        host.page->onDone();
        AlertController* alert = feedback.lastAlert();
        QVERIFY(alert);
        // The title follows the code's type, which is why this code is made as a barcode.
        QCOMPARE(alert->title(), Strings::text("t_barcode"));
        QCOMPARE(alert->message(), Strings::text("msg_save_code"));
        QCOMPARE(titles(alert), Strings::text("b_save") + "/" + Strings::text("b_cancel"));
        QCOMPARE(alert->actions()[0].style(), AlertAction::Style::Default);
        QCOMPARE(alert->actions()[1].style(), AlertAction::Style::Cancel);
        // Checked before a button is pressed, so the impact belongs to asking and not to the save
        // that follows.
        QCOMPARE(feedback.hapticSignals(), QStringList{QStringLiteral("impact 1")});
        // Index 0 is the save button, as the comparison of titles above has just shown.
        alert->triggerAction(0);
        QCOMPARE(code->timestamp(), 1'800'000'000.0);
        QVERIFY(isStored(code));
    }

    void confirmedSaveAttachesThePlace_data()
    {
        // A place is attached when three things hold: the code was scanned, the switch is on and a
        // position has arrived. The first row meets all three and each of the others lacks one.
        // For the created code the test touches neither switch nor position, because there are no
        // such rows.
        QTest::addColumn<bool>("switchOn");
        QTest::addColumn<bool>("position");
        QTest::addColumn<bool>("own");
        QTest::addColumn<bool>("placed");
        QTest::newRow("switch on, position known") << true << true << false << true;
        QTest::newRow("switch on, no position yet") << true << false << false << false;
        QTest::newRow("switch off") << false << true << false << false;
        QTest::newRow("created code") << true << true << true << false;
    }
    void confirmedSaveAttachesThePlace()
    {
        QFETCH(bool, switchOn);
        QFETCH(bool, position);
        QFETCH(bool, own);
        QFETCH(bool, placed);
        FeedbackRecorder feedback;
        FakeNominatimServer server;
        // Answers every query with the same address. Road and city come back joined as
        // "Limmatquai, Zürich", which is the text expected in the row and in the saved location.
        server.answer = [](const QUrlQuery&) {
            return FakeNominatimServer::answerWith(R"({"road":"Limmatquai","city":"Zürich"})");
        };
        Settings::shared().setValue(Settings::Key::GeocoderEndpoint, server.endpoint());
        Settings::shared().setValue(Settings::Key::GeocoderEnabled, true);
        // Access is granted before the page is built, so it can follow the position from the start
        // without asking. switchWithoutAccessTurnsBackOff() covers the other case.
        Permissions::shared().setState(Permissions::Capability::Location,
                                       Permissions::State::Authorized);
        // The factory gives the source away as a unique_ptr, so the test does not own it. QPointer
        // turns null when the source is destroyed, so it cannot dangle.
        QPointer<FakePositionSource> positions;
        QRCodeTVC::setPositionSourceFactory([&positions] {
            auto source = std::make_unique<FakePositionSource>();
            positions = source.get();
            return source;
        });
        auto code = makeCode(QStringLiteral("scanned"), own);
        CodePageHost host(code, QRCodeTVCMode::add);
        // The page has taken its source while the host was built. Clearing the factory now matters
        // because its lambda refers to a local variable of this test and must not be called after
        // the test returns.
        QRCodeTVC::setPositionSourceFactory({});
        // Created codes follow no position and show no place rows.
        QCOMPARE(bool(host.page->locationCapture()), !own);
        QCOMPARE(host.rows(QRCodeSection::saveLocation), own ? 0 : 1);
        if (!own) {
            QVERIFY(positions && positions->isUpdating());
            auto* toggle = host.cell<QRCellSwitch>(QRCodeSection::saveLocation);
            // Saving the place is off until the user turns it on.
            QVERIFY(toggle && !toggle->switcher()->isOn());
            if (switchOn)
                QTest::mouseClick(toggle->switcher(), Qt::LeftButton);
            if (position) {
                positions->deliver(47.37, 8.54);
                // The address comes from the geocoder over a request, so the row is polled until
                // it shows it. This also holds with the switch off: the place is displayed, but
                // the save below attaches nothing.
                QTRY_COMPARE(
                    host.cell<QRCellCodeItem>(QRCodeSection::location)->labelSubtitle()->text(),
                    QStringLiteral("Limmatquai, Zürich"));
            } else {
                // Without a position the row says that there is none, and in the second table row
                // the save goes through without a place although the switch is on.
                QCOMPARE(
                    host.cell<QRCellCodeItem>(QRCodeSection::location)->labelSubtitle()->text(),
                    Strings::text("t_na"));
            }
        }
        host.page->onDone();
        feedback.lastAlert()->triggerAction(Strings::text("b_save"));
        QVERIFY(isStored(code));
        // An own code or a missing position must give no location at all, not an empty one.
        QCOMPARE(bool(code->location()), placed);
        if (placed) {
            QCOMPARE(code->location()->lat(), 47.37);
            QCOMPARE(code->location()->lon(), 8.54);
            QCOMPARE(code->location()->address(), QStringLiteral("Limmatquai, Zürich"));
        }
        // Permissions are shared between tests, so the state goes back to undecided for those that
        // follow.
        Permissions::shared().setState(Permissions::Capability::Location,
                                       Permissions::State::NotDetermined);
    }

    // Refused access turns the switch back off; the page follows no position.
    void switchWithoutAccessTurnsBackOff()
    {
        FeedbackRecorder feedback;
        // Answers the permission question with a refusal from within the presentation itself. The
        // hook adds the alert to the recorder on its own, and the count of one further down relies
        // on that.
        AlertController::setPresentationHook([&feedback](AlertController* alert) {
            feedback.alerts << alert;
            alert->triggerAction(Strings::text("b_dont_allow"));
        });
        Permissions::shared().setState(Permissions::Capability::Location,
                                       Permissions::State::NotDetermined);
        QPointer<FakePositionSource> positions;
        QRCodeTVC::setPositionSourceFactory([&positions] {
            auto source = std::make_unique<FakePositionSource>();
            positions = source.get();
            return source;
        });
        CodePageHost host(makeCode(QStringLiteral("scanned"), false), QRCodeTVCMode::add);
        QRCodeTVC::setPositionSourceFactory({});
        // With access undecided the source exists but is not running. In
        // confirmedSaveAttachesThePlace(), where access is granted beforehand, it runs as soon as
        // the page is there.
        QVERIFY(!positions->isUpdating());
        auto* toggle = host.cell<QRCellSwitch>(QRCodeSection::saveLocation);
        QTest::mouseClick(toggle->switcher(), Qt::LeftButton);
        QCOMPARE(feedback.alerts.size(), 1);
        // Polled, because the switch may be turned back after the click has returned.
        QTRY_VERIFY(!host.page->locationCapture()->saveLocation());
        // The cell is looked up again instead of using the earlier pointer, so the check still
        // holds if the row was rebuilt in the meantime.
        QVERIFY(!host.cell<QRCellSwitch>(QRCodeSection::saveLocation)->switcher()->isOn());
        QVERIFY(!positions->isUpdating());
        Permissions::shared().setState(Permissions::Capability::Location,
                                       Permissions::State::NotDetermined);
    }

    // Connect joins the code's network through NetworkManager and says how it went.
    void wifiConnect_data()
    {
        // Every row fills either the toast or the alert and leaves the other empty, which the test
        // reads as "must not appear". Only success gives a toast; each failure gives an alert.
        QTest::addColumn<int>("result");
        QTest::addColumn<QString>("detail");
        QTest::addColumn<QString>("toast");
        QTest::addColumn<QString>("alert");
        using R = NetworkManagerClient::Result;
        // A recorded toast is its parts joined with bars, here the title, the network name and the
        // emoji.
        QTest::newRow("connected")
            << int(R::Connected) << QString()
            << Strings::text("t_wifi_connected") + "|Attic|" + Emoji::party() << QString();
        QTest::newRow("wrong password") << int(R::WrongPassword) << QString() << QString()
                                        << Strings::text("t_wifi_wrong_password");
        QTest::newRow("not in range")
            << int(R::NotInRange) << QString() << QString() << Strings::text("t_wifi_not_in_range");
        QTest::newRow("no Wi-Fi device")
            << int(R::NoDevice) << QString() << QString() << Strings::text("t_wifi_no_device");
        QTest::newRow("no NetworkManager") << int(R::NotRunning) << QString() << QString()
                                           << Strings::text("t_wifi_no_networkmanager");
        // The reason given by the service is put on a line of its own below the general message,
        // so both reach the user.
        QTest::newRow("refused, with its reason")
            << int(R::Failed) << "Not authorized to control networking." << QString()
            << Strings::text("t_wifi_failed") + "\nNot authorized to control networking.";
    }
    void wifiConnect()
    {
        QFETCH(int, result);
        QFETCH(QString, detail);
        QFETCH(QString, toast);
        QFETCH(QString, alert);
        FeedbackRecorder feedback;
        auto connector = std::make_unique<FakeWifiConnector>();
        // The shared slot takes ownership below. This plain pointer stays valid until
        // setShared(nullptr) at the end of the test.
        FakeWifiConnector* wifi = connector.get();
        WifiConnector::setShared(std::move(connector));
        // Qt takes the message handler as a plain function pointer, so the lambda can capture
        // nothing and has to write to a static list. The list outlives a row and is therefore
        // cleared for each one.
        static QStringList logged;
        logged.clear();
        const QtMessageHandler previous =
            qInstallMessageHandler([](QtMsgType, const QMessageLogContext&,
                                      const QString& message) { logged << message; });

        // The fields map onto the join request checked below: S is the name, T the security, P the
        // password and H:true a hidden network.
        CodePageHost host(makeCode(QStringLiteral("WIFI:S:Attic;T:WPA;P:hunter22;H:true;;"), false),
                          QRCodeTVCMode::view);
        auto* actions = host.cell<QRCellButton>(QRCodeSection::actions);
        QVERIFY(actions);
        // Checks that the second button carries the connect action before it is clicked; otherwise
        // a changed layout would show up as a confusing failure further down.
        QCOMPARE(QRCellButton::tag(actions->buttonAlt()), int(QRCodeAction::connect));
        QTest::mouseClick(actions->buttonAlt()->button(), Qt::LeftButton);
        QCOMPARE(wifi->joined.size(), 1);
        QCOMPARE(wifi->joined[0].ssid, QStringLiteral("Attic"));
        QCOMPARE(wifi->joined[0].security, NetworkManagerClient::Security::WPA);
        QCOMPARE(wifi->joined[0].password, QStringLiteral("hunter22"));
        QVERIFY(wifi->joined[0].hidden);
        // A second tap while joining starts nothing new.
        QTest::mouseClick(actions->buttonAlt()->button(), Qt::LeftButton);
        QCOMPARE(wifi->joined.size(), 1);
        // Nothing is reported while the join is still open. The result appears when the connector
        // answers.
        QVERIFY(feedback.toasts.isEmpty() && feedback.alerts.isEmpty());

        // Ends the pending join with the row's result, which drives all the feedback compared
        // below.
        wifi->answer(NetworkManagerClient::Result(result), detail);
        QCOMPARE(feedback.toasts, toast.isEmpty() ? QStringList() : QStringList{toast});
        QCOMPARE(feedback.alerts.size(), alert.isEmpty() ? 0 : 1);
        if (!alert.isEmpty())
            QCOMPARE(feedback.lastAlert()->message(), alert);
        // Answered: Connect works again.
        QTest::mouseClick(actions->buttonAlt()->button(), Qt::LeftButton);
        // A second join proves that the block on repeated taps is lifted after every result in the
        // table, failures included.
        QCOMPARE(wifi->joined.size(), 2);

        // The previous handler is restored before the messages are read, so nothing more is added
        // to the list during the loop and Qt's messages go their usual way again.
        qInstallMessageHandler(previous);
        // Whatever the outcome of the join, the password must not appear in any message logged
        // since the handler was installed.
        for (const QString& message : logged)
            QVERIFY2(!message.contains(QLatin1String("hunter22")), qPrintable(message));
        WifiConnector::setShared(nullptr);
    }

    void wifiRowCopiesThePasswordAlone()
    {
        FeedbackRecorder feedback;
        CodePageHost host(makeCode(QStringLiteral("WIFI:S:Attic;T:WPA;P:hunter22;;"), false),
                          QRCodeTVCMode::add);
        // The network cell is the second row of the values section, at index 1.
        auto* cell = host.cell<QRCellWifi>(QRCodeSection::values, 1);
        QVERIFY(cell);
        QCOMPARE(cell->labelName()->text(), QStringLiteral("Attic"));
        // Nothing on the page shows the password until it is revealed.
        for (const QLabel* label : host.page->findChildren<QLabel*>())
            QVERIFY2(!label->text().contains(QLatin1String("hunter22")), qPrintable(label->text()));
        // Text fields are searched as well as labels, since a password field holds its text even
        // when it draws dots.
        for (const QLineEdit* field : host.page->findChildren<QLineEdit*>())
            QVERIFY(!field->text().contains(QLatin1String("hunter22")));
        // Copies the password without the rest of the payload. The toast names what was copied,
        // not its value.
        QTest::mouseClick(cell->buttonCopyPassword(), Qt::LeftButton);
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("hunter22"));
        QCOMPARE(feedback.toasts, QStringList{Strings::text("t_wifi_password") + "|" +
                                              Strings::text("t_copied") + "|" + Emoji::okHand()});
        // Copy in the action row still copies the whole text.
        host.page->runAction(QRCodeAction::copy);
        QCOMPARE(QApplication::clipboard()->text(),
                 QStringLiteral("WIFI:S:Attic;T:WPA;P:hunter22;;"));
    }

    // Each kind's main action hands its address to the desktop's handler (the dialer,
    // messages, mail, maps, the authenticator) without a question.
    void payloadActionOpens_data()
    {
        // Each row pairs a scanned payload with the address that has to be opened, so the table
        // documents the conversion for each kind.
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("action");
        QTest::addColumn<QString>("address");
        QTest::newRow("call") << "TEL:+1-201-555-0123" << int(QRCodeAction::call)
                              << "tel:+1-201-555-0123";
        // The number and the text are taken apart, and the text becomes the body with its space
        // written as %20.
        QTest::newRow("message") << "SMSTO:+15105550101:Hi there" << int(QRCodeAction::sendMessage)
                                 << "sms:+15105550101?body=Hi%20there";
        // The "&" of the subject becomes %26, as a bare one would end the subject and start
        // another field. The "?" becomes %3F, while the colon in 12:30 may stay as it is.
        QTest::newRow("e-mail")
            << "MATMSG:TO:ann@example.org;SUB:Lunch & more;BODY:12:30?;;"
            << int(QRCodeAction::writeEmail)
            << "mailto:ann@example.org?subject=Lunch%20%26%20more&body=12:30%3F";
        // The place is rebuilt from its parsed values: 48.2010 comes out as 48.201, the u=40
        // parameter is dropped and the search text after q= is kept.
        QTest::newRow("maps") << "geo:48.2010,16.3695;u=40?q=Stephansplatz"
                              << int(QRCodeAction::openInMaps)
                              << "geo:48.201,16.3695?q=Stephansplatz";
        QTest::newRow("authenticator")
            << "otpauth://totp/Example:alice?secret=JBFHX9CSUMMI2IFV&issuer=Example"
            << int(QRCodeAction::addToAuthenticator)
            << "otpauth://totp/Example:alice?secret=JBFHX9CSUMMI2IFV&issuer=Example";
    }
    void payloadActionOpens()
    {
        QFETCH(QString, text);
        QFETCH(int, action);
        QFETCH(QString, address);
        FeedbackRecorder feedback;
        CodePageHost host(makeCode(text, false), QRCodeTVCMode::view);
        host.page->runAction(QRCodeAction(action));
        // Exactly one address is opened. Comparing as QUrl instead of as text leaves out
        // differences in spelling that QUrl normalizes, such as an upper-case scheme.
        QCOMPARE(feedback.opened, QList<QUrl>{QUrl(address)});
        QVERIFY(feedback.alerts.isEmpty());
    }

    // Without an authenticator to take the key, a message says so, and it holds no secret.
    void noAuthenticatorIsSaid()
    {
        FeedbackRecorder feedback;
        // Refuses every address, as a desktop does when nothing is registered for the scheme. It
        // is set after the recorder is built so that this handler is the one in force.
        setURLOpenHandler([](const QUrl&) { return false; });
        CodePageHost host(
            makeCode(QStringLiteral("otpauth://totp/Bank:ann?secret=JBFHX9CSUMMI2IFV"), false),
            QRCodeTVCMode::view);
        host.page->runAction(QRCodeAction::addToAuthenticator);
        QVERIFY(feedback.lastAlert());
        QCOMPARE(feedback.lastAlert()->message(), Strings::text("msg_no_authenticator"));
        QVERIFY(!feedback.lastAlert()->message().contains(QLatin1String("JBFHX9CSUMMI2IFV")));
    }

    // Show on map opens our map at the place the code names, whatever place it was scanned at.
    void showOnMapOpensOurMapThere()
    {
        auto code = makeCode(QStringLiteral("geo:48.2010,16.3695?q=Stephansplatz"), false);
        // A scan position of 1, 2 lies far from the place in the payload, so a mix-up of the two
        // cannot pass unnoticed.
        auto scanned = AMCoreData::context()->insert<Location>();
        scanned->setLat(1);
        scanned->setLon(2);
        code->setLocation(scanned);
        CodePageHost host(code, QRCodeTVCMode::view);
        host.page->runAction(QRCodeAction::showOnMap);
        // The cast gives null when some other controller is on top, so the next check also proves
        // that the map was pushed.
        auto* map = qobject_cast<QRMapVC*>(host.navigation->topViewController());
        QVERIFY(map);
        QCOMPARE(map->code(), code);
        map->reloadAnnotations();
        const auto pins = map->mapView()->annotations();
        // One pin means that the scan position is not shown next to the place from the payload.
        QCOMPARE(pins.size(), 1);
        // QCOMPARE compares doubles with a small relative tolerance, so rounding while parsing the
        // text does no harm.
        QCOMPARE(pins.first()->coordinate().latitude, 48.201);
        QCOMPARE(pins.first()->coordinate().longitude, 16.3695);
    }

    // A payment's fields are rows, each copied by a tap; its buttons copy IBAN and reference.
    // A key's rows and its text show no secret.
    void payloadRowsCopyTheirValue()
    {
        FeedbackRecorder feedback;
        CodePageHost host(makeCode(QStringLiteral("BCD\n001\n1\nSCT\nBPOTBEB1\nRed Cross\n"
                                                  "BE72000000001616\nEUR12.3\n\nRF18539007547034"),
                                   false),
                          QRCodeTVCMode::view);
        // Each row is flattened to "title=value", so one lookup checks a value together with its
        // label, and a failure can print the whole list.
        QStringList shown;
        for (const QRCodeContent& row : host.page->content())
            shown << row.title + QLatin1Char('=') + row.value;
        QVERIFY2(shown.contains(Strings::text("t_iban") + QStringLiteral("=BE72000000001616")),
                 qPrintable(shown.join(QLatin1Char('|'))));
        // The amount is formatted for reading: EUR12.3 in the payload is shown as "EUR 12.30".
        QVERIFY(shown.contains(Strings::text("t_amount") + QStringLiteral("=EUR 12.30")));
        const int bic = shown.indexOf(Strings::text("t_bic") + QStringLiteral("=BPOTBEB1"));
        // indexOf() gives -1 for a missing row. Index 0 is refused as well, because the BIC is not
        // expected to be the first row.
        QVERIFY(bic > 0);
        // The index found in content() is used as the row number, so this also relies on the page
        // drawing its values in the order of that list.
        host.tapRow(QRCodeSection::values, bic);
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("BPOTBEB1"));
        host.page->runAction(QRCodeAction::copyIban);
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("BE72000000001616"));
        host.page->runAction(QRCodeAction::copyReference);
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("RF18539007547034"));
        // One toast for each copy: the tapped row, the IBAN and the reference.
        QCOMPARE(feedback.toasts.size(), 3);

        CodePageHost key(
            makeCode(QStringLiteral("otpauth://totp/Bank:ann?secret=JBFHX9CSUMMI2IFV"), false),
            QRCodeTVCMode::view);
        // The row values are checked first and the drawn labels after them, because a label could
        // show text that does not come from content().
        for (const QRCodeContent& row : key.page->content())
            QVERIFY2(!row.value.contains(QLatin1String("JBFHX9CSUMMI2IFV")), qPrintable(row.value));
        for (const QLabel* label : key.page->findChildren<QLabel*>())
            QVERIFY2(!label->text().contains(QLatin1String("JBFHX9CSUMMI2IFV")),
                     qPrintable(label->text()));
    }

    // Without a calendar to take it, an event is saved as a calendar file in the downloads.
    void eventIsSavedAsCalendarFile()
    {
        // With no shared calendar the page has to fall back to writing a file.
        CalendarStore::setShared(nullptr);
        QTemporaryDir downloads;
        // On Linux, QStandardPaths reads the download folder from this file. Pointing it at the
        // temporary directory keeps the test out of the real downloads and lets the files be
        // listed.
        QFile dirs(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
                   QStringLiteral("/user-dirs.dirs"));
        QVERIFY(dirs.open(QIODevice::WriteOnly));
        dirs.write("XDG_DOWNLOAD_DIR=\"" + downloads.path().toUtf8() + "\"\n");
        // Closing writes the buffered line to disk; the page could otherwise read an empty file
        // and choose another folder.
        dirs.close();
        // A failed check returns from the test early, so the file is removed by a guard and not by
        // a last statement. Left behind, it would send later downloads to a deleted directory.
        const auto cleanup = qScopeGuard([&dirs] { dirs.remove(); });
        FeedbackRecorder feedback;
        // The summary holds a colon and an escaped comma on purpose. The comma is unescaped and
        // kept in the file name, while the colon becomes an underscore there but survives in the
        // event's summary.
        const QString text = QStringLiteral(
            "BEGIN:VEVENT\r\nDTSTART;TZID=Europe/Vienna:20270314T093000\r\n"
            "DTEND;TZID=Europe/Vienna:20270314T110000\r\nSUMMARY:Pi Day: talk\\, cake\r\n"
            "LOCATION:Room 3\r\nEND:VEVENT");
        CodePageHost host(makeCode(text, false), QRCodeTVCMode::view);
        host.page->runAction(QRCodeAction::addToCalendar);
        // Saving the same event again must not overwrite the first file: the second one gets "
        // (2)" before its extension.
        host.page->runAction(QRCodeAction::addToCalendar);
        const QStringList files = QDir(downloads.path()).entryList(QDir::Files, QDir::Name);
        // A space sorts before a dot, so the numbered file comes first in the list and
        // files.last() is the one without a number.
        QCOMPARE(files, (QStringList{QStringLiteral("Pi Day_ talk, cake (2).ics"),
                                     QStringLiteral("Pi Day_ talk, cake.ics")}));
        QFile saved(downloads.filePath(files.last()));
        QVERIFY(saved.open(QIODevice::ReadOnly));
        // Read back by our own parser, as a calendar would.
        const auto event = CalendarEvent::parse(QString::fromUtf8(saved.readAll()));
        QVERIFY(event);
        QCOMPARE(event->summary, QStringLiteral("Pi Day: talk, cake"));
        // The time stays local, without a trailing Z, and the zone is kept beside it. Converting
        // to UTC would move the event from 09:30.
        QCOMPARE(event->start, QStringLiteral("2027-03-14T09:30:00"));
        QCOMPARE(event->end, QStringLiteral("2027-03-14T11:00:00"));
        QCOMPARE(event->timeZone, QStringLiteral("Europe/Vienna"));
        QCOMPARE(event->location, QStringLiteral("Room 3"));
        QCOMPARE(feedback.toasts.size(), 2);
        QVERIFY(feedback.toasts.first().startsWith(Strings::text("t_event_saved")));
    }

    // Where the desktop has a calendar, the event goes into it; a refusal says why.
    void eventGoesIntoTheCalendar_data()
    {
        // The text doubles as the switch between the two cases: empty means that the calendar
        // accepts the event, anything else is the reason it gives.
        QTest::addColumn<QString>("refusal");
        QTest::newRow("added") << "";
        QTest::newRow("refused") << "The calendar is read-only.";
    }
    void eventGoesIntoTheCalendar()
    {
        QFETCH(QString, refusal);
        auto owned = std::make_unique<FakeCalendarStore>();
        FakeCalendarStore* calendar = owned.get();
        // Set before ownership moves to the shared slot; the plain pointer is used afterwards to
        // see what was added.
        calendar->refusal = refusal;
        CalendarStore::setShared(std::move(owned));
        // The guard also runs when a check fails. It is declared before the host, so the page is
        // destroyed first and the calendar after it.
        const auto cleanup = qScopeGuard([] { CalendarStore::setShared(nullptr); });
        FeedbackRecorder feedback;
        CodePageHost host(makeCode(QStringLiteral("BEGIN:VEVENT\nDTSTART:20270314T093000Z\n"
                                                  "SUMMARY:Pi Day\nEND:VEVENT"),
                                   false),
                          QRCodeTVCMode::view);
        host.page->runAction(QRCodeAction::addToCalendar);
        if (refusal.isEmpty()) {
            // Polled, because the calendar's answer may arrive after runAction() has returned.
            QTRY_COMPARE(feedback.toasts, QStringList{Strings::text("t_event_added") +
                                                      QStringLiteral("|Pi Day|") + Emoji::party()});
            QCOMPARE(calendar->added().size(), 1);
            // The calendar receives the event as bytes, and parsing them back checks their meaning
            // instead of their exact layout. The UTC start keeps its Z.
            const auto event = CalendarEvent::parse(QString::fromUtf8(calendar->added().first()));
            QVERIFY(event);
            QCOMPARE(event->start, QStringLiteral("2027-03-14T09:30:00Z"));
        } else {
            QTRY_VERIFY(feedback.lastAlert());
            // The reason is shown word for word, and the event counts as not added.
            QCOMPARE(feedback.lastAlert()->message(), refusal);
            QVERIFY(calendar->added().isEmpty());
        }
    }

    // A WPA2-EAP network gets no join request even though the payload has a password. The user
    // sees an alert that names the network instead.
    void enterpriseNetworkIsNotJoined()
    {
        FeedbackRecorder feedback;
        auto connector = std::make_unique<FakeWifiConnector>();
        FakeWifiConnector* wifi = connector.get();
        WifiConnector::setShared(std::move(connector));
        CodePageHost host(makeCode(QStringLiteral("WIFI:S:Office;T:WPA2-EAP;P:x;;"), false),
                          QRCodeTVCMode::view);
        host.page->runAction(QRCodeAction::connect);
        QVERIFY(wifi->joined.isEmpty());
        QVERIFY(feedback.lastAlert());
        QVERIFY(feedback.lastAlert()->message().contains(QLatin1String("Office")));
        WifiConnector::setShared(nullptr);
    }

    void copy_data()
    {
        QTest::addColumn<std::optional<QString>>("text");
        QTest::addColumn<QString>("toast");
        QTest::addColumn<QString>("haptic");
        const QString copied =
            Strings::text("t_qrcode") + "|" + Strings::text("t_copied") + "|" + Emoji::okHand();
        // Empty text is copied like any other and reported as a success, while a code without text
        // gives the error toast and haptic.
        QTest::newRow("text") << std::optional<QString>(QStringLiteral("copy me")) << copied
                              << "notify warning";
        QTest::newRow("empty text")
            << std::optional<QString>(QString()) << copied << "notify warning";
        QTest::newRow("no text") << std::optional<QString>()
                                 << Strings::text("t_oops") + "|" + Strings::text("t_empty_data") +
                                        "|" + Emoji::shrug()
                                 << "notify error";
    }
    void copy()
    {
        QFETCH(std::optional<QString>, text);
        QFETCH(QString, toast);
        QFETCH(QString, haptic);
        FeedbackRecorder feedback;
        // A known starting value shows whether the clipboard was touched: a code without text must
        // leave "before" in place.
        QApplication::clipboard()->setText(QStringLiteral("before"));
        auto code = makeCode(QStringLiteral("x"), false);
        // The raw value is set after the code has been filled with "x", so null and empty texts
        // reach the page without passing through CodeText.
        code->setRawValue(text);
        CodePageHost host(code, QRCodeTVCMode::view);
        host.page->runAction(QRCodeAction::copy);
        QCOMPARE(feedback.toasts, QStringList{toast});
        QTRY_COMPARE(feedback.hapticSignals(), QStringList{haptic});
        // For empty text the clipboard must really become empty, which value_or() keeps apart from
        // a missing text.
        QCOMPARE(QApplication::clipboard()->text(), text.value_or(QStringLiteral("before")));
        // Compared by code point, since two emoji sequences can look alike in an editor and still
        // differ.
        QCOMPARE(Emoji::shrug().toUcs4(), (QList<uint>{0x1F937, 0x1F3FB, 0x200D, 0x2642, 0xFE0F}));
    }

    // The page's open button, for every class of address.
    void open_data()
    {
        // Three outcomes are possible: common web, mail, phone, message and map addresses open at
        // once, another scheme needs the user's consent, and local, inline, script or malformed
        // ones are turned down.
        QTest::addColumn<std::optional<QString>>("text");
        QTest::addColumn<QString>("outcome"); // "opened", "asked" or "refused"
        QTest::newRow("web") << std::optional<QString>(QStringLiteral("https://example.org"))
                             << "opened";
        QTest::newRow("mail") << std::optional<QString>(QStringLiteral("mailto:a@example.org"))
                              << "opened";
        QTest::newRow("phone") << std::optional<QString>(QStringLiteral("tel:+41791234567"))
                               << "opened";
        QTest::newRow("message") << std::optional<QString>(QStringLiteral("sms:+41791234567"))
                                 << "opened";
        QTest::newRow("map") << std::optional<QString>(QStringLiteral("geo:47.37,8.54"))
                             << "opened";
        QTest::newRow("other scheme")
            << std::optional<QString>(QStringLiteral("steam://run/440")) << "asked";
        QTest::newRow("local file")
            << std::optional<QString>(QStringLiteral("file:///etc/passwd")) << "refused";
        QTest::newRow("inline data")
            << std::optional<QString>(QStringLiteral("data:text/html,hi")) << "refused";
        QTest::newRow("script") << std::optional<QString>(QStringLiteral("javascript:alert(1)"))
                                << "refused";
        // Text without a scheme is not completed to a web address.
        QTest::newRow("no scheme")
            << std::optional<QString>(QStringLiteral("example.org")) << "refused";
        // The space inside the host name makes the address invalid although its scheme would be
        // accepted.
        QTest::newRow("not an address")
            << std::optional<QString>(QStringLiteral("https://exa mple.org")) << "refused";
        QTest::newRow("no text") << std::optional<QString>() << "refused";
    }
    void open()
    {
        QFETCH(std::optional<QString>, text);
        QFETCH(QString, outcome);
        FeedbackRecorder feedback;
        auto code = makeCode(QStringLiteral("https://example.org"), false);
        code->setRawValue(text);
        CodePageHost host(code, QRCodeTVCMode::view);
        host.page->runAction(QRCodeAction::open);
        if (outcome == QLatin1String("opened")) {
            // Dereferencing the text is allowed in this branch and the next, because the row
            // without text is expected to be refused.
            QCOMPARE(feedback.opened, QList<QUrl>{QUrl(*text)});
            QVERIFY(feedback.alerts.isEmpty());
        } else if (outcome == QLatin1String("asked")) {
            QVERIFY(feedback.opened.isEmpty());
            AlertController* alert = feedback.lastAlert();
            QVERIFY(alert);
            QCOMPARE(alert->message(), *text); // the whole address
            // Cancelling opens nothing, and running the action again has to ask again: the first
            // answer is not remembered. Only after the open button is pressed does the address go
            // out.
            alert->triggerAction(Strings::text("b_cancel"));
            QVERIFY(feedback.opened.isEmpty());
            host.page->runAction(QRCodeAction::open);
            feedback.lastAlert()->triggerAction(Strings::text("b_open"));
            QCOMPARE(feedback.opened, QList<QUrl>{QUrl(*text)});
        } else {
            QVERIFY(feedback.opened.isEmpty());
            QCOMPARE(feedback.toasts,
                     QStringList{Strings::text("t_oops") + "|" + Strings::text("t_url_invalid") +
                                 "|" + Emoji::shrug()});
            QCOMPARE(feedback.hapticSignals(), QStringList{QStringLiteral("notify error")});
        }
    }

    void share_data()
    {
        // An empty error means that the share goes through and its image has the given size; with
        // an error the size is left unset and is not compared.
        QTest::addColumn<std::optional<QString>>("text");
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("error"); // empty: shared
        QTest::addColumn<QSize>("size");
        QTest::newRow("QR code") << std::optional<QString>(QStringLiteral("share me"))
                                 << int(QRCodeType::qr) << "" << QSize(512, 512);
        QTest::newRow("barcode") << std::optional<QString>(QStringLiteral("SHARE-1"))
                                 << int(QRCodeType::bar) << "" << QSize(512, 256);
        QTest::newRow("no text") << std::optional<QString>() << int(QRCodeType::qr)
                                 << Strings::text("t_no_data") << QSize();
        // The largest QR symbol holds 2953 bytes, and lower-case letters need one byte each, so
        // 3000 of them cannot fit.
        QTest::newRow("too long for a symbol")
            << std::optional<QString>(QString(3000, QLatin1Char('x'))) << int(QRCodeType::qr)
            << Strings::text("t_code_too_long") << QSize();
        // The "ü" lies outside ASCII, and this has its own message, different from the one for
        // text that is too long.
        QTest::newRow("barcode outside ASCII")
            << std::optional<QString>(QStringLiteral("Zürich")) << int(QRCodeType::bar)
            << Strings::text("t_barcode_not_ascii") << QSize();
    }
    void share()
    {
        QFETCH(std::optional<QString>, text);
        QFETCH(int, type);
        QFETCH(QString, error);
        QFETCH(QSize, size);
        FeedbackRecorder feedback;
        // The shared slot takes ownership on the next line. The pointer stays valid until
        // cleanup() clears the slot, and it is how the requests are read.
        auto* recorder = new RecordingSharePresenter;
        SharePresenter::setCurrent(std::unique_ptr<SharePresenter>(recorder));
        auto code = makeCode(QStringLiteral("x"), false, QRCodeType(type));
        // Replaces the harmless "x" directly, so texts that cannot be drawn reach the page without
        // going through CodeText first.
        code->setRawValue(text);
        CodePageHost host(code, QRCodeTVCMode::view);
        host.page->onShare();
        if (error.isEmpty()) {
            QCOMPARE(recorder->requests.size(), 1);
            QCOMPARE(recorder->requests[0].kind, ShareItem::Kind::Image);
            // The size is measured independently of the device pixel ratio, so the result is the
            // same on a high-density screen.
            QCOMPARE(recorder->requests[0].image.deviceIndependentSize().toSize(), size);
            QCOMPARE(feedback.hapticSignals(), QStringList{QStringLiteral("impact 1")});
        } else {
            // A code that cannot be drawn must not reach the presenter at all; the alert gives the
            // reason instead.
            QVERIFY(recorder->requests.isEmpty());
            QCOMPARE(feedback.lastAlert()->title(), Strings::text("t_error"));
            QCOMPARE(feedback.lastAlert()->message(), error);
        }
    }

    void customizePushesTheStyleEditor()
    {
        FeedbackRecorder feedback;
        CodePageHost host(makeCode(QStringLiteral("style me"), true), QRCodeTVCMode::view);
        host.page->runAction(QRCodeAction::customize);
        host.settle();
        // The pushed controller is recognized by its storyboard identifier, so the test needs no
        // knowledge of its class.
        QCOMPARE(host.navigation->topViewController()->storyboardIdentifier(),
                 QStringLiteral("QRCodeCustomizeTVC"));
    }

    // Checks the wording and style of the question. What each answer does to the store is covered
    // by the delete rows of storeWrites().
    void deleteAlert()
    {
        FeedbackRecorder feedback;
        CodePageHost host(makeCode(QStringLiteral("bye"), false), QRCodeTVCMode::view);
        host.page->runAction(QRCodeAction::delete_);
        AlertController* alert = feedback.lastAlert();
        QCOMPARE(alert->title(), Strings::text("b_delete"));
        QCOMPARE(alert->message(), Strings::text("msg_delete_code"));
        QCOMPARE(titles(alert), Strings::text("b_delete") + "/" + Strings::text("b_cancel"));
        QCOMPARE(alert->actions()[0].style(), AlertAction::Style::Destructive);
        // Index 1 is the cancel button, so the alert is answered without deleting the code.
        alert->triggerAction(1);
    }
};

// Supplies the main function that runs this class. The moc file has to be included below it
// because a class with Q_OBJECT is defined in this source file and not in a header.
GLIMMET_TEST_MAIN(TestQRCodeTVCActions)
#include "tst_QRCodeTVCActions.moc"
