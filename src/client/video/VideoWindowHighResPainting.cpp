// What the video window draws behind its tiles: the frame, the thumbnail band, the notice that nobody shares a webcam,
// the size grip and where a dragged tile would go.
#include "client/video/VideoControlsPanel.h"
#include "client/video/VideoWindowHighRes.h"
#include "controllers/ControllerManager.h"
#include "controllers/video/VideoCompressorController.h"
#include "controllers/video/VideoDecompressorController.h"
#include "controllers/video/VideoWindowLayoutHighResController.h"
#include "graphics/Bitmap.h"
#include "graphics/GraphicsContext.h"
#include "localisation/LocalizedString.h"
#include "registrations/LayoutMetrics.h"

namespace CorvaneClient
{

using namespace LayoutMetrics;

namespace
{

// Paints the window into a back buffer and works out where a dragged tile would land. OnPaint
// layers the background, the placeholder, the size grip and the drop indicator, in that order, so
// the indicator ends on top. UpdateDropIndicator keeps its result in m_dropIndicator, and the next
// paint tells an insertion bar from a whole area by the thickness of that rectangle alone. The
// thumbnail band's rectangle comes from one function for both painting and dropping, which keeps
// the two in agreement.
constexpr COLORREF kBackgroundColour = RGB(240, 240, 240);
constexpr COLORREF kBorderColour = RGB(100, 100, 100);
constexpr COLORREF kBandColour = RGB(230, 230, 230);
constexpr COLORREF kBandLineColour = RGB(170, 170, 170);
constexpr COLORREF kPlaceholderColour = RGB(192, 192, 192);
constexpr COLORREF kDropColour = RGB(27, 128, 242);

constexpr int kSizeGripSize = 12;
constexpr int kSizeGripOffset = 13; // from the bottom-right corner
// Has to stay below kThinIndicator, or PaintDropIndicator would draw an insertion bar as an
// outlined area.
constexpr int kBarThickness = 3;
constexpr int kThinIndicator = 4; // an indicator thinner than this is an insertion bar
constexpr int kAreaPenWidth = 3;  // of the indicator of a whole area
constexpr int kBandTestInset = 6;

// Draws a border one unit wide just inside the rectangle and leaves the interior untouched.
void FrameRect(CDC dc, const CRect& rect, COLORREF colour)
{
    const CBrush brush(::CreateSolidBrush(colour));
    ::FrameRect(dc, &rect, brush);
}

bool IsSharingLocally()
{
    const auto* compressor = g_pControllerManager->GetVideoCompressorController(false);
    return compressor && compressor->GetModel().IsSharing();
}

// A missing decompressor controller counts as no streams, so the placeholder may then appear.
bool HasRemoteStreams()
{
    const auto* decompressor = g_pControllerManager->GetVideoDecompressorController(false);
    return decompressor && !decompressor->GetModel().GetStreamIds().empty();
}

} // namespace

void CVideoWindowHighRes::OnPaint()
{
    // Must be constructed even if little is drawn: beginning the paint validates the window, and
    // otherwise WM_PAINT would keep coming.
    const CPaintDC paint(*this);
    const CRect client = GetClientRect();
    // Declared after the paint DC and therefore destroyed before it, while the target is still
    // open.
    const CBufferedDC buffer(paint, client);
    PaintBackground(buffer, client);
    // The placeholder needs both to be absent: no webcam sent from here and none received.
    if (!IsSharingLocally() && !HasRemoteStreams())
        PaintPlaceholder(buffer, client);
    PaintSizeGrip(buffer, client);
    PaintDropIndicator(buffer, client);
}

void CVideoWindowHighRes::PaintBackground(CDC dc, const CRect& client) const
{
    dc.FillSolidRect(client, kBackgroundColour);
    FrameRect(dc, client, kBorderColour);
    const IVideoWindowLayoutHighResModel* const layout = GetLayoutModel();
    // The filmstrip view has no thumbnail band, and neither has a window without a layout.
    if (!layout || !layout->IsExpanded())
        return;
    const CRect band = GetThumbnailBand(client);
    dc.FillSolidRect(band, kBandColour);
    // The separating line takes the band's own first row, so it has to be drawn after the fill.
    dc.FillSolidRect({band.left, band.top, band.right, band.top + 1}, kBandLineColour);
}

CRect CVideoWindowHighRes::GetThumbnailBand(const CRect& client) const
{
    return {client.left, client.bottom - CVideoWindowLayoutHighResController::GetThumbnailAreaHeight(), client.right,
            client.bottom};
}

// The area that the tiles would fill. The expanded view leaves out the thumbnail band with its gap
// and caption; the filmstrip leaves out the strip of the controls panel.
CRect CVideoWindowHighRes::GetPlaceholderRect(const CRect& client) const
{
    const IVideoWindowLayoutHighResModel* const layout = GetLayoutModel();
    CRect rect = client;
    if (layout && layout->IsExpanded())
    {
        rect.DeflateRect(kVideoExpandedMargin, kVideoExpandedMargin);
        rect.bottom = client.bottom -
                      (kVideoThumbBandHeight + kVideoThumbBandGap + kVideoThumbBandCaption + kVideoExpandedMargin);
        return rect;
    }
    const CRect panel = m_panel ? m_panel->GetClientRect() : CRect();
    // The shorter side is the panel's thickness whichever way it lies. A panel of 120 by 30 with a
    // margin of 5 takes 30 + 2 * 5 = 40, so in a client area 400 wide the placeholder ends at 360.
    const int panelExtent = std::min(panel.Width(), panel.Height()) + 2 * kVideoPanelMargin;
    rect.DeflateRect(kVideoFrameMargin, kVideoFrameMargin);
    // Without a layout model the panel is taken to be at the right, as for a horizontal strip.
    if (layout && layout->GetWindowOrientation() == VideoWindowOrientation::Vertical)
        rect.bottom = client.bottom - panelExtent;
    else
        rect.right = client.right - panelExtent;
    return rect;
}

void CVideoWindowHighRes::PaintPlaceholder(CDC dc, const CRect& client) const
{
    const CRect placeholder = GetPlaceholderRect(client);
    // A small window may leave no room between the margins and the panel.
    if (placeholder.IsRectEmpty())
        return;
    FrameRect(dc, placeholder, kPlaceholderColour);

    const CAutoSelectObject font(dc, DEFAULT_GUI_FONT);
    // Saves the DC after the font is selected; the two are undone in reverse, so the font is put
    // back last.
    const CAutoSaveDC saved(dc);
    ::SetBkMode(dc, TRANSPARENT);
    const std::wstring text = LoadLocalizedString(L"No Webcams Shared");
    constexpr UINT kFormat = DT_CENTER | DT_WORDBREAK | DT_NOPREFIX;
    // Centred: the text starts half its own height above the middle.
    const int textHeight = dc.MeasureText(text, placeholder.Width(), kFormat).cy;
    // In a placeholder 200 high, text 30 high starts (200 - 30) / 2 = 85 below its top.
    const CRect textRect(placeholder.left, placeholder.top + (placeholder.Height() - textHeight) / 2, placeholder.right,
                         placeholder.bottom);
    dc.DrawText(text, textRect, kFormat);
}

void CVideoWindowHighRes::PaintSizeGrip(CDC dc, const CRect& client) const
{
    if (!m_sizeGrip)
        return;
    QDGraphicsContext context(dc.Handle());
    // The offset is one more than the size, which spares the border: in a client area 300 wide the
    // grip covers columns 287 to 298 and the frame keeps 299.
    context.DrawImage(m_sizeGrip, static_cast<int>(client.right - kSizeGripOffset),
                      static_cast<int>(client.bottom - kSizeGripOffset), kSizeGripSize, kSizeGripSize);
}

void CVideoWindowHighRes::PaintDropIndicator(CDC dc, const CRect& client)
{
    if (m_dropIndicator.IsRectEmpty())
        return;
    // One thin side is enough, so bars between columns and bars between rows both pass. Pen and
    // brush share a colour, which makes the bar solid.
    if (m_dropIndicator.Width() < kThinIndicator || m_dropIndicator.Height() < kThinIndicator)
    {
        const CAutoPen pen(dc, PS_SOLID, 1, kDropColour);
        const CAutoBrush brush(dc, kDropColour);
        ::Rectangle(dc, m_dropIndicator.left, m_dropIndicator.top, m_dropIndicator.right, m_dropIndicator.bottom);
        return;
    }

    // Drawn one pixel in from the rectangle, and PS_INSIDEFRAME keeps the whole 3-pixel pen within
    // that.
    CRect area = m_dropIndicator;
    area.DeflateRect(1, 1);
    // Shrunk again for the test, so that an area which merely touches the band at its edge does
    // not count as lying on it.
    CRect inner = area;
    inner.DeflateRect(kBandTestInset, kBandTestInset);
    const IVideoWindowLayoutHighResModel* const layout = GetLayoutModel();
    const bool onBand = layout && layout->IsExpanded() && inner.Intersects(GetThumbnailBand(client));
    const CAutoPen pen(dc, PS_SOLID | PS_INSIDEFRAME, kAreaPenWidth, kDropColour);
    // The area is filled with the colour of what lies beneath it, so that only the outline stands
    // out.
    const CAutoBrush brush(dc, onBand ? kBandColour : kBackgroundColour);
    ::Rectangle(dc, area.left, area.top, area.right, area.bottom);
}

void CVideoWindowHighRes::UpdateDropIndicator(CPoint point, std::uint32_t streamId)
{
    CVideoWindowLayoutHighResController* const layout = GetLayout();
    // Cleared first, so a point that matches no drop target, or a missing layout, hides the
    // indicator.
    m_dropIndicator = {};
    if (layout && point != CPoint())
    {
        const IVideoWindowLayoutHighResModel& model = layout->GetModel();
        const CRect client = GetClientRect();
        int slot = 0;
        switch (layout->HitTest(point, slot))
        {
        case VideoDropKind::TilePosition:
            // The bar may come back empty, and then nothing is drawn.
            m_dropIndicator = GetInsertionBar(slot, streamId);
            break;
        case VideoDropKind::Inside:
            // Only a thumbnail can be dropped into the main area; a tile already there gets no
            // indicator. The area is everything above the band.
            if (model.IsExpanded() && model.IsThumbnail(streamId))
                m_dropIndicator = {0, 0, client.Width(), GetThumbnailBand(client).top};
            break;
        case VideoDropKind::ThumbnailBand:
            // The reverse case: a stream that is already a thumbnail has nothing to gain from the
            // band.
            if (!model.IsThumbnail(streamId))
                m_dropIndicator = GetThumbnailBand(client);
            break;
        case VideoDropKind::Outside:
            break;
        }
    }
    Invalidate(false);
    // Paints at once. WM_PAINT otherwise waits until the queue is empty, and the indicator would
    // lag behind the mouse during a drag.
    UpdateWindow();
}

// Between the tiles, after the anchor or, at the front, before it.
CRect CVideoWindowHighRes::GetInsertionBar(int slot, std::uint32_t streamId) const
{
    // Needs a layout model; UpdateDropIndicator has made sure of it before calling.
    const IVideoWindowLayoutHighResModel& model = *GetLayoutModel();
    const bool expanded = model.IsExpanded();
    const int o = expanded ? 1 : 0;
    const bool sideBySide = expanded || model.GetWindowOrientation() == VideoWindowOrientation::Horizontal;

    CVideoLayoutMetrics anchor;
    bool after = true;
    // Slot -1 means the front. The bar goes before the first shown stream, unless that is the
    // dragged one itself, in which case it goes after it.
    if (slot == -1)
    {
        anchor = model.GetFirstShownStream();
        after = anchor.streamId == streamId;
    }
    else
    {
        const VideoLayoutStreams& streams = model.GetStreams();
        // A slot outside the list leaves the anchor as constructed, for the empty-rectangle test
        // below to sort out.
        if (slot >= 0 && slot < static_cast<int>(streams.size()))
            anchor = streams[slot];
        // A tile is not anchored to itself: the shown stream before it takes over, so the bar
        // stands in the gap in front of the dragged tile. Slot 0 has none before it.
        if (anchor.streamId == streamId && slot > 0)
            anchor = model.GetShownStreamBefore(slot);
    }
    const CRect a = anchor.rect;
    // In the expanded view the bar marks places among the large tiles, so a thumbnail as anchor
    // gives none.
    if (a.IsRectEmpty() || (expanded && anchor.thumbnail))
        return {};
    // For an anchor from 10 to 110 the bar covers 110 to 113 after it and 7 to 10 before it; in
    // the expanded view, one pixel further away, 111 to 114 and 6 to 9.
    if (sideBySide)
        return after ? CRect(a.right + o, a.top, a.right + o + kBarThickness, a.bottom)
                     : CRect(a.left - o - kBarThickness, a.top, a.left - o, a.bottom);
    return after ? CRect(a.left, a.bottom + o, a.right, a.bottom + o + kBarThickness)
                 : CRect(a.left, a.top - o - kBarThickness, a.right, a.top - o);
}

} // namespace CorvaneClient
