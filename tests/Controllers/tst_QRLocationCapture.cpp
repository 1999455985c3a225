/*
 * Checks how a page follows the user's position, turns it into an address and attaches both to a
 * scanned code. A FakePositionSource delivers positions to QRLocationCapture, which asks a
 * NominatimGeocoder for the address; that sends real HTTP requests to a FakeNominatimServer, whose
 * record of requests the tests read. The server's endpoint has to be in Settings before a look-up
 * starts, and attachPlace() adds a place only while the save switch is on. Tests that count
 * requests stop the geocoder's steady clock and move it by hand. Settings, permission and server
 * are set up anew by init() before each table row.
 */
#include "Controllers/PermissionPrompt.h"
#include "Controllers/QRLocationCapture.h"
#include "Kit/Popups/AlertController.h"
#include "Model/AMCoreData.h"
#include "Model/Code.h"
#include "Model/Location.h"
#include "Platform/Clock.h"
#include "Platform/NominatimGeocoder.h"
#include "Platform/Permissions.h"
#include "Platform/PositionSource.h"
#include "Platform/Settings.h"
#include "Platform/Strings.h"
#include "fakes/FakeNominatimServer.h"
#include "fakes/FakePositionSource.h"
#include "support/AlertWatch.h"
#include "support/GlimmetTest.h"

#include <QSignalSpy>

namespace {

const QByteArray berlin = R"({"house_number":"1","road":"Unter den Linden","suburb":"Mitte",
    "city":"Berlin","state":"Berlin","postcode":"10117","country":"Deutschland"})";
// The order of the line is not that of the answer: suburb, road, house number, city, state,
// country, postal code. Berlin appears twice, as city and as state, and is not merged.
const QString berlinLine =
    QStringLiteral("Mitte, Unter den Linden, 1, Berlin, Berlin, Deutschland, 10117");

} // namespace

class TestQRLocationCapture : public QObject
{
    Q_OBJECT

    std::unique_ptr<FakeNominatimServer> m_server;

    // Also used while a page is open: switchTable() grants access late and expects tracking to
    // start without another call.
    void setLocationAccess(Permissions::State state)
    {
        Permissions::shared().setState(Permissions::Capability::Location, state);
    }

    // Only capture owns anything. The two plain pointers look into objects it was given, and are
    // invalid once capture is reset.
    struct Page
    {
        FakePositionSource* positions;
        NominatimGeocoder* geocoder;
        std::unique_ptr<QRLocationCapture> capture;
    };
    // Opens a started capture with its own fake source and geocoder. Permission and settings are
    // to be in place before the call, since start() begins tracking when access is authorized.
    Page openPage()
    {
        auto positions = std::make_unique<FakePositionSource>();
        auto geocoder = std::make_unique<NominatimGeocoder>();
        // The pointers are read before the moves below, which leave both unique_ptrs empty.
        Page page{positions.get(), geocoder.get(), nullptr};
        page.capture =
            std::make_unique<QRLocationCapture>(nullptr, std::move(positions), std::move(geocoder));
        page.capture->start();
        return page;
    }

    // The steady clock the geocoder spaces its requests by stands still until the test moves
    // it: a request it sends, it sends at once, synchronously.
    qint64 m_steadyMs = 0;
    void holdSteadyClock()
    {
        m_steadyMs = 1'000'000;
        // Reads the member at every call, so raising m_steadyMs moves the clock for the geocoder
        // at once. cleanup() has to remove this source, as it refers to the test object.
        Clock::setSteadySource([this] { return m_steadyMs; });
    }
    // Past the geocoder's interval: the next request goes at once.
    void nextSecond() { m_steadyMs += NominatimGeocoder::minIntervalMs; }

    // The location row's texts, each time it changes.
    static std::shared_ptr<QStringList> rowTexts(QRLocationCapture* capture)
    {
        // Shared between the caller and the connected lambda. Only changes after this call are
        // recorded, so where a test calls it decides what its list starts with.
        auto texts = std::make_shared<QStringList>();
        connect(capture, &QRLocationCapture::locationRowChanged, capture,
                [capture, texts] { *texts << capture->locationText(); });
        return texts;
    }

private slots:
    void initTestCase()
    {
        QLocale::setDefault(QLocale(QStringLiteral("en_US")));
        Strings::install();
    }

