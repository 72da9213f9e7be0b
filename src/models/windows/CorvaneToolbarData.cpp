/*
 * Places the toolbar's parts from left to right, each shown one pushing the later ones along. The
 * setters that affect the layout run LayOut before they notify, so observers read finished
 * rectangles.
 */
#include "models/windows/CorvaneToolbarData.h"

#include "registrations/LayoutMetrics.h"

namespace CorvaneClient
{

using namespace LayoutMetrics;

int CCorvaneToolbarData::GetToolbarWidth() const
{
    // The share button is appended last and is never hidden, so its right side marks the end of
    // the parts.
    return m_shareRect.right + 2 * kToolbarGap - m_toolbarRect.left;
}

void CCorvaneToolbarData::SetAudioType(AudioMode type)
{
    // Stored first, because the call below lays out with this type and sends the one notification.
    m_audioType = type;
    SetDialButtonShown(type == AudioMode::VoiceBridge);
}

void CCorvaneToolbarData::LayOut()
{
    m_toolbarRect.bottom = m_toolbarRect.top + kToolbarHeight;

    const int buttonTop = (kToolbarHeight - kToolbarButtonSize) / 2;
    int x = m_toolbarRect.left;
    const auto append = [&](bool shown, int gap, int width) {
        // A hidden part leaves x alone, so the next one closes up.
        if (!shown)
            return CRect();
        x += gap + width;
        return CRect(x - width, buttonTop, x, buttonTop + kToolbarButtonSize);
    };

    const int audioWidth =
        m_audioContentWidth + (m_audioType == AudioMode::Computer ? kAudioControlsWidth.Pixels() : 0);
    m_menuRect = append(true, 2 * kToolbarGap, m_menuButtonWidth);
    m_audioRect = append(m_audioShown, kToolbarGroupGap, audioWidth);
    m_dialRect = append(m_audioShown && m_dialShown, kToolbarGap, kToolbarButtonSize + m_dialTextWidth);
    m_videoRect = append(m_videoShown, 2 * kToolbarGroupGap, kToolbarButtonSize + m_videoTextWidth);
    m_shareRect = append(true, 2 * kToolbarGroupGap, kToolbarButtonSize + m_shareTextWidth);

    if (m_audioShown)
    {
        m_audioRect.top = m_toolbarRect.top + kToolbarAudioInset;
        m_audioRect.bottom = m_toolbarRect.bottom - kToolbarAudioInset;
    }
}

} // namespace CorvaneClient
