#include "Controllers/QRScannerVC.h"

#include "Controllers/PermissionPrompt.h"
#include "Controllers/QRCodeTVC.h"
#include "Controllers/QRContinuousScan.h"
#include "Controllers/QRScanSessionTVC.h"
#include "Extensions/CodeReader.h"
#include "Extensions/CodeText.h"
#include "Extensions/DocumentReader.h"
#include "Kit/Controls/Button.h"
#include "Kit/Drawing/AppColors.h"
#include "Kit/Drawing/BlurView.h"
#include "Kit/Drawing/ImageView.h"
#include "Kit/Drawing/Layer.h"
#include "Kit/Navigation/NavigationController.h"
#include "Kit/Navigation/Storyboard.h"
#include "Managers/FrameScanner.h"
#include "Managers/MBHapticManager.h"
#include "Model/AMCoreData.h"
#include "Model/Code.h"
#include "Platform/CameraSource.h"
#include "Platform/Permissions.h"
#include "Platform/Strings.h"
#include "Views/QRCameraPreviewView.h"
#include "Views/QRPageStepper.h"
#include "Views/QRScanTray.h"

#include <QApplication>
#include <QDebug>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QShortcut>
#include <QVariantAnimation>

namespace {

constexpr int frameSide = 200;
constexpr int buttonSide = 44;
constexpr int margin = 16;
constexpr int imageBarHeight = 48;

// A static inside the function is built on first use, whatever the order in which other static
// objects are set up. Until a factory is set it is empty, and the constructor takes the default
// camera source.
QRScannerVC::CameraFactory& cameraFactory()
{
    static QRScannerVC::CameraFactory factory;
    return factory;
}

} // namespace

QRScannerVC::QRScannerVC(QWidget* parent)
    : ViewController(parent)
    , m_captureSession(cameraFactory() ? cameraFactory()()
                                       : CameraSource::createWithoutWaiting())
    , m_frameScanner(std::make_unique<FrameScanner>())
{
    setAcceptDrops(true);
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::black);
    setPalette(palette);
    m_messageTimer.setSingleShot(true);
    connect(&m_messageTimer, &QTimer::timeout, this, [this] { showMessage(m_persistentMessage); });
    connect(m_frameScanner.get(), &FrameScanner::metadataOutput, this, &QRScannerVC::captureOutput);
    connect(&m_imageRead, &QFutureWatcher<QList<MachineReadableCodeObject>>::finished, this,
            [this] {
                // The codes belong to the picture that was read: if the screen has left it in the
                // meantime, there is nothing left to mark them on.
                if (!isShowingImage())
                    return;
                finishImageRead(m_videoPreviewLayer->currentImage(), m_imageRead.result());
            });
    connect(&m_documentRead, &QFutureWatcher<DocumentReader::Result>::finished, this,
            [this] { finishDocumentRead(m_documentRead.result()); });
    if (m_captureSession) {
        connect(m_captureSession.get(), &CameraSource::errorOccurred, this,
                [this](const QString& message) {
                    qWarning().noquote() << message;
                    stopScanning();
                    showCameraUnavailable();
                    // The camera's last picture would stay frozen under the frame: the words
                    // instead, unless a picture the user opened is on the screen.
                    if (!isShowingImage() && !m_imageRead.isRunning() &&
                        !m_documentRead.isRunning())
                        leaveStillImage();
                });
        connect(m_captureSession.get(), &CameraSource::camerasChanged, this,
                &QRScannerVC::onCamerasChanged);
        // The system's own question (the camera portal) answered no: as a refusal here.
        connect(m_captureSession.get(), &CameraSource::accessDenied, this, [this] {
            stopScanning();
            if (m_imageRead.isRunning() || isShowingImage())
                showCameraUnavailable();
            else
                dismiss(true);
        });
    }
}

QRScannerVC::~QRScannerVC()
{
    // A read in progress is never waited for here (a long document would freeze the window):
    // it holds only its own data, a document read is told to stop, and its result is dropped.
    if (m_documentCancel)
        m_documentCancel->store(true);
    if (m_frameScanner)
        m_frameScanner->setCamera(nullptr);
    if (m_videoPreviewLayer)
        m_videoPreviewLayer->setFrames(nullptr);
    if (m_captureSession)
        m_captureSession->stop();
}

void QRScannerVC::setCameraFactory(CameraFactory factory)
{
    // Counts only for screens built afterwards: the constructor asks the factory once and keeps
    // the source it gets.
    cameraFactory() = std::move(factory);
}

