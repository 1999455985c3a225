// The code page's actions: its bar items, the keyboard toolbar and the buttons of its rows.

#include "Controllers/Emoji.h"
#include "Controllers/LinkOpener.h"
#include "Controllers/QRCodeTVC.h"
#include "Controllers/QRLocationCapture.h"
#include "Controllers/QRMapVC.h"
#include "Extensions/CodeImages.h"
#include "Extensions/CodeSvg.h"
#include "Extensions/Payload.h"
#include "Extensions/WifiCode.h"
#include "Kit/Navigation/NavigationController.h"
#include "Kit/Navigation/Storyboard.h"
#include "Kit/Popups/AlertController.h"
#include "Kit/Popups/ShareSheetDialog.h"
#include "Kit/Popups/Toast.h"
#include "Managers/LinkPolicy.h"
#include "Managers/MBHapticManager.h"
#include "Managers/ScreenKeeper.h"
#include "Managers/WifiConnector.h"
#include "Model/AMCoreData.h"
#include "Model/Code.h"
#include "Platform/CalendarStore.h"
#include "Platform/Clock.h"
#include "Platform/PhoneShell.h"
#include "Platform/Strings.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStandardPaths>

// MARK: - Feedback

void QRCodeTVC::showError(const QString& message)
{
    AlertController::showError(this, message);
}

// The toast is hosted by the navigation controller when the page sits in one, and by the page
// itself otherwise. The cast gives both branches of the conditional the same pointer type.
void QRCodeTVC::showToast(const QString& title, const QString& subtitle, const QString& emoji)
{
    QWidget* host = navigationController() ? static_cast<QWidget*>(navigationController()) : this;
    Toast::show(host, title, subtitle, emoji);
}

// A false result means the error has already been shown, so callers simply return. After a true
// result they may dereference m_code without testing it again. m_code becomes null when the page
// deletes its record, in onCancel, in onDone or after a confirmed deletion.
bool QRCodeTVC::requireCode()
{
    if (m_code)
        return true;
    // The record is gone (deleted meanwhile): nothing to act on.
    showError(Strings::text("t_no_data"));
    return false;
}

// MARK: - Bar items

void QRCodeTVC::onTextFieldDone()
{
    // Taking the focus away ends the editing; the field then reports its text.
    if (QWidget* focused = QApplication::focusWidget(); focused && isAncestorOf(focused))
        focused->clearFocus();
}

void QRCodeTVC::onCancel()
{
    // Editing ends while m_code is still set, so a field's last report finds its record instead of
    // one already deleted.
    onTextFieldDone();
    // In view mode this block is skipped: the saved code stays and the page just closes.
    if (m_mode == QRCodeTVCMode::add && m_code) {
        AMCoreData::deleteObject(m_code, AMCoreData::context());
        // Dropping the reference marks the code as gone, so every later test of m_code in these
        // actions stops before touching the deleted record.
        m_code.reset();
    }
    MBHapticManager::shared().impact();
    dismiss(true);
}

// Ends in one of three ways: a text with a problem keeps the page open with an error, a text
// without one leads to the question whose Save button runs confirmedSave, and a code with no text
// is deleted and the page closed.
void QRCodeTVC::onDone()
{
    // A value still being typed belongs to what is saved.
    onTextFieldDone();
    // A text its symbology refuses is not saved: the user sees why and can mend it.
    if (const QString problem = m_code ? contentProblem(*m_code) : QString(); !problem.isEmpty()) {
        QString sentence = problem;
        // Indexing the first character is valid because this branch is entered with a non-empty
        // problem.
        sentence[0] = sentence[0].toUpper();
        showError(sentence);
        MBHapticManager::shared().error();
        return;
    }
    // The value is optional, so it is tested for presence before it is dereferenced. A missing
    // value and an empty one both go on to the deletion below.
    if (m_code && m_code->rawValue() && !m_code->rawValue()->isEmpty()) {
        auto* alert =
            new AlertController(::title(m_code->type()), Strings::text("msg_save_code"), this);
        // The button may be pressed after the page has been destroyed. The guarded pointer is null
        // by then and the handler does nothing.
        alert->addAction(AlertAction(Strings::text("b_save"), AlertAction::Style::Default,
                                     [page = QPointer<QRCodeTVC>(this)] {
                                         if (page)
                                             page->confirmedSave();
                                     }));
        // Cancel has no handler of its own: nothing is saved or deleted, and the user can go on
        // editing.
        alert->addAction(AlertAction(Strings::text("b_cancel"), AlertAction::Style::Cancel));
        alert->present(this);
        MBHapticManager::shared().impact();
        // Without this return a code with text would reach the deletion below.
        return;
    }
    if (m_code) {
        AMCoreData::deleteObject(m_code, AMCoreData::context());
        m_code.reset();
    }
    dismiss(true);
}

