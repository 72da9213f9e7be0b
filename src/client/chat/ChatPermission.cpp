/*
 * Each check builds on the one before and reads the present rights and settings at every call,
 * keeping no state.
 */
#include "client/chat/ChatPermission.h"

#include "controllers/ControllerManager.h"
#include "models/server/MasterServerConnection.h"

namespace CorvaneClient
{

bool HasChatRight()
{
    // With no controller manager the answer is no.
    return g_pControllerManager && (g_pControllerManager->GetMasterServerRights() & kRightChat) != 0;
}

bool HasChatPermission(const CControlSettings& settings)
{
    const bool allowed = settings.IsPublicChatAllowed() || g_pControllerManager->IsLocalUserOwnerOrPresenter();
    return allowed && HasChatRight();
}

bool HasPrivateChatPermission(const CControlSettings& settings)
{
    // Owning or presenting makes up only for public chat being off; with private chat off, the
    // owner is refused too.
    return HasChatPermission(settings) && settings.IsPrivateChatAllowed();
}

} // namespace CorvaneClient