const QStringList& QRScannerVC::supportedCodeTypes()
{
    // Asked for once and kept, since captureOutput looks into the list for every frame that has a
    // code.
    static const QStringList types = CodeReader::symbologies();
    return types;
}

void QRScannerVC::viewDidLoad()
{
    ViewController::viewDidLoad();

    m_cancelBackground = new BlurView(BlurView::Style::Dark, this);
    m_buttonCancel = new Button(m_cancelBackground);
    m_buttonCancel->setObjectName(QStringLiteral("buttonCancel"));
    m_buttonCancel->setImageName(QStringLiteral("ic_close"));
    m_buttonCancel->setTintColor(Qt::white);
    m_buttonCancel->setImageInsets(QMarginsF(11, 11, 11, 11));
    m_buttonCancel->setToolTip(Strings::text("b_cancel"));
    connect(m_buttonCancel, &Button::clicked, this, &QRScannerVC::onButtonCancel);

    m_viewTorchBackground = new BlurView(BlurView::Style::Dark, this);
    m_buttonTorch = new Button(this);
    m_buttonTorch->setObjectName(QStringLiteral("buttonTorch"));
    m_buttonTorch->setImageName(QStringLiteral("ic_flash_off"));
    m_buttonTorch->setTintColor(Qt::white);
    m_buttonTorch->setImageInsets(QMarginsF(10, 10, 10, 10));
    connect(m_buttonTorch, &Button::clicked, this, &QRScannerVC::onButtonTorch);
    m_cameraBackground = new BlurView(BlurView::Style::Dark, this);
    m_buttonCamera = new Button(this);
    m_buttonCamera->setObjectName(QStringLiteral("buttonCamera"));
    m_buttonCamera->setImageName(QStringLiteral("ic_camera_switch"));
    m_buttonCamera->setTintColor(Qt::white);
    m_buttonCamera->setImageInsets(QMarginsF(10, 10, 10, 10));
    m_buttonCamera->setToolTip(Strings::text("b_scan_switch_camera"));
    m_buttonCamera->setAccessibleName(Strings::text("b_scan_switch_camera"));
    connect(m_buttonCamera, &Button::clicked, this, &QRScannerVC::switchCamera);
    m_cameraBackground->hide();
    m_buttonCamera->hide();
    for (BlurView* backing : {m_cancelBackground, m_viewTorchBackground, m_cameraBackground}) {
        Layer::of(backing)->setCornerRadius(buttonSide / 2.0);
        Layer::of(backing)->setMasksToBounds(true);
    }

    // Reading codes from pictures, for desktops and for codes that are already on screen.
    m_imageBarBackground = new BlurView(BlurView::Style::Dark, this);
    Layer::of(m_imageBarBackground)->setCornerRadius(imageBarHeight / 2.0);
    Layer::of(m_imageBarBackground)->setMasksToBounds(true);
    m_imageBar = new QWidget(this);
    auto* bar = new QHBoxLayout(m_imageBar);
    bar->setContentsMargins(12, 0, 12, 0);
    bar->setSpacing(4);
    const auto addAction = [&](const char* key, const char* name, void (QRScannerVC::*action)()) {
        auto* button = new Button(m_imageBar);
        button->setObjectName(QString::fromLatin1(name));
        button->setText(Strings::text(key));
        button->setTitleColor(Qt::white);
        button->setAdjustsFontSizeToFitWidth(true);
        connect(button, &Button::clicked, this, action);
        bar->addWidget(button, 1);
    };
    addAction("b_scan_open_image", "buttonOpenImage", &QRScannerVC::openImage);
    addAction("b_scan_paste", "buttonPaste", &QRScannerVC::pasteImage);
    addAction("b_scan_screen", "buttonScanScreen", &QRScannerVC::scanScreen);

    // The pages of a document with codes, one at a time.
    m_pageStepperBackground = new BlurView(BlurView::Style::Dark, this);
    Layer::of(m_pageStepperBackground)->setCornerRadius(buttonSide / 2.0);
    Layer::of(m_pageStepperBackground)->setMasksToBounds(true);
    m_pageStepper = new QRPageStepper(m_pageStepperBackground);
    connect(m_pageStepper, &QRPageStepper::previous, this, [this] { stepDocument(-1); });
    connect(m_pageStepper, &QRPageStepper::next, this, [this] { stepDocument(1); });
    m_pageStepperBackground->hide();
    auto* pageUp = new QShortcut(QKeySequence(Qt::Key_PageUp), this);
    connect(pageUp, &QShortcut::activated, this, [this] { stepDocument(-1); });
    auto* pageDown = new QShortcut(QKeySequence(Qt::Key_PageDown), this);
    connect(pageDown, &QShortcut::activated, this, [this] { stepDocument(1); });

    m_messageLabel = new QLabel(this);
    m_messageLabel->setObjectName(QStringLiteral("scannerMessage"));
    m_messageLabel->setWordWrap(true);
    m_messageLabel->setAlignment(Qt::AlignCenter);
    m_messageLabel->setStyleSheet(QStringLiteral("QLabel { color: white; background: rgba(0, 0, 0, "
                                                 "150); border-radius: 12px; padding: 12px; }"));
    m_messageLabel->hide();

    m_continuous = new QRContinuousScan(this, this);
    connect(m_continuous, &QRContinuousScan::done, this, &QRScannerVC::endSession);
    connect(m_continuous, &QRContinuousScan::saveFailed, this, [this](const QString& error) {
        showMessage(Strings::text("t_scan_save_failed").arg(error), 4000);
    });

    auto* paste = new QShortcut(QKeySequence::Paste, this);
    connect(paste, &QShortcut::activated, this, &QRScannerVC::pasteImage);
    auto* open = new QShortcut(QKeySequence::Open, this);
    connect(open, &QShortcut::activated, this, &QRScannerVC::openImage);
    auto* close = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    // Escape leaves the choice between several codes first, then a continuous session
    // (showing its codes), then the screen.
    connect(close, &QShortcut::activated, this, [this] {
        if (m_picker)
            emit m_picker->cancelled();
        else if (m_continuous->isOn() && m_continuous->count() > 0)
            endSession();
        else
            onButtonCancel();
    });

    layoutOverlays();

    // An answer given earlier is acted on at once; the question itself waits until the live
    // camera is shown (startScanning): a picture the scanner was opened on needs no camera.
    if (Permissions::shared().state(Permissions::Capability::Camera) !=
        Permissions::State::NotDetermined)
        askForCamera();
}

