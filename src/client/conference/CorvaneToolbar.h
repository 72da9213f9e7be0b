// The toolbar of the viewer's conference window: "Menu", the audio controls, "Dial" for a telephone bridge, the video
// button and "Share My Desktop". It stands in for the tab while no shared picture is shown, and gives way to it when
// one is. Its layout is the toolbar model's: the toolbar measures its captions, hands the widths to the toolbar
// controller and moves its children where the model says. User-interface thread only.
//
// The owner hands it the buttons of the menu, the sharing and the video, and the audio window, with SetButton and
// SetAudioWindow; the toolbar makes the dial button itself.
#pragma once

#include "controls/FollowingObserver.h"
#include "controls/TextIconButton.h"
#include "framework/ToolTipCtrl.h"
#include "framework/Wnd.h"
#include "models/application/LanguageInfo.h"
#include "models/audio/AudioInfo.h"
#include "models/display/DisplayInfo.h"
#include "models/sharing/HostInfo.h"
#include "models/windows/CorvaneToolbarData.h"
#include "models/windows/WindowPosition.h"

#include <memory>

namespace CorvaneClient
{

enum class ToolbarElement
{
    MenuButton,
    ShareButton,
    VideoButton,
    DialButton
};

class CCorvaneToolbar : public CWnd
{
public:
    static constexpr UINT kMenuButtonId = 2202;
    static constexpr UINT kShareButtonId = 2203;
    static constexpr UINT kVideoButtonId = 2204;
    static constexpr UINT kDialButtonId = 2205;

    // Creates the window at once. The display information stays the owner's and must outlive the toolbar.
    CCorvaneToolbar(CWindow parent, const CDisplayInfo& displayInfo);
    ~CCorvaneToolbar() override;

    // The toolbar creates the button's window unless it exists, gives it its caption and look and places it; a later
    // button replaces an earlier. The dial button is the toolbar's own.
    void SetButton(ToolbarElement element, std::unique_ptr<CTextIconButton> button);
    CTextIconButton* GetButton(ToolbarElement element);

    // A child of the toolbar, or a window that the toolbar makes its child; shown on the audio area while the model
    // shows the audio controls.
    void SetAudioWindow(std::unique_ptr<CWnd> audioWindow);
    CWnd* GetAudioWindow() const { return m_audioWindow.get(); }

    std::wstring GetToolTipText(ToolbarElement element) const;

    bool PreTranslateMessage(MSG& message) override;

private:
    int OnCreate();
    void OnDestroy();
    void OnPaint();
    void OnSize(UINT type, CSize client);

    void UnsubscribeAll();
    void CreateDialButton();
    void ArrangeTabOrder() const;
    void OnDial();
    void ConfigureButton(ToolbarElement element, CTextIconButton& button);
    int MeasureText(const std::wstring& text);
    void UpdateVideoCaption();
    void UpdateCaptions();
    void AddToolTips();
    void LayoutChildren();
    void UpdateShareButtonEnabled();
    void UpdateVisibility();
    bool DoesSharedPictureShow() const;

    void OnHostInfoUpdate();
    void OnCorvaneToolbarUpdate();
    void OnAudioInfoUpdate(AudioHint hint);
    void OnLanguageUpdate(LanguageHint hint);
    void OnWindowPositionUpdate(WindowKind kind);

    const ICorvaneToolbarModel* GetModel() const;
    std::wstring GetVideoCaption() const;

    const CDisplayInfo& m_displayInfo;
    HICON m_menuIcon = nullptr; // shared: the system frees it
    std::unique_ptr<CTextIconButton> m_menuButton;
    std::unique_ptr<CTextIconButton> m_shareButton;
    std::unique_ptr<CTextIconButton> m_videoButton;
    std::unique_ptr<CWnd> m_audioWindow;
    CTextIconButton m_dialButton;
    CToolTipCtrl m_toolTips;
    bool m_videoWindowShown = false;

    CFollowingObserver<CHostInfo> m_hostInfo{this, &CCorvaneToolbar::OnHostInfoUpdate};
    CFollowingObserver<CCorvaneToolbarData> m_toolbar{this, &CCorvaneToolbar::OnCorvaneToolbarUpdate};
    IAudioInfoObserver m_audioInfo{this, &CCorvaneToolbar::OnAudioInfoUpdate};
    ILanguageObserver m_language{this, &CCorvaneToolbar::OnLanguageUpdate};
    IWindowPositionObserver m_windowPosition{this, &CCorvaneToolbar::OnWindowPositionUpdate};
};

} // namespace CorvaneClient
