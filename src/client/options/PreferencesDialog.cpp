/*
 * Builds the options sheet and keeps its visibility in step with the window-position model.
 * Closing only reports "hidden" to the model; OnWindowPositionUpdate then compares model and
 * window and shows, hides or raises the sheet. OK and Cancel first visit the pages to apply or
 * reset them. Since closing merely hides, the same pages serve the next opening, when OnShown
 * refreshes them.
 */
#include "client/options/PreferencesDialog.h"

#include "client/audio/AudioSettingsPage.h"
#include "client/options/ConferenceSettingsPage.h"
#include "client/options/LanguagesPage.h"
#include "controllers/ControllerManager.h"
#include "controllers/application/LanguageController.h"
#include "controllers/audio/AudioInfoController.h"
#include "controllers/windows/WindowPositionController.h"
#include "controls/CorvaneModal.h"
#include "localisation/LocalizedString.h"
#include "sharing/dialogs/ViewingOptionsPage.h"

namespace CorvaneClient
{
namespace
{
constexpr WindowKind kKind = WindowKind::Preferences;
// Follows from the order of the Add calls in the constructor, where the conference page is 0 and
// the audio page 1; the two must change together.
constexpr int kAudioPageIndex = 1;

constexpr DWORD kStyle =
    WS_POPUP | WS_CLIPSIBLINGS | WS_CAPTION | WS_SYSMENU | DS_CONTEXTHELP | DS_MODALFRAME | DS_SHELLFONT | DS_3DLOOK;
constexpr DWORD kExStyle = WS_EX_CONTROLPARENT | WS_EX_WINDOWEDGE | WS_EX_TOPMOST | WS_EX_DLGMODALFRAME;

CWindowPositionController& Positions()
{
    return *g_pControllerManager->GetWindowPositionController();
}

bool IsMeetingRoomClient()
{
    return g_pControllerManager->GetApplicationStateModel().GetClientMode() == ClientMode::MeetingRoom;
}
} // namespace

CPreferencesDialog::CPreferencesDialog()
{
    Add(std::make_unique<CConferenceSettingsPage>());
    auto audio = std::make_unique<CAudioSettingsPage>();
    // Taken before the move, which hands over ownership but leaves the page at the same address.
    m_audioPage = audio.get();
    Add(std::move(audio));
    if (!IsMeetingRoomClient())
    {
        Add(std::make_unique<CViewingOptionsPage>());
        Add(std::make_unique<CLanguagesPage>());
    }

    OnCommand(IDOK, &CPreferencesDialog::OnOK);
    OnCommand(IDCANCEL, &CPreferencesDialog::OnCancel);
    On<WM_CLOSE>(&CPreferencesDialog::OnClose);
    On<WM_SYSCOMMAND>(&CPreferencesDialog::OnSysCommand);
    On<WM_MOVE>(&CPreferencesDialog::OnMove);
    On<WM_SIZE>(&CPreferencesDialog::OnSize);
    On<WM_DESTROY>(&CPreferencesDialog::OnDestroy);
}

void CPreferencesDialog::Add(std::unique_ptr<COptionsPage> page)
{
    page->SetTitle(page->GetLocalizedTitle());
    // The sheet gets a reference while m_optionsPages owns the page. Both grow in the same order,
    // so an index in the vector is also the tab index that SetTexts and VisitPages use.
    AddPage(*page);
    m_optionsPages.push_back(std::move(page));
}

bool CPreferencesDialog::Create(CWindow parent)
{
    Positions().HandleSetWindowVisible(kKind, false);
    return CAutoHatchingPropertySheet::Create(parent, kStyle, kExStyle);
}

bool CPreferencesDialog::OnInitDialog()
{
    const bool result = CAutoHatchingPropertySheet::OnInitDialog();
    SetTexts();
    // A page gets its window when it is first active.
    VisitPages([](COptionsPage&) {});
    Positions().SetSavedWindowRect(kKind, GetWindowRect(), false);
    m_positions.Subscribe(&Positions());
    m_language.Subscribe(g_pControllerManager->GetLanguageController());
    return result;
}

void CPreferencesDialog::SetTexts()
{
    for (int index = 0; const auto& page : m_optionsPages)
        SetPageTitle(index++, page->GetLocalizedTitle());
    SetTitle(LoadLocalizedString(L"Options"));
    TranslateSheetButtons(*this);
}

void CPreferencesDialog::VisitPages(const std::function<void(COptionsPage&)>& step)
{
    for (int index = 0; const auto& page : m_optionsPages)
    {
        // The index advances even when a page cannot be activated; that page is just skipped. The
        // last page activated stays in front until OnShown selects another.
        if (SetActivePage(index++))
            step(*page);
    }
}

void CPreferencesDialog::OnOK()
{
    // The step returns void, so the result of OnApply is dropped and the sheet closes whatever a
    // page answers.
    VisitPages(&COptionsPage::OnApply);
    OnClose();
}

void CPreferencesDialog::OnCancel()
{
    VisitPages(&COptionsPage::OnReset);
    OnClose();
}

void CPreferencesDialog::OnClose()
{
    // Does not touch the window itself: hiding it is left to OnWindowPositionUpdate. WM_CLOSE and
    // the close box come straight here, so no page's OnReset runs on that path.
    Positions().HandleSetWindowVisible(kKind, false);
}

// Left to itself, the system's sheet would end for good at the close box.
void CPreferencesDialog::OnSysCommand(UINT command, CPoint)
{
    // Windows uses the low four bits of a system command internally, so they are masked off before
    // comparing: 0xF063 becomes 0xF060, which is SC_CLOSE.
    constexpr UINT kCommandBits = 0xFFF0;
    if ((command & kCommandBits) == SC_CLOSE)
        OnClose();
    else
        Default();
}

void CPreferencesDialog::OnMove()
{
    Default();
    Positions().HandleSetWindowPos(kKind, GetWindowRect(), IsZoomed());
    ReportPlacement();
}

void CPreferencesDialog::OnSize()
{
    Default();
    ReportPlacement();
}

void CPreferencesDialog::ReportPlacement() const
{
    WINDOWPLACEMENT placement{};
    placement.length = sizeof placement;
    // A minimised or maximised sheet reports the rectangle it would be restored to, not the one it
    // occupies now. If the placement cannot be read, the current window rectangle is used.
    const bool normal = !GetWindowPlacement(m_hWnd, &placement) || placement.showCmd == SW_SHOWNORMAL;
    Positions().SetWindowRect(kKind, normal ? GetWindowRect() : CRect(placement.rcNormalPosition), IsZoomed());
}

void CPreferencesDialog::OnDestroy()
{
    m_positions.Unsubscribe();
    m_language.Unsubscribe();
    CAutoHatchingPropertySheet::OnDestroy();
}

void CPreferencesDialog::OnWindowPositionUpdate(WindowKind kind)
{
    if (kind != kKind)
        return;

    const bool visible = m_positions->IsStoredWindowVisible(kKind);
    // An update may arrive without a change of visibility. If the sheet is already visible and
    // stays so, OnShown is not run and the pages are not refreshed under the user's hands, but in
    // a meeting-room client the sheet is still raised.
    const bool changed = visible != IsVisible();
    if (changed)
        Show(visible);
    if (visible && IsMeetingRoomClient())
        BringToFront();
    if (visible && changed)
        OnShown();
}

void CPreferencesDialog::OnShown()
{
    // Joined without audio, the audio page keeps what it showed last.
    const bool withAudio = g_pControllerManager->GetAudioInfoController()->GetModel().GetJoinWithAudio();
    for (const auto& page : m_optionsPages)
        if (page.get() != m_audioPage || withAudio)
            page->RefreshControls();
    // Chosen after the refresh. The count guards the index: the audio page needs at least two
    // pages, and otherwise the first one opens.
    SetActivePage(m_positions->IsOptionsFromMeetingRoom() && GetPageCount() > kAudioPageIndex ? kAudioPageIndex : 0);

    if (m_positions->IsBringToFrontRequested(kKind) && !IsMeetingRoomClient())
    {
        BringToFront();
        // Going topmost and straight back lifts the sheet over other windows without keeping it
        // there. In a meeting-room client OnWindowPositionUpdate raises it without this second
        // step, so it stays topmost.
        SetZOrder(HWND_NOTOPMOST);
    }
}

void CPreferencesDialog::BringToFront() const
{
    SetZOrder(HWND_TOPMOST);
    SetActiveWindow(m_hWnd);
}

void CPreferencesDialog::OnLanguageUpdate(LanguageHint hint)
{
    // Renews the tab titles, caption and buttons only; the languages page translates its contents
    // through an observer of its own.
    if (hint == LanguageHint::Loaded)
        SetTexts();
}

} // namespace CorvaneClient
