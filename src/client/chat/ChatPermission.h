// Who may chat: the account must carry the chat right, and public chat must be allowed in the meeting unless the
// local user owns it or presents.
#pragma once

#include "models/meeting/ControlSettings.h"

namespace CorvaneClient
{

bool HasChatRight();
bool HasChatPermission(const CControlSettings& settings);

// With the chat permission, also the owner's leave for private conversations.
bool HasPrivateChatPermission(const CControlSettings& settings);

} // namespace CorvaneClient
