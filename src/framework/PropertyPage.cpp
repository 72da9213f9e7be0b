#include "framework/PropertyPage.h"

#include "framework/Callback.h"
#include "framework/PropertySheet.h"
#include "framework/WinApp.h"

CPropertyPage::CPropertyPage(UINT templateId) : CPropertyPage(CDialogTemplate::FromResource(templateId)) {}

CPropertyPage::CPropertyPage(CDialogTemplate dialogTemplate) : CDialog(std::move(dialogTemplate))
{
    OnNotify(PSN_SETACTIVE, [this] { return OnSetActive() ? 0 : -1; });
    OnNotify(PSN_KILLACTIVE, [this] { return !OnKillActive(); });
    OnNotify(PSN_QUERYCANCEL, [this] { return !OnQueryCancel(); });
    OnNotify(PSN_APPLY, [this] { return OnApply() ? PSNRET_NOERROR : PSNRET_INVALID; });
    OnNotify(PSN_RESET, &CPropertyPage::OnReset);
    OnNotify(PSN_WIZBACK, &CPropertyPage::OnWizardBack);
    OnNotify(PSN_WIZNEXT, &CPropertyPage::OnWizardNext);
    OnNotify(PSN_WIZFINISH, [this] { return !OnWizardFinish(); });

    // A multi-line edit sends these to its own dialog, but they are meant for the sheet.
    OnCommandRange(IDOK, IDCANCEL, [this](UINT id) { GetParent().Post(WM_COMMAND, id); });
}

void CPropertyPage::SetModified(bool modified)
{
    GetParent().Send(modified ? PSM_CHANGED : PSM_UNCHANGED, m_hWnd);
}

CPropertySheet* CPropertyPage::GetSheet() const
{
    return dynamic_cast<CPropertySheet*>(FromHandle(GetParent()));
}

bool CPropertyPage::OnKillActive()
{
    ReadControls();
    return true;
}

bool CPropertyPage::OnApply()
{
    OnOK();
    return true;
}

bool CPropertyPage::OnWizardFinish()
{
    ReadControls();
    return true;
}

PROPSHEETPAGEW CPropertyPage::Describe()
{
    m_prepared = GetTemplate();
    PrepareTemplate(m_prepared.Get());

    PROPSHEETPAGEW page{};
    page.dwSize = sizeof page;
    page.dwFlags = PSP_DLGINDIRECT | (m_title.empty() ? 0 : PSP_USETITLE);
    page.hInstance = GetProgramModule();
    page.pResource = m_prepared.Get();
    page.pszTitle = m_title.c_str();
    page.pfnDlgProc = AttachOnInit;
    page.lParam = ToMessageValue(this);
    return page;
}

INT_PTR CALLBACK CPropertyPage::AttachOnInit(HWND window, UINT message, WPARAM, LPARAM lParam)
{
    if (message != WM_INITDIALOG || FromHandle(window))
        return FALSE;

    auto& page = *reinterpret_cast<CPropertyPage*>(reinterpret_cast<const PROPSHEETPAGEW*>(lParam)->lParam);
    const Activation activation(page);
    bool useDefaultFocus = true;
    GuardCallback([&] { useDefaultFocus = !page.SubclassWindow(window) || page.OnInitDialog(); });
    return useDefaultFocus;
}