void QRScannerVC::askForCameraWhenLive()
{
    if (m_accessAsked || Permissions::shared().state(Permissions::Capability::Camera) !=
                             Permissions::State::NotDetermined)
        return;
    m_accessAsked = true;
    // The question stands over the screen's window, which the screen may not be in yet; and
    // whoever opened the scanner on a picture hands it over right after presenting it.
    QMetaObject::invokeMethod(this, &QRScannerVC::askForCamera, Qt::QueuedConnection);
}

void QRScannerVC::askForCamera()
{
    // Opened to pick a file: the camera is asked about once the file dialog has closed, not
    // over it.
    if (auto* dialog = window()->findChild<QDialog*>(QStringLiteral("openImageDialog"));
        dialog && dialog->isVisible()) {
        connect(dialog, &QDialog::finished, this, &QRScannerVC::askForCamera, Qt::QueuedConnection);
        return;
    }
    // A picture or a code read from it is on the screen instead of the camera: the question
    // waits until the camera is shown again.
    if (Permissions::shared().state(Permissions::Capability::Camera) ==
            Permissions::State::NotDetermined &&
        (m_codeRead || isPictureInView())) {
        m_accessAsked = false;
        return;
    }
    m_accessAsked = true;
    // The answer may come from another thread; it is acted on here, on the interface thread.
    QPointer<QRScannerVC> self(this);
    requestAccess(Permissions::Capability::Camera, self, [self](bool granted) {
        QMetaObject::invokeMethod(
            qApp,
            [self, granted] {
                if (!self)
                    return;
                if (granted)
                    self->configureSession();
                else if (self->m_pictureOpened || self->isPictureInView())
                    self->showCameraUnavailable(); // opened on a picture: more may follow
                else
                    self->dismiss(true);
            },
            Qt::QueuedConnection);
    });
}

void QRScannerVC::viewWillAppear(bool animated)
{
    ViewController::viewWillAppear(animated);
    if (NavigationController* navigation = navigationController())
        navigation->setNavigationBarHidden(true);
    // Cleared on each appearance, so that coming back from a code's page lets the camera read the
    // next one.
    m_codeRead = false;
    // Back from a session's list (or first shown): a new session.
    if (m_continuous->isOn())
        m_continuous->begin();
    // The picture has to be left before the last step, because startScanning does nothing while a
    // still image is shown.
    leaveStillImage();
    resetFrameView();
    startScanning();
}

void QRScannerVC::viewDidDisappear(bool animated)
{
    ViewController::viewDidDisappear(animated);
    // Off screen the camera (and its light) has no business running.
    stopScanning();
}

