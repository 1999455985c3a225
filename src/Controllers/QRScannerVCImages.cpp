// The scanner's still pictures: images opened, pasted, dropped or taken from the screen, and
// documents read page by page. The camera and the screen's overlays live in QRScannerVC.cpp.
#include "Controllers/QRContinuousScan.h"
#include "Controllers/QRScannerVC.h"
#include "Extensions/CodeReader.h"
#include "Extensions/DocumentReader.h"
#include "Extensions/ImageLoader.h"
#include "Kit/Drawing/BlurView.h"
#include "Kit/Popups/OpenFileSheet.h"
#include "Managers/FrameScanner.h"
#include "Platform/CameraSource.h"
#include "Platform/Permissions.h"
#include "Platform/ScreenCapture.h"
#include "Platform/Strings.h"
#include "Views/QRCameraPreviewView.h"
#include "Views/QRCodePickerView.h"
#include "Views/QRPageStepper.h"

#include <QApplication>
#include <QClipboard>
#include <QDebug>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QImageReader>
#include <QMimeData>
#include <QStandardPaths>
#include <QUrl>
#include <QtConcurrent>

namespace {

// The one file a drop or the clipboard names, when it is a local file.
QString localFile(const QMimeData* data)
{
    if (!data)
        return {};
    if (data->hasUrls()) {
        // With several URLs the first local one wins and web addresses are passed over. If none is
        // local, the text form below is still tried.
        for (const QUrl& url : data->urls()) {
            if (url.isLocalFile())
                return url.toLocalFile();
        }
    }
    // Text may be a file URL or a plain path; the trim drops a line break copied along with it. A
    // plain path must be absolute and name an existing file, so an ordinary sentence is not taken
    // for one.
    if (data->hasText()) {
        const QString text = data->text().trimmed();
        const QUrl url(text);
        if (url.isLocalFile())
            return url.toLocalFile();
        if (QFileInfo(text).isAbsolute() && QFileInfo(text).isFile())
            return text;
    }
    return {};
}

// The documents a drop or the clipboard carries as data (a PDF copied from a browser).
std::optional<std::pair<QByteArray, DocumentReader::Format>> documentData(const QMimeData* data)
{
    if (!data)
        return std::nullopt;
    if (data->hasFormat(QStringLiteral("application/pdf")))
        return std::pair{data->data(QStringLiteral("application/pdf")),
                         DocumentReader::Format::Pdf};
    if (data->hasFormat(QStringLiteral("image/svg+xml")))
        return std::pair{data->data(QStringLiteral("image/svg+xml")), DocumentReader::Format::Svg};
    return std::nullopt;
}

// Runs on a worker thread started by scanImage, so it works on its argument alone. Codes without
// text are left out, so each entry in the list has something to take.
QList<MachineReadableCodeObject> decodedCodes(const QImage& image)
{
    QList<MachineReadableCodeObject> result;
    for (const CodeReader::FoundCode& found :
         CodeReader::read(image, CodeReader::Scope::AllCodes)) {
        if (!found.text)
            continue;
        MachineReadableCodeObject object;
        object.type = found.symbology;
        object.stringValue = found.text;
        for (size_t i = 0; i < 4; ++i)
            object.corners[i] = QPointF(found.corners[i]);
        result.append(object);
    }
    return result;
}

} // namespace

// Images

void QRScannerVC::scanImageFile(const QString& path)
{
    if (DocumentReader::format(path) != DocumentReader::Format::None) {
        startDocumentRead([path](const DocumentReader::Options& options) {
            return DocumentReader::read(path, options);
        });
        return;
    }
    QString why;
    const QImage image = ImageLoader::read(path, &why);
    if (image.isNull()) {
        qWarning().noquote() << QStringLiteral("Cannot read %1: %2").arg(path, why);
        // Asks for the declared size without decoding the picture, so an image refused for its
        // size can be told from a broken one. An invalid size counts as unreadable.
        const QSize declared = QImageReader(path).size();
        // The 64-bit product matters: 50000 by 50000 is 2,500,000,000, which does not fit a 32-bit
        // int and would spoil the comparison with the limit.
        const bool tooLarge = declared.isValid() &&
                              qint64(declared.width()) * declared.height() > ImageLoader::maxPixels;
        showMessage(
            tooLarge
                ? Strings::text("t_scan_image_too_large").arg(ImageLoader::maxPixels / 1'000'000)
                : Strings::text("t_scan_unreadable_image"),
            4000);
        emit imageScanned(0);
        return;
    }
    scanImage(image);
}

