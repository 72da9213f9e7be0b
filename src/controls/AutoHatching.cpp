#include "controls/AutoHatching.h"

#include "controllers/ControllerManager.h"
#include "controllers/sharing/HatchingController.h"

namespace CorvaneClient
{

namespace
{
CHatchingController* FindHatchingController()
{
    return g_pControllerManager ? g_pControllerManager->GetHatchingController(false) : nullptr;
}
} // namespace

void CHatchingRegistration::AddIfPresenting(const HatchedWindow& entry)
{
    CHatchingController* controller = FindHatchingController();
    if (m_window || !controller || g_pControllerManager->GetApplicationState() != AppState::Presenter)
        return;
    controller->AddHatchedWindow(entry.window, entry.context, entry.margin);
    m_window = entry.window;
}

// A window may outlive the meeting, and with it the controller.
void CHatchingRegistration::Remove()
{
    const HWND window = std::exchange(m_window, nullptr);
    if (CHatchingController* controller = window ? FindHatchingController() : nullptr)
        controller->RemoveHatchedWindow(window);
}

bool CAutoHatchingDialog::OnInitDialog()
{
    if (!CDialog::OnInitDialog())
        return false;
    CAutoHatching::OnCreate();
    return true;
}

} // namespace CorvaneClient
