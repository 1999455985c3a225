#include "App/AppDelegate.h"
#include "Controllers/QRCodeListTVC.h"
#include "Controllers/QRCodeTVC.h"
#include "Controllers/QRTabBarController.h"
#include "Extensions/CodeText.h"
#include "Kit/Animation/Animator.h"
#include "Kit/Navigation/AppWindow.h"
#include "Kit/Navigation/NavigationController.h"
#include "Kit/Popups/AlertController.h"
#include "Kit/Popups/ModalCard.h"
#include "Kit/Popups/ModalLayer.h"
#include "Kit/Popups/ShareSheetDialog.h"
#include "Model/Code.h"
#include "Platform/Settings.h"
#include "Platform/Strings.h"
#include "support/BackgroundProgram.h"
#include "support/GlimmetTest.h"
#include "support/GlimmetTestWith.h"
#include "support/ScreenTour.h"

#include <QFile>
#include <QLibraryInfo>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QWindow>
#include <chrono>
#include <thread>

namespace {

// Weston's headless compositor, for this test binary alone: in a runtime folder of its own
// (a desktop session the tests run in is never touched), with a 360×720 output as a
// phone's and the kiosk shell, which fills the output with the window as phone shells do.
// Made before the application object, so that Qt speaks Wayland to it; stopped after the
// application object, however the tests ended, and by the kernel if this process dies
// first. Where weston or Qt's Wayland platform is missing it starts nothing, and the
// application stays on the platform it was given (offscreen in CI) for the tests to skip.
class HeadlessWeston
{
public:
    static constexpr char socketName[] = "glimmet-test-wayland";
    static constexpr QSize outputSize{360, 720};

    HeadlessWeston()
    {
        const QString weston = QStandardPaths::findExecutable(QStringLiteral("weston"));
        const QString plugin = QLibraryInfo::path(QLibraryInfo::PluginsPath) +
                               QStringLiteral("/platforms/libqwayland-generic.so");
        if (weston.isEmpty()) {
            missing() = QStringLiteral("weston is not installed");
            return;
        }
        if (!QFile::exists(plugin)) {
            missing() = QStringLiteral("Qt's Wayland platform (qt6-wayland) is not installed");
            return;
        }
        const QString runtime = GlimmetTest::runDirectory().path() + QStringLiteral("/runtime");
        QDir().mkpath(runtime);
        QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // The compositor and this process's Qt both find the socket through these.
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime));
        qputenv("WAYLAND_DISPLAY", socketName);

        if (!m_weston.start(weston,
                            {QStringLiteral("--backend=headless-backend.so"),
                             QStringLiteral("--shell=kiosk-shell.so"),
                             QStringLiteral("--socket=") + QLatin1String(socketName),
                             QStringLiteral("--width=%1").arg(outputSize.width()),
                             QStringLiteral("--height=%1").arg(outputSize.height()),
                             QStringLiteral("--idle-time=0"), QStringLiteral("--no-config")},
                            runtime + QStringLiteral("/weston.log"))) {
            failure() = QStringLiteral("weston could not be started");
            return;
        }
        // Weston listens once its socket is there; a weston that ends before is a failure.
        const QString socket = runtime + QLatin1Char('/') + QLatin1String(socketName);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!QFile::exists(socket)) {
            if (!m_weston.running()) {
                failure() = QStringLiteral("weston ended at its start:\n") + m_weston.log();
                return;
            }
            if (std::chrono::steady_clock::now() > deadline) {
                failure() = QStringLiteral("weston did not listen within 30 s:\n") + m_weston.log();
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        qputenv("QT_QPA_PLATFORM", "wayland");
    }

    HeadlessWeston(const HeadlessWeston&) = delete;
    HeadlessWeston& operator=(const HeadlessWeston&) = delete;

    // Why the tests skip: what is not installed.
    static QString& missing()
    {
        static QString text;
        return text;
    }
    // Why weston is not there although it is installed.
    static QString& failure()
    {
        static QString text;
        return text;
    }

private:
    GlimmetTest::BackgroundProgram m_weston;
};