void QRScannerVC::scanImage(const QImage& image)
{
    // One read at a time: a picture that arrives while an image or a document is being read is
    // dropped, not queued, and no signal is sent for it.
    if (image.isNull() || m_imageRead.isRunning() || m_documentRead.isRunning())
        return;
    loadViewIfNeeded();
    m_pictureOpened = true;
    leaveDocument();
    if (m_picker)
        m_picker->deleteLater();
    stopScanning();
    m_codeRead = false;
    ensurePictureViews();
    m_videoPreviewLayer->setStillImage(image);
    removePulse();
    resetFrameView();
    showMessage(m_persistentMessage);
    m_imageRead.setFuture(QtConcurrent::run(decodedCodes, image));
}

void QRScannerVC::finishImageRead(const QImage& image,
                                  const QList<MachineReadableCodeObject>& codes)
{
    m_stillSize = image.size();
    emit imageScanned(int(codes.size()));
    if (codes.isEmpty()) {
        leaveStillImage();
        showMessage(Strings::text("t_scan_no_code"), 4000);
        resetFrameView();
        startScanning();
        return;
    }
    if (m_continuous->isOn()) {
        // Every code of the picture, then the camera again.
        takeContinuously(codes);
        leaveStillImage();
        resetFrameView();
        startScanning();
        return;
    }
    if (codes.size() == 1) {
        m_frameScanner->setActive(true);
        captureOutput(MetadataDelivery{codes, image.size(), 0});
        return;
    }
    offerCodes(image, codes);
}

// Shows a picker over the picture and returns; the answer comes through pick or the cancelled
// handler. The picker reports just an index, so m_pickable must keep its order while the picker is
// open.
void QRScannerVC::offerCodes(const QImage& image, const QList<MachineReadableCodeObject>& codes)
{
    m_stillSize = image.size();
    m_pickable = codes;
    auto* picker = new QRCodePickerView(this);
    picker->setObjectName(QStringLiteral("codePicker"));
    connect(picker, &QRCodePickerView::picked, this, &QRScannerVC::pick);
    // Cancelling gives up the whole document, not just the page on view: leaveStillImage also
    // clears the pages and hides the stepper.
    connect(picker, &QRCodePickerView::cancelled, this, [this] {
        if (m_picker)
            m_picker->deleteLater();
        leaveStillImage();
        showMessage(m_persistentMessage);
        resetFrameView();
        startScanning();
    });
    m_picker = picker;
    placeMarks();
    if (m_qrCodeFrameView)
        m_qrCodeFrameView->hide();
    picker->show();
    bringOverlaysToFront();
    picker->setFocus();
    // A document's page may hold just one of its several codes.
    showMessage(Strings::text(codes.size() == 1 ? "t_scan_pick_one_code" : "t_scan_pick_code"));
}

void QRScannerVC::pick(int index)
{
    // The list is emptied at the first valid pick, so a second signal for the same choice ends
    // here.
    if (index < 0 || index >= m_pickable.size())
        return;
    // A copy, because the list is cleared right after and a reference into it would dangle.
    const MachineReadableCodeObject chosen = m_pickable.at(index);
    m_pickable.clear();
    if (m_picker)
        m_picker->deleteLater();
    // leaveDocument and not leaveStillImage: the pages and the stepper go, but the picture is not
    // cleared here, and m_stillSize still fits the corners delivered below.
    leaveDocument();
    if (m_qrCodeFrameView)
        m_qrCodeFrameView->show();
    showMessage(m_persistentMessage);
    m_frameScanner->setActive(true);
    captureOutput(MetadataDelivery{{chosen}, m_stillSize, 0});
}

// Documents

void QRScannerVC::scanDocument(const QByteArray& bytes, DocumentReader::Format format)
{
    // Raw data has no file name to judge by, so the caller names the format. The lambda keeps its
    // own copy of the bytes for the worker thread.
    startDocumentRead([bytes, format](const DocumentReader::Options& options) {
        return DocumentReader::read(bytes, format, options);
    });
}

// Files and raw data differ only in the read function passed in. As in scanImage, a request made
// during a running read is dropped.
void QRScannerVC::startDocumentRead(
    const std::function<DocumentReader::Result(const DocumentReader::Options&)>& read)
{
    if (m_imageRead.isRunning() || m_documentRead.isRunning())
        return;
    loadViewIfNeeded();
    m_pictureOpened = true;
    leaveStillImage();
    stopScanning();
    m_codeRead = false;
    showMessage(Strings::text("t_scan_reading_document"));
    // options.cancel is a plain pointer, so the worker holds its own copy of the shared_ptr. That
    // keeps the flag alive until the read ends, even if this member is replaced or destroyed
    // meanwhile.
    m_documentCancel = std::make_shared<std::atomic<bool>>(false);
    m_documentRead.setFuture(QtConcurrent::run([read, cancel = m_documentCancel] {
        DocumentReader::Options options;
        options.keepPictures = true;
        options.cancel = cancel.get();
        return read(options);
    }));
}

