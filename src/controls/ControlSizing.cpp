/*
 * Fits controls to their texts by measuring with the font that the control itself uses, then
 * resizing from its current window rectangle. A control's font and text must be set before these
 * functions are called, since nothing here reacts to later changes. The width for a title is
 * worked out differently, from the system's caption font and the window's styles.
 */
#include "controls/ControlSizing.h"

#include "foundation/StringUtils.h"
#include "registrations/LayoutMetrics.h"

namespace CorvaneClient
{

namespace
{
constexpr ScaledMetric kMinimumButtonWidth{75};
constexpr ScaledMetric kButtonImageWidth{16};
constexpr int kButtonPadding = 20;
constexpr ScaledMetric kCheckMarkWidth{22};
constexpr ScaledMetric kTextMargin{5};

// A window's device context with its font selected.
class CMeasuringDC : public CAutoDC
{
public:
    // The base class obtains the context before the font is selected into it, and the member is
    // destroyed before the base, so the old font is back before the context is released.
    explicit CMeasuringDC(CWindow window) : CAutoDC(window), m_font(m_dc, window.GetFont()) {}

private:
    CAutoSelectObject m_font;
};

int GetOwnTextWidth(CWindow window)
{
    return GetTextWidthInWindow(window.GetText(), window);
}

void SetWidth(CWindow window, int width)
{
    window.SetSize({width, window.GetWindowRect().Height()});
}
} // namespace

void SizeButtonToText(CWindow button)
{
    SizeButtonToTextWithMinWidth(button, kMinimumButtonWidth);
}

void SizeButtonToTextWithMinWidth(CWindow button, int minimumWidth)
{
    const int imageWidth = button.Send(BM_GETIMAGE, IMAGE_ICON) ? kButtonImageWidth.Pixels() : 0;
    // With a minimum of 75 and no icon, a text 40 wide needs 60 and gets 75, while one 70 wide
    // gets 90.
    SetWidth(button, std::max(minimumWidth, GetOwnTextWidth(button) + imageWidth + kButtonPadding));
}

void SizeWindowToTextWidth(CWindow window)
{
    SetWidth(window, GetOwnTextWidth(window) + kCheckMarkWidth);
}

void SizeWindowToText(CWindow window, bool wordWrap, bool fitHeight)
{
    const CMeasuringDC dc(window);
    const CSize present = window.GetWindowRect().Size();
    const CSize margin(kTextMargin, kTextMargin);
    if (wordWrap)
    {
        // The text wraps at the present width less the margin, and the margin is added back
        // afterwards. Taking the larger width keeps a short text from narrowing the control.
        const CSize needed = dc.MeasureText(window.GetText(), present.cx - margin.cx, DT_WORDBREAK) + margin;
        window.SetSize({std::max(needed.cx, present.cx), needed.cy});
    }
    else
    {
        const CSize needed = dc.GetTextExtent(window.GetText()) + margin;
        window.SetSize({needed.cx, fitHeight ? needed.cy : present.cy});
    }
}

CRect GetWindowRectInParent(CWindow window, CWindow dialog)
{
    return dialog.ScreenToClient(window.GetWindowRect());
}

int GetTextWidthInWindow(const std::wstring& text, CWindow window)
{
    return CMeasuringDC(window).GetTextExtent(text).cx;
}

int GetWidthForTitle(CWindow window)
{
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof metrics;
    if (!::SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0))
        return 0;
    // Destruction runs in reverse order, so the font is deselected before the context and the font
    // itself go.
    const CFont font(::CreateFontIndirectW(&metrics.lfCaptionFont));
    const CAutoScreenDC dc;
    const CAutoSelectObject selection(dc, font);
    const int text = dc.GetTextExtent(window.GetText()).cx;

    const DWORD style = window.GetStyle();
    const bool hasMenu = (style & WS_SYSMENU) != 0;
    // Windows shows the minimise and maximise buttons as a pair even if the style asks for just
    // one, so either style adds two. With the close button that makes three, and the gap below
    // makes it four caption button widths.
    int buttons = hasMenu ? 1 : 0;
    if (hasMenu && (style & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX)))
        buttons += 2;
    // The caption's icon, and a gap of a button's width between the title and the buttons.
    const int icon = hasMenu ? ::GetSystemMetrics(SM_CXSMICON) + ::GetSystemMetrics(SM_CXEDGE) : 0;
    // The difference between window and client width is the frame on both sides, whatever the
    // present size.
    const int frame = window.GetWindowRect().Width() - window.GetClientRect().Width();
    return frame + icon + text + (buttons + 1) * metrics.iCaptionWidth;
}

} // namespace CorvaneClient
