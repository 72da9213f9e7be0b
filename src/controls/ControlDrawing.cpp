/*
 * Holds the painting steps of controls that draw themselves: background, image, and captions that
 * run across or downwards. Captions are measured by one function and drawn by its partner, and the
 * two must see the same font selected in the context, or the box will not fit the text. The
 * functions keep no state between calls.
 */
#include "controls/ControlDrawing.h"

#include "graphics/BufferedContexts.h"
#include "registrations/LayoutMetrics.h"

namespace CorvaneClient
{

namespace
{
// From the box's top-right corner to the origin of text that runs downwards.
constexpr CSize kDownwardsOrigin(-1, 2);

void UseCaptionColours(CDC dc)
{
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
}

// With a length of 50, a text 48 wide comes back unchanged, while one 60 wide loses characters
// until the rest and the ellipsis fit together. If nothing fits, the ellipsis alone is returned,
// even when it is wider than the length.
std::wstring ShortenToLength(CDC dc, std::wstring text, int length)
{
    constexpr wchar_t kEllipsis[] = L"...";
    if (dc.GetTextExtent(text).cx <= length)
        return text;
    // Removing the second half of a surrogate pair leaves a lone first half at the end, so the
    // loop goes on until that is gone too.
    while (!text.empty() && (dc.GetTextExtent(text + kEllipsis).cx > length || IS_HIGH_SURROGATE(text.back())))
        text.pop_back();
    return text + kEllipsis;
}

} // namespace

HFONT GetFontOrDefault(CWindow window)
{
    const HFONT font = window.GetFont();
    return font ? font : GetDefaultGuiFont();
}

void FillWithParentBackground(CWindow control, CDC dc)
{
    // The parent answers with the brush it would give a static control; without one, the button
    // face is used.
    const auto brush =
        reinterpret_cast<HBRUSH>(control.GetParent().Send(WM_CTLCOLORSTATIC, dc.Handle(), control.Handle()));
    const CRect client = control.GetClientRect();
    FillRect(dc, &client, brush ? brush : GetSysColorBrush(COLOR_BTNFACE));
}

void DrawScaledImage(CDC dc, const CRect& rect, const std::shared_ptr<QDImage>& image)
{
    if (GetLayout(dc) & LAYOUT_RTL)
        CSafeQDGraphicsAndHDCTranslator(rect, dc, std::nullopt).DrawImage(image, 0, 0, rect.Width(), rect.Height());
    else
        QDGraphicsContext(dc.Handle()).DrawImage(image, MakeRectF(rect.left, rect.top, rect.Width(), rect.Height()));
}

CSize MeasureCaption(CDC dc, const std::wstring& text)
{
    return text.empty() ? CSize() : dc.MeasureText(text, 0, DT_SINGLELINE);
}

void DrawCaption(CDC dc, const std::wstring& text, CPoint topLeft, bool enabled)
{
    if (text.empty())
        return;
    UseCaptionColours(dc);
    const CSize size = MeasureCaption(dc, text);
    DrawStateW(dc, nullptr, nullptr, ToMessageValue(text.c_str()), text.size(), topLeft.x, topLeft.y, size.cx, size.cy,
               DST_PREFIXTEXT | (enabled ? DSS_NORMAL : DSS_DISABLED));
}

CSize MeasureCaptionDownwards(CDC dc, const std::wstring& text, int maxHeight)
{
    // The extent is that of the text lying flat, so its height becomes the box's width. A text of
    // 120 by 16 with a maximum height of 100 gives a box of 16 by 98, which leaves the 2 pixels by
    // which drawing starts lower.
    const CSize extent = dc.GetTextExtent(text);
    return {extent.cy, std::min<int>(extent.cx, maxHeight - kDownwardsOrigin.cy)};
}

void DrawCaptionDownwards(CDC dc, std::wstring text, const CRect& box)
{
    text = ShortenToLength(dc, std::move(text), box.Height());
    UseCaptionColours(dc);
    const CPoint origin = CPoint(box.right, box.top) + kDownwardsOrigin;
    ExtTextOutW(dc, origin.x, origin.y, 0, nullptr, text.c_str(), static_cast<UINT>(text.size()), nullptr);
}

} // namespace CorvaneClient
