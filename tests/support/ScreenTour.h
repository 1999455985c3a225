/*
 * Opens the application's main window and drives it from screen to screen. A routine of App
 * selects a tab, triggers the action that leads onward, lets settle() run what was queued, and
 * returns what shownScreen() then finds. Where a routine casts that result to the class it
 * expects, null means another screen came up. Routines that need a stored code save a new one
 * through savedCode(), so saved codes pile up over a tour. The constructor also sets process-wide
 * state, the animation mode and the permissions, which outlives the App.
 */
#pragma once

// Glimmet's window with its main tabs, and every screen a person can reach from there,
// opened the way the person would: for the tests that go over every screen (Escape, the
// walk at phone sizes).

#include "App/MainStoryboard.h"
#include "Controllers/CodeScreen.h"
#include "Controllers/QRCodeAction.h"
#include "Controllers/QRCodeCustomizeSection.h"
#include "Controllers/QRCodeCustomizeTVC.h"
#include "Controllers/QRCodeListTVC.h"
#include "Controllers/QRCodeTVC.h"
#include "Controllers/QRSettingsTVC.h"
#include "Controllers/QRTabBarController.h"
#include "Extensions/CodeText.h"
#include "Kit/Animation/Animator.h"
#include "Kit/Controls/ColorPickerViewController.h"
#include "Kit/Navigation/AppWindow.h"
#include "Kit/Navigation/NavigationController.h"
#include "Kit/Navigation/Storyboard.h"
#include "Kit/Navigation/TabBarController.h"
#include "Kit/Table/TableView.h"
#include "Model/AMCoreData.h"
#include "Model/Code.h"
#include "Platform/Permissions.h"

#include <QPointer>
#include <QTest>
#include <functional>

