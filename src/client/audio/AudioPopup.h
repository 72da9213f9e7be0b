// The floating "Audio Settings" window around an audio window, for the meeting-room integration, whose partner places
// the client's windows. The window-position model shows, hides, moves and raises it under WindowKind::AudioPopup, and
// the pop-up reports its own moves and sizes there. User-interface thread only.
#pragma once

#include "client/audio/AudioWindow.h"
#include "controls/AutoHatching.h"
#include "models/windows/WindowPosition.h"

namespace CorvaneClient
{

class CAudioPopup : public CAutoHatchingWnd
{
public:
    // The display information stays the caller's and must outlive the pop-up.
    explicit CAudioPopup(const CDisplayInfo& displayInfo);
    ~CAudioPopup() override;

    // Top-level and owned by `owner`.
    bool Create(CWindow owner, const CRect& rect, bool topMost);

    // Makes the pop-up wide enough for the microphone button's longest caption, and never narrower.
    void AdjustLayout();

    CAudioWindow& GetAudioWindow() { return m_audioWindow; }

private:
    int OnCreate();
    void OnDestroy();
    void OnPaint();
    void OnMove();
    void OnClose();
    void OnSize(UINT type, CSize client);
    void StorePlace();
    void OnWindowPositionUpdate(WindowKind kind);
    void OnLanguageUpdate(LanguageHint hint);

    IWindowPositionObserver m_windowPosition{this, &CAudioPopup::OnWindowPositionUpdate};
    ILanguageObserver m_language{this, &CAudioPopup::OnLanguageUpdate};
    CAudioWindow m_audioWindow;
    const CDisplayInfo& m_displayInfo;
};

} // namespace CorvaneClient
