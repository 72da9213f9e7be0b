#include "client/conference/ConferenceWindowBase.h"

#include "client/conference/ConfirmExitDialog.h"
#include "client/shell/ClientApp.h"
#include "controllers/ControllerManager.h"
#include "controllers/application/ExitController.h"
#include "controllers/meeting/UserInfoController.h"
#include "foundation/Log.h"

namespace CorvaneClient
{

CConferenceWindowBase::CConferenceWindowBase()
{
    On<WM_CLOSE>(&CConferenceWindowBase::OnClose);
    On<WM_QUERYENDSESSION>(&CConferenceWindowBase::OnQueryEndSession);
}

bool CConferenceWindowBase::PreTranslateMessage(MSG& message)
{
    if (message.message >= WM_KEYFIRST && message.message <= WM_KEYLAST && TranslateAccelerator(message))
        return true;
    return CWnd::PreTranslateMessage(message);
}

bool CConferenceWindowBase::TranslateAccelerator(MSG& message) const
{
    if (!m_accelerators || !g_pControllerManager)
        return false;
    const CUserInfoController* userInfo = g_pControllerManager->GetUserInfoController(false);
    if (!userInfo || !userInfo->GetModel().IsInitialConnectComplete() ||
        g_pControllerManager->GetApplicationState() == AppState::Presenter)
        return false;
    return ::TranslateAcceleratorW(Handle(), m_accelerators, &message) != 0;
}

void CConferenceWindowBase::OnClose()
{
    g_pControllerManager->GetExitController()->SetExitState(ExitCode::WindowClosed);
    g_pControllerManager->TriggerPossibleMajorStateChangeNow();
}

// A log-off may end the meeting only with the user's consent, except in the meeting room, whose product decides.
bool CConferenceWindowBase::OnQueryEndSession()
{
    LogTrace(L"CConferenceWindowBase::OnQueryEndSession.");
    if (CClientApp::GetClientMode() == ClientMode::MeetingRoom)
    {
        g_pControllerManager->GetExitController()->SetExitState(ExitCode::EndedByOwner);
    }
    else
    {
        CConfirmExitDialog question(CConfirmExitDialog::Use::EndOfSession);
        if (question.DoModal() != IDYES)
            return false;
    }
    g_pControllerManager->TriggerPossibleMajorStateChangeNow();
    return true;
}

} // namespace CorvaneClient