void QRScannerVC::showEvent(QShowEvent* event)
{
    ViewController::showEvent(event);
    // Minimising and restoring the window is no navigation (the window does not report it as
    // appearing); only the camera pauses while nobody can see its picture.
    if (QWidget* top = window(); top && top != m_watchedWindow) {
        // The screen may have moved to another window. The old one is let go, so that one window
        // at a time is watched.
        if (m_watchedWindow)
            m_watchedWindow->removeEventFilter(this);
        m_watchedWindow = top;
        top->installEventFilter(this);
    }
}

bool QRScannerVC::eventFilter(QObject* watched, QEvent* event)
{
    // An event is spontaneous when it comes from the window system, as on minimising. Hiding and
    // showing by the program is left to the appear and disappear methods. Once a code has been
    // read, restoring the window must not start the camera behind its page.
    if (watched == m_watchedWindow && event->spontaneous() && isAppearing() && !m_codeRead) {
        if (event->type() == QEvent::Hide)
            stopScanning();
        else if (event->type() == QEvent::Show)
            startScanning(); // not while a still image is shown
    }
    return ViewController::eventFilter(watched, event);
}

void QRScannerVC::configureSession()
{
    m_accessGranted = true;
    if (m_configured)
        return;
    updateCameraButton();
    if (!m_captureSession || !m_captureSession->hasDevice()) {
        if (!m_captureSession || !m_captureSession->isLooking())
            qWarning().noquote() << "Failed to get the camera device";
        showCameraUnavailable();
        return;
    }
    QString error;
    const bool opened = m_captureSession->open(&error);
    const bool torch = opened && m_captureSession->hasTorch();
    m_viewTorchBackground->setHidden(!torch);
    m_buttonTorch->setHidden(!torch);
    layoutOverlays();
    if (!opened) {
        qWarning().noquote() << error;
        showCameraUnavailable();
        return;
    }
    m_configured = true;
    m_cameraUnavailable = false;
    m_persistentMessage.clear();
    // A picture's words (several codes to pick, a document's notes) stay until it is left.
    if (!isPictureInView())
        showMessage({});

    ensurePictureViews();
    m_videoPreviewLayer->setFrames(m_captureSession->previewFrames());
    m_frameScanner->setCamera(m_captureSession.get());
    resetFrameView();
    startPulse();
    bringOverlaysToFront();
    // A camera that came back while the screen is shown starts at once.
    if (isVisible() && !m_codeRead && !isShowingImage())
        startScanning();
}

// Creates the preview and the frame on first need. Called again, it keeps both and only restores
// the stacking and the layout. It uses no camera, so it also works when there is none.
void QRScannerVC::ensurePictureViews()
{
    if (!m_videoPreviewLayer) {
        m_videoPreviewLayer = new QRCameraPreviewView(this);
        m_videoPreviewLayer->setObjectName(QStringLiteral("videoPreviewLayer"));
        m_videoPreviewLayer->setGeometry(rect());
        m_videoPreviewLayer->show();
        // The preview fills the screen and would cover the controls if it stayed on top.
        m_videoPreviewLayer->lower();
    }
    if (!m_qrCodeFrameView) {
        m_qrCodeFrameView = new QWidget(this);
        m_qrCodeFrameView->setObjectName(QStringLiteral("qrCodeFrameView"));
        // The frame lies over the picture and has to let clicks through to what is beneath.
        m_qrCodeFrameView->setAttribute(Qt::WA_TransparentForMouseEvents);
        m_qrCodeFrameView->setGeometry(0, 0, frameSide, frameSide);
        Layer* layer = Layer::of(m_qrCodeFrameView);
        layer->setBorderColor(AppColors::accentBlue());
        layer->setBorderWidth(3);
        layer->setCornerRadius(8);
        auto* logo = new ImageView(m_qrCodeFrameView);
        logo->setObjectName(QStringLiteral("logo"));
        logo->setImageName(QStringLiteral("ic_glimmet_logo"));
        logo->setTemplate(true);
        logo->setTintColor(AppColors::accentBlue());
        logo->setContentMode(ImageView::ContentMode::ScaleAspectFit);
        logo->setGeometry(m_qrCodeFrameView->rect());
        Layer::of(logo)->setOpacity(0.3);
        m_qrCodeFrameView->show();
        m_qrCodeFrameView->raise();
    }
    bringOverlaysToFront();
    layoutStillArea();
}

