// The trackbar of every audio volume. Its thumb is the volume that the owner sets and reads; its channel is a meter of
// nine segments that shows the speech level the owner feeds it. Levels 7 and 8 light the yellow ones.
//
// The owner chooses range, styles and notifications. User-interface thread only.
#pragma once

#include "framework/CommonControls.h"
#include "framework/Gdi.h"

#include <array>

namespace CorvaneClient
{

class CAudioVolumeSlider : public CSliderCtrl
{
public:
    static constexpr int kSegmentCount = 9;

    CAudioVolumeSlider();

    // A speech level as the voice engine gives it, 0 (silence) to 9. Repaints only a visible slider, and only when
    // the level changed.
    void SetLevel(int level);
    // How many segments are lit.
    int GetLitSegments() const { return m_level + 1; }

    // The colour of segment `index`, counted from 0.
    static COLORREF GetSegmentColor(int index);

    // The meter around the trackbar's channel: a little thicker, and longer by half the thumb at each end. Over the
    // bare channel the thumb at either end would cover the meter's end and seem to stand past the meter; so it stands
    // within the meter, with the meter's end in sight beside it.
    CRect GetMeterRect(const CRect& channel, bool vertical) const;

    // Paints the meter around `channel`, the channel of the slider in `dc`. For the custom draw, and for tests.
    void DrawMeter(CDC dc, const CRect& channel, bool vertical) const;

private:
    LRESULT OnCustomDraw(NMCUSTOMDRAW& draw);

    std::array<CBrush, 4> m_levelBrushes;
    CPen m_enabledPen;
    CPen m_disabledPen;
    int m_level = -1; // the last level given, less one: no segment lit
};

} // namespace CorvaneClient
