#include "client/shell/ProgressWnd.h"

#include "foundation/WindowsVersion.h"
#include "framework/Gdi.h"
#include "registrations/LayoutMetrics.h"

#include <algorithm>

namespace CorvaneClient
{
namespace
{
// The layout in pixels at 96 dpi.
constexpr int kMargin = 5;
constexpr int kTextLeft = 50;   // room for the icon
constexpr int kTextRight = 350; // the base of the right edge
constexpr int kBaseHeight = 53;
constexpr int kCancelRowHeight = 29;
constexpr int kHighContrastExtraHeight = 5;
constexpr int kHighContrastExtraWidth = 100;
constexpr int kBarGap = 10;
constexpr int kBarHeight = 24;
constexpr int kButtonHeight = 24;
constexpr int kBottomExtra = 10;
constexpr int kIconSize = 32;
constexpr int kEllipsisLength = 3;
constexpr int kTailLookBack = 5;
constexpr wchar_t kDialogClass[] = L"#32770";

int Scaled(int pixels)
{
    return ScaleToScreenDpi(pixels);
}

// The monitor of the parent, or the primary screen.
CRect GetReferenceArea(CWindow parent)
{
    if (parent)
    {
        MONITORINFO monitor{.cbSize = sizeof(MONITORINFO)};
        if (GetMonitorInfoW(MonitorFromWindow(parent, MONITOR_DEFAULTTONEAREST), &monitor))
            return monitor.rcMonitor;
    }
    return {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
}
} // namespace

std::wstring CProgressWnd::KeepEndVisible(const std::wstring& message, const std::wstring& shortened)
{
    std::wstring tail;
    if (const size_t colon = message.rfind(L':'); colon != std::wstring::npos)
    {
        const size_t from = colon >= kTailLookBack ? colon - kTailLookBack : 0;
        const size_t dot = message.find(L'.', from);
        tail = L"~" + message.substr(dot != std::wstring::npos ? dot : colon);
    }
    const size_t firstDot = shortened.find(L'.');
    const long long dotIndex = firstDot == std::wstring::npos ? -1 : static_cast<long long>(firstDot);
    const long long kept = dotIndex - static_cast<long long>(tail.size() + kEllipsisLength);
    return (kept > 0 ? shortened.substr(0, static_cast<size_t>(kept)) : std::wstring()) + tail;
}

// The message area grows to the height that the wrapped message needs, so only what does not fit even then (a word
// wider than the area) is shortened.
CProgressWnd::FittedMessage CProgressWnd::FitMessage(const std::wstring& message, int width, int minHeight)
{
    const CAutoCompatibleDC memory;
    const CAutoSelectObject font(memory, DEFAULT_GUI_FONT);

    RECT needed{0, 0, width, 0};
    DrawTextW(memory, message.c_str(), -1, &needed, DT_WORDBREAK | DT_CALCRECT | DT_NOPREFIX);
    FittedMessage fitted;
    fitted.height = std::max<int>(needed.bottom - needed.top, minHeight);

    std::wstring shown = message + std::wstring(4, L'\0'); // DT_MODIFYSTRING may add up to four characters
    RECT area{0, 0, width, fitted.height};
    DrawTextW(memory, shown.data(), -1, &area, DT_WORDBREAK | DT_END_ELLIPSIS | DT_MODIFYSTRING | DT_NOPREFIX);
    shown = shown.c_str();
    fitted.shortened =
        CompareStringW(LOCALE_USER_DEFAULT, NORM_IGNORECASE, shown.c_str(), -1, message.c_str(), -1) != CSTR_EQUAL;
    fitted.text = fitted.shortened ? KeepEndVisible(message, shown) : message;
    return fitted;
}

CProgressWnd::CProgressWnd(CWindow parent, const std::wstring& caption, const std::wstring& message, int rangeLow,
                           int rangeHigh, HICON icon, int verticalOffset, bool hasCancel)
    : m_hasCancel(hasCancel)
{
    On<WM_PAINT>(&CProgressWnd::OnPaint);
    OnCommand(kCancelButtonId, &CProgressWnd::OnCancel);

    const bool highContrast = IsHighContrastOn();
    const int captionHeight = GetSystemMetrics(SM_CYCAPTION);
    const int frame = GetSystemMetrics(SM_CYDLGFRAME);
    int height = captionHeight + Scaled(kMargin) + 2 * frame + Scaled(kBaseHeight) +
                 (hasCancel ? Scaled(kCancelRowHeight) : 0) + (highContrast ? Scaled(kHighContrastExtraHeight) : 0);
    const int right = Scaled(kTextRight - kTextLeft - kMargin) + (highContrast ? Scaled(kHighContrastExtraWidth) : 0);
    const int width = right + 2 * frame + Scaled(kBottomExtra);

    const int textLeft = Scaled(kTextLeft + kMargin);
    CRect messageArea(textLeft, Scaled(kMargin), right, Scaled(kMargin) + captionHeight);
    const FittedMessage fitted = FitMessage(message, messageArea.Width(), captionHeight);
    if (fitted.shortened || fitted.height > captionHeight + Scaled(kMargin))
        messageArea.bottom = messageArea.top + fitted.height;
    height += std::max(0, messageArea.Height() - captionHeight);

    const CRect barRect(textLeft, messageArea.bottom + Scaled(kBarGap), right,
                        messageArea.bottom + Scaled(kBarGap) + Scaled(kBarHeight));
    const CRect cancelRect(width / 3, barRect.top + Scaled(kCancelRowHeight), 2 * width / 3,
                           barRect.top + Scaled(kCancelRowHeight) + Scaled(kButtonHeight));

    const CRect area = GetReferenceArea(parent);
    CRect window(area.left + (area.Width() - width) / 2, area.top + (area.Height() - height) / 2,
                 area.left + (area.Width() + width) / 2,
                 area.top + (area.Height() + height) / 2 + Scaled(kBottomExtra));
    window.OffsetRect(0, verticalOffset);

    CreateEx(0, kDialogClass, caption, WS_POPUP | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_CAPTION, window, parent);
    const HFONT font = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
    m_icon.Create(WS_VISIBLE | SS_ICON,
                  CRect(Scaled(kMargin), Scaled(kMargin), Scaled(kMargin) + kIconSize, Scaled(kMargin) + kIconSize),
                  *this);
    m_icon.SetIcon(icon);
    m_message.Create(fitted.text, WS_VISIBLE | SS_LEFT | SS_NOPREFIX, messageArea, *this);
    m_message.SetFont(font);
    m_bar.Create(WS_VISIBLE, barRect, *this, kProgressBarId);
    m_bar.SetRange(rangeLow, rangeHigh);
    if (hasCancel)
    {
        m_cancel.Create(L"&Cancel", WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, cancelRect, *this, kCancelButtonId);
        m_cancel.SetFont(font);
    }
    ::ShowWindow(*this, SW_SHOW);
    ::RedrawWindow(*this, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
}

void CProgressWnd::SetPos(int position, int /*bar*/)
{
    m_bar.SetPos(position);
    ::UpdateWindow(*this);
}

bool CProgressWnd::PreTranslateMessage(MSG& message)
{
    if (m_hasCancel && message.message == WM_KEYDOWN && message.wParam == VK_RETURN &&
        message.hwnd == m_cancel.Handle())
    {
        m_cancelled = true;
        return true;
    }
    return CWnd::PreTranslateMessage(message);
}

void CProgressWnd::OnPaint()
{
    const CPaintDC dc(*this);
    RECT client;
    ::GetClientRect(*this, &client);
    FillRect(dc, &client, GetSysColorBrush(COLOR_BTNFACE));
}

} // namespace CorvaneClient
