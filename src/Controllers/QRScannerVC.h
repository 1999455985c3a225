#pragma once

#include "Extensions/DocumentReader.h"
#include "Kit/Navigation/ViewController.h"
#include "Managers/MachineReadableCodeObject.h"
#include "Views/QRCameraPreviewView.h"
#include "Views/QRCodePickerView.h"

#include <QFutureWatcher>
#include <QImage>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <atomic>
#include <functional>
#include <memory>

class BlurView;
class Button;
class CameraSource;
class FrameScanner;
class ImageView;
class QLabel;
class QRCodeTVC;
class QRContinuousScan;
class QRScanSessionTVC;
class QRPageStepper;
class QVariantAnimation;
class ScreenCapture;

// The camera screen: shows the camera picture full screen, reads the codes in it, draws a
// pulsing frame that jumps onto a code, and turns the first code read into a new record shown
// on the code page in add mode. Images (opened, pasted, dropped or a screenshot) go the same
// way. Root of "QRScannerNC".
class QRScannerVC : public ViewController
{
    Q_OBJECT
public:
    using CameraFactory = std::function<std::unique_ptr<CameraSource>()>;

    explicit QRScannerVC(QWidget* parent = nullptr);
    ~QRScannerVC() override;

    // Where new scanners get their camera (tests put a fake or a video file here); none
    // restores the machine's camera.
    static void setCameraFactory(CameraFactory factory);

    // What the camera is asked to recognise, in order (CodeReader's symbology names).
    static const QStringList& supportedCodeTypes();

    Button* buttonCancel() const { return m_buttonCancel; }
    Button* buttonTorch() const { return m_buttonTorch; }
    // Switches to the next camera; shown only with more than one.
    Button* buttonCamera() const { return m_buttonCamera; }
    BlurView* viewTorchBackground() const { return m_viewTorchBackground; }
    bool torchIsOn() const { return m_torchIsOn; }
    CameraSource* captureSession() const { return m_captureSession.get(); }
    FrameScanner* frameScanner() const { return m_frameScanner.get(); }
    QRCameraPreviewView* videoPreviewLayer() const { return m_videoPreviewLayer; }
    QWidget* qrCodeFrameView() const { return m_qrCodeFrameView; }
    bool isPulsing() const;
    QRCodePickerView* pickerView() const { return m_picker; }
    bool isShowingImage() const
    {
        return m_videoPreviewLayer && m_videoPreviewLayer->isShowingStillImage();
    }
    // An image or document on screen, or being read.
    bool isPictureInView() const;
    // Scanning many codes in a row (the "Scan continuously" toggle, the tray, the session).
    QRContinuousScan* continuousScan() const { return m_continuous; }
    // Ends a continuous session: the list of its codes replaces the camera.
    void endSession();

    // While a document's codes are offered, the page shown (as the document numbers it) and
    // the stepper through its pages with codes; 0 and null otherwise.
    int documentPage() const;
    QRPageStepper* pageStepper() const { return m_pageStepper; }
    // The words on the screen (no camera, no code in an image…); empty when none.
    QString message() const;

    // The metadata output: one frame's codes, on the interface thread.
    void captureOutput(const MetadataDelivery& delivery);

    // Asks for the camera (once any file dialog of the screen has closed, and not while a
    // picture or its code is shown), then configures it.
    void askForCamera();
    void configureSession();
    void resetFrameView();
    void startPulse();
    void toggleTorch();
    // The next of the source's cameras, remembered for the next scanner.
    void switchCamera();

    // Reads an image for codes and goes on as for a camera read; several codes are marked
    // for the user to pick, no code shows a message and scanning goes on.
    void scanImage(const QImage& image);
    // An image file, or a document (PDF, SVG): its pages are read in the background; the
    // codes of several pages are offered page by page.
    void scanImageFile(const QString& path);
    void scanDocument(const QByteArray& bytes, DocumentReader::Format format);
    void showDocumentPage(int index);
    // The image or image file on the clipboard.
    void pasteImage();
    void openImage();
    void scanScreen();

public slots:
    void onButtonCancel();
    void onButtonTorch();

signals:
    // An image was read (tests and the screenshots wait for it); for a document, each page
    // shown.
    void imageScanned(int codesFound);
    // A document was read: the decoded codes of all its pages read.
    void documentScanned(int codesFound);

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    // The camera question, when none was answered or asked yet: the live camera needs it.
    void askForCameraWhenLive();
    void ensurePictureViews();
    void startScanning();
    void stopScanning();
    void removePulse();
    void layoutOverlays();
    void layoutStillArea();
    void placeMarks();
    void bringOverlaysToFront();
    void showMessage(const QString& text, int forMs = 0);
    void showCameraUnavailable();
    void leaveStillImage();
    void finishImageRead(const QImage& image, const QList<MachineReadableCodeObject>& codes);
    // Marks the codes on the still image for the user to pick.
    void offerCodes(const QImage& image, const QList<MachineReadableCodeObject>& codes);
    void pick(int index);
    void takeContinuously(const QList<MachineReadableCodeObject>& objects);
    void flashFrame();
    void onCamerasChanged();
    void updateCameraButton();
    void startDocumentRead(
        const std::function<DocumentReader::Result(const DocumentReader::Options&)>& read);
    void finishDocumentRead(const DocumentReader::Result& result);
    void stepDocument(int direction);
    void leaveDocument();

    // The pages of a document that hold decoded codes, the codes' corners in their pictures.
    struct DocumentPage
    {
        int number = 0;
        QImage picture;
        QList<MachineReadableCodeObject> codes;
    };

    std::unique_ptr<CameraSource> m_captureSession;
    std::unique_ptr<FrameScanner> m_frameScanner;
    Button* m_buttonCancel = nullptr;
    Button* m_buttonTorch = nullptr;
    Button* m_buttonCamera = nullptr;
    BlurView* m_cameraBackground = nullptr;
    BlurView* m_viewTorchBackground = nullptr;
    BlurView* m_cancelBackground = nullptr;
    BlurView* m_imageBarBackground = nullptr;
    QWidget* m_imageBar = nullptr;
    QLabel* m_messageLabel = nullptr;
    QPointer<QRCameraPreviewView> m_videoPreviewLayer;
    QPointer<QWidget> m_qrCodeFrameView;
    QPointer<QVariantAnimation> m_pulse;
    QPointer<QRCodePickerView> m_picker;
    QPointer<QWidget> m_watchedWindow;
    ScreenCapture* m_screenCapture = nullptr;
    QTimer m_messageTimer;
    bool m_torchIsOn = false;
    bool m_configured = false;
    bool m_cameraUnavailable = false;
    bool m_codeRead = false;
    bool m_accessGranted = false;
    bool m_accessAsked = false;
    // A picture was opened here: a refused camera leaves the scanner for further pictures.
    bool m_pictureOpened = false;
    QString m_persistentMessage;
    QList<MachineReadableCodeObject> m_pickable;
    QSize m_stillSize;
    QFutureWatcher<QList<MachineReadableCodeObject>> m_imageRead;
    QRContinuousScan* m_continuous = nullptr;
    QFutureWatcher<DocumentReader::Result> m_documentRead;
    // Tells the running document read to end (the scanner closed); shared with that read,
    // which may outlive the screen.
    std::shared_ptr<std::atomic<bool>> m_documentCancel;
    QList<DocumentPage> m_documentPages;
    int m_documentPageCount = 0;
    int m_documentIndex = -1;
    QRPageStepper* m_pageStepper = nullptr;
    BlurView* m_pageStepperBackground = nullptr;
};
