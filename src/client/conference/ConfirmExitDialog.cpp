#include "client/conference/ConfirmExitDialog.h"

#include "client/shell/ClientApp.h"
#include "controllers/ControllerManager.h"
#include "controllers/application/AutoJoinController.h"
#include "controllers/application/ExitController.h"
#include "controllers/participants/ParticipantListController.h"
#include "controllers/windows/WindowPositionController.h"
#include "controls/ControlPlacement.h"
#include "controls/Layout.h"
#include "foundation/Log.h"
#include "localisation/LocalizedString.h"
#include "resources/conference/ConferenceWindowIds.h"

namespace CorvaneClient
{
namespace
{
constexpr float kIconGap = 10;
constexpr float kTextGap = 10;
constexpr float kCheckBoxGap = 16;
constexpr float kButtonGap = 8;
constexpr int kButtonRowGap = 8;
} // namespace

CConfirmExitDialog::CConfirmExitDialog(Use use, CWindow parent)
    : CAutoHatchingDialog(IDD_CONFIRM_EXIT, parent), m_use(use)
{
    Bind(IDOK, m_ok);
    Bind(IDCANCEL, m_cancel);
    Bind(IDC_CONFIRM_EXIT_TEXT, m_text);
    Bind(IDC_CONFIRM_EXIT_ICON, m_icon);
    Bind(IDC_CONFIRM_EXIT_END_FOR_ALL, m_endForAll);
    On<WM_CLOSE>(&CConfirmExitDialog::OnClose);
    On<WM_DESTROY>(&CConfirmExitDialog::OnDestroy);
}

bool CConfirmExitDialog::OnInitDialog()
{
    if (!CAutoHatchingDialog::OnInitDialog())
        return false;
    UpdateContents();
    if (IsModal())
    {
        CenterDialogOnVardelMonitor(this);
    }
    else
    {
        g_pControllerManager->GetWindowPositionController()->SetSavedWindowRect(WindowKind::ConfirmExit,
                                                                                GetWindowRect(), false);
        // The positions first: an exit that waits for an answer shows the question through them at once.
        m_positions.Subscribe(g_pControllerManager->GetWindowPositionController(), NotifyNow::Yes);
        m_exit.Subscribe(g_pControllerManager->GetExitController(), NotifyNow::Yes);
    }
    return true;
}

// The question goes with the windows of a state, as when the user shares before answering. Recorded as shown, it
// would be shown no more: the instance made for the next state's windows, and a later request to leave, would find the
// record as they want it, and a leave would wait for an answer that nobody could give.
void CConfirmExitDialog::OnDestroy()
{
    m_exit.Unsubscribe();
    m_positions.Unsubscribe();
    if (!IsModal() && g_pControllerManager)
        SetVisible(false);
    CAutoHatchingDialog::OnDestroy();
}

// An owner with others in the meeting may end it for them too.
bool CConfirmExitDialog::OffersToEndForAll() const
{
    const CParticipantListController* participants = g_pControllerManager->GetParticipantListController(false);
    return g_pControllerManager->IsLocalUserConferenceOwner() && participants &&
           participants->GetModel().GetParticipantCount() > 1;
}

void CConfirmExitDialog::UpdateContents()
{
    CLayoutColumn column;
    column.AddWindow(m_text, kTextGap, false, AutoSize::WrappedText);

    std::wstring text;
    LPCWSTR icon = IDI_WARNING;
    const bool endForAll = OffersToEndForAll();
    if (endForAll)
    {
        m_endForAll.SetText(LoadLocalizedString(L"Disconnect the remaining participants"));
        m_endForAll.Show();
        column.AddWindow(m_endForAll, kCheckBoxGap, true, AutoSize::TextWidth);
        m_ok.SetText(LoadLocalizedString(L"OK"));
        m_cancel.SetText(LoadLocalizedString(L"Cancel"));
        text = LoadLocalizedString(L"You are about to leave the meeting.");
    }
    else
    {
        m_endForAll.Show(false);
        m_ok.SetText(LoadLocalizedString(L"Yes"));
        m_cancel.SetText(LoadLocalizedString(L"No"));
        if (g_pControllerManager->GetApplicationState() == AppState::Presenter)
        {
            text = LoadLocalizedString(
                L"Are you sure you want to leave the meeting?\n\nThis will stop sharing your desktop.");
        }
        else
        {
            text = LoadLocalizedString(L"\nAre you sure you want to leave the meeting?");
            icon = IDI_QUESTION;
        }
    }
    m_text.SetText(text);
    m_icon.SetIcon(LoadIconW(nullptr, icon));
    SetText(LoadLocalizedString(L"Leave Meeting"));

    CLayoutRow buttons;
    buttons.AddWindow(m_ok, kButtonGap, false, AutoSize::Button);
    buttons.AddWindow(m_cancel, kButtonGap, false, AutoSize::Button);
    column.AddLayout(buttons, kTextGap);

    CLayoutRow outer;
    outer.AddWindow(m_icon, kIconGap, false, AutoSize::None);
    outer.AddLayout(column, kIconGap);
    outer.SetOriginFromFirstItem();
    outer.Recalculate();
    outer.FitDialogToLayout(this);

    // The buttons go to the middle of the window, which the text may have made wider than they are.
    const int windowWidth = GetWindowRect().Width();
    const int x = (windowWidth - m_ok.GetWindowRect().Width() - m_cancel.GetWindowRect().Width() - kButtonRowGap) / 2;
    buttons.SetOrigin(x, m_ok.GetRectInParent().top, true);
}

void CConfirmExitDialog::UpdateExit()
{
    const ExitCode code = m_exit->GetExitCode();
    LogTrace(L"CConfirmExitDialog::UpdateExit (state=%d) enter.", code);
    if (code == ExitCode::WindowClosed && CClientApp::GetClientMode() != ClientMode::MeetingRoom)
        SetVisible(true);
    LogTrace(L"CConfirmExitDialog::UpdateExit exit.");
}

void CConfirmExitDialog::OnWindowPositionUpdate(WindowKind kind)
{
    if (kind != WindowKind::ConfirmExit)
        return;
    const IWindowPositionModel* positions = m_positions.GetModel();
    if (!positions->IsStoredWindowVisible(WindowKind::ConfirmExit))
        return Show(false);

    // The texts decide the size; the model, which knows the monitor, decides the place.
    UpdateContents();
    const CRect rect = positions->GetStoredWindowRect(WindowKind::ConfirmExit);
    if (!rect.IsRectEmpty() && rect != CWindowPosition::kUnknownRect)
        SetPosition(rect.TopLeft());
    Show();
    SetFocus();
}

void CConfirmExitDialog::SetVisible(bool visible) const
{
    if (CWindowPositionController* positions = g_pControllerManager->GetWindowPositionController())
        positions->HandleSetWindowVisible(WindowKind::ConfirmExit, visible);
}

ExitCode CConfirmExitDialog::ChooseExitCode() const
{
    if (g_pControllerManager->IsLocalUserConferenceOwner() && m_endForAll.IsVisible() && m_endForAll.IsChecked())
        return ExitCode::EndedByOwner;
    if (IsModal())
        return ExitCode::Quit;

    const IAutoJoinModel& autoJoin = g_pControllerManager->GetAutoJoinController()->GetModel();
    const bool offerShortcut =
        autoJoin.IsAutoJoinPending() ? autoJoin.IsPromptToSaveShortcut() : autoJoin.IsShortcutOffered();
    return offerShortcut ? ExitCode::OfferShortcut : ExitCode::Quit;
}

void CConfirmExitDialog::OnBnClickedOk()
{
    const ExitCode code = ChooseExitCode();
    if (IsModal())
        EndDialog(IDYES);
    else
        SetVisible(false);
    g_pControllerManager->GetExitController()->SetExitState(code);
    // The end of the session has its own trigger, once Windows has been answered.
    if (!IsModal())
        g_pControllerManager->TriggerPossibleMajorStateChangeSafe();
}

void CConfirmExitDialog::OnBnClickedCancel()
{
    if (IsModal())
        return EndDialog(IDNO);
    SetVisible(false);
    g_pControllerManager->GetExitController()->SetExitState(ExitCode::None);
}

// The close box answers like Cancel, but only the modeless question has one that counts.
void CConfirmExitDialog::OnClose()
{
    if (IsModal())
        return;
    g_pControllerManager->GetExitController()->SetExitState(ExitCode::None);
    SetVisible(false);
}

} // namespace CorvaneClient
