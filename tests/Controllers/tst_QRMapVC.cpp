/*
 * Checks the map screen through its MapView: which saved codes get pins, when the map moves, and
 * what a tapped pin's callout shows and opens. Three codes are saved once and shared by the test
 * functions; each function builds its own screen and drives its appearance by hand, as no parent
 * controller does so here. The functions depend on their order, because only the first map of the
 * run fits its region to the pins. The URL handlers and the alert hook outlive a screen, so the
 * callout test clears them after use.
 */
#include "Controllers/LinkOpener.h"
#include "Controllers/QRCalloutViewModel.h"
#include "Controllers/QRMapVC.h"
#include "Kit/Animation/Animator.h"
#include "Kit/Controls/Label.h"
#include "Kit/Map/MapAnnotation.h"
#include "Kit/Map/MapView.h"
#include "Kit/Popups/AlertController.h"
#include "Model/AMCoreData.h"
#include "Model/Code.h"
#include "Model/Location.h"
#include "Platform/Settings.h"
#include "Platform/Strings.h"
#include "Views/QRCalloutView.h"
#include "support/GlimmetTest.h"

#include <QDesktopServices>
#include <QPushButton>
#include <ctime>

namespace {

// Inserts a code into the shared context without saving it; the caller saves once after making all
// its codes. An address given without a place is ignored, as it is stored on the Location.
std::shared_ptr<Code> makeCode(QRCodeType type, QRCodeContentType content, const QString& text,
                               std::optional<MapCoordinate> place = {},
                               std::optional<QString> address = {})
{
    auto code = AMCoreData::context()->insert<Code>();
    code->setType(type);
    code->setContentType(content);
    code->setRawValue(text);
    code->setTimestamp(1781519820); // 2026-06-15 10:37 UTC
    // Without a place no Location is inserted at all, which is what keeps such a code off the map.
    if (place) {
        auto location = AMCoreData::context()->insert<Location>();
        location->setLat(place->latitude);
        location->setLon(place->longitude);
        location->setAddress(address);
        code->setLocation(location);
    }
    return code;
}

// The cast is unchecked, so this may only be used on annotations whose view model is a
// QRCalloutViewModel.
std::shared_ptr<Code> codeOf(const std::shared_ptr<MapAnnotation>& annotation)
{
    return std::static_pointer_cast<QRCalloutViewModel>(annotation->viewModel())->code();
}

// Runs both halves of an unanimated appearance transition, so that a screen without a parent
// controller still goes through its appearing steps. The map's annotations are read only after
// this call.
void appear(ViewController& screen)
{
    screen.beginAppearanceTransition(true, false);
    screen.endAppearanceTransition();
}

// The counterpart of appear(); calling the two in turn imitates leaving the tab and coming back to
// it.
void disappear(ViewController& screen)
{
    screen.beginAppearanceTransition(false, false);
    screen.endAppearanceTransition();
}

} // namespace

// Receives the addresses the screen hands to the system.
class UrlRecorder : public QObject
{
    Q_OBJECT
public:
    QList<QUrl> urls;
public slots:
    void open(const QUrl& url) { urls.append(url); }
};

// The three codes are made in initTestCase and never changed afterwards, so the test functions can
// compare them by pointer.
class TestQRMapVC : public QObject
{
    Q_OBJECT

    std::shared_ptr<Code> m_berlin, m_paris, m_noPlace;

private slots:
    void initTestCase()
    {
        // The zone has to be fixed before any date is formatted: the callout rows expect 10:37,
        // which is the codes' timestamp in UTC.
        qputenv("TZ", "UTC");
        tzset();
        QLocale::setDefault(QLocale(QStringLiteral("en_US")));
        Strings::install();
        Animator::setInstant(true);
        // No tile traffic from tests.
        Settings::shared().setValue(Settings::Key::MapTilesEnabled, false);
        Settings::shared().setValue(Settings::Key::MapTileServer, QString());
        // The code without a place is inserted between the other two, so a map that skips it has
        // Berlin at index 0 and Paris at index 1. The tests below rely on these indices.
        m_berlin = makeCode(
            QRCodeType::qr, QRCodeContentType::url, QStringLiteral("https://example.org/berlin"),
            MapCoordinate{52.52, 13.405}, QStringLiteral("Pariser Platz 1, 10117 Berlin"));
        m_noPlace = makeCode(QRCodeType::qr, QRCodeContentType::string, QStringLiteral("nowhere"));
        // Paris has coordinates but no address, which gives the callout test its case for showing
        // coordinates instead.
        m_paris = makeCode(QRCodeType::bar, QRCodeContentType::url, QStringLiteral("PARIS-0042"),
                           MapCoordinate{48.8584, 2.2945});
        QVERIFY(AMCoreData::context()->save());
    }