void QRScannerVC::resetFrameView()
{
    if (m_qrCodeFrameView) {
        QRect rest(0, 0, frameSide, frameSide);
        rest.moveCenter(QPoint(width() / 2, height() / 2));
        // Compared before the geometry is set. A frame that has to come back from a code gets a
        // new pulse, while one already at rest keeps the pulse it has.
        const bool moved = m_qrCodeFrameView->geometry() != rest;
        m_qrCodeFrameView->setGeometry(rest);
        if (auto* logo = m_qrCodeFrameView->findChild<ImageView*>())
            logo->setGeometry(m_qrCodeFrameView->rect());
        // Frames without a code come many times a second; restarting the pulse on each of
        // them would hold it at its first step.
        if (!moved && isPulsing())
            return;
    }
    startPulse();
}

void QRScannerVC::startPulse()
{
    if (!m_qrCodeFrameView)
        return;
    // The old pulse has to go, or two animations would set the scale of the same layer.
    if (m_pulse)
        m_pulse->deleteLater();
    // As a child of the frame, the animation cannot outlive it.
    auto* pulse = new QVariantAnimation(m_qrCodeFrameView);
    pulse->setObjectName(QStringLiteral("pulse"));
    // One loop is forward and back (auto-reverse), each half 0.5 s with the ease-in curve.
    pulse->setDuration(1000);
    pulse->setStartValue(0.0);
    pulse->setEndValue(1.0);
    // A thousand loops of one second last nearly 17 minutes. After that isPulsing is false, and
    // the next resetFrameView starts a new pulse.
    pulse->setLoopCount(1000);
    const QEasingCurve easeIn(QEasingCurve::InQuad);
    QPointer<QWidget> frame = m_qrCodeFrameView;
    connect(pulse, &QVariantAnimation::valueChanged, pulse, [frame, easeIn](const QVariant& value) {
        if (!frame)
            return;
        const qreal t = value.toReal();
        // At t = 0.25 the curve gets 0.5 and gives 0.25, so the scale is 1 - 0.08 * 0.25 = 0.98.
        // At 0.5 it reaches 0.92, and at 0.75 it is back at 0.98.
        const qreal progress =
            t < 0.5 ? easeIn.valueForProgress(t * 2) : easeIn.valueForProgress((1.0 - t) * 2);
        Layer::of(frame)->setScale(1.0 + (0.92 - 1.0) * progress);
    });
    m_pulse = pulse;
    pulse->start(QAbstractAnimation::DeleteWhenStopped);
}

void QRScannerVC::removePulse()
{
    if (m_pulse) {
        m_pulse->stop();
        m_pulse = nullptr;
    }
    // Stopping leaves the frame at the size of the last step, so full size is set by hand.
    if (m_qrCodeFrameView)
        Layer::of(m_qrCodeFrameView)->setScale(1.0);
}

bool QRScannerVC::isPulsing() const
{
    return m_pulse && m_pulse->state() == QAbstractAnimation::Running;
}

void QRScannerVC::startScanning()
{
    if (m_videoPreviewLayer && m_videoPreviewLayer->isShowingStillImage())
        return;
    m_frameScanner->setActive(true);
    if (m_captureSession)
        m_captureSession->start();
    askForCameraWhenLive();
}

void QRScannerVC::stopScanning()
{
    // The light goes off with the camera: closing the screen, a read code, an image shown.
    if (m_torchIsOn)
        toggleTorch();
    // Inactive before the camera stops, so that deliveries still under way are dropped by
    // captureOutput.
    m_frameScanner->setActive(false);
    if (m_captureSession)
        m_captureSession->stop();
}

void QRScannerVC::captureOutput(const MetadataDelivery& delivery)
{
    // Deliveries already on their way when a code was read, or while an image is shown, are
    // not for this screen any more.
    if (m_codeRead || !m_frameScanner->isActive())
        return;
    if (delivery.objects.isEmpty()) {
        resetFrameView();
        return;
    }
    const MachineReadableCodeObject& object = delivery.objects.first();
    if (!supportedCodeTypes().contains(object.type))
        return;

    if (m_qrCodeFrameView && m_videoPreviewLayer) {
        const QTransform toView = m_videoPreviewLayer->sourceToView(delivery.frameSize);
        const QRect bounds = toView.map(object.polygon()).boundingRect().toAlignedRect();
        m_qrCodeFrameView->setGeometry(bounds.translated(m_videoPreviewLayer->pos()));
        if (auto* logo = m_qrCodeFrameView->findChild<ImageView*>())
            logo->setGeometry(m_qrCodeFrameView->rect());
    }
    if (!object.stringValue)
        return;
    if (m_continuous->isOn()) {
        takeContinuously({object});
        return;
    }

    stopScanning();
    m_codeRead = true;
    removePulse();
    MBHapticManager::shared().warning(0);
    const std::shared_ptr<Code> code = AMCoreData::context()->insert<Code>();
    CodeText::fillInSymbology(*code, *object.stringValue, object.type);

    auto* page = qobject_cast<QRCodeTVC*>(
        Storyboard::main().instantiateViewController(QStringLiteral("QRCodeTVC")));
    if (!page)
        return;
    page->setCode(code);
    page->setMode(QRCodeTVCMode::add);
    if (NavigationController* navigation = navigationController())
        navigation->pushViewController(page, true);
    else
        present(page, true);
}

