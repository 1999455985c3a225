/*
 * Turns a list of codes into plain text, CSV or JSON and hands it to the clipboard, a file the
 * user picks or the share sheet. Both kinds of file pass through writeFile, whose result is an
 * error text that is empty on success; callers test for that and show an alert otherwise. An empty
 * list ends the copy, export and share actions before anything is shown or written.
 */
#include "Controllers/QRCodeBatchActions.h"

#include "Kit/Popups/AlertController.h"
#include "Kit/Popups/SharePresenter.h"
#include "Managers/CodeArchive.h"
#include "Managers/CodeBatch.h"
#include "Managers/MBHapticManager.h"
#include "Platform/AppPaths.h"
#include "Platform/Clock.h"
#include "Platform/Strings.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFileDialog>
#include <QSaveFile>
#include <QStandardPaths>

namespace {

// Largest unit first and free of colons, so the names sort by time and are valid file names. Two
// files made within the same second get the same name.
QString stamp()
{
    return Clock::now().toString(QStringLiteral("yyyy-MM-dd-HHmmss"));
}

QString writeFile(const QString& path, const QByteArray& bytes)
{
    // Written aside and renamed over the file: a failure leaves no half file.
    QSaveFile file(path);
    // Stops at the first step that fails. A short write skips the commit, so a file already at the
    // path keeps its old content. The fallback text matters because an empty result would mean
    // success.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        return file.errorString().isEmpty() ? QStringLiteral("cannot write %1").arg(path)
                                            : file.errorString();
    return {};
}

} // namespace

void QRCodeBatchActions::copyTexts(const CodeQuery::Codes& codes)
{
    if (codes.isEmpty())
        return;
    QApplication::clipboard()->setText(CodeBatch::texts(codes));
    MBHapticManager::shared().warning(0);
}

QString QRCodeBatchActions::writeExport(const CodeQuery::Codes& codes, Format format,
                                        const QString& path)
{
    return writeFile(path, format == Format::Csv ? CodeArchive::toCsv(codes)
                                                 : CodeArchive::toJsonArray(codes));
}

void QRCodeBatchActions::exportCodes(const CodeQuery::Codes& codes, Format format,
                                     QWidget* presenter)
{
    if (codes.isEmpty())
        return;
    const bool csv = format == Format::Csv;
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    const QString name = QStringLiteral("glimmet-codes-%1.%2")
                             .arg(stamp(), csv ? QStringLiteral("csv") : QStringLiteral("json"));
    // open() returns at once, so the dialog lives on the heap and deletes itself when closed.
    auto* dialog =
        new QFileDialog(presenter, Strings::text(csv ? "b_export_csv" : "b_export_json"),
                        QDir(folder).filePath(name),
                        csv ? QStringLiteral("CSV (*.csv)") : QStringLiteral("JSON (*.json)"));
    dialog->setObjectName(QStringLiteral("exportDialog"));
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    // Typing "list" in a CSV export saves "list.csv".
    dialog->setDefaultSuffix(csv ? QStringLiteral("csv") : QStringLiteral("json"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // The codes are captured by value because the choice comes after this function has returned.
    // With presenter as the context object, the connection ends when presenter is destroyed.
    // Cancelling emits no fileSelected, so nothing is written.
    QObject::connect(dialog, &QFileDialog::fileSelected, presenter,
                     [codes, format, presenter](const QString& path) {
                         const QString error = writeExport(codes, format, path);
                         if (!error.isEmpty())
                             AlertController::showError(
                                 presenter, Strings::text("t_export_failed").arg(path, error));
                         else
                             MBHapticManager::shared().warning(0);
                     });
    dialog->open();
}

QString QRCodeBatchActions::writeTextFile(const CodeQuery::Codes& codes, QString* error)
{
    const QString folder = AppPaths::filePath(QStringLiteral("shared"));
    // mkpath also succeeds when the folder is already there.
    if (!QDir().mkpath(folder)) {
        if (error)
            *error = QStringLiteral("cannot make %1").arg(folder);
        return {};
    }
    const QString path = QDir(folder).filePath(QStringLiteral("glimmet-codes-%1.txt").arg(stamp()));
    const QString why = writeFile(path, CodeBatch::texts(codes).toUtf8() + '\n');
    if (!why.isEmpty()) {
        if (error)
            *error = why;
        return {};
    }
    return path;
}

void QRCodeBatchActions::shareAsTextFile(const CodeQuery::Codes& codes, QWidget* presenter)
{
    if (codes.isEmpty())
        return;
    QString error;
    const QString path = writeTextFile(codes, &error);
    if (path.isEmpty()) {
        AlertController::showError(presenter, error);
        return;
    }
    // What is shared is the file's URL, so the file has to stay in place after this call; it is
    // not removed here.
    SharePresenter::share(ShareItem::fromUrl(QUrl::fromLocalFile(path)), presenter);
}
