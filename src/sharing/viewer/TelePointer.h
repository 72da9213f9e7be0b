// A small blue tag with the name of the participant who controls the presenter's desktop, kept beside an anchor
// point (the controller's mouse). While the controller holds the left button and moves left of where it pressed, the
// tag goes above and to the left of the anchor, out of the way of what is being dragged. Its owner creates its window.
#pragma once

#include "controls/FollowingObserver.h"
#include "framework/Gdi.h"
#include "framework/Wnd.h"
#include "models/remotecontrol/RemoteControl.h"

#include <functional>
#include <string>

namespace CorvaneClient
{

class CTelePointer : public CWnd
{
public:
    static constexpr COLORREF kBackground = RGB(0, 123, 255);

    CTelePointer();

    // Measures the text, and places the tag anew when it changed.
    void SetText(const std::wstring& text);
    const std::wstring& GetText() const { return m_text; }

    // The tag shows nowhere until it has been given a position: before the controller's first mouse record it
    // would stand in the screen's corner.
    void SetPosition(CPoint anchor)
    {
        m_anchor = anchor;
        m_positioned = true;
    }

    // Remote mouse records carry display pixels; this takes one to the tag's parent's coordinates. Unset, they are
    // taken as they are.
    void SetRecordMapping(std::function<CPoint(CPoint)> mapping) { m_recordMapping = std::move(mapping); }

    // Without `force`, nothing happens unless the anchor moved since the last placement.
    void Reposition(bool force);

    // Where the tag goes for the anchor, in its parent's coordinates.
    CRect GetPlacement(CPoint anchor) const;

private:
    void OnPaint();
    void UpdateRemoteControl(RemoteControlHint hint);
    void ShowIfControlled(RemoteControlHint hint);

    std::wstring m_text;
    CPoint m_lastPlacedAnchor;
    CPoint m_anchor;
    bool m_positioned = false;
    CSize m_textSize;
    CFont m_font;
    bool m_flipped = false;
    CPoint m_flipPoint;
    std::function<CPoint(CPoint)> m_recordMapping;

    // Each press and release of the controller's mouse moves the tag aside or back, so those are read as they come;
    // control may be passed around at every message of a burst, and the tag shows or hides a few times a turn.
    IRemoteControlObserver m_remoteControl{this, &CTelePointer::UpdateRemoteControl};
    CFollowingObserver<CRemoteControl> m_shown{
        this, &CTelePointer::ShowIfControlled, [](RemoteControlHint hint, auto&) {
            return hint == RemoteControlHint::Paused || hint == RemoteControlHint::RemoteId;
        }};
};

} // namespace CorvaneClient