    // The tab's map: a pin for each code with a place, in store order; the first map of the
    // run moves so every pin is inside the view; coming back rebuilds the pins but keeps
    // the region.
    void firstMapShowsAndFitsEveryPin()
    {
        QRMapVC screen;
        screen.resize(390, 700);
        screen.show();
        QVERIFY(QTest::qWaitForWindowExposed(&screen));
        appear(screen);
        QCOMPARE(screen.title(), Strings::text("t_map"));
        MapView* map = screen.mapView();
        QCOMPARE(map->delegate(), &screen);
        // This copy keeps the first set of annotations alive past the rebuild below, so a new
        // annotation cannot reuse an old one's address and the pointer comparison stays
        // meaningful.
        const auto annotations = map->annotations();
        QCOMPARE(annotations.size(), 2);
        QCOMPARE(codeOf(annotations[0]), m_berlin);
        QCOMPARE(codeOf(annotations[1]), m_paris);
        QCOMPARE(annotations[1]->coordinate(), (MapCoordinate{48.8584, 2.2945}));
        // Polls while events run, because the visible pins may be laid out only after the
        // annotations are set.
        QTRY_COMPARE(map->visiblePins().size(), 2);
        const auto pins = map->visiblePins();
        for (const MapView::Pin& pin : pins)
            QVERIFY(QRectF(map->rect()).contains(pin.rect));
        // Pins are the codes' own 42-point pictures.
        const QImage picture = screen.mapViewPinImage(map, *annotations[0], 2);
        // At a pixel ratio of 2 the 42-point picture is 84 pixels wide, so the size is compared in
        // device-independent units.
        QCOMPARE(picture.deviceIndependentSize(), QSizeF(42, 42));
        QCOMPARE(picture.devicePixelRatio(), 2.0);

        // Moves the map to a region that a fit to both pins would not give, so a second fit on
        // reappearing would show up as a changed zoom or centre.
        map->setCenter({50, 5}, 7.5);
        disappear(screen);
        appear(screen);
        QCOMPARE(map->annotations().size(), 2);
        QVERIFY(map->annotations()[0] != annotations[0]);
        QCOMPARE(map->zoom(), 7.5);
        QVERIFY(std::abs(map->centerCoordinate().latitude - 50) < 1e-9);
    }

    void singleCodeMap_data()
    {
        QTest::addColumn<bool>("withPlace");
        QTest::newRow("code with a place") << true;
        QTest::newRow("code without a place") << false;
    }

    // The map pushed for one code shows that code alone, or nothing; being a later map of
    // the run, it does not move.
    void singleCodeMap()
    {
        // Counts on firstMapShowsAndFitsEveryPin having run already; Qt Test calls the functions
        // in the order they are declared.
        QFETCH(bool, withPlace);
        QRMapVC screen;
        // The code is set before the view loads and before the screen appears, so the pins are
        // built for this code from the start.
        screen.setCode(withPlace ? m_paris : m_noPlace);
        screen.loadViewIfNeeded();
        screen.resize(390, 700);
        screen.show();
        QVERIFY(QTest::qWaitForWindowExposed(&screen));
        MapView* map = screen.mapView();
        // Centre and zoom are read after the window is exposed but before appear(), so changes
        // from the initial layout are not taken for a move.
        const MapCoordinate center = map->centerCoordinate();
        const double zoom = map->zoom();
        appear(screen);
        QCOMPARE(map->annotations().size(), withPlace ? 1 : 0);
        if (withPlace)
            QCOMPARE(codeOf(map->annotations().first()), m_paris);
        // A move would have begun at once (animations are instant here).
        QVERIFY(!map->isAnimating());
        QCOMPARE(map->zoom(), zoom);
        QCOMPARE(map->centerCoordinate(), center);
        QCOMPARE(screen.code(), withPlace ? m_paris : m_noPlace);
    }

