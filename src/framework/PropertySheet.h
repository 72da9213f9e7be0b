// A tabbed dialog or a wizard, modal or modeless, without a help button.
// DoModal returns IDOK, IDCANCEL or, from a wizard, kFinishButton.
#pragma once

#include "framework/PropertyPage.h"

class CPropertySheet : public CDialogBase
{
public:
    // The ids of the sheet's buttons beside IDOK and IDCANCEL.
    static constexpr int kApplyButton = 0x3021;
    static constexpr int kBackButton = 0x3023;
    static constexpr int kNextButton = 0x3024;
    static constexpr int kFinishButton = 0x3025;

    explicit CPropertySheet(const std::wstring& caption = {}, CWindow parent = {}, int firstPage = 0);

    // The page is not owned and must outlive the sheet's window. It may also be added while the sheet is open.
    void AddPage(CPropertyPage& page);

    // Before the window is created.
    void SetWizardMode() { m_flags |= PSH_WIZARD; }
    bool IsWizard() const { return m_flags & PSH_WIZARD; }

    // Modeless. A style of 0 keeps the standard styles, with which the sheet is visible. OK and Cancel destroy the
    // window, unless a derived class has rows for them.
    bool Create(CWindow parent = {}, DWORD style = 0, DWORD exStyle = 0);

    int GetPageCount() const { return static_cast<int>(m_pages.size()); }
    CPropertyPage* GetPage(int index) const;           // Null when out of range.
    int GetPageIndex(const CPropertyPage& page) const; // -1 when it was not added.
    int GetActiveIndex() const;
    CPropertyPage* GetActivePage() const { return GetPage(GetActiveIndex()); }

    // These three work before and after the window is created.
    bool SetActivePage(int index);
    void SetTitle(const std::wstring& caption);
    bool SetPageTitle(int index, const std::wstring& title);

    // PSWIZB_ flags. Posted, so that a page can call it from OnSetActive.
    void SetWizardButtons(DWORD buttons) const { Post(PSM_SETWIZBUTTONS, 0, buttons); }

    CWindow GetTabControl() const { return reinterpret_cast<HWND>(Send(PSM_GETTABCONTROL)); }

    bool PreTranslateMessage(MSG& message) override;

protected:
    // Creates the tabs, the buttons and the first page.
    bool OnInitDialog() override;

    bool CreateDialogWindow(CWindow owner) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    static int CALLBACK SheetCallback(HWND window, UINT event, LPARAM lParam);
    void CloseIfFinished();

    std::wstring m_caption;
    std::vector<CPropertyPage*> m_pages;
    int m_firstPage;
    DWORD m_flags = PSH_PROPSHEETPAGE | PSH_MODELESS | PSH_USECALLBACK | PSH_NOCONTEXTHELP;
    DialogStyles m_styles;
    bool m_open = false;
};
