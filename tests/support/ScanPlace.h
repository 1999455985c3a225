#pragma once

#include "Kit/Popups/AlertController.h"
#include "Platform/Permissions.h"
#include "Platform/Settings.h"
#include "Platform/Strings.h"
#include "fakes/FakeNominatimServer.h"
#include "support/GlimmetTest.h"

#include <QTimer>
#include <functional>

// Where a scan in a test happens: positions replayed from a recorded walk, the address from
// a stand-in geocoding service, and a user who allows location use and confirms every alert.
// Everything is undone when it goes.
struct ScanPlace
{
    // The walk stays within 100 m of its start.
    static constexpr double latitude = 52.5204;
    static constexpr double longitude = 13.405;
    static QString addressLine()
    {
        return QStringLiteral("Unter den Linden, 1, Berlin, Deutschland, 10117");
    }

    // `seen` hears of every alert before it is answered.
    explicit ScanPlace(std::function<void(AlertController*)> seen = {})
    {
        server.answer = [](const QUrlQuery&) {
            return FakeNominatimServer::answerWith(
                R"({"house_number":"1","road":"Unter den Linden","city":"Berlin",
                    "country":"Deutschland","postcode":"10117"})");
        };
        Settings::shared().setValue(Settings::Key::GeocoderEndpoint, server.endpoint());
        Settings::shared().setValue(Settings::Key::GeocoderEnabled, true);
        Permissions::shared().setState(Permissions::Capability::Location,
                                       Permissions::State::NotDetermined);
        qputenv("GLIMMET_NMEA_LOG",
                QFile::encodeName(GlimmetTest::testDataPath(QStringLiteral("location/walk.nmea"))));
        AlertController::setPresentationHook([seen](AlertController* alert) {
            if (seen)
                seen(alert);
            QTimer::singleShot(0, alert, [alert] {
                if (!alert->triggerAction(Strings::text("b_allow")))
                    alert->triggerAction(0);
            });
        });
    }

    ~ScanPlace()
    {
        qunsetenv("GLIMMET_NMEA_LOG");
        AlertController::setPresentationHook({});
        Permissions::shared().setState(Permissions::Capability::Location,
                                       Permissions::State::NotDetermined);
    }

    FakeNominatimServer server;
};