    // The type column holds a string key that the test looks up, while the other text columns hold
    // the exact text expected on the labels. The barcode flag picks the Paris code instead of the
    // Berlin one.
    void callout_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<bool>("barcode");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("content");
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("date");
        QTest::newRow("link, en_US") << "en_US" << false << "t_url"
                                     << "https://example.org/berlin"
                                     << "Pariser Platz 1, 10117 Berlin"
                                     << "6/15/26 10:37 AM";
        QTest::newRow("link, de_DE") << "de_DE" << false << "t_url"
                                     << "https://example.org/berlin"
                                     << "Pariser Platz 1, 10117 Berlin"
                                     << "15.06.26 10:37";
        // A barcode is text whatever its stored kind; without an address its coordinates
        // stand where the address would, in the user's locale.
        QTest::newRow("barcode, en_GB") << "en_GB" << true << "t_data"
                                        << "PARIS-0042"
                                        << "48.85840° N, 2.29450° E"
                                        << "15/06/2026 10:37";
        // Both the decimal sign and the date follow the locale: 48.85840 becomes 48,85840, with
        // five decimals kept either way.
        QTest::newRow("barcode, de_DE") << "de_DE" << true << "t_data"
                                        << "PARIS-0042"
                                        << "48,85840° N, 2,29450° E"
                                        << "15.06.26 10:37";
    }

    // Selecting a pin shows the callout from its interface file, filled from the code.
    void callout()
    {
        QFETCH(QString, locale);
        QFETCH(bool, barcode);
        QFETCH(QString, type);
        QFETCH(QString, content);
        QFETCH(QString, address);
        QFETCH(QString, date);
        // Set before the screen is built, so that whatever it formats uses this row's locale.
        QLocale::setDefault(QLocale(locale));
        QRMapVC screen;
        screen.resize(390, 700);
        screen.show();
        appear(screen);
        MapView* map = screen.mapView();
        const auto annotation = map->annotations().at(barcode ? 1 : 0);
        // Centring on the pin at zoom 12 brings it to the middle of the view, away from the edges
        // and from the other pin.
        map->setCenter(annotation->coordinate(), 12);
        // The tap lands 15 points above the coordinate's own point and must still select the pin,
        // so the hit area has to reach at least that far up.
        map->tap(map->pointForCoordinate(annotation->coordinate()) - QPointF(0, 15));
        QCOMPARE(map->selectedAnnotation(), annotation);
        // The cast gives null if the map shows some other kind of callout, and the next check then
        // ends the test before the labels are read.
        auto* callout = qobject_cast<QRCalloutView*>(map->calloutView());
        QVERIFY(callout);
        QCOMPARE(callout->labelType()->text(), Strings::text(type.toLatin1().constData()));
        QCOMPARE(callout->labelContent()->text(), content);
        QCOMPARE(callout->labelAddress()->text(), address);
        QCOMPARE(callout->labelDate()->text(), date);
        QCOMPARE(callout->imageViewLocation()->imageName(), QStringLiteral("ic_location"));
        QVERIFY(callout->imageViewLocation()->isTemplate());
        QCOMPARE(callout->imageViewLocation()->tintColor(), QColor(41, 148, 255));
        QVERIFY(callout->isVisible());
        QVERIFY(map->rect().contains(callout->geometry()));
        // Tall enough for the wrapped text.
        QVERIFY(callout->height() >= callout->heightForWidth(callout->width()));
        QLocale::setDefault(QLocale::c());

        // "Open in maps" hands the place to another map application.
        UrlRecorder recorder;
        // Routes geo: addresses to the recorder's slot instead of a real application. The handler
        // is removed right after the click because the recorder is a local object.
        QDesktopServices::setUrlHandler(QStringLiteral("geo"), &recorder, "open");
        callout->buttonOpenInMaps()->click();
        QDesktopServices::unsetUrlHandler(QStringLiteral("geo"));
        // Comparing whole lists also proves that one click hands over the address exactly once.
        QCOMPARE(recorder.urls, QList<QUrl>{MapView::geoURL(annotation->coordinate())});

        // Where no map application takes the place, the map says so.
        QList<QPointer<AlertController>> alerts;
        // The hook collects each presented alert in a local list that it captures by reference, so
        // it must be cleared before this function returns.
        AlertController::setPresentationHook(
            [&alerts](AlertController* alert) { alerts << alert; });
        // Returning false stands for a system on which nothing accepts the address; setting an
        // empty handler afterwards ends that.
        setURLOpenHandler([](const QUrl&) { return false; });
        callout->buttonOpenInMaps()->click();
        setURLOpenHandler({});
        AlertController::setPresentationHook({});
        QCOMPARE(alerts.size(), 1);
        QCOMPARE(alerts.first()->title(), Strings::text("t_error"));
        QVERIFY(alerts.first()->message().contains(QStringLiteral("geo:")));
        // The test disposes of the collected alert itself, once its texts have been compared.
        alerts.first()->deleteLater();
    }
};

GLIMMET_TEST_MAIN(TestQRMapVC)
#include "tst_QRMapVC.moc"