void QRScannerVC::finishDocumentRead(const DocumentReader::Result& result)
{
    m_documentPages.clear();
    m_documentPageCount = result.pageCount;
    int found = 0;
    for (const DocumentReader::Page& page : result.pages) {
        DocumentPage shown;
        shown.number = page.number;
        shown.picture = page.picture;
        // Corners come in units of page.size but are marked on the picture, which may have another
        // size. With a page 2000 wide and a picture 1000 wide the scale is 0.5, so a corner at
        // 600, 400 lands on 300, 200. A page width of zero gives 1 instead of a division by zero.
        const qreal scale =
            page.size.width() > 0 ? qreal(page.picture.width()) / page.size.width() : 1;
        for (const CodeReader::FoundCode& code : page.codes) {
            if (!code.text)
                continue;
            MachineReadableCodeObject object;
            object.type = code.symbology;
            object.stringValue = code.text;
            for (size_t i = 0; i < 4; ++i)
                object.corners[i] = QPointF(code.corners[i]) * scale;
            shown.codes.append(object);
        }
        found += int(shown.codes.size());
        // Pages without codes are skipped, so an index into m_documentPages is not a page number:
        // with codes on pages 3 and 7 of ten, index 0 is page 3 and index 1 is page 7.
        if (!shown.codes.isEmpty() && !shown.picture.isNull())
            m_documentPages.append(shown);
    }
    emit documentScanned(found);
    if (!result.ok() || m_documentPages.isEmpty()) {
        if (!result.ok())
            qWarning().noquote()
                << QStringLiteral("Cannot read the document: %1").arg(result.error);
        const QString text =
            !result.ok() ? Strings::text("t_scan_unreadable_document").arg(result.error)
                         : QStringList(QStringList{Strings::text("t_scan_no_code")} + result.notes)
                               .join(QLatin1Char('\n'));
        leaveStillImage();
        showMessage(text, 6000);
        resetFrameView();
        startScanning();
        return;
    }
    showDocumentPage(0);
    // The notes are added to the prompt offerCodes has just shown. When a single code was taken at
    // once there is no picker, and the message is left alone.
    if (m_picker && !result.notes.isEmpty())
        showMessage(QStringList(QStringList{message()} + result.notes).join(QLatin1Char('\n')));
}

void QRScannerVC::showDocumentPage(int index)
{
    // stepDocument relies on this check: a step past either end does nothing.
    if (index < 0 || index >= m_documentPages.size())
        return;
    m_documentIndex = index;
    const DocumentPage& page = m_documentPages.at(index);
    if (m_picker) {
        m_picker->deleteLater();
        m_picker = nullptr;
    }
    stopScanning();
    m_codeRead = false;
    ensurePictureViews();
    // The stepper first: the page is laid out below it.
    m_pageStepper->setPage(page.number, m_documentPageCount, index > 0,
                           index + 1 < m_documentPages.size());
    // Counted over the whole document, so a page with one code out of several still offers a
    // choice instead of taking it at once.
    int total = 0;
    for (const DocumentPage& each : m_documentPages)
        total += int(each.codes.size());
    // Depends on the pages of the document, not on those kept: two codes on one page of five show
    // the stepper, with no page to go to either way.
    m_pageStepperBackground->setVisible(total > 1 && m_documentPageCount > 1);
    layoutStillArea();
    m_videoPreviewLayer->setStillImage(page.picture);
    removePulse();
    resetFrameView();
    emit imageScanned(int(page.codes.size()));
    if (total == 1) {
        // One code in the whole document: taken at once, as from an image.
        m_frameScanner->setActive(true);
        captureOutput(MetadataDelivery{page.codes, page.picture.size(), 0});
        return;
    }
    // Several: the page's codes are offered, and the stepper leads to the other pages.
    offerCodes(page.picture, page.codes);
}

int QRScannerVC::documentPage() const
{
    return m_documentIndex >= 0 && m_documentIndex < m_documentPages.size()
               ? m_documentPages.at(m_documentIndex).number
               : 0;
}

void QRScannerVC::stepDocument(int direction)
{
    if (m_documentIndex < 0 || !m_picker)
        return;
    showDocumentPage(m_documentIndex + direction);
}

// Forgets the pages and hides the stepper but leaves the picture and the picker alone;
// leaveStillImage is the one that clears those too.
void QRScannerVC::leaveDocument()
{
    m_documentPages.clear();
    m_documentIndex = -1;
    if (m_pageStepperBackground)
        m_pageStepperBackground->hide();
}