// What Qt says when a program asks for what Wayland does not let a client do (place a
// window, activate or raise it, grab input), and whatever its Wayland platform warns of.
QStringList& windowWarnings()
{
    static QStringList warnings;
    return warnings;
}

QtMessageHandler g_previousHandler = nullptr;

void collectWindowWarnings(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    static const QRegularExpression windowOperation(
        QStringLiteral("position|does not support|not supported|unsupported|requestActivate|"
                       "setGeometry|grab"),
        QRegularExpression::CaseInsensitiveOption);
    const bool fromPlatform = context.category && QByteArray(context.category).startsWith("qt.qpa");
    if (type != QtDebugMsg && type != QtInfoMsg &&
        (fromPlatform || windowOperation.match(text).hasMatch()))
        windowWarnings() << QStringLiteral("%1: %2").arg(
            QString::fromLatin1(context.category ? context.category : "default"), text);
    if (g_previousHandler)
        g_previousHandler(type, context, text);
}

QList<QWidget*> visibleTopLevels()
{
    QList<QWidget*> shown;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->isVisible())
            shown << widget;
    }
    return shown;
}

int visibleWindows()
{
    int count = 0;
    for (QWindow* window : QGuiApplication::topLevelWindows())
        count += window->isVisible() ? 1 : 0;
    return count;
}

// A key as the keyboard would send it to the focused control of the window. Weston's
// headless backend has no seat, so the window is never active and keys go to the widget
// that has the window's focus.
void press(AppWindow* window, Qt::Key key)
{
    QWidget* target = window->focusWidget() ? window->focusWidget() : window;
    QTest::keyClick(target, key);
    ScreenTour::settle();
}

} // namespace

// Glimmet's window on Wayland, the display server of GNOME, Plasma and the phone shells:
// the alerts and the share sheet are drawn inside the one window (a client may not place
// windows there), the sheet sits at its bottom, the keyboard answers them, and Qt warns of
// no window operation Wayland lacks.
class TestWayland : public QObject
{
    Q_OBJECT

private:
    AppDelegate m_delegate;
    QPointer<AppWindow> m_window;
    QPointer<QRTabBarController> m_tabs;

    // Exactly one window shows, the application's, and the card is a widget inside it.
    void verifyInsideTheWindow(ModalCard* card)
    {
        QVERIFY(card);
        QVERIFY(!card->isWindow());
        QCOMPARE(card->window(), m_window.data());
        QCOMPARE(visibleTopLevels(), QList<QWidget*>{m_window.data()});
        QCOMPARE(visibleWindows(), 1);
        // The focus is in the card, so the keyboard answers it.
        QWidget* focused = m_window->focusWidget();
        QVERIFY(focused);
        QVERIFY(focused == card || card->isAncestorOf(focused));
    }

    QRCodeTVC* newCodeWithText(const QString& text)
    {
        m_tabs->setSelectedIndex(0);
        m_tabs->onButtonCreate();
        ScreenTour::settle();
        auto* page = qobject_cast<QRCodeTVC*>(ScreenTour::shownScreen(*m_window));
        if (page)
            CodeText::fillFromText(*page->code(), text, QRCodeType::qr);
        return page;
    }

private Q_SLOTS:
    void initTestCase()
    {
        if (!HeadlessWeston::missing().isEmpty())
            QSKIP(qPrintable(HeadlessWeston::missing()));
        QVERIFY2(HeadlessWeston::failure().isEmpty(), qPrintable(HeadlessWeston::failure()));
        QCOMPARE(QGuiApplication::platformName(), QStringLiteral("wayland"));
        g_previousHandler = qInstallMessageHandler(collectWindowWarnings);

        Strings::install();
        Settings::shared().setNextPromo(100);
        Animator::setInstant(true);
        // The application's own start: the first screen, then the tabs.
        QVERIFY(m_delegate.didFinishLaunching());
        m_delegate.showInitialScreen();
        m_window = m_delegate.window();
        QVERIFY(m_window);
        QTRY_VERIFY_WITH_TIMEOUT(m_delegate.mainInterface(), 10000);
        m_tabs = qobject_cast<QRTabBarController*>(m_delegate.mainInterface());
        QVERIFY(m_tabs);
        QVERIFY(QTest::qWaitForWindowExposed(m_window, 30000));
        // The compositor sized the window as a phone's shell does.
        QTRY_COMPARE_WITH_TIMEOUT(m_window->size(), HeadlessWeston::outputSize, 10000);
    }

