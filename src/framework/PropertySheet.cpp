#include "framework/PropertySheet.h"

#include "framework/Callback.h"
#include "framework/WinApp.h"

#include <algorithm>
#include <stdexcept>

// The system's sheet always runs modeless: its own modal loop would pass PreTranslateMessage by.

namespace
{
// The system's callback has no context parameter.
thread_local CPropertySheet* t_creating = nullptr;
} // namespace

CPropertySheet::CPropertySheet(const std::wstring& caption, CWindow parent, int firstPage)
    : CDialogBase(parent), m_caption(caption), m_firstPage(firstPage)
{
}

void CPropertySheet::AddPage(CPropertyPage& page)
{
    if (page.GetTemplate().IsEmpty())
        throw std::invalid_argument("The property page has no dialog template");

    m_pages.push_back(&page);
    if (m_hWnd)
    {
        const PROPSHEETPAGEW description = page.Describe();
        Send(PSM_ADDPAGE, 0, ::CreatePropertySheetPageW(&description));
    }
}

bool CPropertySheet::Create(CWindow parent, DWORD style, DWORD exStyle)
{
    m_styles = {style, exStyle};
    return CreateModeless(parent);
}

CPropertyPage* CPropertySheet::GetPage(int index) const
{
    return index >= 0 && index < GetPageCount() ? m_pages[index] : nullptr;
}

int CPropertySheet::GetPageIndex(const CPropertyPage& page) const
{
    const auto found = std::ranges::find(m_pages, &page);
    return found == m_pages.end() ? -1 : static_cast<int>(found - m_pages.begin());
}

int CPropertySheet::GetActiveIndex() const
{
    if (!m_hWnd)
        return m_firstPage;
    return static_cast<int>(Send(PSM_HWNDTOINDEX, Send(PSM_GETCURRENTPAGEHWND)));
}

bool CPropertySheet::SetActivePage(int index)
{
    if (!GetPage(index))
        return false;
    if (m_hWnd)
        return Send(PSM_SETCURSEL, index);
    m_firstPage = index;
    return true;
}

void CPropertySheet::SetTitle(const std::wstring& caption)
{
    m_caption = caption;
    Send(PSM_SETTITLEW, 0, m_caption.c_str());
}

bool CPropertySheet::SetPageTitle(int index, const std::wstring& title)
{
    CPropertyPage* page = GetPage(index);
    if (!page)
        return false;
    page->SetTitle(title);

    TCITEMW tab{};
    tab.mask = TCIF_TEXT;
    tab.pszText = page->m_title.data();
    GetTabControl().Send(TCM_SETITEMW, index, &tab);
    return true;
}

bool CPropertySheet::PreTranslateMessage(MSG& message)
{
    return IsOwnKeyMessage(message) && Send(PSM_ISDIALOGMESSAGE, 0, &message);
}

bool CPropertySheet::OnInitDialog()
{
    return Default();
}

bool CPropertySheet::CreateDialogWindow(CWindow owner)
{
    if (m_pages.empty())
        return false;

    std::vector<PROPSHEETPAGEW> pages;
    for (CPropertyPage* page : m_pages)
        pages.push_back(page->Describe());

    PROPSHEETHEADERW header{};
    header.dwSize = sizeof header;
    header.dwFlags = m_flags;
    header.hwndParent = owner;
    header.hInstance = GetProgramModule();
    header.pszCaption = m_caption.c_str();
    header.nPages = static_cast<UINT>(pages.size());
    header.nStartPage = m_firstPage;
    header.ppsp = pages.data();
    header.pfnCallback = SheetCallback;

    m_open = false;
    t_creating = this;
    if (!CreateWith([&] { ::PropertySheetW(&header); }))
        return false;
    m_open = true;
    CenterUnlessMoved();
    return true;
}

int CALLBACK CPropertySheet::SheetCallback(HWND, UINT event, LPARAM lParam)
{
    if (event == PSCB_PRECREATE)
    {
        CPropertySheet& sheet = *t_creating;
        void* dialogTemplate = reinterpret_cast<void*>(lParam);
        if (sheet.m_styles.style)
        {
            // The font flag says how the rest of the template is laid out.
            const DWORD font = GetDialogStyles(dialogTemplate).style & DS_SETFONT;
            SetDialogStyles(dialogTemplate, {(sheet.m_styles.style & ~DS_SETFONT) | font, sheet.m_styles.exStyle});
        }
        GuardCallback([&] { sheet.PrepareTemplate(dialogTemplate); });
    }
    return 0;
}

LRESULT CPropertySheet::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    const auto watch = Watch();
    const LRESULT result = CDialogBase::WindowProc(message, wParam, lParam);
    if (!watch.expired() && MessageArguments::IsOneOf(message, WM_COMMAND, WM_SYSCOMMAND, WM_CLOSE, PSM_PRESSBUTTON))
        CloseIfFinished();
    return result;
}

// A modeless sheet shows that OK, Cancel or Finish has been accepted by having no current page.
void CPropertySheet::CloseIfFinished()
{
    if (!m_open || !m_hWnd || Send(PSM_GETCURRENTPAGEHWND))
        return;

    m_open = false;
    if (!IsModal())
        DestroyWindow();
    else if (Send(PSM_GETRESULT) <= 0)
        EndDialog(IDCANCEL);
    else
        EndDialog(IsWizard() ? kFinishButton : IDOK);
}
