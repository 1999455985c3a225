/*
 * Puts a code page on screen for a test and records the feedback it gives. The recorder replaces
 * shared presentation, link and haptic hooks while it lives; the host builds the window, presents
 * the page and drives its table. Neither knows of the other, so a recorder has to exist before the
 * action whose feedback a test wants to see.
 */
#pragma once

// A code page on screen as the application shows it: a window, a root screen, and the page
// presented over it in its own navigation stack. Alerts and toasts are recorded instead of
// shown, haptic signals too, and addresses are never handed to the desktop.

#include "Controllers/LinkOpener.h"
#include "Controllers/QRCodeTVC.h"
#include "Controllers/QRNavigationController.h"
#include "Kit/Animation/Animator.h"
#include "Kit/Navigation/AppWindow.h"
#include "Kit/Popups/AlertController.h"
#include "Kit/Popups/Toast.h"
#include "Kit/Table/TableView.h"
#include "Managers/MBHapticManager.h"
#include "fakes/Platform/RecordingHapticFeedback.h"

#include <QPointer>
#include <QTest>
#include <memory>

// Alerts, toasts, haptics and opened addresses of one test.
struct FeedbackRecorder
{
    QList<QPointer<AlertController>> alerts;
    QStringList toasts; // "title|subtitle|emoji"
    QList<QUrl> opened;
    std::shared_ptr<RecordingHapticFeedback> haptics = std::make_shared<RecordingHapticFeedback>();

    // The hooks are shared and capture this object, so recorders must not overlap: a second takes
    // over the first one's hooks, and its end clears them for both.
    FeedbackRecorder()
    {
        AlertController::setPresentationHook([this](AlertController* alert) { alerts << alert; });
        Toast::setPresentationHook([this](Toast* toast) {
            toasts << toast->title() + QLatin1Char('|') + toast->subtitle() + QLatin1Char('|') +
                          toast->emoji();
        });
        setURLOpenHandler([this](const QUrl& url) {
            opened << url;
            // Answers that the address was opened, so the caller goes on as after a success.
            return true;
        });
        MBHapticManager::shared().setHapticOff(false);
        MBHapticManager::shared().setFeedback(haptics);
        // Cleared last, so that only signals given after the set-up count.
        haptics->events.clear();
    }
    ~FeedbackRecorder()
    {
        AlertController::setPresentationHook({});
        Toast::setPresentationHook({});
        setURLOpenHandler({});
        MBHapticManager::shared().setFeedback(std::make_shared<SilentHapticFeedback>());
        // An alert already destroyed left a null pointer here, and deleting null does nothing.
        for (const auto& alert : alerts)
            delete alert.data();
    }
    AlertController* lastAlert() const { return alerts.isEmpty() ? nullptr : alerts.last(); }
    // The haptic signals given, without the preparations.
    QStringList hapticSignals() const
    {
        QStringList list = haptics->events;
        list.removeAll(QStringLiteral("prepare"));
        return list;
    }
};

class CodePageHost
{
public:
    CodePageHost(const std::shared_ptr<Code>& code, QRCodeTVCMode mode,
                 const QSize& size = AppWindow::defaultSize)
    {
        Animator::setInstant(true);
        root = new ViewController;
        window.setRootViewController(root);
        window.resize(size);
        window.show();
        page = new QRCodeTVC;
        page->setCode(code);
        page->setMode(mode);
        navigation = new QRNavigationController(page);
        root->present(navigation, false);
        settle();
    }

    // Lets queued work (layouts, deferred deletes) run.
    static void settle()
    {
        // One round can queue work for the next, hence three. Deferred deletes are sent explicitly
        // because processEvents() alone does not run them here.
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::processEvents();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }

    bool isPageShown() const
    {
        // The pointer turns null once the controller is destroyed; until then the window's list
        // decides.
        return navigation && window.presentedViewControllers().contains(navigation.data());
    }
    TableView* table() const { return page->tableView(); }
    int rows(QRCodeSection section) const { return table()->numberOfRows(int(section)); }
    template<typename Cell = TableViewCell> Cell* cell(QRCodeSection section, int row = 0) const
    {
        const IndexPath path{int(section), row};
        // Scrolled without animation and laid out first, so that a row outside the visible part
        // can have a cell; null when the cell is not a `Cell`.
        table()->scrollToRow(path, TableView::ScrollPosition::None, false);
        table()->layoutIfNeeded();
        return qobject_cast<Cell*>(table()->cellForRow(path));
    }
    void tapRow(QRCodeSection section, int row = 0)
    {
        // Calls the page's handler directly, so the row need not be visible, but the page must
        // still exist.
        page->didSelectRow(table(), {int(section), row});
    }

    AppWindow window;
    ViewController* root = nullptr;
    QPointer<QRCodeTVC> page;
    QPointer<QRNavigationController> navigation;
};
