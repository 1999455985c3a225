/*
 * Checks the keyboard help and the shortcuts it lists by sending simulated key presses to a
 * complete main window. Each test gets its own delegate and window, brought to the tab screen
 * before it starts and taken down in a fixed order afterwards. Expected keys are written in the
 * platform's native form and compared with the overlay's entries, read from the open overlay or
 * asked for directly. The last test presses the key for a new code and follows it to the page it
 * opens.
 */
#include "App/AppDelegate.h"
#include "Controllers/QRCodeTVC.h"
#include "Controllers/QRScannerVC.h"
#include "Controllers/QRTabBarController.h"
#include "Kit/Animation/Animator.h"
#include "Kit/Navigation/AppWindow.h"
#include "Kit/Navigation/NavigationController.h"
#include "Kit/Popups/ShortcutOverlay.h"
#include "Platform/Strings.h"
#include "fakes/FakeCameraSource.h"
#include "support/GlimmetTest.h"

#include <QShortcut>
#include <QtTest>

namespace {

// Every key the rows show (a row may show two, "F1, Ctrl+?").
QStringList keysOf(const QList<ShortcutOverlay::Entry>& entries)
{
    QStringList keys;
    for (const auto& entry : entries)
        keys << entry.first.split(QStringLiteral(", "));
    return keys;
}

// A standard key may have several bindings; this takes the first, spelled as the platform shows
// it, such as Ctrl+V for Paste. A fixed text would fail where the keys are named differently.
QString native(QKeySequence::StandardKey key)
{
    return QKeySequence(key).toString(QKeySequence::NativeText);
}

} // namespace

class TestShortcutOverlay : public QObject
{
    Q_OBJECT

    std::unique_ptr<AppDelegate> m_delegate;
    std::unique_ptr<AppWindow> m_window;

private Q_SLOTS:
    void initTestCase()
    {
        Strings::install();
        Animator::setInstant(true);
        // Each scanner gets a fake camera that reports no device, so presenting one does not
        // depend on the machine's hardware.
        QRScannerVC::setCameraFactory([] {
            auto camera = std::make_unique<FakeCameraSource>();
            camera->deviceFound = false;
            return camera;
        });
    }

    void init()
    {
        m_delegate = std::make_unique<AppDelegate>();
        m_window = std::make_unique<AppWindow>();
        m_delegate->setWindow(m_window.get());
        m_delegate->showInitialScreen();
        // Shortcuts fire only in the active window, so a key sent earlier would be lost. The tab
        // screen may arrive only through the event loop and is waited for as well.
        QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
        QTRY_VERIFY(qobject_cast<QRTabBarController*>(m_window->rootViewController()));
    }

    void cleanup()
    {
        // The delegate was given a plain pointer to the window, so it has to let go before the
        // window is destroyed.
        m_delegate->setWindow(nullptr);
        m_window.reset();
        m_delegate.reset();
    }

    void helpOpensOnF1AndListsTheMainScreensKeys()
    {
        QTest::keyClick(m_window.get(), Qt::Key_F1);
        ShortcutOverlay* overlay = ShortcutOverlay::openOver(m_window.get());
        QVERIFY(overlay);
        QVERIFY(overlay->isVisible());
        QCOMPARE(overlay->geometry(), m_window->rect());
        const QStringList keys = keysOf(overlay->shown());
        for (const auto standard :
             {QKeySequence::New, QKeySequence::Open, QKeySequence::Paste, QKeySequence::Find})
            QVERIFY2(keys.contains(native(standard)), qPrintable(native(standard)));
        QVERIFY(
            keys.contains(QKeySequence(Qt::CTRL | Qt::Key_Q).toString(QKeySequence::NativeText)));
        for (const Qt::Key plain : {Qt::Key_Escape, Qt::Key_Return, Qt::Key_Tab, Qt::Key_F1})
            QVERIFY(keys.contains(QKeySequence(plain).toString(QKeySequence::NativeText)));
        for (const auto& entry : overlay->shown())
            QVERIFY2(!entry.second.isEmpty(), qPrintable(entry.first));
        // Each meaning once, however many keys it has (Paste has four on a desktop).
        QStringList meanings;
        for (const auto& entry : overlay->shown()) {
            QVERIFY2(!meanings.contains(entry.second), qPrintable(entry.second));
            meanings << entry.second;
        }
        // Finds the keys by what they mean. An unknown meaning gives an empty string, which both
        // comparisons below reject.
        const auto row = [overlay](const char* key) {
            for (const auto& entry : overlay->shown()) {
                if (entry.second == Strings::text(key))
                    return entry.first;
            }
            return QString();
        };
        QCOMPARE(row("t_shortcuts"),
                 QStringLiteral("F1, ") +
                     QKeySequence(Qt::CTRL | Qt::Key_Question).toString(QKeySequence::NativeText));
        // Only the start is compared, because the platform decides how many further bindings
        // follow the first.
        QVERIFY(row("b_scan_paste").startsWith(native(QKeySequence::Paste)));

        // Any key closes it, and goes no further: Escape does not also close a screen.
        QTest::keyClick(overlay, Qt::Key_Escape);
        QTRY_VERIFY(!ShortcutOverlay::openOver(m_window.get()));
        QVERIFY(m_window->presentedViewControllers().isEmpty());

        // Ctrl+? as typed on a US layout; the same keys close it again.
        QTest::keyClick(m_window.get(), Qt::Key_Slash, Qt::ControlModifier | Qt::ShiftModifier);
        QVERIFY(ShortcutOverlay::openOver(m_window.get()));
        // Sent to the overlay and not to the window, since the overlay takes the keys while it is
        // open.
        QTest::keyClick(ShortcutOverlay::openOver(m_window.get()), Qt::Key_Slash,
                        Qt::ControlModifier | Qt::ShiftModifier);
        QTRY_VERIFY(!ShortcutOverlay::openOver(m_window.get()));
    }

    void thePresentedScreensKeysReplaceTheMainScreens()
    {
        QVERIFY(m_delegate->presentScanner());
        // Asks for the entries without opening the overlay. Paste and Open are listed on both
        // screens, so finding them does not prove the switch; the absence of New and Find shows
        // that the main screen's keys are gone.
        const QStringList keys = keysOf(ShortcutOverlay::entries(m_window.get()));
        QVERIFY(keys.contains(native(QKeySequence::Paste)));
        QVERIFY(keys.contains(native(QKeySequence::Open)));
        QVERIFY(!keys.contains(native(QKeySequence::New)));
        QVERIFY(!keys.contains(native(QKeySequence::Find)));
    }

    void ctrlNCreatesACode()
    {
        QTest::keySequence(m_window.get(), QKeySequence::New);
        QTRY_COMPARE(m_window->presentedViewControllers().size(), 1);
        auto* navigation =
            qobject_cast<NavigationController*>(m_window->presentedViewControllers().first());
        QVERIFY(navigation);
        auto* page = qobject_cast<QRCodeTVC*>(navigation->topViewController());
        QVERIFY(page);
        // The page's class alone would not show that a new code is being made, so its mode is
        // checked too.
        QCOMPARE(page->mode(), QRCodeTVCMode::add);
    }
};

GLIMMET_TEST_MAIN(TestShortcutOverlay)
#include "tst_shortcutoverlay.moc"
