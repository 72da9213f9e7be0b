#include "client/presenter/PreparingToShareWindow.h"

#include "controllers/ControllerManager.h"
#include "controllers/sharing/DesktopBitmapController.h"
#include "controllers/sharing/HostInfoPresenterController.h"
#include "controllers/windows/CorvaneTabController.h"
#include "foundation/Log.h"
#include "localisation/LocalizedString.h"
#include "registrations/LayoutMetrics.h"

#include <algorithm>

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
constexpr ScaledMetric kTextBelowNotice{10};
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

void CPreparingToShareWindow::KeepTextClearOf(std::vector<CRect> notices)
{
    if (notices == m_notices)
        return;
    m_notices = std::move(notices);
    if (IsWindow())
        Invalidate(false);
}

std::wstring CPreparingToShareWindow::GetText() const
{
    return LoadLocalizedString(L"Preparing to share your desktop. \nPlease wait...");
}

// Below the tab, and below the notices at the tab that would cover it, as the one that says where the tools are does
// when the screen leaves little room beside the tab.
CRect CPreparingToShareWindow::GetTextRect() const
{
    const CRect client = GetClientRect();
    CRect measured;
    {
        const CAutoDC dc(Handle());
        const CAutoSelectObject font(dc, m_font.Get());
        const std::wstring text = GetText();
        ::DrawTextW(dc, text.c_str(), -1, &measured, DT_CALCRECT | kTextFormat);
    }
    const int displayId = m_displayInfo.GetDisplayId();
    bool tabAtTop = false;
    int tabHeight = 0;
    if (const CCorvaneTabController* tabs = Manager() ? Manager()->GetCorvaneTabController(false) : nullptr)
    {
        tabAtTop = tabs->GetModel().GetTabEdge(displayId) == TabEdge::Top;
        tabHeight = tabs->GetModel().GetTabRect(TabFrame::Tab, displayId).Height();
    }
    // The text is centred, and its copies stand up to a few pixels left of the first.
    const int left = client.left + (client.Width() - measured.Width()) / 2 - kTextPasses[1].rightInset / 2;
    const int top = GetTextTop(client, tabAtTop, tabHeight);
    CRect text(left, top, left + measured.Width() + kTextPasses[1].rightInset / 2, top + measured.Height());
    const auto covering = [&] {
        return std::ranges::find_if(m_notices,
                                    [&](const CRect& notice) { return ScreenToClient(notice).Intersects(text); });
    };
    // Each step goes below one more notice and never back up, so it ends.
    for (auto notice = covering(); notice != m_notices.end(); notice = covering())
        text.MoveToY(ScreenToClient(*notice).bottom + kTextBelowNotice);
    return text;
}

void CPreparingToShareWindow::DrawContent(HDC dc, const CRect& client) const
{
    const int displayId = m_displayInfo.GetDisplayId();
    if (CDesktopBitmapController* bitmaps = Manager()->GetDesktopBitmapController(false))
    {
        bitmaps->ConvertBitmapToGrey(displayId);
        bitmaps->GetModel().GetBitmap(displayId)->Draw(dc, client);
    }

    const CRect text = GetTextRect();
    const CAutoSelectObject font(dc, m_font.Get());
    ::SetBkMode(dc, TRANSPARENT);
    const std::wstring words = GetText();
    for (const TextPass& pass : kTextPasses)
    {
        ::SetTextColor(dc, pass.colour);
        CRect rect(client.left, text.top + pass.topOffset, client.right - pass.rightInset,
                   text.bottom + pass.topOffset);
        ::DrawTextW(dc, words.c_str(), -1, &rect, kTextFormat);
    }
}

} // namespace CorvaneClient