    void cleanup()
    {
        const QStringList warnings = std::exchange(windowWarnings(), {});
        QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join(QLatin1Char('\n'))));
    }

    void cleanupTestCase()
    {
        if (g_previousHandler)
            qInstallMessageHandler(g_previousHandler);
    }

    // The save question over a new code: Escape cancels it (the page stays, nothing is
    // saved); asked again, Return saves the code and the page closes.
    void saveAlertAnsweredByKeyboard()
    {
        QRCodeTVC* page = newCodeWithText(QStringLiteral("Saved on Wayland"));
        QVERIFY(page);
        const std::shared_ptr<Code> code = page->code();
        page->onDone();
        ScreenTour::settle();
        QPointer<ModalCard> card = ModalLayer::shownCard(m_window);
        QVERIFY(qobject_cast<AlertController*>(card));
        verifyInsideTheWindow(card);
        QCOMPARE(card->geometry().center(), ModalLayer::of(m_window)->rect().center());

        press(m_window, Qt::Key_Escape);
        QVERIFY(!card);
        QCOMPARE(ScreenTour::shownScreen(*m_window), page);
        QCOMPARE(code->objectID(), 0);

        page->onDone();
        ScreenTour::settle();
        card = ModalLayer::shownCard(m_window);
        verifyInsideTheWindow(card);
        press(m_window, Qt::Key_Return);
        QVERIFY(!card);
        QVERIFY(code->objectID() != 0);
        QTRY_VERIFY(m_window->presentedViewControllers().isEmpty());
    }

    // The share sheet over a saved code's page comes up at the window's bottom edge, inside
    // the window; Escape closes it and only it.
    void shareSheetAtTheBottom()
    {
        const std::shared_ptr<Code> code =
            ScreenTour::savedCode(QStringLiteral("https://example.org/wayland"));
        m_tabs->setSelectedIndex(0);
        auto* navigation = qobject_cast<NavigationController*>(m_tabs->viewControllers().first());
        QVERIFY(navigation);
        auto* list = qobject_cast<QRCodeListTVC*>(navigation->viewControllers().first());
        QVERIFY(list);
        list->openCode(code);
        ScreenTour::settle();
        auto* page = qobject_cast<QRCodeTVC*>(ScreenTour::shownScreen(*m_window));
        QVERIFY(page);
        page->onShare();
        ScreenTour::settle();
        QPointer<ModalCard> sheet = ModalLayer::shownCard(m_window);
        QVERIFY(qobject_cast<ShareSheetDialog*>(sheet));
        verifyInsideTheWindow(sheet);
        const QRect area = ModalLayer::of(m_window)->rect();
        QCOMPARE(area, m_window->rect());
        QCOMPARE(sheet->geometry().bottom() + 1, area.bottom() + 1 - ModalCard::sheetBottomMargin);
        QCOMPARE(sheet->geometry().center().x(), area.center().x());
        QVERIFY(sheet->width() <= area.width() - 2 * ModalCard::sheetMargin);

        press(m_window, Qt::Key_Escape);
        QVERIFY(!sheet);
        QCOMPARE(ScreenTour::shownScreen(*m_window), page);
        QVERIFY(!code->isDeleted());
        press(m_window, Qt::Key_Escape);
        QTRY_VERIFY(m_window->presentedViewControllers().isEmpty());
    }
};

GLIMMET_TEST_MAIN_WITH(TestWayland, HeadlessWeston)
#include "tst_wayland.moc"
