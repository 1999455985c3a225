#include "Platform/AppearancePortal.h"
#include "support/GlimmetTest.h"
#include "support/PrivateBus.h"

#include <QDBusConnection>
#include <QProcess>
#include <QSignalSpy>

using Scheme = AppearancePortal::Scheme;

// The desktop portal's colour scheme, from a stand-in portal on a bus of the test's own.
class TestAppearancePortal : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY2(m_bus.start(), qPrintable(m_bus.why()));
        qputenv("DBUS_SESSION_BUS_ADDRESS", m_bus.address().toUtf8());
    }

    // No portal on the bus: no preference, and the palette decides.
    void noPortalStatesNothing()
    {
        AppearancePortal portal;
        portal.start();
        QCOMPARE(portal.scheme(), Scheme::Unknown);
    }

    // The scheme at start, then each change the portal announces; other settings and a
    // repeated value change nothing.
    void readsAtStartAndFollowsChanges()
    {
        QProcess stand;
        stand.start(QStringLiteral("/usr/bin/python3"),
                    {GlimmetTest::sourcePath(QStringLiteral("tests/support/settings_portal.py")),
                     QStringLiteral("1")});
        QVERIFY(stand.waitForReadyRead(30000));
        QCOMPARE(stand.readLine().trimmed(), QByteArray("ready"));
        const auto stop = qScopeGuard([&stand] {
            stand.kill();
            stand.waitForFinished();
        });
        AppearancePortal portal;
        QSignalSpy changed(&portal, &AppearancePortal::schemeChanged);
        portal.start();
        QCOMPARE(portal.scheme(), Scheme::Dark);

        stand.write("2\n");
        QTRY_COMPARE(changed.size(), 1);
        QCOMPARE(changed.at(0).at(0).value<Scheme>(), Scheme::Light);
        stand.write("2\n0\n");
        QTRY_COMPARE(changed.size(), 2);
        QCOMPARE(portal.scheme(), Scheme::Unknown);
        QCOMPARE(changed.size(), 2);
    }

private:
    GlimmetTest::PrivateBus m_bus;
};

GLIMMET_TEST_GUILESS_MAIN(TestAppearancePortal)
#include "tst_appearanceportal.moc"