void QRScannerVC::leaveStillImage()
{
    // Deleted later, because this also runs from the picker's own cancelled signal, where deleting
    // the sender at once would pull it away under its own code.
    if (m_picker) {
        m_picker->deleteLater();
        m_picker = nullptr;
    }
    m_pickable.clear();
    leaveDocument();
    if (!m_configured) {
        // No camera behind the picture: back to the words and the image actions, not a
        // frame over black.
        removePulse();
        delete m_qrCodeFrameView.data();
        // Later: this may run inside the camera's own signal (errorOccurred).
        if (m_videoPreviewLayer) {
            // Deletion waits for the event loop, so the view is first cut off from its frames and
            // hidden, and the member is cleared so that later checks find no preview.
            m_videoPreviewLayer->setFrames(nullptr);
            m_videoPreviewLayer->hide();
            m_videoPreviewLayer->deleteLater();
            m_videoPreviewLayer = nullptr;
        }
        return;
    }
    if (m_qrCodeFrameView)
        m_qrCodeFrameView->show();
    if (m_videoPreviewLayer)
        m_videoPreviewLayer->clearStillImage();
}

void QRScannerVC::pasteImage()
{
    const QMimeData* data = QApplication::clipboard()->mimeData();
    // One clipboard may hold the same content in several forms. Document data goes before a ready
    // picture, and a picture before a file name; dropEvent keeps the same order.
    if (const auto document = documentData(data)) {
        scanDocument(document->first, document->second);
        return;
    }
    if (data && data->hasImage()) {
        scanImage(qvariant_cast<QImage>(data->imageData()));
        return;
    }
    const QString file = localFile(data);
    if (!file.isEmpty()) {
        scanImageFile(file);
        return;
    }
    showMessage(Strings::text("t_scan_clipboard_empty"), 4000);
}

void QRScannerVC::openImage()
{
    QStringList patterns;
    for (const QByteArray& format : QImageReader::supportedImageFormats())
        patterns.append(QStringLiteral("*.") + QString::fromLatin1(format));
    const QStringList documents{QStringLiteral("*.pdf"), QStringLiteral("*.svg")};
    const auto filter = [](const char* key, const QStringList& list) {
        return Strings::text(key) + QStringLiteral(" (") + list.join(QLatin1Char(' ')) +
               QLatin1Char(')');
    };
    QStringList all = patterns;
    // Where Qt has its SVG image plugin, *.svg is already among the image patterns, so it is added
    // only if absent.
    for (const QString& pattern : documents) {
        if (!all.contains(pattern))
            all.append(pattern);
    }
    // The pictures folder the desktop names (XDG), where there is one; else the home folder,
    // never a folder that is not there (the dialog would type its name as the file's).
    QString folder = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        folder = QDir::homePath();
    auto* sheet = new OpenFileSheet(Strings::text("b_scan_open_image"), folder,
                                    {filter("t_scan_images_documents", all),
                                     filter("t_scan_images", patterns),
                                     filter("t_scan_documents", documents)},
                                    this);
    sheet->dialog()->setObjectName(QStringLiteral("openImageDialog"));
    connect(sheet, &OpenFileSheet::fileChosen, this, &QRScannerVC::scanImageFile);
    sheet->presentOver(this);
}

void QRScannerVC::scanScreen()
{
    if (!m_screenCapture)
        m_screenCapture = new ScreenCapture(this);
    QPointer<QRScannerVC> self(this);
    // Our own window would cover what the user wants to read: it steps aside for the grab.
    QWidget* top = window();
    const bool hide = top && top->isVisible();
    if (hide)
        top->hide();
    // The 300 ms give the desktop time to take the window off the screen before the grab. With
    // nothing to hide, the capture still waits for the next turn of the event loop.
    QTimer::singleShot(hide ? 300 : 0, this, [this, top, hide] {
        m_screenCapture->capture([this, top, hide](const QImage& image, const QString& error) {
            // The window comes back before the result is looked at, so it returns after a failed
            // grab too and the error can be seen.
            if (hide && top)
                top->show();
            if (image.isNull()) {
                showMessage(error, 4000);
                return;
            }
            scanImage(image);
        });
    });
}

void QRScannerVC::dragEnterEvent(QDragEnterEvent* event)
{
    const QMimeData* data = event->mimeData();
    // Accepts the three kinds of data dropEvent handles. Qt delivers no drop for a drag refused
    // here, so the two have to change together.
    if (data && (data->hasImage() || documentData(data) || !localFile(data).isEmpty()))
        event->acceptProposedAction();
}

void QRScannerVC::dropEvent(QDropEvent* event)
{
    const QMimeData* data = event->mimeData();
    if (const auto document = documentData(data)) {
        event->acceptProposedAction();
        scanDocument(document->first, document->second);
        return;
    }
    if (data && data->hasImage()) {
        event->acceptProposedAction();
        scanImage(qvariant_cast<QImage>(data->imageData()));
        return;
    }
    const QString file = localFile(data);
    if (!file.isEmpty()) {
        event->acceptProposedAction();
        scanImageFile(file);
    }
}
