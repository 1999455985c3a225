/*
 * Takes a window's geometry from one QWidget to another by way of a single settings value, and
 * compares size, position or window state at the far end. A round trip saves from a widget in an
 * inner block, which is destroyed there, then restores into a second widget, as a program start
 * would. Other tests write the value directly or leave it empty. Since the value is shared by all
 * tests, it has to be emptied before each one.
 */
#include "App/WindowGeometry.h"
#include "Platform/Settings.h"
#include "support/GlimmetTest.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QtTest>

class TestWindowGeometry : public QObject
{
    Q_OBJECT

    static QRect screenRect() { return QGuiApplication::primaryScreen()->availableGeometry(); }

private Q_SLOTS:
    // Qt Test calls this before each test function and each data row, so a geometry saved by one
    // never reaches the next; the empty array plays the part of a first start.
    void init() { Settings::shared().setValue(Settings::Key::WindowGeometry, QByteArray()); }

    void aFirstStartLeavesTheWindowAsItIs()
    {
        QWidget window;
        window.resize(390, 600);
        WindowGeometry::restore(&window);
        QCOMPARE(window.size(), QSize(390, 600));
    }

    // Larger than the screen on a first start: it fits the screen, so the tab bar is on it.
    void aFirstStartFitsASmallerScreen()
    {
        const QSize available = QGuiApplication::primaryScreen()->availableGeometry().size();
        QWidget window;
        window.resize(available + QSize(100, 200));
        WindowGeometry::restore(&window);
        QCOMPARE(window.size(), available);
    }

    void sizeAndPositionComeBackAtTheNextStart()
    {
        const QRect placed(screenRect().topLeft() + QPoint(40, 30), QSize(420, 500));
        {
            QWidget window;
            window.setGeometry(placed);
            window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&window));
            WindowGeometry::save(&window);
        }
        QWidget next;
        // A size unlike the saved one, so a restore that did nothing would fail the comparison.
        next.resize(100, 100);
        WindowGeometry::restore(&next);
        QCOMPARE(next.geometry(), placed);
    }

    void aPositionOffEveryScreenIsCentred()
    {
        {
            QWidget window;
            // Far beyond the screen on both axes; the size is to be kept and the position
            // replaced.
            window.setGeometry(QRect(QPoint(20000, 15000), QSize(300, 400)));
            WindowGeometry::save(&window);
        }
        QWidget next;
        WindowGeometry::restore(&next);
        QCOMPARE(next.size(), QSize(300, 400));
        // QRect::center() rounds to whole pixels, so the two centres may differ by one pixel on
        // each axis.
        QVERIFY((next.geometry().center() - screenRect().center()).manhattanLength() <= 2);
    }

    void damagedValuesAreIgnored()
    {
        Settings::shared().setValue(Settings::Key::WindowGeometry, QByteArray("not a geometry"));
        QWidget window;
        window.resize(390, 600);
        WindowGeometry::restore(&window);
        QCOMPARE(window.size(), QSize(390, 600));
        // Restoring only reads: the stored bytes are not replaced, even when they make no sense.
        QCOMPARE(Settings::shared().value(Settings::Key::WindowGeometry).toByteArray(),
                 QByteArray("not a geometry"));
    }

    // On a phone the shell sizes the window: saved full screen, it comes back as the shell
    // gives it; on a desktop it comes back full screen.
    void fullScreenComesBackOnDesktopsOnly_data()
    {
        QTest::addColumn<QByteArray>("desktop");
        QTest::addColumn<QByteArray>("platform");
        QTest::addColumn<bool>("fullScreen");
        QTest::newRow("GNOME") << QByteArray("GNOME") << QByteArray() << true;
        // GNOME stands in the list here too, yet Phosh makes it a phone; for the two KDE rows
        // PLASMA_PLATFORM alone decides.
        QTest::newRow("Phosh") << QByteArray("Phosh:GNOME") << QByteArray() << false;
        QTest::newRow("Plasma Mobile") << QByteArray("KDE") << QByteArray("phone:handset") << false;
        QTest::newRow("Plasma") << QByteArray("KDE") << QByteArray() << true;
    }
    void fullScreenComesBackOnDesktopsOnly()
    {
        QFETCH(QByteArray, desktop);
        QFETCH(QByteArray, platform);
        QFETCH(bool, fullScreen);
        {
            QWidget window;
            window.resize(390, 600);
            window.showFullScreen();
            QVERIFY(QTest::qWaitForWindowExposed(&window));
            WindowGeometry::save(&window);
        }
        // Set after the save, so each row stores its geometry under the same environment and the
        // variables bear on the restore alone.
        qputenv("XDG_CURRENT_DESKTOP", desktop);
        qputenv("PLASMA_PLATFORM", platform);
        // A failing QCOMPARE returns from the function at once; the guard still clears both
        // variables for the tests that follow.
        const auto restore = qScopeGuard([] {
            qunsetenv("XDG_CURRENT_DESKTOP");
            qunsetenv("PLASMA_PLATFORM");
        });
        QWidget next;
        WindowGeometry::restore(&next);
        QCOMPARE(next.windowState().testFlag(Qt::WindowFullScreen), fullScreen);
    }
};

GLIMMET_TEST_MAIN(TestWindowGeometry)
#include "tst_windowgeometry.moc"
