// The webcam button of the tab and of the toolbar. Its picture shows whether the local webcam is shared, and it stays
// down while the video window is shown. A click shows or hides the video window; the first time, the window is placed
// beside the button, away from the edge of the screen that the tab clings to.
//
// Until the user first uses it in a meeting, it also opens the video window when a remote webcam starts, and closes
// it again when the last one stops while the local webcam is not shared.
#pragma once

#include "controls/FollowingObserver.h"
#include "controls/TextIconButton.h"
#include "models/video/VideoCompressor.h"
#include "models/video/VideoDecompressor.h"
#include "models/windows/CorvaneTabData.h"
#include "models/windows/WindowPosition.h"

#include <optional>

namespace CorvaneClient
{

class CDisplayInfo;

class CWebCamButton : public CTextIconButton
{
public:
    // The owner is the display information of the tab or the toolbar, which outlives the button.
    explicit CWebCamButton(const CDisplayInfo& owner);
    ~CWebCamButton() override;

    void ToggleVideoWindow();
    // The first place of the video window, on the screen. `size` is the least size it asks for.
    CRect ComputeDefaultVideoWindowRect(CSize size) const;
    // The first place, beside the participant window when that is open where the video window would stand.
    CRect StepAsideForParticipantWindow(const CRect& rect) const;

private:
    int OnCreate();
    void OnDestroy();
    void OnLButtonDown(UINT keys, CPoint point);
    void OnLButtonUp(UINT keys, CPoint point);
    void UnsubscribeAll();
    void UpdateWebcamIcon();
    void OnVideoStreamsChanged(VideoDecompressorHint hint);
    bool IsVideoWindowVisible() const;
    void ClearPopupFlag();

    void OnWindowPositionUpdate(WindowKind kind);
    void OnCompressorUpdate(VideoCompressorHint hint);
    void OnDecompressorUpdate(VideoDecompressorHint hint);
    void OnTabUpdate(TabHint hint, int windowId);
    void FollowTabShown();

    const CDisplayInfo& m_owner;
    // Whether the click that is under way shows the window, as the button offered at the press.
    std::optional<bool> m_clickShows;

    IWindowPositionObserver m_positions{this, &CWebCamButton::OnWindowPositionUpdate};
    IVideoCompressorObserver m_compressor{this, &CWebCamButton::OnCompressorUpdate};
    // Streams that come and go, a webcam each, which a server may announce by the thousand.
    CFollowingObserver<CVideoDecompressor> m_decompressor{
        this, &CWebCamButton::OnDecompressorUpdate, [](VideoDecompressorHint hint, std::uint32_t) {
            return hint == VideoDecompressorHint::StreamAdded || hint == VideoDecompressorHint::StreamRemoved;
        }};
    ICorvaneTabObserver m_tab{this, &CWebCamButton::OnTabUpdate};
    // Whether the tab shows the button, which a server that switches video off and on changes at each switch.
    CFollowingObserver<CCorvaneTabData> m_tabShown{
        this, &CWebCamButton::FollowTabShown,
        [this](TabHint hint, int windowId) { return hint == TabHint::Changed && windowId == m_owner.GetWindowKey(); }};
};

} // namespace CorvaneClient