void QRScannerVC::onButtonCancel()
{
    // The camera and its light go off at once, not only when viewDidDisappear is called.
    stopScanning();
    dismiss(true);
}

void QRScannerVC::onButtonTorch()
{
    toggleTorch();
}

void QRScannerVC::toggleTorch()
{
    if (!m_captureSession || !m_captureSession->hasDevice())
        return;
    if (!m_captureSession->hasTorch()) {
        qWarning().noquote() << "Torch is not available";
        return;
    }
    QString error;
    // The flag and the icon change only after the source has accepted the switch, so a failed
    // attempt leaves both as they were.
    if (!m_captureSession->setTorch(!m_torchIsOn, &error)) {
        qWarning().noquote() << QStringLiteral("Torch could not be used: ") + error;
        return;
    }
    m_torchIsOn = !m_torchIsOn;
    m_buttonTorch->setImageName(m_torchIsOn ? QStringLiteral("ic_flash")
                                            : QStringLiteral("ic_flash_off"));
}

void QRScannerVC::switchCamera()
{
    if (!m_captureSession)
        return;
    const QList<CameraSource::Camera> cameras = m_captureSession->cameras();
    if (cameras.size() < 2)
        return;
    // If the current camera is not in the list, this stays 0 and the second one is chosen. The
    // remainder wraps around: of three cameras, index 2 is followed by (2 + 1) % 3 = 0.
    int current = 0;
    for (int i = 0; i < cameras.size(); ++i) {
        if (cameras[i].id == m_captureSession->currentCamera())
            current = i;
    }
    // Refers into the local list, so it stays valid even if the source's own list changes during
    // the selection.
    const CameraSource::Camera& next = cameras[(current + 1) % cameras.size()];
    // The light is switched off while its own camera is still selected; afterwards the call would
    // go to the next one.
    if (m_torchIsOn)
        toggleTorch();
    QString error;
    if (!m_captureSession->selectCamera(next.id, &error)) {
        qWarning().noquote() << error;
        stopScanning();
        showCameraUnavailable();
        leaveStillImage();
        return;
    }
    const bool torch = m_captureSession->hasTorch();
    // The next camera may have no torch, or be the first to have one. The layout below then moves
    // the camera switch to suit.
    m_viewTorchBackground->setHidden(!torch);
    m_buttonTorch->setHidden(!torch);
    m_buttonCamera->setAccessibleDescription(next.name);
    layoutOverlays();
    resetFrameView();
}

void QRScannerVC::onCamerasChanged()
{
    updateCameraButton();
    // A camera (back) after none: the scanner goes on with it, once access was given.
    if (m_accessGranted && m_cameraUnavailable && !m_configured && m_captureSession &&
        m_captureSession->hasDevice())
        configureSession();
    else if (m_cameraUnavailable && !m_configured)
        showCameraUnavailable(); // done looking: the words say what was found
}

void QRScannerVC::updateCameraButton()
{
    // The list of cameras can change before viewDidLoad has made the button.
    if (!m_buttonCamera)
        return;
    const bool several = m_captureSession && m_captureSession->cameras().size() > 1;
    m_cameraBackground->setVisible(several);
    m_buttonCamera->setVisible(several);
    layoutOverlays();
}

// Screen

void QRScannerVC::showCameraUnavailable()
{
    m_cameraUnavailable = true;
    m_configured = false;
    if (m_viewTorchBackground) {
        m_viewTorchBackground->hide();
        m_buttonTorch->hide();
    }
    m_persistentMessage = m_captureSession && m_captureSession->isLooking()
                              ? Strings::text("t_scan_looking_camera")
                              : Strings::text("t_scan_no_camera");
    if (!m_messageTimer.isActive() && !isPictureInView())
        showMessage(m_persistentMessage);
}