// Runs from the Save button of the question asked in onDone. The code is tested again because the
// page can have lost it between the question and the answer; then there is nothing to save and the
// page closes.
void QRCodeTVC::confirmedSave()
{
    if (!m_code) {
        dismiss(true);
        return;
    }
    // The place is attached before save(), so it is part of the record that gets stored. There is
    // no capture outside add mode or for a code that was not scanned.
    if (m_locationCapture)
        m_locationCapture->attachPlace(*m_code);
    // Zero stands for a code not dated yet. A code that already has a time, say 1700000000, keeps
    // it.
    if (m_code->timestamp() == 0)
        m_code->setTimestamp(Clock::secondsSince1970());
    m_code->save();
    dismiss(true);
}

void QRCodeTVC::onShare()
{
    onTextFieldDone();
    if (!m_code || !m_code->rawValue() || m_code->rawValue()->isEmpty()) {
        showError(Strings::text("t_no_data"));
        return;
    }
    CodeImages::Problem problem = CodeImages::Problem::None;
    // A trial drawing: the image is dropped and just the problem it reports is used, so a code
    // that cannot be drawn ends in a message instead of a share sheet. The picture that is shared
    // comes from shareImage below.
    CodeImages::codeImage(*m_code, &problem);
    if (problem != CodeImages::Problem::None) {
        showError(CodeSvg::problemText(problem));
        return;
    }
    MBHapticManager::shared().impact();
    presentShareSheet(CodeImages::shareImage(*m_code));
}

void QRCodeTVC::presentShareSheet(const QImage& image)
{
    const ShareItem item = ShareItem::fromImage(image);
    // A presenter of another kind takes the item as it is and shows its own interface, which
    // cannot be given the extra SVG action added below.
    if (!dynamic_cast<DialogSharePresenter*>(&SharePresenter::current())) {
        SharePresenter::share(item, this);
        return;
    }
    // The application's share sheet, with one more way out: the code as a vector drawing.
    auto* sheet = new ShareSheetDialog(item, this);
    // The action holds its own reference to the record, so the drawing can still be written if the
    // page has dropped m_code or is gone by the time the button is pressed.
    const std::shared_ptr<Code> code = m_code;
    sheet->addAction(
        Strings::text("b_save_svg"),
        [code, page = QPointer<QRCodeTVC>(this)] {
            const QString folder =
                QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
            QString path = QFileDialog::getSaveFileName(
                page ? page->window() : nullptr, Strings::text("b_save_svg"),
                QDir(folder).filePath(QStringLiteral("code.svg")), QStringLiteral("SVG (*.svg)"));
            // An empty path means that the file dialog was cancelled.
            if (path.isEmpty())
                return;
            // The extension is compared without regard to case: "code" becomes "code.svg" and
            // "code.SVG" stays, while "code.png" becomes "code.png.svg".
            if (!path.endsWith(QStringLiteral(".svg"), Qt::CaseInsensitive))
                path += QStringLiteral(".svg");
            // An empty string reports success; anything else is the message to show.
            const QString error = CodeSvg::save(*code, path);
            if (!error.isEmpty())
                AlertController::showError(page, error);
        },
        QStringLiteral("buttonSaveSvg"));
    sheet->presentOver(this);
}

// MARK: - Buttons

