/*
 * Asks for access to a capability and remembers the answer, and opens the page where answers are
 * changed. The shared Permissions state decides the path: a settled state is reported at once, and
 * only an undetermined one leads to the alert, whose buttons store the new state before reporting
 * it.
 */
#include "Controllers/PermissionPrompt.h"

#include "Controllers/QRNavigationController.h"
#include "Kit/Navigation/Storyboard.h"
#include "Kit/Navigation/TopViewController.h"
#include "Kit/Popups/AlertController.h"
#include "Platform/ContactStore.h"
#include "Platform/Strings.h"

#include <QPointer>

// Contacts leaves the switch for the final return, which gives the function a result on every
// path.
QString accessQuestionTitle(Permissions::Capability capability)
{
    switch (capability) {
    case Permissions::Capability::Camera:
        return Strings::text("t_allow_camera");
    case Permissions::Capability::Location:
        return Strings::text("t_allow_location");
    case Permissions::Capability::Contacts:
        break;
    }
    return Strings::text("t_allow_contacts");
}

QString accessQuestionMessage(Permissions::Capability capability)
{
    switch (capability) {
    case Permissions::Capability::Camera:
        return Strings::text("msg_allow_camera");
    case Permissions::Capability::Location:
        return Strings::text("msg_allow_location");
    case Permissions::Capability::Contacts:
        break;
    }
    const ContactStore& store = ContactStore::shared();
    // The contacts question names the place where contacts are saved: the Evolution Data Server,
    // or the folder described by the store.
    const QString where = store.backend() == ContactStore::Backend::EvolutionDataServer
                              ? Strings::text("t_contacts_eds")
                              : Strings::text("t_contacts_folder_named").arg(store.description());
    return Strings::text("msg_allow_contacts").arg(where);
}

// The callback may run before this function returns, when the state is already settled, or later
// from a button, so callers must be ready for both. It may also be empty.
void requestAccess(Permissions::Capability capability, QWidget* presenter,
                   const std::function<void(bool granted)>& done)
{
    Permissions& permissions = Permissions::shared();
    switch (permissions.state(capability)) {
    case Permissions::State::Authorized:
        if (done)
            done(true);
        return;
    case Permissions::State::Denied:
        if (done)
            done(false);
        return;
    case Permissions::State::NotDetermined:
        break;
    }

    // Stores the answer before calling back, so that the callback already sees the new state. The
    // lambda holds copies, since the buttons may be pressed after the caller's own objects are
    // gone.
    const auto answer = [capability, done](bool granted) {
        Permissions::shared().setState(capability, granted ? Permissions::State::Authorized
                                                           : Permissions::State::Denied);
        if (done)
            done(granted);
    };
    auto* alert = new AlertController(accessQuestionTitle(capability),
                                      accessQuestionMessage(capability), presenter);
    alert->addAction(AlertAction(Strings::text("b_dont_allow"), AlertAction::Style::Cancel,
                                 [answer] { answer(false); }));
    alert->addAction(AlertAction(Strings::text("b_allow"), AlertAction::Style::Default,
                                 [answer] { answer(true); }));
    alert->present(presenter);
}

// Finds the screen by walking up from the presenter, which may itself be that screen. With a null
// presenter, or none found on the way, the top screen is used.
void openPermissionsPage(QWidget* presenter)
{
    ViewController* over = nullptr;
    for (QWidget* widget = presenter; widget && !over; widget = widget->parentWidget())
        over = qobject_cast<ViewController*>(widget);
    if (!over)
        over = topViewController();
    ViewController* page =
        Storyboard::main().instantiateViewController(QStringLiteral("QRPermissionsTVC"));
    // Either pointer may be null here. The page has no owner yet, so it is deleted when there is
    // no screen to show it; deleting null does nothing.
    if (!over || !page) {
        delete page;
        return;
    }
    // Present over whatever is already presented, as a sheet of its own.
    while (over->presentedViewController())
        over = over->presentedViewController();
    over->present(new QRNavigationController(page), true);
}
