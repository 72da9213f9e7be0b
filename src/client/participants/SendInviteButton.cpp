#include "client/participants/SendInviteButton.h"

#include "client/shell/ClientApp.h"
#include "controllers/ControllerManager.h"
#include "controllers/application/VardelIntegrationController.h"
#include "controllers/windows/WindowPositionController.h"
#include "foundation/Log.h"
#include "framework/WinApp.h"
#include "localisation/LocalizedString.h"
#include "registrations/LayoutMetrics.h"
#include "resources/participants/ParticipantsIds.h"

namespace CorvaneClient
{

namespace
{
// As tall as the caption, which grows with the screen's resolution.
constexpr ScaledMetric kIconSize{16};
} // namespace

CSendInviteButton::CSendInviteButton()
{
    On<WM_CREATE>(&CSendInviteButton::OnCreate);
    On<WM_LBUTTONUP>(&CSendInviteButton::OnLButtonUp);
}

int CSendInviteButton::OnCreate()
{
    if (Default() == -1)
    {
        LogError(L"Error: CSendInviteButton::OnCreate Failed");
        return -1;
    }
    m_icon = static_cast<HICON>(
        ::LoadImageW(GetProgramModule(), MAKEINTRESOURCEW(IDI_INVITE), IMAGE_ICON, kIconSize, kIconSize, LR_SHARED));
    SetIconSize(kIconSize, kIconSize);
    SetShowTextAndIcon(true, true);
    UpdateTexts();
    SetDrawFocusRect(false);
    SetIcon(m_icon);
    return 0;
}

void CSendInviteButton::UpdateTexts()
{
    SetText(LoadLocalizedString(L"E-mail Invitation..."));
}

void CSendInviteButton::OnLButtonUp(UINT keys, CPoint point)
{
    if (!ReleaseClick(keys, point))
        return;
    const CPoint screen = ClientToScreen(point);
    if (CClientApp::GetClientMode() == ClientMode::MeetingRoom)
    {
        CVardelIntegrationController* const partner = g_pControllerManager->GetVardelIntegrationController(false);
        if (partner && partner->GetModel().SupportsFeature1())
            return partner->RequestShow();
    }
    CWindowPositionController& positions = *g_pControllerManager->GetWindowPositionController();
    positions.MoveWindowToMonitorAtPoint(WindowKind::Invite, screen, false);
    positions.HandleSetWindowVisible(WindowKind::Invite, true);
}

} // namespace CorvaneClient
