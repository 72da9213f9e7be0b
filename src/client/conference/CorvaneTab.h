// The tab: the small strip of meeting commands that hangs on an edge of a window that shows a desktop, and that the
// user drags along the edges by its grip. Its place, size and the places of its elements are the tab model's; the tab
// draws itself from them and reports the mouse back to the tab controller. User-interface thread only.
//
// The owner creates the tab as a child of the window that shows the display, and hands it the buttons of the elements
// that it is to carry with SetButton; the tab places each on its element.
#pragma once

#include "client/audio/AudioWindow.h"
#include "client/conference/CorvaneMenu.h"
#include "client/participants/StatusToolTipWnd.h"
#include "controls/AutoHatching.h"
#include "controls/FollowingObserver.h"
#include "controls/TextIconButton.h"
#include "framework/Gdi.h"
#include "framework/ToolTipCtrl.h"
#include "models/annotation/CurrentTool.h"
#include "models/application/LanguageInfo.h"
#include "models/audio/AudioInfo.h"
#include "models/meeting/ControlSettings.h"
#include "models/participants/ParticipantList.h"
#include "models/participants/RaiseHand.h"
#include "models/sharing/ScreenCaptureCommands.h"
#include "models/video/VideoCompressor.h"
#include "models/windows/CorvaneTabData.h"

#include <map>
#include <memory>

namespace CorvaneClient
{

class CCorvaneTab : public CAutoHatchingWnd
{
public:
    // Creates the window at once. The display information stays the owner's and must outlive the tab.
    CCorvaneTab(CWindow parent, const CDisplayInfo& displayInfo);
    ~CCorvaneTab() override;

    int GetWindowId() const { return m_displayInfo.GetWindowKey(); }
    bool IsMenuOpen() const { return m_menu.IsShowing(); }

    // The button that sits on an element (menu, audio, share, region, webcam, tools, raise hand, participants). The tab
    // creates its window unless it exists, gives it the tab's look and places it; a later button replaces an earlier.
    void SetButton(TabElement element, std::unique_ptr<CTextIconButton> button);
    CTextIconButton* GetButton(TabElement element) const;

    // The audio controls, shown on the audio panel while it is open. The tab makes the window its child.
    void SetAudioWindow(std::unique_ptr<CAudioWindow> audioWindow);
    CAudioWindow* GetAudioWindow() const { return m_audioWindow.get(); }

    bool PreTranslateMessage(MSG& message) override;

private:
    // CorvaneTab.cpp
    int OnCreate();
    void OnDestroy();
    void OnLButtonDown(UINT keys, CPoint point);
    void OnMouseMove(UINT keys, CPoint point);
    void OnLButtonUp(UINT keys, CPoint point);
    void OnCaptureChanged(HWND gainer);
    void OnSysCommand(UINT command, CPoint screen);

    void SetInitialParentArea();
    CRect GetInitialParentArea() const;
    void CreateCaptionFont();
    void MeasureMenuButton();
    void ConfigureButton(TabElement element, CTextIconButton& button);
    void ApplyOrientation(TabElement element, CTextIconButton& button, TabEdge edge);
    void LayoutButtons();
    void CreateStatusNotices();
    void LayoutAudioWindow(const ICorvaneTabModel& model);
    void AddToolTips();
    void RebuildToolTips();
    std::wstring GetToolToolTipText() const;
    void UpdateToolToolTip();
    void UpdateRaiseHandToolTip();
    void SetButtonTip(TabElement element, const std::wstring& text);
    void UnsubscribeAll();

    void OnCorvaneTabUpdate(TabHint hint, int windowId);
    void OnTabLayoutChanged();
    void OnTabEdgeChanged();
    void OnControlSettingsUpdate(ControlSettingsHint hint);
    void OnParticipantListUpdate(ParticipantListHint hint, const ParticipantChange& change);
    void FollowTalkStates();
    void OnCurrentToolUpdate(CurrentToolHint hint, const SToolUpdateData& data);
    void OnAudioInfoUpdate(AudioHint hint);
    void OnVideoCompressorUpdate(VideoCompressorHint hint);
    void OnScreenCaptureCommandUpdate();
    void OnLanguageUpdate(LanguageHint hint);
    void OnRaiseHandUpdate(RaiseHandHint hint, std::uint32_t participantId);

    const ICorvaneTabModel* GetTabModel() const;
    CRect GetElementRect(TabElement element) const;
    void InvalidateElement(TabElement element, bool erase);

    // CorvaneTabPainting.cpp
    void OnPaint();
    void UpdateBackBuffer(CDC dc, CSize size);
    void FillBody(CDC dc) const;
    void DrawLogo(CDC dc) const;
    void DrawOutline(CDC dc) const;
    void DrawHighlightEdges(CDC dc) const;
    void DrawShadowEdges(CDC dc) const;
    void DrawGrip(CDC dc) const;
    void DrawSeparators(CDC dc) const;
    void DrawAudioDivider(CDC dc) const;
    TabEdge GetEdge() const;
    CRect GetBodyRect() const;

    CWindow m_parent;
    const CDisplayInfo& m_displayInfo;
    CCorvaneMenu m_menu;
    CToolTipCtrl m_toolTips;
    CBitmap m_backBuffer;
    CFont m_captionFont;
    HICON m_logoIcon = nullptr; // shared icons: the system frees them
    HICON m_menuIconHorizontal = nullptr;
    HICON m_menuIconVertical = nullptr;
    bool m_toolTipsAdded = false;
    bool m_screenCaptureSubscribed = false;
    std::map<TabElement, std::unique_ptr<CTextIconButton>> m_buttons;
    std::unique_ptr<CStatusToolTipWnd> m_statusNotices;
    std::unique_ptr<CAudioWindow> m_audioWindow;

    ICorvaneTabObserver m_tabObserver{this, &CCorvaneTab::OnCorvaneTabUpdate};
    CFollowingObserver<CControlSettings> m_controlSettings{this, &CCorvaneTab::OnControlSettingsUpdate};
    IParticipantListObserver m_participants{this, &CCorvaneTab::OnParticipantListUpdate};
    // Everyone's talk spurts, which a meeting sends at each.
    CFollowingObserver<CParticipantList> m_talkStates{
        this, &CCorvaneTab::FollowTalkStates,
        [](ParticipantListHint hint, const ParticipantChange&) { return hint == ParticipantListHint::TalkState; }};
    ICurrentToolObserver m_currentTool{this, &CCorvaneTab::OnCurrentToolUpdate};
    IAudioInfoObserver m_audioInfo{this, &CCorvaneTab::OnAudioInfoUpdate};
    IScreenCaptureCommandObserver m_screenCapture{this, &CCorvaneTab::OnScreenCaptureCommandUpdate};
    IVideoCompressorObserver m_videoCompressor{this, &CCorvaneTab::OnVideoCompressorUpdate};
    ILanguageObserver m_language{this, &CCorvaneTab::OnLanguageUpdate};
    IRaiseHandObserver m_raiseHand{this, &CCorvaneTab::OnRaiseHandUpdate};
};

} // namespace CorvaneClient
