#include "sharing/dialogs/ViewingOptionsPage.h"

#include "controllers/ControllerManager.h"
#include "controllers/application/LanguageController.h"
#include "controllers/windows/ConferenceWindowUIController.h"
#include "controls/ControlPlacement.h"
#include "controls/ControlSizing.h"
#include "localisation/LocalizedString.h"
#include "models/display/DisplayInfo.h"
#include "models/sharing/HostInfo.h"
#include "registrations/LayoutMetrics.h"
#include "registrations/ProductConstants.h"
#include "resources/sharing/SharingIds.h"

namespace CorvaneClient
{
namespace
{

constexpr int kGroupBox = -1;
constexpr int kFirstDisplay = 0;
constexpr ScaledMetric kMargin{16};
constexpr std::wstring_view kTitleContext = L"context: title in options dialog for non-presenting participant specific "
                                            L"settings";

bool IsPresenting()
{
    return g_pControllerManager->GetApplicationState() == AppState::Presenter;
}

CConferenceWindowUIController* GetViews()
{
    return g_pControllerManager->GetConferenceWindowUIController(false);
}

} // namespace

CViewingOptionsPage::CViewingOptionsPage() : COptionsPage(IDD_VIEWING_OPTIONS_PAGE)
{
    Bind(IDC_VIEWING_KEEP_ON_TOP, m_keepOnTop);
    Bind(IDC_VIEWING_FULL_SCREEN, m_fullScreen);
    Bind(IDC_VIEWING_FIT_TO_WINDOW, m_fitToWindow);
    for (const int box : {IDC_VIEWING_FULL_SCREEN, IDC_VIEWING_FIT_TO_WINDOW, IDC_VIEWING_KEEP_ON_TOP})
        OnCommand(box, BN_CLICKED, [this] { UpdateModified(); });
    On<WM_DESTROY>(&CViewingOptionsPage::OnDestroy);
}

std::wstring CViewingOptionsPage::GetLocalizedTitle() const
{
    return LoadLocalizedString(L"Viewing Options", kTitleContext);
}

bool CViewingOptionsPage::OnInitDialog()
{
    COptionsPage::OnInitDialog();
    LocalizeAndLayout();
    RefreshControls();
    m_language.Subscribe(g_pControllerManager->GetLanguageController(false), NotifyNow::Yes);
    return true;
}

void CViewingOptionsPage::LocalizeAndLayout()
{
    const CWindow group = GetDlgItem(kGroupBox);
    group.SetText(LoadLocalizedString(L"Viewing Options", kTitleContext));
    m_fitToWindow.SetText(LoadLocalizedString(L"Fit presenter's desktop to &window"));
    m_fullScreen.SetText(LoadLocalizedString(L"View &full screen (Alt+F)"));
    m_keepOnTop.SetText(FormatLocalized(L"Keep %s window on &top of other windows", kProductName));
    for (const CWindow box : {CWindow(m_fitToWindow), CWindow(m_fullScreen), CWindow(m_keepOnTop)})
        SizeWindowToTextWidth(box);
    StretchTo(group, GetWindowRect().Width() - kMargin);
    group.Invalidate();
}

void CViewingOptionsPage::RefreshControls()
{
    const std::initializer_list<CWindow> boxes{m_fullScreen, m_fitToWindow, m_keepOnTop};
    if (IsPresenting())
    {
        for (const CWindow box : boxes)
        {
            box.Enable(false);
            box.Send(BM_SETCHECK, BST_UNCHECKED);
        }
        return SetModified(false);
    }
    for (const CWindow box : boxes)
        box.Enable(true);
    const CHostInfo* const hostInfo = g_pControllerManager->GetHostInfo();
    m_fullScreen.Enable(hostInfo && hostInfo->GetPresenterId() != 0);

    if (const CConferenceWindowUIController* const views = GetViews())
    {
        const auto& model = views->GetModel();
        CheckDlgButton(IDC_VIEWING_FULL_SCREEN, model.IsFullScreen(kFirstDisplay));
        CheckDlgButton(IDC_VIEWING_FIT_TO_WINDOW, model.IsFitToWindow(kFirstDisplay));
        CheckDlgButton(IDC_VIEWING_KEEP_ON_TOP, model.IsKeepOnTop(kFirstDisplay));
    }
    UpdateModified();
}

void CViewingOptionsPage::UpdateModified()
{
    const CConferenceWindowUIController* const views = GetViews();
    if (!views || IsPresenting())
        return SetModified(false);
    const auto& model = views->GetModel();
    SetModified(IsDlgButtonChecked(IDC_VIEWING_FULL_SCREEN) != model.IsFullScreen(kFirstDisplay) ||
                IsDlgButtonChecked(IDC_VIEWING_FIT_TO_WINDOW) != model.IsFitToWindow(kFirstDisplay) ||
                IsDlgButtonChecked(IDC_VIEWING_KEEP_ON_TOP) != model.IsKeepOnTop(kFirstDisplay));
}

// Each toggle gives every display the opposite of display 0's flag.
bool CViewingOptionsPage::OnApply()
{
    CConferenceWindowUIController* const views = GetViews();
    if (views && !IsPresenting())
    {
        const auto& model = views->GetModel();
        if (IsDlgButtonChecked(IDC_VIEWING_FULL_SCREEN) != model.IsFullScreen(kFirstDisplay))
            views->ToggleFullScreen(kAllWindows);
        if (IsDlgButtonChecked(IDC_VIEWING_FIT_TO_WINDOW) != model.IsFitToWindow(kFirstDisplay))
            views->ToggleFitToWindow(kAllWindows);
        if (IsDlgButtonChecked(IDC_VIEWING_KEEP_ON_TOP) != model.IsKeepOnTop(kFirstDisplay))
            views->ToggleKeepOnTop(kAllWindows);
    }
    return COptionsPage::OnApply();
}

void CViewingOptionsPage::OnLanguageUpdate(LanguageHint hint)
{
    if (hint == LanguageHint::Loaded)
        LocalizeAndLayout();
}

void CViewingOptionsPage::OnDestroy()
{
    m_language.Unsubscribe();
}

} // namespace CorvaneClient