// A read still running counts as a picture, so the camera's words do not appear between choosing a
// file and seeing it.
bool QRScannerVC::isPictureInView() const
{
    return isShowingImage() || m_picker || m_imageRead.isRunning() || m_documentRead.isRunning();
}

QString QRScannerVC::message() const
{
    // Asks whether the label itself was hidden, not whether it can be seen, so the text is also
    // reported while the screen is not shown.
    return m_messageLabel && !m_messageLabel->isHidden() ? m_messageLabel->text() : QString();
}

// An empty text hides the label. With a time above zero the standing message returns afterwards;
// without one the timer is stopped, or the end of an earlier timed message would replace this
// text.
void QRScannerVC::showMessage(const QString& text, int forMs)
{
    if (!m_messageLabel)
        return;
    m_messageLabel->setText(text);
    m_messageLabel->setVisible(!text.isEmpty());
    if (forMs > 0)
        m_messageTimer.start(forMs);
    else
        m_messageTimer.stop();
    // The label's height depends on its words, and the room for a still picture depends on the
    // label, so each new text needs a new layout.
    layoutOverlays();
    m_messageLabel->raise();
}

void QRScannerVC::resizeEvent(QResizeEvent* event)
{
    ViewController::resizeEvent(event);
    layoutOverlays();
    // With a code read or several to choose from, the frame must not jump back to the middle.
    if (!m_codeRead && !m_picker)
        resetFrameView();
}

void QRScannerVC::layoutOverlays()
{
    if (m_videoPreviewLayer)
        m_videoPreviewLayer->setGeometry(rect());
    // A resize can come before viewDidLoad has made the controls.
    if (!m_buttonCancel)
        return;
    m_cancelBackground->setGeometry(margin, margin, buttonSide, buttonSide);
    m_buttonCancel->setGeometry(0, 0, buttonSide, buttonSide);
    m_viewTorchBackground->setGeometry(width() - margin - buttonSide, margin, buttonSide,
                                       buttonSide);
    m_buttonTorch->setGeometry(m_viewTorchBackground->geometry());
    // The camera switch below the torch, or in its place when there is no torch.
    const int cameraTop = m_buttonTorch->isHidden() ? margin : margin + buttonSide + margin / 2;
    m_cameraBackground->setGeometry(width() - margin - buttonSide, cameraTop, buttonSide,
                                    buttonSide);
    m_buttonCamera->setGeometry(m_cameraBackground->geometry());
    const QRect barRect(margin, height() - margin - imageBarHeight, width() - 2 * margin,
                        imageBarHeight);
    m_imageBarBackground->setGeometry(barRect);
    m_imageBar->setGeometry(barRect);
    if (m_continuous) {
        // The toggle lies between the side buttons: 2 * 16 + 44 = 76 is kept free on the left and
        // the same on the right. The tray stands 8 above the image bar, as high as it asks to be.
        const int trayHeight = m_continuous->tray()->preferredHeight();
        m_continuous->layout(QRect(2 * margin + buttonSide, margin,
                                   width() - 4 * margin - 2 * buttonSide, buttonSide),
                             QRect(margin, barRect.top() - margin / 2 - trayHeight,
                                   width() - 2 * margin, trayHeight));
    }
    // A document's pages step a row below the continuous toggle, between the side buttons.
    const int stepperWidth = std::min(width() - 4 * margin - 2 * buttonSide, 300);
    m_pageStepperBackground->setGeometry(
        (width() - stepperWidth) / 2, margin + buttonSide + margin / 2, stepperWidth, buttonSide);
    m_pageStepper->setGeometry(m_pageStepperBackground->rect());
    const int labelWidth = std::min(width() - 2 * margin, 420);
    // The height the wrapped text needs at this width. At least 24 is used below, and the label
    // grows upwards from the bar.
    const int labelHeight = m_messageLabel->heightForWidth(labelWidth);
    m_messageLabel->setGeometry((width() - labelWidth) / 2,
                                barRect.top() - margin - std::max(labelHeight, 24), labelWidth,
                                std::max(labelHeight, 24));
    // Comes last, as it measures where the controls have ended up.
    layoutStillArea();
}