    void init()
    {
        // A new server for each row, so its requests and abandoned counts start at zero.
        m_server = std::make_unique<FakeNominatimServer>();
        m_server->answer = [](const QUrlQuery&) { return FakeNominatimServer::answerWith(berlin); };
        Settings::shared().setValue(Settings::Key::GeocoderEndpoint, m_server->endpoint());
        // Switched on each time because lookUpsOffOrFailingStillSaveThePlace() turns it off; the
        // permission below is reset in the same way after switchTable().
        Settings::shared().setValue(Settings::Key::GeocoderEnabled, true);
        setLocationAccess(Permissions::State::Authorized);
    }

    void cleanup()
    {
        m_server.reset();
        Clock::setSteadySource({});
    }

    void oneLineAddress_data()
    {
        QTest::addColumn<QStringList>("parts"); // sub-locality … postal code; "-" = absent
        QTest::addColumn<QString>("line");
        QTest::newRow("all") << QStringList{"Mitte",  "Unter den Linden", "1",    "Berlin",
                                            "Berlin", "Deutschland",      "10117"}
                             << berlinLine;
        QTest::newRow("absent parts")
            << QStringList{"-", "Main St", "-", "Springfield", "-", "-", "-"}
            << "Main St, Springfield";
        // Parts of white space alone are skipped along with their separator. Those that stay are
        // not trimmed, so the space after "St" stands before the comma.
        QTest::newRow("blank parts skipped, others unchanged")
            << QStringList{" \n", " Main St ", "", "Springfield\n", "-", "-", "\t"}
            << " Main St , Springfield\n";
        QTest::newRow("none") << QStringList{"-", "-", "-", "-", "-", "-", "-"} << "";
    }

    void oneLineAddress()
    {
        QFETCH(QStringList, parts);
        QFETCH(QString, line);
        // Keeps an absent part apart from an empty one: "-" becomes nullopt, while "" is a present
        // part with no text. Both have to vanish from the line.
        const auto part = [&](int i) {
            return parts[i] == QStringLiteral("-") ? std::nullopt
                                                   : std::optional<QString>(parts[i]);
        };
        Placemark placemark{part(0), part(1), part(2), part(3), part(4), part(5), part(6)};
        QCOMPARE(QRLocationCapture::oneLineAddress(placemark), line);
    }

