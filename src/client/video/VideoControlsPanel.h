// The strip of five buttons inside the video window: hide the window, turn the strip, switch between the filmstrip and
// the expanded view, share the local webcam, and choose the webcam from a menu. The panel keeps itself on the
// monitors' work area, floats over the tiles with a shadow when it must, and reports its rectangle to the layout
// controller, which keeps the tiles clear of it. Its tool tips say why sharing is not possible.
#pragma once

#include "controls/TextIconButton.h"
#include "framework/Menu.h"
#include "framework/ToolTipCtrl.h"
#include "framework/Wnd.h"
#include "models/application/LanguageInfo.h"
#include "models/video/VideoCompressor.h"
#include "models/video/VideoInfo.h"
#include "models/video/VideoWindowLayoutHighRes.h"

#include <string>
#include <unordered_map>

namespace CorvaneClient
{

class CVideoWindowLayoutHighResController;

class CVideoControlsPanel : public CWnd
{
public:
    CVideoControlsPanel();
    ~CVideoControlsPanel() override;

    bool Create(CWindow videoWindow);

    // For the video window.
    void SetShareEnabled(bool enabled);
    void PositionPanel();
    void RefreshForLayout();

    // What the tests look at.
    const CTextIconButton& GetButton(UINT id) const;
    std::wstring GetToolTipText(UINT id) const;
    bool IsShareButtonInactive() const { return m_shareButton.IsInactive(); }
    bool IsDeviceMenuOpen() const { return m_deviceMenu.Handle() && m_deviceMenu.GetItemCount() > 0; }
    CMenuHandle GetDeviceMenu() const { return m_deviceMenu; }

    bool PreTranslateMessage(MSG& message) override;

private:
    struct ButtonSpec;

    int OnCreate();
    void OnDestroy();
    void UnsubscribeAll();
    void OnPaint();
    void OnMouseMove(UINT keys, CPoint point);

    void CreateButtons();
    void CreatePanelButton(CTextIconButton& button, UINT id, UINT image, const std::wstring& caption);
    void RefreshButtonBackgrounds();
    void LayoutButtons();
    void UpdateButtonImages();
    void UpdateShareButtonImage();
    void UpdateShareButtonState();
    void AddToolTips();
    void UpdateToolTips();
    std::wstring GetShareToolTip() const;
    COLORREF GetPanelColour() const;
    bool IsFloating() const;

    void OnHideVideoWindow();
    void OnToggleOrientation();
    void OnToggleExpandedView();
    void OnShareWebcam();
    void OnSelectWebcam();
    void ShowDeviceMenu();
    void FillDeviceMenu();
    void CheckSelectedDevice();
    void OnDeviceMenuResult(UINT command);
    void CloseDeviceMenu();

    void OnLanguageUpdate(LanguageHint hint);
    void OnCompressorUpdate(VideoCompressorHint hint);
    void OnVideoInfoUpdate(VideoInfoHint hint);
    void OnLayoutUpdate(VideoLayoutHint hint);

    CVideoWindowLayoutHighResController* GetLayout() const;

    bool m_menuClosedByButton = false;
    bool m_shareEnabled = true;
    CTextIconButton m_hideButton;
    CTextIconButton m_orientationButton;
    CTextIconButton m_viewButton;
    CTextIconButton m_shareButton;
    CTextIconButton m_selectButton;
    CMenu m_deviceMenu;
    CToolTipCtrl m_toolTip;
    // A webcam's device path, which is how the models know it, to its item's command.
    std::unordered_map<std::wstring, UINT> m_deviceCommands;

    ILanguageObserver m_language{this, &CVideoControlsPanel::OnLanguageUpdate};
    IVideoCompressorObserver m_compressor{this, &CVideoControlsPanel::OnCompressorUpdate};
    IVideoInfoObserver m_videoInfo{this, &CVideoControlsPanel::OnVideoInfoUpdate};
    IVideoWindowLayoutHighResObserver m_layout{this, &CVideoControlsPanel::OnLayoutUpdate};
};

} // namespace CorvaneClient