void QRCodeTVC::runAction(QRCodeAction action)
{
    // A value still being typed is reported first, so the action works on the text the user sees.
    onTextFieldDone();
    // There is no default case, so a compiler that checks switches over enumerations can point out
    // a newly added action that is not handled here.
    switch (action) {
    case QRCodeAction::copy:
        copyAction();
        return;
    case QRCodeAction::open:
        openAction();
        return;
    case QRCodeAction::saveContact:
        saveContact();
        return;
    case QRCodeAction::pickContact:
        pickContact();
        return;
    case QRCodeAction::customize:
        customizeAction();
        return;
    case QRCodeAction::showCode:
        showCodeAction();
        return;
    case QRCodeAction::delete_:
        deleteAction();
        return;
    case QRCodeAction::connect:
        connectAction();
        return;
    // These actions need the code's text parsed into its parts, so they share one method that
    // parses once and then tells them apart.
    case QRCodeAction::call:
    case QRCodeAction::sendMessage:
    case QRCodeAction::writeEmail:
    case QRCodeAction::openInMaps:
    case QRCodeAction::addToAuthenticator:
    case QRCodeAction::addToCalendar:
    case QRCodeAction::copyIban:
    case QRCodeAction::copyReference:
    case QRCodeAction::showOnMap:
        payloadAction(action);
        return;
    }
}

void QRCodeTVC::copyText(const QString& title, const QString& text)
{
    QApplication::clipboard()->setText(text);
    showToast(title, Strings::text("t_copied"), Emoji::okHand());
    MBHapticManager::shared().warning(0);
}

// The text is parsed afresh on each call, and as<T>() gives null when the payload is of another
// kind. A branch runs when both the kind and the action fit; any other pair falls through to the
// error at the end. For example, call on a code holding a GeoPoint matches no branch and shows
// t_no_data.
void QRCodeTVC::payloadAction(QRCodeAction action)
{
    if (!requireCode())
        return;
    const Payload payload = Payload::of(*m_code);
    // Dialers, messages, mail and map applications answer their addresses.
    const auto open = [this](const QString& address) { openURL(QUrl(address), this); };
    if (const auto* tel = payload.as<TelLink>(); tel && action == QRCodeAction::call)
        return open(tel->url());
    if (const auto* message = payload.as<TextMessage>();
        message && action == QRCodeAction::sendMessage)
        return open(message->url());
    if (const auto* email = payload.as<EmailMessage>(); email && action == QRCodeAction::writeEmail)
        return open(email->url());
    if (const auto* point = payload.as<GeoPoint>(); point && action == QRCodeAction::openInMaps)
        return open(point->url());
    // A GeoPoint serves two actions: openInMaps above hands its address to another application,
    // while this one shows the point on a map page inside this one.
    if (const auto* point = payload.as<GeoPoint>(); point && action == QRCodeAction::showOnMap) {
        auto* map = qobject_cast<QRMapVC*>(
            Storyboard::main().instantiateViewController(QStringLiteral("QRMapVC")));
        if (!map)
            return;
        // Code and place are set before the map is pushed, so it has both when it comes on screen.
        map->setCode(m_code);
        map->setPlace(MapCoordinate{point->latitude, point->longitude});
        if (NavigationController* navigation = navigationController())
            navigation->pushViewController(map, true);
        else
            present(map, true);
        return;
    }
    if (payload.as<OtpKey>() && action == QRCodeAction::addToAuthenticator) {
        // Straight to the desktop's handler: asking first would show the address, secret and
        // all.
        if (!openURLDirectly(QUrl(m_code->rawValue().value_or(QString()).trimmed())))
            showError(Strings::text("msg_no_authenticator"));
        return;
    }
    if (const auto* event = payload.as<CalendarEvent>();
        event && action == QRCodeAction::addToCalendar) {
        // Into the desktop's calendar where there is one, else into a calendar file.
        CalendarStore* calendar = CalendarStore::shared();
        if (!calendar) {
            saveCalendarFile(*event);
            return;
        }
        MBHapticManager::shared().impact();
        // The summary is copied because event points into the local payload, which no longer
        // exists when the callback runs after this method has returned.
        const QString summary = event->summary;
        CalendarStore::addInBackground(calendar, event->toICalendar(), this,
                                       [this, summary](bool added, const QString& error) {
                                           if (!added) {
                                               showError(error);
                                               MBHapticManager::shared().error();
                                               return;
                                           }
                                           showToast(Strings::text("t_event_added"), summary,
                                                     Emoji::party());
                                           MBHapticManager::shared().success();
                                       });
        return;
    }
    // The action is not part of this condition: an order with any action other than the two below
    // goes on to the error at the end.
    if (const auto* order = payload.as<PaymentOrder>()) {
        if (action == QRCodeAction::copyIban)
            return copyText(Strings::text("t_iban"), order->iban);
        // An order without a reference gives its free text instead: with an empty reference and
        // the text "Invoice 12", "Invoice 12" is copied.
        if (action == QRCodeAction::copyReference)
            return copyText(Strings::text("t_reference"),
                            order->reference.isEmpty() ? order->text : order->reference);
    }
    showError(Strings::text("t_no_data"));
}