    // Several keys can fill the same part of the line, and these rows fix which one wins.
    void placemarkFromAnswer_data()
    {
        QTest::addColumn<QByteArray>("address");
        QTest::addColumn<QString>("line");
        QTest::newRow("suburb, road, city") << berlin << berlinLine;
        // The quarter is left out because a neighbourhood is given. The pedestrian way takes the
        // place of the road, and the town that of the city.
        QTest::newRow("neighbourhood, pedestrian, town")
            << QByteArray(R"({"neighbourhood":"Old Town","quarter":"Q","pedestrian":"Market Walk",
                             "town":"Dorf","country":"X"})")
            << "Old Town, Market Walk, Dorf, X";
        // Without suburb and neighbourhood the quarter is used. The village wins over the hamlet,
        // which shows only when it stands alone, as in the next row.
        QTest::newRow("quarter, footway, village")
            << QByteArray(R"({"quarter":"Q","footway":"Path","village":"V","hamlet":"H"})")
            << "Q, Path, V";
        QTest::newRow("hamlet") << QByteArray(R"({"hamlet":"H","postcode":"123"})") << "H, 123";
    }

    void placemarkFromAnswer()
    {
        QFETCH(QByteArray, address);
        QFETCH(QString, line);
        QList<Placemark> placemarks;
        // The error pointer may be null.
        QVERIFY(NominatimGeocoder::parseAnswer(FakeNominatimServer::answerWith(address),
                                               &placemarks, nullptr));
        QCOMPARE(placemarks.size(), 1);
        QCOMPARE(QRLocationCapture::oneLineAddress(placemarks[0]), line);
        // Positions without an address have no placemark; garbage is not an answer.
        placemarks.clear();
        QString error;
        // The return value says whether the text was an answer at all. A reported error is one:
        // the call gives true, no placemarks and an error text, whereas HTML gives false.
        QVERIFY(NominatimGeocoder::parseAnswer(R"({"error":"Unable to geocode"})", &placemarks,
                                               &error));
        QVERIFY(placemarks.isEmpty() && !error.isEmpty());
        QVERIFY(!NominatimGeocoder::parseAnswer("<html>", &placemarks, &error));
    }

    void requestCarriesItsParameters()
    {
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        NominatimGeocoder geocoder;
        QList<Placemark> answer;
        bool done = false;
        geocoder.reverseGeocode(QGeoCoordinate(52.520008, 13.404954),
                                [&](const QList<Placemark>& placemarks, const QString&) {
                                    answer = placemarks;
                                    done = true;
                                });
        // The callback writes to locals by reference, so the test waits for it before going on.
        QTRY_VERIFY(done);
        // Done before the comparisons: a failing one returns at once and would leave German as the
        // default for the tests that follow.
        QLocale::setDefault(QLocale::c());
        QCOMPARE(answer.size(), 1);
        QCOMPARE(m_server->requests.size(), 1);
        const auto& request = m_server->requests.first();
        QCOMPARE(request.url.path(), QStringLiteral("/reverse"));
        const QUrlQuery query(request.url);
        QCOMPARE(query.queryItemValue("format"), QStringLiteral("jsonv2"));
        QCOMPARE(query.queryItemValue("addressdetails"), QStringLiteral("1"));
        QCOMPARE(query.queryItemValue("lat").toDouble(), 52.520008);
        QCOMPARE(query.queryItemValue("lon").toDouble(), 13.404954);
        QVERIFY2(request.headers.value("accept-language").startsWith("de"),
                 request.headers.value("accept-language"));
        QCOMPARE(request.headers.value("user-agent"),
                 QByteArray("Glimmet/" GLIMMET_VERSION " (QR code and barcode scanner for Linux)"));
    }

    void atMostOneRequestASecond()
    {
        holdSteadyClock();
        NominatimGeocoder geocoder;
        QStringList results;
        // Every call uses its own latitude, by which the request can be told apart at the server.
        // The name is copied into the callback, which runs after ask() has returned.
        const auto ask = [&](double lat, const QString& name) {
            geocoder.reverseGeocode(QGeoCoordinate(lat, 13.4),
                                    [&results, name](const QList<Placemark>& p, const QString& e) {
                                        results
                                            << name + (p.isEmpty() ? QStringLiteral(" failed: ") + e
                                                                   : QStringLiteral(" ok"));
                                    });
        };
        // The first is sent, the second waits, the third replaces the second and the fourth
        // replaces the third. That makes three results, one ok and two failed, with the fourth
        // still waiting.
        ask(52.1, "first");
        ask(52.2, "second");
        ask(52.3, "third");
        ask(52.4, "fourth");
        // The first goes at once; of those waiting only the newest is kept.
        QCOMPARE(geocoder.requestsSent(), 1);
        QTRY_COMPARE(results.size(), 3);
        QVERIFY(results.contains("first ok"));
        // A replaced request is reported to its caller as failed, not dropped silently.
        QCOMPARE(results.filter(" failed: ").size(), 2);
        // A millisecond short of the interval, a newer position still waits.
        m_steadyMs += NominatimGeocoder::minIntervalMs - 1;
        ask(52.5, "fifth");
        QCOMPARE(geocoder.requestsSent(), 1);
        QTRY_COMPARE(results.size(), 4); // the fourth, replaced
        QVERIFY(results.last().startsWith("fourth failed: "));
        // Now exactly the interval has passed, which is enough. Nobody asks again: the geocoder
        // has to send the waiting request by itself.
        m_steadyMs += 1;
        QTRY_COMPARE(results.size(), 5);
        QCOMPARE(results.last(), QStringLiteral("fifth ok"));
        QCOMPARE(geocoder.requestsSent(), 2);
        QCOMPARE(m_server->requests.size(), 2);
        // Exact, because the held clock moved by just this much between the two requests.
        QCOMPARE(m_server->requests[1].atMs - m_server->requests[0].atMs,
                 NominatimGeocoder::minIntervalMs);
        // The latitude shows that the second request was the fifth position, not one of those
        // replaced.
        QCOMPARE(QUrlQuery(m_server->requests[1].url).queryItemValue("lat").toDouble(), 52.5);
    }

    // Access alone is enough to track and to show the address. The switch is never turned on here,
    // so attachPlace() leaves the code without a location.
    void authorisedAtLoadShowsTheAddressButSavesNothingWhileOff()
    {
        Page page = openPage();
        QVERIFY(page.capture->isTracking());
        QCOMPARE(page.capture->locationText(), Strings::text("t_na"));
        // Set up before the position is delivered, so that the change to the coordinates is
        // counted too.
        QSignalSpy rows(page.capture.get(), &QRLocationCapture::locationRowChanged);
        page.positions->deliver(52.520008, 13.404954);
        QTRY_COMPARE(page.capture->locationText(), berlinLine);
        QCOMPARE(rows.size(), 2); // the coordinates, then the address
        auto code = AMCoreData::context()->insert<Code>();
        page.capture->attachPlace(*code);
        QVERIFY(!code->location());
        AMCoreData::context()->deleteObject(code);
    }

    // With access granted the switch stays on; otherwise it goes back off, after a declined
    // question or straight away.
    void switchTable_data()
    {
        QTest::addColumn<int>("access");
        QTest::addColumn<bool>("switchStaysOn");
        QTest::addColumn<bool>("tracking");
        QTest::newRow("authorised") << int(Permissions::State::Authorized) << true << true;
        QTest::newRow("undecided, not granted")
            << int(Permissions::State::NotDetermined) << false << false;
        QTest::newRow("denied") << int(Permissions::State::Denied) << false << false;
    }

    void switchTable()
    {
        QFETCH(int, access);
        QFETCH(bool, switchStaysOn);
        QFETCH(bool, tracking);
        setLocationAccess(Permissions::State(access));
        // The question, when there is one, is declined; any other alert fails the test.
        GlimmetTest::AlertWatch alerts;
        alerts.expect(accessQuestionMessage(Permissions::Capability::Location),
                      [](AlertController* alert) {
                          alert->triggerAction(Strings::text("b_dont_allow"));
                      });
        Page page = openPage();
        // Tracking at load depends on the access alone, as the switch has not been touched yet.
        QCOMPARE(page.capture->isTracking(), access == int(Permissions::State::Authorized));
        QSignalSpy switchRow(page.capture.get(), &QRLocationCapture::saveLocationRowChanged);
        page.capture->switchChanged(true);
        GLIMMET_VERIFY_ALERTS(alerts);
        // Polled, since the answer to the question may arrive after switchChanged() has returned.
        QTRY_COMPARE(page.capture->saveLocation(), switchStaysOn);
        // The signal is expected only when the capture turns the switch back off, for the row then
        // has to show a state the user did not choose.
        QCOMPARE(switchRow.isEmpty(), switchStaysOn);
        QCOMPARE(page.capture->isTracking(), tracking);
        // Permission given later (on the Permissions page) starts tracking.
        if (!switchStaysOn) {
            // Nothing is called on the capture itself: it has to notice the changed permission and
            // start at once.
            setLocationAccess(Permissions::State::Authorized);
            QVERIFY(page.capture->isTracking());
        }
    }

    void switchOnSavesPositionAndAddress()
    {
        Page page = openPage();
        page.capture->switchChanged(true);
        auto code = AMCoreData::context()->insert<Code>();
        // No position yet: nothing to attach.
        page.capture->attachPlace(*code);
        QVERIFY(!code->location());

        // A position without an address yet (its look-up unanswered) is saved without one.
        m_server->holdAnswers = true;
        page.positions->deliver(52.520008, 13.404954);
        // Once the server has the request and holds its answer, the look-up is surely under way
        // when the place is attached.
        QTRY_COMPARE(m_server->requests.size(), 1);
        page.capture->attachPlace(*code);
        QVERIFY(code->location());
        QCOMPARE(code->location()->lat(), 52.520008);
        QCOMPARE(code->location()->lon(), 13.404954);
        // Absent, not an empty string.
        QCOMPARE(code->location()->address(), std::nullopt);

        // Own codes never get a place.
        auto own = AMCoreData::context()->insert<Code>();
        // The switch is on and a position is known, so the own flag is the only reason for no
        // location.
        own->setIsOwn(true);
        page.capture->attachPlace(*own);
        QVERIFY(!own->location());
        AMCoreData::context()->deleteObject(code);
        AMCoreData::context()->deleteObject(own);
    }

    // Positions close to the last one looked up are taken over without a new look-up, and an
    // address once known stays until a better one arrives.
    void twentyMetreRule()
    {
        holdSteadyClock();
        Page page = openPage();
        page.capture->switchChanged(true);
        page.positions->deliver(52.520008, 13.404954);
        QTRY_COMPARE(page.capture->locationText(), berlinLine);
        // Recording starts after the first address is shown, so the list holds only what the later
        // moves change.
        const auto texts = rowTexts(page.capture.get());
        // About 5 m away, an address known: no new look-up (one would go at once).
        nextSecond();
        page.positions->deliver(52.520008, 13.405028);
        // The clock already stands past the interval, so a missing request means that none was
        // wanted, not that one is waiting.
        QCOMPARE(page.geocoder->requestsSent(), 1);
        // The position itself follows every delivery, looked up or not.
        QCOMPARE(page.capture->userLocation()->longitude(), 13.405028);
        // About 100 m away: looked up again; an answer without placemarks keeps the address,
        // as the next look-up, answered, shows: the row changes once, to its address.
        m_server->answer = [](const QUrlQuery&) { return QByteArray("{\"error\":\"none\"}"); };
        // 0.0009 degrees of latitude is about 100 m. The interval was not used up by the 5 m move,
        // so this request goes at once.
        page.positions->deliver(52.520908, 13.404954);
        QCOMPARE(page.geocoder->requestsSent(), 2);
        // Waits until the server has the request before its answer is replaced below; this look-up
        // is the one meant to find nothing.
        QTRY_COMPARE(m_server->requests.size(), 2);
        m_server->answer = [](const QUrlQuery&) {
            return FakeNominatimServer::answerWith(R"({"road":"Behrenstrasse","city":"Berlin"})");
        };
        nextSecond();
        page.positions->deliver(52.521808, 13.404954);
        QTRY_COMPARE(texts->size(), 1);
        // One entry proves two things: the empty answer did not clear the row, and no coordinates
        // were shown while an address was known.
        QCOMPARE(*texts, QStringList{QStringLiteral("Behrenstrasse, Berlin")});
        QCOMPARE(m_server->requests.size(), 3);
        // Off forgets position and address; on again resumes tracking.
        page.capture->switchChanged(false);
        QVERIFY(!page.capture->isTracking());
        QVERIFY(!page.capture->userLocation() && !page.capture->userAddress());
        QCOMPARE(page.capture->locationText(), Strings::text("t_na"));
        page.capture->switchChanged(true);
        QVERIFY(page.capture->isTracking());
    }

    // Covers two ways to have no address, look-ups turned off and a service that cannot be
    // reached. In both the position is still shown and can be saved.
    void lookUpsOffOrFailingStillSaveThePlace()
    {
        Settings::shared().setValue(Settings::Key::GeocoderEnabled, false);
        Page page = openPage();
        page.capture->switchChanged(true);
        page.positions->deliver(48.8566, 2.3522);
        // Nothing leaves the machine (a request would have gone at once).
        QCOMPARE(page.geocoder->requestsSent(), 0);
        // No address, but the place is known: its coordinates stand for it.
        const QString paris = QStringLiteral("48.85660° N, 2.35220° E");
        QCOMPARE(page.capture->locationText(), paris);
        auto code = AMCoreData::context()->insert<Code>();
        page.capture->attachPlace(*code);
        QVERIFY(code->location());
        QCOMPARE(code->location()->lat(), 48.8566);
        AMCoreData::context()->deleteObject(code);

        // A service that is not there: the same. The next look-up, to a service that answers,
        // goes only once the failed one is over: the row changes once, to its address.
        holdSteadyClock();
        Settings::shared().setValue(Settings::Key::GeocoderEnabled, true);
        // Kept so that the working endpoint can be put back after the failing look-up has been
        // sent.
        const QString endpoint = m_server->endpoint();
        // A port on this machine where no service is expected, so the look-up fails without
        // leaving it.
        Settings::shared().setValue(Settings::Key::GeocoderEndpoint,
                                    QStringLiteral("http://127.0.0.1:1/reverse"));
        Page other = openPage();
        other.capture->switchChanged(true);
        const auto texts = rowTexts(other.capture.get());
        other.positions->deliver(48.8566, 2.3522);
        // The request has to be on its way before the endpoint is put back, or it would go to the
        // working server.
        QCOMPARE(other.geocoder->requestsSent(), 1);
        QCOMPARE(other.capture->locationText(), paris);
        Settings::shared().setValue(Settings::Key::GeocoderEndpoint, endpoint);
        nextSecond();
        other.positions->deliver(52.520008, 13.404954);
        // Each place shows its coordinates until its address is known.
        QTRY_COMPARE(texts->size(), 3);
        // The failed look-up adds no entry: the first coordinates simply stay. The second position
        // shows 52.520008 and 13.404954 rounded to 52.52001 and 13.40495, then its address.
        QCOMPARE(*texts,
                 (QStringList{paris, QStringLiteral("52.52001° N, 13.40495° E"), berlinLine}));
        // Only the second look-up came here; the first went to the endpoint that does not answer.
        QCOMPARE(m_server->requests.size(), 1);
        auto placed = AMCoreData::context()->insert<Code>();
        other.capture->attachPlace(*placed);
        QVERIFY(placed->location());
        QCOMPARE(placed->location()->address(), berlinLine);
        AMCoreData::context()->deleteObject(placed);
    }

    // An answer that comes after the page stopped wanting it changes nothing.
    void lateAnswersAreDropped()
    {
        // The page closes with its look-up under way: the request is given up, unanswered.
        m_server->holdAnswers = true;
        Page page = openPage();
        page.positions->deliver(52.520008, 13.404954);
        QTRY_COMPARE(m_server->requests.size(), 1);
        QCOMPARE(QUrlQuery(m_server->requests[0].url).queryItemValue("lat").toDouble(), 52.520008);
        // Destroys the capture together with the geocoder it owns. The plain pointers in page are
        // invalid from here on.
        page.capture.reset();
        QTRY_COMPARE(m_server->abandoned, 1);

        // The switch goes off while the look-up is under way: its answer is not shown. The next
        // look-up goes only once that answer is in, and its address is the one shown.
        holdSteadyClock();
        Page other = openPage();
        other.capture->switchChanged(true);
        const auto texts = rowTexts(other.capture.get());
        other.positions->deliver(52.520008, 13.404954);
        // Two in all, as both pages use the same server.
        QTRY_COMPARE(m_server->requests.size(), 2);
        // Comes before the answers are released, so the held answer is sure to arrive with the
        // switch off.
        other.capture->switchChanged(false);
        m_server->holdAnswers = false;
        m_server->answer = [](const QUrlQuery&) {
            return FakeNominatimServer::answerWith(R"({"road":"Behrenstrasse","city":"Berlin"})");
        };
        m_server->releaseAnswers();
        other.capture->switchChanged(true);
        nextSecond();
        other.positions->deliver(52.521808, 13.404954);
        QTRY_COMPARE(m_server->requests.size(), 3);
        // Each position shows its coordinates until its own address is in.
        QTRY_COMPARE(texts->size(), 4);
        // In order: the first coordinates, the empty text when the switch went off, the second
        // coordinates, the second address. The held answer would have shown as a fifth entry.
        QCOMPARE(*texts,
                 (QStringList{QStringLiteral("52.52001° N, 13.40495° E"), Strings::text("t_na"),
                              QStringLiteral("52.52181° N, 13.40495° E"),
                              QStringLiteral("Behrenstrasse, Berlin")}));
        // Still the one from the closed page: turning the switch off ignores the answer but does
        // not break off the request.
        QCOMPARE(m_server->abandoned, 1);
    }

    // Uses the default position source instead of the fake, fed from a recorded log, to test the
    // path from NMEA text to the address row.
    void nmeaLogReplaysPositions()
    {
        // Set before createDefault(), which picks its source by it, and removed right after so
        // that later tests do not replay the log.
        qputenv("GLIMMET_NMEA_LOG",
                QFile::encodeName(GlimmetTest::testDataPath(QStringLiteral("location/walk.nmea"))));
        QRLocationCapture capture(nullptr, PositionSource::createDefault(),
                                  std::make_unique<NominatimGeocoder>());
        qunsetenv("GLIMMET_NMEA_LOG");
        capture.start();
        // The fixes arrive over time and the address needs a request, hence the longer limit.
        QTRY_COMPARE_WITH_TIMEOUT(capture.locationText(), berlinLine, 5000);
        // A tolerance of 0.0001 degrees, about 11 m of latitude, since the fixes in the log need
        // not match these digits exactly.
        QVERIFY(qAbs(capture.userLocation()->latitude() - 52.520008) < 1e-4);
        // The last fix lies 100 m north of the first: looked up again.
        QTRY_VERIFY_WITH_TIMEOUT(capture.userLocation()->latitude() > 52.5205, 5000);
        // The steady clock runs freely in this test, so the second request may first have to wait
        // out the geocoder's interval.
        QTRY_COMPARE_WITH_TIMEOUT(m_server->requests.size(), 2, 3000);
    }
};

GLIMMET_TEST_MAIN(TestQRLocationCapture)
#include "tst_QRLocationCapture.moc"
