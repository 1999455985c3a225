/*
 * Opens addresses by the decision of LinkPolicy: at once, after a question, or not at all.
 * openURL() asks the policy and ends in handToSystem(), which reports a failure on screen, while
 * openURLDirectly() skips both the policy and the report. Both send the address to the replaceable
 * handler if one is set, else to the desktop.
 */
#include "Controllers/LinkOpener.h"

#include "Controllers/Emoji.h"
#include "Kit/Navigation/NavigationController.h"
#include "Kit/Navigation/TopViewController.h"
#include "Kit/Navigation/ViewController.h"
#include "Kit/Popups/AlertController.h"
#include "Kit/Popups/Toast.h"
#include "Managers/LinkPolicy.h"
#include "Managers/MBHapticManager.h"
#include "Platform/Strings.h"

#include <QDesktopServices>
#include <QPointer>

namespace {

// Returned by reference, so setURLOpenHandler() can assign through it; the static inside is
// created on first use.
std::function<bool(const QUrl&)>& handler()
{
    static std::function<bool(const QUrl&)> current;
    return current;
}

ViewController* presenterOr(ViewController* presenter)
{
    return presenter ? presenter : topViewController();
}

// The question can outlive the screen that asked. The QPointer is then null, and the error alert
// goes to the top screen.
void handToSystem(const QUrl& url, QPointer<ViewController> presenter)
{
    const bool taken = handler() ? handler()(url) : QDesktopServices::openUrl(url);
    if (taken)
        return;
    // Without a program for the address nothing would happen on screen at all.
    MBHapticManager::shared().error();
    AlertController::showError(
        presenterOr(presenter),
        Strings::text("msg_cannot_open_link").arg(url.toDisplayString(QUrl::FullyDecoded)));
}

} // namespace

bool openURLDirectly(const QUrl& url)
{
    // QUrl accepts "example.com" as a valid relative address, so the scheme needs its own test.
    if (!url.isValid() || url.scheme().isEmpty())
        return false;
    return handler() ? handler()(url) : QDesktopServices::openUrl(url);
}

void setURLOpenHandler(std::function<bool(const QUrl&)> newHandler)
{
    handler() = std::move(newHandler);
}

void showInvalidLinkToast(ViewController* presenter)
{
    presenter = presenterOr(presenter);
    if (presenter) {
        // Prefers the navigation controller as the toast's host. With no screen at all, only the
        // haptic feedback remains.
        QWidget* host = presenter->navigationController()
                            ? static_cast<QWidget*>(presenter->navigationController())
                            : presenter;
        Toast::show(host, Strings::text("t_oops"), Strings::text("t_url_invalid"), Emoji::shrug());
    }
    MBHapticManager::shared().error();
}

void openURL(const QUrl& url, ViewController* presenter, LinkPolicy::Source source)
{
    switch (LinkPolicy::decide(url, source)) {
    case LinkPolicy::Decision::Open:
        handToSystem(url, presenter);
        return;
    case LinkPolicy::Decision::Refuse:
        showInvalidLinkToast(presenter);
        return;
    case LinkPolicy::Decision::Confirm:
        break;
    }
    // The whole address, so that the user sees which program it would start.
    auto* alert = new AlertController(Strings::text("t_open_link"),
                                      url.toString(QUrl::FullyEncoded), presenterOr(presenter));
    // Nothing is opened until this action runs; cancelling just closes the question.
    alert->addAction(AlertAction(
        Strings::text("b_open"), AlertAction::Style::Default,
        [url, asker = QPointer<ViewController>(presenter)] { handToSystem(url, asker); }));
    alert->addAction(AlertAction(Strings::text("b_cancel"), AlertAction::Style::Cancel));
    alert->present(presenterOr(presenter));
}