// Derives a file name from the event's summary, finds one that is not taken yet and writes the
// event there. The outcome is told to the user either way, so the caller has nothing to check.
void QRCodeTVC::saveCalendarFile(const CalendarEvent& event)
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
    if (folder.isEmpty())
        folder = QStandardPaths::writableLocation(QStandardPaths::HomeLocation);
    QString name = event.summary;
    // Path separators, control characters and others that file systems may refuse become
    // underscores, so the summary cannot name another folder: "Lunch: A/B" turns into "Lunch_
    // A_B".
    name.replace(QRegularExpression(QStringLiteral(R"([/\\:*?"<>|\x00-\x1f])")),
                 QStringLiteral("_"));
    // Outer blanks go first, then the name is cut to 60 characters. A summary of blanks alone ends
    // up empty and is replaced by "event" below.
    name = name.trimmed().left(60);
    if (name.isEmpty())
        name = QStringLiteral("event");
    // The folder may not exist yet, and opening the file would not create it.
    QDir().mkpath(folder);
    QString path = QDir(folder).filePath(name + QStringLiteral(".ics"));
    // Numbering starts at 2 and stops at the first free name: if "event.ics" and "event (2).ics"
    // exist, the file becomes "event (3).ics".
    for (int n = 2; QFile::exists(path); ++n)
        path = QDir(folder).filePath(QStringLiteral("%1 (%2).ics").arg(name).arg(n));
    // QSaveFile writes to a temporary file and puts it in place on commit(), so a failed write
    // leaves no half-written calendar file under the final name.
    QSaveFile file(path);
    // The steps run in this order and stop at the first failure. Commit has to be tested too,
    // since errors in writing may not show until then.
    if (!file.open(QIODevice::WriteOnly) || file.write(event.toICalendar()) < 0 || !file.commit()) {
        // Both values go into one arg() call, which fills the places in a single pass, so a
        // percent sign in the path is not taken for a placeholder.
        showError(Strings::text("msg_event_not_saved")
                      .arg(QDir::toNativeSeparators(path), file.errorString()));
        MBHapticManager::shared().error();
        return;
    }
    showToast(Strings::text("t_event_saved"), QFileInfo(path).fileName(), Emoji::party());
    MBHapticManager::shared().success();
}

// A missing code or value is answered with a toast, not with the alert that requireCode would
// show, which is why that helper is not used here.
void QRCodeTVC::copyAction()
{
    if (!m_code || !m_code->rawValue()) {
        showToast(Strings::text("t_oops"), Strings::text("t_empty_data"), Emoji::shrug());
        MBHapticManager::shared().error();
        return;
    }
    QApplication::clipboard()->setText(*m_code->rawValue());
    showToast(::title(m_code->type()), Strings::text("t_copied"), Emoji::okHand());
    MBHapticManager::shared().warning(0);
}

// The password is read from the code's text, not from the cell. A text that does not parse, or a
// network without a password, leaves the clipboard as it was and shows nothing.
void QRCodeTVC::wifiPasswordCopyTapped(QRCellWifi*)
{
    const auto wifi = WifiCode::parse(m_code ? m_code->rawValue().value_or(QString()) : QString());
    if (!wifi || wifi->password.isEmpty())
        return;
    QApplication::clipboard()->setText(wifi->password);
    showToast(Strings::text("t_wifi_password"), Strings::text("t_copied"), Emoji::okHand());
    MBHapticManager::shared().warning(0);
}

