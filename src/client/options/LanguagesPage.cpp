/*
 * Fills a combo box in model order, so a list position doubles as the language index that goes to
 * the controller. Choosing an entry merely marks the page modified; OnApply hands the index over.
 * When the model then reports Loaded, RefreshControls translates the page and selects the model's
 * language again. The observer is subscribed from OnInitDialog until WM_DESTROY.
 */
#include "client/options/LanguagesPage.h"

#include "controllers/ControllerManager.h"
#include "controllers/application/LanguageController.h"
#include "controls/ControlPlacement.h"
#include "controls/ControlSizing.h"
#include "controls/LanguageNames.h"
#include "localisation/LocalizedString.h"
#include "registrations/LayoutMetrics.h"
#include "resources/options/OptionsIds.h"

namespace CorvaneClient
{
namespace
{
constexpr ScaledMetric kMargin{16};
constexpr ScaledMetric kLabelGap{8};
} // namespace

CLanguagesPage::CLanguagesPage() : COptionsPage(IDD_LANGUAGES_PAGE)
{
    Bind(IDC_LANGUAGES_LIST, m_list);
    // The arrow keys change the selection without opening the list; Escape closes it and takes a change back.
    for (const UINT code : {CBN_SELCHANGE, CBN_CLOSEUP})
        OnCommand(IDC_LANGUAGES_LIST, code, [this] { SetModified(IsOtherLanguageSelected()); });
    On<WM_DESTROY>([this] { m_language.Unsubscribe(); });
}

std::wstring CLanguagesPage::GetLocalizedTitle() const
{
    return LoadLocalizedString(L"Languages");
}

bool CLanguagesPage::OnInitDialog()
{
    COptionsPage::OnInitDialog();
    m_language.Subscribe(g_pControllerManager->GetLanguageController());
    for (const LanguageEntry& language : CLanguageInfo::GetLanguages())
        m_list.AddString(GetLanguageDisplayName(language.id).name);
    RefreshControls();
    return true;
}

void CLanguagesPage::RefreshControls()
{
    Translate();
    m_list.SetCurSel(m_language->GetLanguageIndex());
    SetModified(false);
}

void CLanguagesPage::Translate()
{
    const CWindow group = GetDlgItem(IDC_LANGUAGES_GROUP);
    const CWindow label = GetDlgItem(IDC_LANGUAGES_LABEL);
    group.SetText(LoadLocalizedString(L"Language options"));
    label.SetText(LoadLocalizedString(L"Language:"));

    // The label is sized first because the list starts at its right edge. With a client width of
    // 300 and a margin of 16, the group is stretched to 284 and the list to 268.
    const int width = GetClientRect().Width();
    SizeWindowToText(label, false);
    StretchTo(group, width - kMargin);
    MoveLeftEdgeTo(m_list, RightOf(label) + kLabelGap);
    StretchTo(m_list, width - 2 * kMargin);
    label.Invalidate(); // It may have grown over the place that the list has just left.
}

bool CLanguagesPage::IsOtherLanguageSelected() const
{
    // With nothing selected the index is -1, so the range test has to precede the lookup in
    // GetLanguages.
    const int index = m_list.GetCurSel();
    return index >= 0 && index != m_language->GetLanguageIndex() &&
           GetLanguageDisplayName(CLanguageInfo::GetLanguages()[index].id).supported;
}

bool CLanguagesPage::OnApply()
{
    // Tested again here because the sheet's OK calls OnApply on each page it can activate,
    // modified or not.
    if (IsOtherLanguageSelected())
        g_pControllerManager->GetLanguageController()->ChangeLanguage(m_list.GetCurSel());
    return COptionsPage::OnApply();
}

void CLanguagesPage::OnLanguageUpdate(LanguageHint hint)
{
    if (hint == LanguageHint::Loaded)
        RefreshControls();
}

} // namespace CorvaneClient
