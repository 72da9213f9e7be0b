// The audio button of a tab. Its picture says whether the meeting talks through a telephone bridge (a handset) or
// over the computer, and then whether the local microphone is open. A click shows or hides the audio panel of its
// display, and the button stays down while the panel shows. User-interface thread only.
#pragma once

#include "controls/FollowingObserver.h"
#include "controls/TextIconButton.h"
#include "models/participants/ParticipantList.h"
#include "models/windows/CorvaneTabData.h"

namespace CorvaneClient
{

class CDisplayInfo;

class CAudioButton : public CTextIconButton
{
public:
    // The display information stays the tab's and must outlive the button. The tab creates the window.
    explicit CAudioButton(const CDisplayInfo& displayInfo);
    ~CAudioButton() override;

    // What a click does; also what the tab model's request for this display does.
    void ToggleAudioPopup();

private:
    int OnCreate();
    void OnDestroy();
    void OnLButtonUp(UINT keys, CPoint point);
    void ShowTalkState(bool talking);
    static bool IsLocalTalkState(ParticipantListHint hint, const ParticipantChange& change);
    void FollowTalkState(ParticipantListHint hint);
    void OnCorvaneTabUpdate(TabHint hint, int windowId);
    int GetWindowId() const;

    // The local user's talk spurts, which a meeting sends at each, and a hostile one by the thousand.
    CFollowingObserver<CParticipantList> m_participants{this, &CAudioButton::FollowTalkState,
                                                        &CAudioButton::IsLocalTalkState};
    ICorvaneTabObserver m_tab{this, &CAudioButton::OnCorvaneTabUpdate};
    const CDisplayInfo& m_displayInfo;
};

} // namespace CorvaneClient