void QRCodeTVC::connectAction()
{
    const auto wifi = WifiCode::parse(m_code ? m_code->rawValue().value_or(QString()) : QString());
    if (!wifi) {
        showError(Strings::text("t_no_data"));
        return;
    }
    // Parsing can succeed for a network that cannot be joined, so this is a separate test with a
    // reason of its own to show.
    if (!wifi->isSupported()) {
        showError(wifi->unsupportedReason());
        return;
    }
    if (m_joining)
        return;
    // Set after all the early returns, so that none of them can leave it on and block later taps.
    // The callback below clears it.
    m_joining = true;
    MBHapticManager::shared().impact();
    // A copy for the callback, since wifi is local to this method and the result may arrive after
    // it has returned.
    const QString name = wifi->ssid;
    WifiConnector::shared().join(
        wifi->network(), this,
        [this, name](NetworkManagerClient::Result result, const QString& detail) {
            // Cleared before the result is looked at, so Connect works again after a failure as
            // well as after a success.
            m_joining = false;
            if (result == NetworkManagerClient::Result::Connected) {
                showToast(NetworkManagerClient::resultText(result), name, Emoji::party());
                MBHapticManager::shared().success();
                return;
            }
            QString message = NetworkManagerClient::resultText(result);
            // The detail is added on a line of its own for a plain failure; the other results are
            // shown by their text alone.
            if (result == NetworkManagerClient::Result::Failed && !detail.isEmpty())
                message += QStringLiteral("\n") + detail;
            showError(message);
            MBHapticManager::shared().error();
        });
}

void QRCodeTVC::openAction()
{
    // Parsed as it stands: no scheme is added, and what is not an address is refused.
    const std::optional<QUrl> url =
        m_code ? LinkPolicy::parse(m_code->rawValue()) : std::optional<QUrl>();
    // Both a missing code and a text that LinkPolicy refuses arrive here without an address.
    if (!url) {
        showInvalidLinkToast(this);
        return;
    }
    openURL(*url, this);
}

void QRCodeTVC::customizeAction()
{
    if (!requireCode())
        return;
    pushScreen(QStringLiteral("QRCodeCustomizeTVC"));
}

// Deletes nothing itself: the record goes when the question is answered with Delete, and Cancel
// leaves page and code as they are.
void QRCodeTVC::deleteAction()
{
    if (!requireCode())
        return;
    auto* alert =
        new AlertController(Strings::text("b_delete"), Strings::text("msg_delete_code"), this);
    alert->addAction(AlertAction(Strings::text("b_delete"), AlertAction::Style::Destructive,
                                 [page = QPointer<QRCodeTVC>(this)] {
                                     if (!page)
                                         return;
                                     // The record may have been dropped while the question was
                                     // open. The page closes in either case.
                                     if (page->m_code) {
                                         AMCoreData::deleteObject(page->m_code,
                                                                  AMCoreData::context());
                                         page->m_code.reset();
                                     }
                                     page->dismiss(true);
                                 }));
    alert->addAction(AlertAction(Strings::text("b_cancel"), AlertAction::Style::Cancel));
    alert->present(this);
}

// Creates the screen with this identifier and hands it the code and mode before it is shown. It is
// pushed when the page is in a navigation and presented over the page otherwise. An identifier
// that yields no screen does nothing.
void QRCodeTVC::pushScreen(const QString& identifier)
{
    ViewController* screen = Storyboard::main().instantiateViewController(identifier);
    if (!screen)
        return;
    if (auto* map = qobject_cast<QRMapVC*>(screen))
        map->setCode(m_code);
    // CodeScreen is an interface beside the view controller classes, not one of their bases, so a
    // dynamic_cast is needed to find out whether this screen implements it.
    if (auto* codeScreen = dynamic_cast<CodeScreen*>(screen)) {
        codeScreen->setCode(m_code);
        codeScreen->setMode(m_mode);
    }
    if (NavigationController* navigation = navigationController())
        navigation->pushViewController(screen, true);
    else
        present(screen, true);
}

void QRCodeTVC::showCodeAction()
{
    // The guarded pointer is set while the view exists and turns null when it is destroyed, so a
    // second tap cannot stack another view and a later one opens it again.
    if (!requireCode() || m_fullScreenView)
        return;
    m_fullScreenView = QRCodeFullScreenView::showOver(window(), m_code);
    if (!m_fullScreenView)
        return;
    // The keeper goes with the view, and gives the screen back as it goes.
    auto* keeper = new ScreenKeeper(m_fullScreenView);
    keeper->start(PhoneShell::running());
    // The closed signal stops the keeper at once, without waiting for the view that owns it to be
    // destroyed.
    connect(m_fullScreenView, &QRCodeFullScreenView::closed, keeper, &ScreenKeeper::stop);
    MBHapticManager::shared().impact();
}
