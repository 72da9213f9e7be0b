/*
 * Draws a trackbar whose channel doubles as a level meter. SetLevel stores the level and makes the
 * control repaint; the control then asks OnCustomDraw about each part, which paints the background
 * and the meter and leaves the thumb to the system. The level and the thumb's position are
 * independent of each other.
 */
#include "client/audio/AudioVolumeSlider.h"

namespace CorvaneClient
{

namespace
{

// Indexed by the result of GetColorIndex, as are the brushes made from it, so the order must match
// that function.
constexpr COLORREF kLevelColors[] = {RGB(0, 128, 0), RGB(0, 255, 0), RGB(255, 255, 0), RGB(255, 0, 0)};
constexpr COLORREF kEnabledOutline = RGB(100, 100, 100);
// The meter is this much wider than the channel that the trackbar gives, on both sides.
constexpr int kChannelWidening = 2;

// Which of the four colours each segment has: two dark green, four green, two yellow, then red.
int GetColorIndex(int segment)
{
    if (segment < 2)
        return 0;
    if (segment < 6)
        return 1;
    if (segment < 8)
        return 2;
    return 3;
}

} // namespace

CAudioVolumeSlider::CAudioVolumeSlider()
    : m_enabledPen(::CreatePen(PS_SOLID, 1, kEnabledOutline)),
      m_disabledPen(::CreatePen(PS_SOLID, 1, ::GetSysColor(COLOR_BTNSHADOW)))
{
    for (size_t i = 0; i < m_levelBrushes.size(); ++i)
        m_levelBrushes[i].Reset(::CreateSolidBrush(kLevelColors[i]));
    // Claims the background as erased, so the control does not flicker between erasing and
    // painting; OnCustomDraw fills it instead.
    On<WM_ERASEBKGND>([](CDC) { return true; });
    OnReflectedNotify(NM_CUSTOMDRAW, &CAudioVolumeSlider::OnCustomDraw);
}

COLORREF CAudioVolumeSlider::GetSegmentColor(int index)
{
    return kLevelColors[GetColorIndex(index)];
}

void CAudioVolumeSlider::SetLevel(int level)
{
    // m_level is the index of the highest lit segment. Level 0 gives -1, with none lit; level 7
    // gives 6, which lights segments 0 to 6, the last of them yellow.
    if (level - 1 == m_level)
        return;
    m_level = level - 1;
    // A hidden slider keeps the new level and shows it at its next paint.
    if (!IsWindow() || !IsVisible())
        return;
    // Setting the range again is what makes the trackbar repaint its channel.
    const int minimum = GetRangeMin();
    const int maximum = GetRangeMax();
    // FALSE holds back the redraw, so that the pair of messages repaints once, at the second.
    Send(TBM_SETRANGEMIN, FALSE, minimum);
    Send(TBM_SETRANGEMAX, TRUE, maximum);
}

LRESULT CAudioVolumeSlider::OnCustomDraw(NMCUSTOMDRAW& draw)
{
    switch (draw.dwDrawStage)
    {
    case CDDS_PREPAINT:
        // The control erases nothing itself, so its background is painted here, once for the whole frame.
        ::FillRect(draw.hdc, &draw.rc, ::GetSysColorBrush(COLOR_BTNFACE));
        // Without this answer the control would not send the CDDS_ITEMPREPAINT stage, and the
        // meter would never be drawn.
        return CDRF_NOTIFYITEMDRAW;
    case CDDS_PREERASE:
    case CDDS_POSTERASE:
        return CDRF_SKIPDEFAULT;
    case CDDS_ITEMPREPAINT:
        if (draw.dwItemSpec != TBCD_CHANNEL)
            return CDRF_DODEFAULT;
        DrawMeter(draw.hdc, draw.rc, (GetStyle() & TBS_VERT) != 0);
        return CDRF_SKIPDEFAULT;
    default:
        return CDRF_DODEFAULT;
    }
}

CRect CAudioVolumeSlider::GetMeterRect(const CRect& channel, bool vertical) const
{
    CRect thumb;
    if (IsWindow())
        Send(TBM_GETTHUMBRECT, 0, &thumb);
    // A thumb 11 wide gives 5, so a horizontal channel from 10 to 100 becomes a meter from 5 to
    // 105.
    const int halfThumb = (vertical ? thumb.Height() : thumb.Width()) / 2;
    CRect meter = channel;
    if (vertical)
        meter.InflateRect(kChannelWidening, halfThumb);
    else
        meter.InflateRect(halfThumb, kChannelWidening);
    return meter;
}

void CAudioVolumeSlider::DrawMeter(CDC dc, const CRect& channel, bool vertical) const
{
    const CAutoSaveDC saved(dc);
    const CRect r = GetMeterRect(channel, vertical);
    const int length = vertical ? r.Height() : r.Width();
    if (length <= 0)
        return;
    // Kept as a fraction so that rounding does not add up. A length of 94 gives about 10.44, and
    // the eighth boundary falls at 83; whole segments of 10 would put it at 80 and leave the rest
    // at the end.
    const double segment = static_cast<double>(length) / kSegmentCount;
    const auto at = [segment](int origin, int index, int sign) {
        return origin + sign * static_cast<int>(segment * index);
    };

    // With m_level at -1 the loop does not run, and just the outline is drawn.
    for (int i = 0; i <= m_level && i <= kSegmentCount; ++i)
    {
        // A vertical meter fills from the bottom up. With a length of 90 and the bottom at 100,
        // segment 0 spans 90 to 100 and segment 1 spans 80 to 90.
        const CRect lit = vertical ? CRect(r.left, at(r.bottom, i + 1, -1), r.right, at(r.bottom, i, -1))
                                   : CRect(at(r.left, i, 1), r.top, at(r.left, i + 1, 1), r.bottom);
        ::FillRect(dc, &lit, m_levelBrushes[GetColorIndex(i)]);
    }

    // Lines come after the fills, which would otherwise cover them. A slider without a window is
    // drawn as enabled.
    const CAutoSelectObject pen(dc, IsWindow() && !IsEnabled() ? m_disabledPen.Get() : m_enabledPen.Get());
    // Eight dividers between nine segments; the outer edges follow below.
    for (int i = 1; i < kSegmentCount; ++i)
        if (vertical)
            dc.DrawLine({r.left, at(r.top, i, 1)}, {r.right, at(r.top, i, 1)});
        else
            dc.DrawLine({at(r.left, i, 1), r.top}, {at(r.left, i, 1), r.bottom});
    if (vertical)
    {
        dc.DrawLine({r.left, r.top}, {r.left, r.bottom});
        dc.DrawLine({r.right, r.top}, {r.right, r.bottom});
        // GDI leaves out the end point of a line, so the extra 1 is what paints the corner pixels
        // on the right.
        dc.DrawLine({r.left, r.top}, {r.right + 1, r.top});
        dc.DrawLine({r.left, r.bottom}, {r.right + 1, r.bottom});
    }
    else
    {
        dc.DrawLine({r.left, r.top}, {r.right, r.top});
        dc.DrawLine({r.left, r.bottom}, {r.right, r.bottom});
        dc.DrawLine({r.left, r.top}, {r.left, r.bottom + 1});
        dc.DrawLine({r.right, r.top}, {r.right, r.bottom + 1});
    }
}

} // namespace CorvaneClient
