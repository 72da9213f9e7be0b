// Asks the conference server whether it offers a feature, such as chat.
#pragma once

#include "controllers/ControllerManager.h"
#include "controllers/server/SendMessageToServerController.h"
#include "foundation/Log.h"

namespace CorvaneClient
{

// Waits for the answer. Without one, the feature counts as off.
template <class Message>
bool QueryServerFeature(const CControllerManager& manager, const Message& query)
{
    Message answer;
    std::wstring error;
    if (manager.GetSendMessageToServerController()->SendMessageToServer(query, answer, error))
        return answer.enabled;
    LogTrace(L"%s", error);
    return false;
}

} // namespace CorvaneClient
