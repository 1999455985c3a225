#include "Platform/OnScreenKeyboard.h"

#include "Platform/SqueekboardKeyboard.h"
#include "Platform/WaylandGlobals.h"

OnScreenKeyboard::~OnScreenKeyboard() = default;

bool OnScreenKeyboard::qtTextInputWorks()
{
    // Qt's Wayland plugin speaks text-input v1 and v2 and its own input-method protocol;
    // text-input v3 (phoc's only one) it speaks from 6.7 on.
    QStringList spoken{QStringLiteral("zwp_text_input_manager_v1"),
                       QStringLiteral("zwp_text_input_manager_v2"),
                       QStringLiteral("qt_text_input_method_manager_v1")};
#if QT_VERSION >= QT_VERSION_CHECK(6, 7, 0)
    spoken << QStringLiteral("zwp_text_input_manager_v3");
#endif
    const QStringList offered = WaylandGlobals::offered();
    for (const QString& name : spoken) {
        if (offered.contains(name))
            return true;
    }
    return false;
}

std::unique_ptr<OnScreenKeyboard> OnScreenKeyboard::forSession()
{
    if (qtTextInputWorks())
        return nullptr;
    // Asked for at each change, not once: the shell may start its keyboard after Glimmet.
    return std::make_unique<SqueekboardKeyboard>();
}