namespace ScreenTour {

// Lets queued work (layouts, deferred deletes) run.
inline void settle()
{
    // One round can queue work for the next, such as a layout that posts another, hence several.
    // Deferred deletes are sent explicitly because processEvents() may leave them pending when no
    // event loop is running.
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// The screen the user sees: the top presentation, down through its tabs and stacks.
inline ViewController* shownScreen(const AppWindow& window)
{
    // The last presentation is taken as the topmost and hides the root controller, tabs included.
    const QList<ViewController*> presented = window.presentedViewControllers();
    ViewController* screen = presented.isEmpty() ? window.rootViewController() : presented.last();
    // Containers nest, for example tabs, then a navigation, then a page, so the descent repeats
    // until it meets a screen that is neither. An empty container is returned itself. A null
    // screen fails both casts and comes back as null.
    for (;;) {
        if (auto* navigation = qobject_cast<NavigationController*>(screen)) {
            if (!navigation->topViewController())
                return screen;
            screen = navigation->topViewController();
        } else if (auto* tabs = qobject_cast<TabBarController*>(screen)) {
            if (!tabs->selectedViewController())
                return screen;
            screen = tabs->selectedViewController();
        } else {
            return screen;
        }
    }
}

// Inserts a code into the shared context, fills it by parsing `text`, and saves it. The fixed
// timestamp keeps the result independent of the clock.
inline std::shared_ptr<Code> savedCode(const QString& text, QRCodeType type = QRCodeType::qr,
                                       bool own = false)
{
    auto code = AMCoreData::context()->insert<Code>();
    CodeText::fillFromText(*code, text, type);
    code->setIsOwn(own);
    code->setTimestamp(1700000000);
    code->save();
    return code;
}

struct App
{
    AppWindow window;
    QPointer<QRTabBarController> tabs;

    explicit App(const QSize& size)
    {
        // Must precede the first screen: settle() waits for no timer, so transitions have to
        // finish at once.
        Animator::setInstant(true);
        MainStoryboard::registerScreens();
        // Nothing asks: the scanner and the contacts open at once.
        Permissions::shared().setState(Permissions::Capability::Camera,
                                       Permissions::State::Authorized);
        Permissions::shared().setState(Permissions::Capability::Contacts,
                                       Permissions::State::Authorized);
        Permissions::shared().setState(Permissions::Capability::Location,
                                       Permissions::State::Denied);
        // Looks "Main" up by name, so registerScreens() has to run before it. The tab routines use
        // `tabs` without a check and rely on this cast succeeding.
        tabs = qobject_cast<QRTabBarController*>(
            Storyboard::main().instantiateViewController(QStringLiteral("Main")));
        window.setRootViewController(tabs);
        window.resize(size);
        window.show();
        settle();
    }

    ViewController* shown() const { return shownScreen(window); }

    // Takes the first controller of the tab's stack, not the top one, so pushed pages don't
    // matter. Null if the tab is no navigation or its root is another class; `index` must be in
    // range.
    template<typename Screen> Screen* tabRoot(int index) const
    {
        auto* navigation = qobject_cast<NavigationController*>(tabs->viewControllers().at(index));
        return navigation ? qobject_cast<Screen*>(navigation->viewControllers().first()) : nullptr;
    }

    // Returns what is visible afterwards, which need not be the tab's root: pages pushed earlier
    // or a presentation come first.
    ViewController* tab(int index)
    {
        tabs->setSelectedIndex(index);
        settle();
        return shown();
    }

    // The code's page, opened from the list as a tap on its card does.
    QRCodeTVC* viewCode(const std::shared_ptr<Code>& code)
    {
        tab(0);
        tabRoot<QRCodeListTVC>(0)->openCode(code);
        settle();
        return qobject_cast<QRCodeTVC*>(shown());
    }

    QRCodeTVC* newCode()
    {
        tab(0);
        tabs->onButtonCreate();
        settle();
        return qobject_cast<QRCodeTVC*>(shown());
    }

    // Saves a fresh code on each call, then runs the customize action on its page.
    QRCodeCustomizeTVC* styleEditor()
    {
        QRCodeTVC* page = viewCode(savedCode(QStringLiteral("https://example.org/tour")));
        if (!page)
            return nullptr;
        page->runAction(QRCodeAction::customize);
        settle();
        return qobject_cast<QRCodeCustomizeTVC*>(shown());
    }

    ColorPickerViewController* colorPicker()
    {
        QRCodeCustomizeTVC* editor = styleEditor();
        if (!editor)
            return nullptr;
        // Calls the selection handler directly, as a click on the first row of the foreground
        // section would.
        editor->didSelectRow(editor->tableView(), {int(QRCodeCustomizeSection::foreground), 0});
        settle();
        return qobject_cast<ColorPickerViewController*>(shown());
    }

    ViewController* addressEditor()
    {
        QRCodeTVC* page = newCode();
        if (!page)
            return nullptr;
        // The new page's code becomes a contact before the address editor gets to see it.
        CodeText::fillFromText(*page->code(),
                               QStringLiteral("BEGIN:VCARD\nVERSION:3.0\nFN:Ada\nEND:VCARD"),
                               QRCodeType::qr);
        ViewController* editor =
            Storyboard::main().instantiateViewController(QStringLiteral("QRCodeAddressTVC"));
        if (auto* screen = dynamic_cast<CodeScreen*>(editor)) {
            // Code and mode are handed over before the push, so the editor already has them when
            // it is shown.
            screen->setCode(page->code());
            screen->setMode(QRCodeTVCMode::add);
        }
        page->navigationController()->pushViewController(editor, true);
        settle();
        return shown();
    }

    ViewController* permissions()
    {
        // Null when the settings tab has something else on top of its root.
        auto* settings = qobject_cast<QRSettingsTVC*>(tab(4));
        if (!settings)
            return nullptr;
        settings->didSelectRow(settings->tableView(),
                               {QRSettingsTVC::privacy, QRSettingsTVC::permissions});
        settle();
        return shown();
    }

    ViewController* scanner()
    {
        tab(0);
        tabs->onButtonScan();
        settle();
        return shown();
    }

    ViewController* contactPicker()
    {
        // The type is spelled out only to reach the last argument, which marks the code as the
        // user's own.
        QRCodeTVC* page = viewCode(savedCode(
            QStringLiteral("BEGIN:VCARD\nVERSION:3.0\nFN:Ada Lovelace\nTEL:+441234\nEND:VCARD"),
            QRCodeType::qr, true));
        if (!page)
            return nullptr;
        page->runAction(QRCodeAction::pickContact);
        settle();
        return shown();
    }
};

} // namespace ScreenTour
