#pragma once

// Glimmet's window as a person meets it, for journeys from the list back to the list: the
// first screen, then the main tabs, with the kit's real animations on a clock the test moves
// (ManualAnimationDriver), a camera the test hands frames to (or any camera the test
// chooses), and the checks of what the screen shows at each step.
#include "App/AppDelegate.h"
#include "App/Application.h"
#include "Controllers/QRCodeListSelection.h"
#include "Controllers/QRCodeListTVC.h"
#include "Controllers/QRCodeSection.h"
#include "Controllers/QRCodeTVC.h"
#include "Controllers/QRContinuousScan.h"
#include "Controllers/QRScanSessionTVC.h"
#include "Controllers/QRScannerVC.h"
#include "Controllers/QRTabBarController.h"
#include "Kit/Animation/Animator.h"
#include "Kit/Controls/Button.h"
#include "Kit/Drawing/Layer.h"
#include "Kit/Navigation/AppWindow.h"
#include "Kit/Navigation/BarButtonItem.h"
#include "Kit/Navigation/NavigationBar.h"
#include "Kit/Navigation/NavigationController.h"
#include "Kit/Navigation/NavigationItem.h"
#include "Kit/Popups/AlertController.h"
#include "Kit/Popups/ModalLayer.h"
#include "Kit/Popups/UndoToast.h"
#include "Kit/Table/TableView.h"
#include "Managers/FrameScanner.h"
#include "Model/AMCoreData.h"
#include "Model/Code.h"
#include "Model/QRCodeType.h"
#include "Platform/CameraSource.h"
#include "Platform/Permissions.h"
#include "Platform/Settings.h"
#include "Platform/Strings.h"
#include "Views/QRCellTextField.h"
#include "Views/QRCodePickerView.h"
#include "Views/QRGradientButton.h"
#include "Views/QRPageStepper.h"
#include "fakes/FakeCameraSource.h"
#include "fakes/Kit/Animation/ManualAnimationDriver.h"
#include "support/DocumentFixtures.h"
#include "support/ScreenTour.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>
#include <QToolButton>
#include <QVariantAnimation>

// A step of a journey that checks what it sees: once one failed, the journey goes no further.
#define STEP(call)                                                                                 \
    do {                                                                                           \
        call;                                                                                      \
        if (QTest::currentTestFailed())                                                            \
            return;                                                                                \
    } while (false)

namespace Journeys {

inline QImage symbol(const QString& name)
{
    return QImage(GlimmetTest::testDataPath(QStringLiteral("symbols/")) + name +
                  QStringLiteral(".png"));
}

// A 1280 × 720 camera picture (or a photo) with the symbols, enlarged on white paper.
inline QImage scene(const QList<QPair<QString, QPoint>>& symbols)
{
    QImage image(1280, 720, QImage::Format_RGB32);
    image.fill(QColor(190, 186, 178));
    QPainter painter(&image);
    for (const auto& [name, centre] : symbols) {
        const QImage picture = symbol(name);
        const int scale = std::max(1, 260 / std::max(picture.width(), picture.height()));
        QRect target(QPoint(), picture.size() * scale);
        target.moveCenter(centre);
        painter.fillRect(target.adjusted(-30, -30, 30, 30), Qt::white);
        painter.drawImage(target, picture);
    }
    return image;
}

inline QImage codeInView()
{
    return scene({{QStringLiteral("qr_code"), QPoint(640, 360)}});
}

inline const QString qrText = QStringLiteral("Glimmet QR");

inline QStringList texts(const CodeQuery::Codes& codes)
{
    QStringList list;
    for (const auto& code : codes)
        list << code->rawValue().value_or(QString());
    return list;
}

inline QToolButton* barButton(NavigationBar* bar, const QList<BarButtonItem*>& items)
{
    return items.isEmpty() ? nullptr : bar->buttonFor(items.first());
}

// Glimmet as started: the first screen, then the main tabs, in a window of the row's size.
struct Journey
{
    ManualAnimationDriver time;
    AppDelegate delegate;
    AppWindow window;
    QPointer<QRTabBarController> tabs;
    QPointer<FakeCameraSource> camera;
    QVariantAnimation m_keepTicking;
    int m_pictures = 0;

