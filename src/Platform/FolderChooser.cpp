/*
 * Hands out the portal-backed chooser, or null when no portal chooser is present.
 */
#include "Platform/FolderChooser.h"

#include "Platform/PortalFolderChooser.h"

std::unique_ptr<FolderChooser> FolderChooser::system(QObject* parent)
{
    if (!PortalFolderChooser::isPresent())
        return nullptr;
    return std::make_unique<PortalFolderChooser>(parent);
}