// A still picture (an image, a document's page) is fitted between the controls at the top and
// the words and the bar at the bottom, so that no code on it lies under a button, the page
// stepper or the words.
void QRScannerVC::layoutStillArea()
{
    if (!m_videoPreviewLayer || !m_buttonCancel)
        return;
    int top = 0;
    for (const QWidget* control :
         {static_cast<QWidget*>(m_cancelBackground), static_cast<QWidget*>(m_viewTorchBackground),
          static_cast<QWidget*>(m_cameraBackground), static_cast<QWidget*>(m_pageStepperBackground),
          static_cast<QWidget*>(m_continuous ? m_continuous->toggle() : nullptr)}) {
        // bottom() is the last row inside a rectangle, so one more gives the first free row.
        // Hidden controls take no room.
        if (control && !control->isHidden())
            top = std::max(top, control->geometry().bottom() + 1);
    }
    int bottom = height();
    for (const QWidget* control :
         {static_cast<QWidget*>(m_imageBarBackground), static_cast<QWidget*>(m_messageLabel)}) {
        if (control && !control->isHidden())
            bottom = std::min(bottom, control->geometry().top());
    }
    // In a screen 600 high with controls only in the top row, top is 60 and the bar starts at 536.
    // The area then begins at 68 and is 536 - 60 - 16 = 460 high, which leaves 8 free at both
    // ends.
    const QRect area(0, top + margin / 2, width(), bottom - top - margin);
    // If a third of the height or less is left, an empty rectangle is passed instead of a narrow
    // strip.
    m_videoPreviewLayer->setStillArea(area.height() > height() / 3 ? area : QRect());
    placeMarks();
}

// The marks follow the picture wherever the layout puts it (a resized window, a stepper that
// came or went).
void QRScannerVC::placeMarks()
{
    if (!m_picker || !m_videoPreviewLayer)
        return;
    // The picker covers exactly the preview, so the mapped marks need no further offset, unlike
    // the frame in captureOutput.
    m_picker->setGeometry(m_videoPreviewLayer->geometry());
    const QTransform toView = m_videoPreviewLayer->sourceToView(m_stillSize);
    // Worked out each time from the codes' places in the picture, not from the last marks, so
    // repeated resizing adds up no rounding errors.
    QList<QPolygonF> marks;
    for (const MachineReadableCodeObject& code : m_pickable)
        marks.append(toView.map(code.polygon()));
    m_picker->setMarks(marks);
}

void QRScannerVC::bringOverlaysToFront()
{
    // The order of these calls is the stacking order from the bottom up: the frame, the choice
    // between codes, the controls, and the message on top. A button has to be raised after its
    // backing, or the backing would cover it.
    if (m_qrCodeFrameView)
        m_qrCodeFrameView->raise();
    if (m_picker)
        m_picker->raise();
    if (!m_buttonCancel)
        return;
    m_viewTorchBackground->raise();
    m_buttonTorch->raise();
    m_cameraBackground->raise();
    m_buttonCamera->raise();
    m_cancelBackground->raise();
    m_imageBarBackground->raise();
    m_imageBar->raise();
    // The rectangles passed are the present ones, so the toggle and the tray are given no new
    // place.
    if (m_continuous)
        m_continuous->layout(m_continuous->toggle()->geometry(), m_continuous->tray()->geometry());
    m_pageStepperBackground->raise();
    m_messageLabel->raise();
}

// Continuous scanning

void QRScannerVC::takeContinuously(const QList<MachineReadableCodeObject>& objects)
{
    bool any = false;
    // take stands before the "or", so it is called for every code. The other way round, the codes
    // after the first one taken would be skipped.
    for (const MachineReadableCodeObject& object : objects)
        any = m_continuous->take(object) != nullptr || any;
    if (any)
        flashFrame();
}

void QRScannerVC::flashFrame()
{
    if (!m_qrCodeFrameView)
        return;
    // A short flash of the frame on the code: it was saved.
    Layer* layer = Layer::of(m_qrCodeFrameView);
    QColor flash = AppColors::accentBlue();
    flash.setAlphaF(0.45f);
    layer->setBackgroundColor(flash);
    QPointer<QWidget> frame = m_qrCodeFrameView;
    // The timer belongs to this screen and lapses with it; the guarded pointer covers the frame
    // going away on its own.
    QTimer::singleShot(180, this, [frame] {
        if (frame)
            Layer::of(frame)->setBackgroundColor(Qt::transparent);
    });
}

void QRScannerVC::endSession()
{
    // Outside a session there are no codes to list, so the call does nothing.
    if (!m_continuous->isOn())
        return;
    // Stopped before the codes are handed over, so that the session takes no more while the list
    // opens.
    stopScanning();
    auto* list = new QRScanSessionTVC;
    // Set before the list is shown, so that its title has the right count from the start.
    list->setCodes(m_continuous->codes());
    if (NavigationController* navigation = navigationController())
        navigation->pushViewController(list, true);
    else
        present(list, true);
}