    // `image`: started as `glimmet IMAGE`, the image asked for before the tabs are up.
    // `cameras`: where the scanners get their camera; a fake one the test hands frames to
    // when none.
    explicit Journey(const QSize& size, const QString& image = {},
                     QRScannerVC::CameraFactory cameras = {})
    {
        // Qt's animation timer restarts its count when it falls idle, and the clock would then
        // hand a newly started animation all the time passed so far: one animation always runs.
        m_keepTicking.setDuration(1000);
        m_keepTicking.setStartValue(0);
        m_keepTicking.setEndValue(1);
        m_keepTicking.setLoopCount(-1);
        m_keepTicking.start();
        time.advanceBy(0);
        if (cameras)
            QRScannerVC::setCameraFactory(std::move(cameras));
        else
            QRScannerVC::setCameraFactory([this]() -> std::unique_ptr<CameraSource> {
                auto made = std::make_unique<FakeCameraSource>();
                camera = made.get();
                return made;
            });
        delegate.setWindow(&window);
        if (!image.isEmpty())
            Application::handleRequest(image);
        delegate.showInitialScreen();
        window.resize(size);
        run(image.isEmpty() ? 1000 : 0);
        tabs = qobject_cast<QRTabBarController*>(window.rootViewController());
    }
    ~Journey()
    {
        delegate.setWindow(nullptr);
        QRScannerVC::setCameraFactory({});
    }

    // `ms` of animation time pass, in steps, so an animation started when another ends runs.
    void run(int ms)
    {
        for (int passed = 0; passed < ms; passed += 50) {
            time.advanceBy(50);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }

    ViewController* shown() const { return ScreenTour::shownScreen(window); }
    QRCodeListTVC* list() const
    {
        auto* navigation = qobject_cast<NavigationController*>(tabs->viewControllers().value(0));
        return navigation ? qobject_cast<QRCodeListTVC*>(navigation->viewControllers().value(0))
                          : nullptr;
    }
    QRScannerVC* scanner() const { return window.findChild<QRScannerVC*>(); }
    ModalCard* card() const { return ModalLayer::shownCard(&window); }

    void click(QWidget* widget, QPoint at = {})
    {
        QVERIFY(widget);
        QVERIFY2(widget->isVisible(), widget->metaObject()->className());
        QTest::mouseClick(widget, Qt::LeftButton, {}, at.isNull() ? widget->rect().center() : at);
        run(600);
    }

    // One of the add menu's buttons, where the person sees it drawn; `settle`: the clock
    // then moves on until what it opened is up (else it stands at the opening's start).
    void clickMenu(QRGradientButton* button, bool settle = true)
    {
        click(tabs->buttonAdd()->button());
        QVERIFY(tabs->isAddMenuDisplayed());
        run(1000);
        const QRectF drawn = Layer::of(button)->transform().mapRect(QRectF(button->rect()));
        QTest::mouseClick(
            tabs->viewOverlay(), Qt::LeftButton, {},
            tabs->viewOverlay()->mapFrom(tabs, button->pos() + drawn.center().toPoint()));
        // The animations started register with the clock, which moves a step only.
        time.advanceBy(16);
        if (settle)
            run(1000);
    }

    // Animation time passes (in steps) until `done`, while background work (an image read)
    // finishes in its own time.
    bool runUntil(const std::function<bool()>& done)
    {
        QDeadlineTimer deadline(20000);
        while (!done()) {
            if (deadline.hasExpired())
                return false;
            run(50);
            QThread::yieldCurrentThread();
        }
        return true;
    }

    // The picture in front of the camera, frame by frame, until a code page is on top or
    // `frames` went by. The animation clock stands still meanwhile.
    void showToCamera(const QImage& image, int frames = 8)
    {
        QVERIFY(camera && scanner());
        for (int i = 0; i < frames && !qobject_cast<QRCodeTVC*>(shown()); ++i) {
            camera->push(image);
            scanner()->frameScanner()->waitForIdle();
            QCoreApplication::processEvents();
        }
    }

    // The list's card of that row, tapped where it is drawn; the card reports the tap a
    // moment later (on the wall clock).
    void tapCard(int row, bool settle = true)
    {
        TableView* table = list()->tableView();
        table->layoutIfNeeded();
        QWidget* cell = table->cellForRow(IndexPath{0, row});
        QVERIFY(cell && cell->isVisible());
        const QPoint at = cell->mapTo(&window, cell->rect().center());
        QWidget* target = window.childAt(at);
        QVERIFY(target);
        QTest::mouseClick(target, Qt::LeftButton, {}, target->mapFrom(&window, at));
        const ViewController* before = shown();
        const int selected = list()->selection()->count();
        QTRY_VERIFY(shown() != before || list()->selection()->count() != selected);
        if (settle)
            run(1000);
    }

    // The alert's button of that title, clicked.
    void answerAlert(const QString& title)
    {
        auto* alert = qobject_cast<AlertController*>(card());
        QVERIFY(alert);
        for (QPushButton* button : alert->buttons()) {
            if (button->text() == title) {
                click(button);
                return;
            }
        }
        QFAIL(qPrintable(QStringLiteral("no button \"%1\"").arg(title)));
    }

    // The code page is on top, whole, with its bar: the title and the two items.
    void verifyPage(const QString& title, const QString& leftText, const QString& rightText)
    {
        auto* page = qobject_cast<QRCodeTVC*>(shown());
        QVERIFY2(page, shown() ? shown()->metaObject()->className() : "nothing");
        QVERIFY(page->isAppearing());
        QVERIFY(page->isVisible());
        QCOMPARE(page->window(), &window);
        NavigationController* navigation = page->navigationController();
        QVERIFY(navigation);
        NavigationBar* bar = navigation->navigationBar();
        QVERIFY(!navigation->isNavigationBarHidden());
        QVERIFY(bar->isVisible());
        QVERIFY(bar->height() > 20);
        QCOMPARE(bar->mapTo(&window, QPoint(0, 0)), QPoint(0, 0));
        QCOMPARE(bar->titleText(), title);
        QToolButton* left = barButton(bar, page->navigationItem()->leftBarButtonItems());
        QToolButton* right = barButton(bar, page->navigationItem()->rightBarButtonItems());
        QVERIFY(left && left->isVisible() && left->isEnabled());
        QVERIFY(right && right->isVisible() && right->isEnabled());
        QCOMPARE(left->text(), leftText);
        if (!rightText.isEmpty())
            QCOMPARE(right->text(), rightText);
        QVERIFY(!card());
        keepPicture();
    }
    void verifyNewCodePage(const QString& text, const char* titleKey = "t_new_qrcode")
    {
        verifyPage(Strings::text(titleKey), Strings::text("b_cancel"), Strings::text("b_save"));
        if (QTest::currentTestFailed())
            return;
        auto* page = qobject_cast<QRCodeTVC*>(shown());
        QCOMPARE(page->mode(), QRCodeTVCMode::add);
        QCOMPARE(page->code()->rawValue().value_or(QString()), text);
    }

    // GLIMMET_JOURNEY_SHOTS=<folder> keeps a picture of every page a journey checks, for a
    // look by eye (run under Xvfb with -platform xcb for the real window system's drawing).
    void keepPicture()
    {
        const QString folder = qEnvironmentVariable("GLIMMET_JOURNEY_SHOTS");
        if (folder.isEmpty())
            return;
        QString name = QStringLiteral("%1 %2 %3")
                           .arg(QLatin1String(QTest::currentTestFunction()),
                                QLatin1String(QTest::currentDataTag()))
                           .arg(++m_pictures);
        name.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9]+")), QStringLiteral("-"));
        window.grab().save(QDir(folder).filePath(name + QStringLiteral(".png")));
    }

