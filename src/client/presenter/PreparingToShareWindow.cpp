#include "client/presenter/PreparingToShareWindow.h"

#include "controllers/ControllerManager.h"
#include "controllers/sharing/DesktopBitmapController.h"
#include "controllers/sharing/HostInfoPresenterController.h"
#include "controllers/windows/CorvaneTabController.h"
#include "foundation/Log.h"
#include "localisation/LocalizedString.h"
#include "registrations/LayoutMetrics.h"

namespace CorvaneClient
{
namespace
{
constexpr wchar_t kTitle[] = L"Preparing To Share";
constexpr DWORD kExStyle = WS_EX_TOPMOST | WS_EX_TOOLWINDOW;
constexpr DWORD kStyle = WS_POPUP | WS_CLIPCHILDREN;
constexpr ScaledMetric kTextHeight{40};
constexpr int kTextTopBelowTab = 25;
constexpr int kTextTop = 50;
constexpr UINT kTextFormat = DT_CENTER | DT_NOPREFIX | DT_WORD_ELLIPSIS;

// The text is drawn four times, each copy a little to the left and lower than the last wide one, the blue on top.
struct TextPass
{
    COLORREF colour;
    int topOffset;
    int rightInset;
};
constexpr TextPass kTextPasses[] = {
    {RGB(0, 0, 0), 0, 0},
    {RGB(192, 192, 192), 3, 6},
    {RGB(128, 128, 0), 1, 2},
    {RGB(0, 0, 255), 2, 4},
};

CControllerManager* Manager()
{
    return g_pControllerManager;
}
} // namespace

CPreparingToShareWindow::CPreparingToShareWindow(const CPresenterDisplayInfo& displayInfo) : m_displayInfo(displayInfo)
{
    On<WM_CREATE>(&CPreparingToShareWindow::OnCreate);
    On<WM_PAINT>(&CPreparingToShareWindow::OnPaint);
}

bool CPreparingToShareWindow::Create(const wchar_t* className, const CRect& rect)
{
    return CreateEx(kExStyle, className, kTitle, kStyle, rect, nullptr);
}

int CPreparingToShareWindow::GetTextTop(const CRect& client, bool tabAtTop, int tabHeight)
{
    return client.top + (tabAtTop ? tabHeight + kTextTopBelowTab : kTextTop);
}

int CPreparingToShareWindow::OnCreate()
{
    if (Default() == -1)
    {
        LogError(L"Error: CPreparingToShareWindow::OnCreate Failed");
        return -1;
    }
    LOGFONTW font = {};
    ::GetObjectW(::GetStockObject(DEFAULT_GUI_FONT), sizeof(font), &font);
    font.lfHeight = kTextHeight;
    font.lfWeight = FW_BOLD;
    m_font.Reset(::CreateFontIndirectW(&font));

    const CRect client = GetClientRect();
    const CWindowDC dc(*this);
    m_offscreen.Reset(::CreateCompatibleBitmap(dc.Handle(), client.Width(), client.Height()));
    return 0;
}

// Once the display is captured the frame of the presenter window shows through; nothing is drawn while exiting.
bool CPreparingToShareWindow::ShouldPaint() const
{
    const CControllerManager* manager = Manager();
    if (!manager || manager->IsExiting())
        return false;
    const CHostInfoPresenterController* hostInfo = manager->GetHostInfoPresenterController(false);
    if (!hostInfo)
        return false;
    const int displayId = m_displayInfo.GetDisplayId();
    return hostInfo->GetModel().GetDisplayWindowState(displayId) == DisplayWindowState::Preparing ||
           hostInfo->GetModel().GetCaptureMethod(displayId) == CaptureMethod::None;
}

void CPreparingToShareWindow::OnPaint()
{
    const CPaintDC paint(*this);
    const CAutoCompatibleDC memory(paint.Handle());
    const CAutoSelectObject bitmap(memory.Handle(), m_offscreen.Get());
    if (!ShouldPaint())
        return;
    const CRect client = GetClientRect();
    DrawContent(memory.Handle(), client);
    ::BitBlt(paint.Handle(), client.left, client.top, client.Width(), client.Height(), memory.Handle(), client.left,
             client.top, SRCCOPY);
}

void CPreparingToShareWindow::DrawContent(HDC dc, const CRect& client) const
{
    const int displayId = m_displayInfo.GetDisplayId();
    if (CDesktopBitmapController* bitmaps = Manager()->GetDesktopBitmapController(false))
    {
        bitmaps->ConvertBitmapToGrey(displayId);
        bitmaps->GetModel().GetBitmap(displayId)->Draw(dc, client);
    }

    const CAutoSelectObject font(dc, m_font.Get());
    ::SetBkMode(dc, TRANSPARENT);
    const std::wstring text = LoadLocalizedString(L"Preparing to share your desktop. \nPlease wait...");
    CRect measured;
    ::DrawTextW(dc, text.c_str(), -1, &measured, DT_CALCRECT | kTextFormat);

    bool tabAtTop = false;
    int tabHeight = 0;
    if (const CCorvaneTabController* tabs = Manager()->GetCorvaneTabController(false))
    {
        tabAtTop = tabs->GetModel().GetTabEdge(displayId) == TabEdge::Top;
        tabHeight = tabs->GetModel().GetTabRect(TabFrame::Tab, displayId).Height();
    }
    const int top = GetTextTop(client, tabAtTop, tabHeight);
    for (const TextPass& pass : kTextPasses)
    {
        ::SetTextColor(dc, pass.colour);
        CRect rect(client.left, top + pass.topOffset, client.right - pass.rightInset,
                   top + pass.topOffset + measured.Height());
        ::DrawTextW(dc, text.c_str(), -1, &rect, kTextFormat);
    }
}

} // namespace CorvaneClient
