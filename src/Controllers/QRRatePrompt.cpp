/*
 * Puts up a popup with two buttons from a zero-delay timer, so requestReview returns before
 * anything is shown. One button opens the address held in the settings, the other has no handler
 * of its own.
 */
#include "Controllers/QRRatePrompt.h"

#include "Controllers/LinkOpener.h"
#include "Kit/Navigation/TopViewController.h"
#include "Kit/Navigation/ViewController.h"
#include "Kit/Popups/AlertController.h"
#include "Platform/Settings.h"
#include "Platform/Strings.h"

#include <QPointer>
#include <QTimer>
#include <QUrl>

void QRRatePrompt::requestReview(ViewController* presenter)
{
    // The list asks while it loads, before its window is on screen: show the popup after.
    QPointer<ViewController> guard(presenter);
    QTimer::singleShot(0, [guard] {
        // The presenter may be gone when the timer fires. The guard is then null and the top view
        // controller takes its place.
        QWidget* over = guard ? static_cast<QWidget*>(guard.data()) : topViewController();
        if (!over)
            return;
        auto* alert = new AlertController(Strings::text("t_rate_prompt"),
                                          Strings::text("msg_rate_prompt"), over);
        alert->addAction(AlertAction(Strings::text("b_rate"), AlertAction::Style::Default, [] {
            openURL(QUrl(Settings::shared().text(Settings::Key::StorePage)), nullptr,
                    LinkPolicy::Source::StorePage);
        }));
        alert->addAction(AlertAction(Strings::text("b_not_now"), AlertAction::Style::Cancel));
        alert->present(over, true);
    });
}