    // Cancel or Save (confirmed) on the new code's page: everything presented closes.
    void leavePage(bool save)
    {
        auto* page = qobject_cast<QRCodeTVC*>(shown());
        QVERIFY(page);
        NavigationBar* bar = page->navigationController()->navigationBar();
        if (save) {
            click(barButton(bar, page->navigationItem()->rightBarButtonItems()));
            answerAlert(Strings::text("b_save"));
        } else {
            click(barButton(bar, page->navigationItem()->leftBarButtonItems()));
        }
        run(600);
    }

    // Back at the list, nothing over it, the list showing these codes.
    void verifyList(const QStringList& codes)
    {
        QVERIFY(window.presentedViewControllers().isEmpty());
        QCOMPARE(shown(), list());
        QVERIFY(list()->isAppearing());
        QVERIFY(list()->isVisible());
        QVERIFY(!card());
        QCOMPARE(texts(list()->codes()), codes);
        QVERIFY(!window.findChild<QRScannerVC*>());
    }
};

inline void addLooks()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("dark");
}

inline QList<std::tuple<QString, QSize, bool>> looks()
{
    QList<std::tuple<QString, QSize, bool>> all;
    for (const auto& [name, size] : {std::pair{QStringLiteral("phone"), QSize(360, 720)},
                                     std::pair{QStringLiteral("desktop"), QSize(1280, 800)}}) {
        for (bool dark : {false, true})
            all.append(
                {name + (dark ? QStringLiteral(" dark") : QStringLiteral(" light")), size, dark});
    }
    return all;
}

} // namespace Journeys
