#include "controls/HyperLink.h"

#include "controls/ControlDrawing.h"
#include "foundation/Log.h"
#include "foundation/WindowsVersion.h"

namespace CorvaneClient
{

namespace
{
constexpr COLORREF kNormalColour = RGB(0, 0, 255);
constexpr COLORREF kFocusedColour = RGB(128, 0, 128);
constexpr COLORREF kHotColour = RGB(100, 100, 255);
constexpr COLORREF kPressedColour = RGB(0, 0, 128);
constexpr int kFocusPadding = 2; // the rectangle's right side stays clear of the last character

// How far the text's ink reaches above the baseline. Some renderers set glyphs closer together than their advance
// widths add up to, and then an underlined font's line runs on past the last character; the line is cut there.
int MeasureInkWidth(HDC reference, HFONT font, const std::wstring& text)
{
    const CAutoCompatibleDC dc(reference);
    const CAutoSelectObject selectedFont(dc, font);
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    const CSize extent = dc.GetTextExtent(text);
    if (extent.cx <= 0 || metrics.tmAscent <= 0)
        return 0;

    BITMAPINFO info{};
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), extent.cx, -metrics.tmAscent, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    const CBitmap bitmap(CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    if (!bitmap || !bits)
        return extent.cx;
    const CAutoSelectObject selectedBitmap(dc, bitmap.Get());
    PatBlt(dc, 0, 0, extent.cx, metrics.tmAscent, WHITENESS);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(0, 0, 0));
    TextOutW(dc, 0, 0, text.data(), static_cast<int>(text.size()));
    GdiFlush();

    const auto* pixels = static_cast<const uint32_t*>(bits);
    int right = 0;
    for (int y = 0; y < metrics.tmAscent; ++y)
        for (int x = extent.cx - 1; x >= right; --x)
            if ((pixels[y * extent.cx + x] & 0xFFFFFF) != 0xFFFFFF)
            {
                right = x + 1;
                break;
            }
    return right;
}
} // namespace

CHyperLink::CHyperLink()
{
    LOGFONTW description = GetLogFont(nullptr);
    description.lfUnderline = TRUE;
    CreateLinkFont(description);

    On<WM_CREATE>(&CHyperLink::OnCreate);
    On<WM_SETCURSOR>(&CHyperLink::OnSetCursor);
    On<WM_MOUSELEAVE>(&CHyperLink::OnMouseLeave);
    On<WM_SETTEXT>(&CHyperLink::OnSetText);
    On<WM_PAINT>(&CHyperLink::OnPaint);
    On<WM_LBUTTONDOWN>([this] { ChangeState(m_pressed, true); });
    On<WM_LBUTTONUP>([this] { ChangeState(m_pressed, false); });
    On<WM_SETFOCUS>([this] { ChangeState(m_focused, true); });
    On<WM_KILLFOCUS>([this] { ChangeState(m_focused, false); });
}

int CHyperLink::OnCreate()
{
    if (Default() == -1)
    {
        LogError(L"Error: CHyperlink::OnCreate Failed");
        return -1;
    }
    EnableClicks();
    return 0;
}

void CHyperLink::SetLinkFont(HFONT font)
{
    m_linkFontSet = true;
    CreateLinkFont(GetLogFont(font));
}

HFONT CHyperLink::GetDrawingFont()
{
    const HFONT own = GetFont();
    if (!m_linkFontSet && own && own != m_linkFontSource)
    {
        LOGFONTW description = GetLogFont(own);
        description.lfUnderline = TRUE;
        CreateLinkFont(description);
        m_linkFontSource = own;
    }
    return m_linkFont.Get();
}

// Smoothed edges would darken each time the text is drawn over itself in another colour.
void CHyperLink::CreateLinkFont(LOGFONTW description)
{
    description.lfQuality = NONANTIALIASED_QUALITY;
    m_linkFont.Reset(CreateFontIndirectW(&description));
}

bool CHyperLink::OnSetCursor()
{
    TrackMouseLeave();
    SetCursor(LoadCursorW(nullptr, IsWindows95() || IsWindowsNT4() ? IDC_ARROW : IDC_HAND));
    if (!std::exchange(m_hot, true))
        Invalidate();
    return false;
}

void CHyperLink::OnMouseLeave()
{
    m_pressed = false;
    ChangeState(m_hot, false);
}

void CHyperLink::ChangeState(bool& state, bool value)
{
    state = value;
    Invalidate();
    Default();
}

// The standard label would paint the new text itself, as plain text; and only the parent can wipe out the old one.
LRESULT CHyperLink::OnSetText(WPARAM wParam, LPARAM lParam)
{
    const LRESULT result = DefWindowProcW(m_hWnd, WM_SETTEXT, wParam, lParam);
    GetParent().InvalidateRect(GetRectInParent());
    Invalidate();
    return result;
}

COLORREF CHyperLink::GetTextColour() const
{
    if (m_pressed)
        return kPressedColour;
    if (m_hot)
        return kHotColour;
    return m_focused ? kFocusedColour : kNormalColour;
}

void CHyperLink::OnPaint()
{
    const CPaintDC dc(m_hWnd);
    if (m_backgroundColour)
        dc.FillSolidRect(GetClientRect(), *m_backgroundColour);
    else if (GetParent().GetStyle() & WS_CLIPCHILDREN)
        FillWithParentBackground(this, dc);

    const HFONT drawing = GetDrawingFont();
    const std::wstring text = GetText();
    const CRect client = GetClientRect();
    IntersectClipRect(dc, client.left, client.top, client.left + MeasureInkWidth(dc, drawing, text), client.bottom);
    const CAutoSelectObject font(dc, drawing);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetTextColour());
    dc.DrawText(text, client, DT_SINGLELINE | DT_NOPREFIX);
    if (m_focused && !(Send(WM_QUERYUISTATE) & UISF_HIDEFOCUS))
        DrawFocusAround(dc, text);
}

// The colour alone is easy to miss: the focus also has the system's dotted rectangle, around the text and inside the
// control, unless the window hides focus cues until the keyboard is used.
void CHyperLink::DrawFocusAround(CDC dc, const std::wstring& text) const
{
    SelectClipRgn(dc, nullptr);
    const CRect client = GetClientRect();
    const CSize extent = dc.GetTextExtent(text.empty() ? std::wstring(L" ") : text);
    CRect box(client.TopLeft(), CSize(extent.cx + kFocusPadding, extent.cy));
    box &= client;
    if (!box.IsRectEmpty())
        ::DrawFocusRect(dc, &box);
}

} // namespace CorvaneClient
