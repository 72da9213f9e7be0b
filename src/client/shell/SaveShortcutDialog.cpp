#include "client/shell/SaveShortcutDialog.h"

#include "controllers/ControllerManager.h"
#include "controllers/application/AutoJoinController.h"
#include "controllers/application/ExitController.h"
#include "controllers/application/LanguageController.h"
#include "controllers/windows/WindowPositionController.h"
#include "controls/ControlSizing.h"
#include "foundation/Log.h"
#include "foundation/UserFolders.h"
#include "localisation/LocalizedString.h"
#include "registrations/ProductConstants.h"
#include "resources/shell/ShellIds.h"

namespace CorvaneClient
{
namespace
{
constexpr WindowKind kKind = WindowKind::SaveDesktopShortcut;
constexpr int kCheckBoxRoom = 16;
constexpr int kButtonGap = 8;

CWindowPositionController& Positions()
{
    return *g_pControllerManager->GetWindowPositionController();
}
} // namespace

CSaveShortcutDialog::CSaveShortcutDialog(CWindow parent) : CDialog(IDD_SAVE_SHORTCUT), m_parent(parent)
{
    Bind(IDC_SAVE_SHORTCUT_QUESTION, m_question);
    Bind(IDC_SAVE_SHORTCUT_DONT_ASK, m_dontAsk);
    Bind(IDYES, m_yes);
    Bind(IDNO, m_no);
    OnCommand(IDC_SAVE_SHORTCUT_DONT_ASK, &CSaveShortcutDialog::OnDontAskClicked);
    OnCommand(IDYES, &CSaveShortcutDialog::OnYes);
    OnCommand(IDNO, &CSaveShortcutDialog::OnNo);
    On<WM_CLOSE>(&CSaveShortcutDialog::OnClose);
    On<WM_DESTROY>(&CSaveShortcutDialog::OnDestroy);
}

bool CSaveShortcutDialog::Create()
{
    return CDialog::Create(m_parent);
}

bool CSaveShortcutDialog::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_dontAskTicked = false;
    SetTexts();
    Positions().SetSavedWindowRect(kKind, GetWindowRect(), ::IsZoomed(*this) != FALSE);
    m_exit.Subscribe(g_pControllerManager->GetExitController(), NotifyNow::Yes);
    m_positions.Subscribe(&Positions(), NotifyNow::Yes);
    m_language.Subscribe(g_pControllerManager->GetLanguageController());
    return true;
}

void CSaveShortcutDialog::OnDestroy()
{
    m_exit.Unsubscribe();
    m_positions.Unsubscribe();
    m_language.Unsubscribe();
}

void CSaveShortcutDialog::SetTexts()
{
    m_question.SetText(
        FormatLocalized(L"Do you want to save a shortcut to the %s application on your desktop?", kProductName));
    m_dontAsk.SetText(LoadLocalizedString(L"&Don't ask me again"));
    m_yes.SetText(LoadLocalizedString(L"Yes"));
    m_no.SetText(LoadLocalizedString(L"No"));
    SetText(LoadLocalizedString(L"Save Shortcut"));

    SizeButtonToText(m_yes);
    SizeButtonToText(m_no);
    SizeWindowToTextWidth(m_dontAsk);

    const CRect yes = GetWindowRectInParent(m_yes, *this);
    const CRect no = GetWindowRectInParent(m_no, *this);
    const CRect dontAsk = GetWindowRectInParent(m_dontAsk, *this);
    CRect window = GetWindowRect();
    // A long translation of the check box widens the dialog, and the question with it.
    if (dontAsk.right + kCheckBoxRoom > window.Width())
    {
        ::SetWindowPos(*this, nullptr, 0, 0, dontAsk.right + kCheckBoxRoom, window.Height(),
                       SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        const CRect question = GetWindowRectInParent(m_question, *this);
        m_question.MoveWindow({question.left, question.top, dontAsk.right, question.bottom});
        window = GetWindowRect();
    }

    const int yesLeft = (window.Width() - yes.Width() - no.Width() - kButtonGap) / 2;
    m_yes.MoveWindow({yesLeft, yes.top, yesLeft + yes.Width(), yes.bottom});
    const int noLeft = yesLeft + yes.Width() + kButtonGap;
    m_no.MoveWindow({noLeft, no.top, noLeft + no.Width(), no.bottom});
}

void CSaveShortcutDialog::OnLanguageUpdate(LanguageHint hint)
{
    if (hint == LanguageHint::Loaded)
        SetTexts();
}

void CSaveShortcutDialog::UpdateExit()
{
    const ExitCode code = m_exit->GetExitCode();
    LogTrace(L"CSaveShortcutDialog::UpdateExit (state=%d) enter.", code);
    if (code == ExitCode::OfferShortcut)
        Positions().HandleSetWindowVisible(kKind, true);
    LogTrace(L"CSaveShortcutDialog::UpdateExit exit.");
}

void CSaveShortcutDialog::OnWindowPositionUpdate(WindowKind kind)
{
    if (kind != kKind)
        return;
    const IWindowPositionModel* positions = m_positions.GetModel();
    const CRect rect = positions->GetStoredWindowRect(kKind);
    if (!rect.IsRectEmpty() && rect != CWindowPosition::kUnknownRect)
        MoveWindow(rect);
    const bool visible = positions->IsStoredWindowVisible(kKind);
    Show(visible);
    if (visible)
        SetFocus();
}

void CSaveShortcutDialog::OnDontAskClicked()
{
    m_dontAskTicked = m_dontAsk.IsChecked();
}

void CSaveShortcutDialog::OnYes()
{
    g_pControllerManager->GetAutoJoinController()->SetPromptToSaveShortcut(false);
    Hide();
    CreateDesktopShortcut();
    LeaveQuietly();
}

void CSaveShortcutDialog::OnNo()
{
    if (m_dontAskTicked)
        g_pControllerManager->GetAutoJoinController()->SetPromptToSaveShortcut(false);
    Hide();
    LeaveQuietly();
}

// Leaves the prompt as it was, even with the box ticked.
void CSaveShortcutDialog::OnClose()
{
    Hide();
    LeaveQuietly();
}

void CSaveShortcutDialog::Hide() const
{
    Positions().HandleSetWindowVisible(kKind, false);
}

void CSaveShortcutDialog::LeaveQuietly() const
{
    g_pControllerManager->GetExitController()->SetExitState(ExitCode::Quit);
    g_pControllerManager->TriggerPossibleMajorStateChangeSafe();
}

} // namespace CorvaneClient
