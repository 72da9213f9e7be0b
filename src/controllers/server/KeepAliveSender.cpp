/*
 * Posts a keep-alive on construction and another at each tick of a repeating timer, but posts
 * nothing while the application is exiting or has no controllers.
 */
#include "controllers/server/KeepAliveSender.h"

#include "controllers/ControllerManager.h"
#include "controllers/server/PostMessageToServerController.h"
#include "protocol/SessionMessages.h"

namespace CorvaneClient
{

namespace
{

constexpr UINT kKeepAliveIntervalMs = 10000;

bool IsExiting(const CControllerManager& manager)
{
    return manager.IsExiting() || manager.GetApplicationState() == AppState::Exiting;
}

} // namespace

CKeepAliveSender::CKeepAliveSender()
{
    SendKeepAlive();
    StartTimer(kKeepAliveTimer, kKeepAliveIntervalMs, true);
}

void CKeepAliveSender::OnTimer(int timerId)
{
    if (timerId == kKeepAliveTimer)
        SendKeepAlive();
}

void CKeepAliveSender::SendKeepAlive()
{
    // Alerts are shown before the controllers exist, too.
    if (!g_pControllerManager || IsExiting(*g_pControllerManager))
        return;
    // The controller can be null here. That keep-alive is then dropped without an error, and the
    // next tick tries again.
    if (CPostMessageToServerController* post = g_pControllerManager->GetPostMessageToServerController(false))
        post->PostMessageToServer(CClientKeepAliveMessage());
}

} // namespace CorvaneClient
