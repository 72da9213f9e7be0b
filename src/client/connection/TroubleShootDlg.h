// The modeless window of advanced settings: screen capture, sharing quality, the server connection, ink and audio. It
// shows the models as they are, and writes the user's choices on OK.
//
// The application creates it hidden. It is placed, shown and hidden only through WindowKind::Troubleshooting.
#pragma once

#include "controls/AutoHatching.h"
#include "foundation/WindowsVersion.h"
#include "models/application/LanguageInfo.h"
#include "models/server/ConferenceServerConnection.h"
#include "models/server/MasterServerConnection.h"
#include "models/server/MasterServerUserData.h"
#include "models/sharing/SharingSettings.h"
#include "models/windows/WindowPosition.h"

namespace CorvaneClient
{

class CMirrorDriverState;

class CTroubleShootDlg : public CAutoHatchingDialog
{
public:
    // The driver's model outlives the dialog. Without one, the driver counts as not installed.
    explicit CTroubleShootDlg(const CMirrorDriverState* mirrorDriver = nullptr,
                              WindowsVersion windows = WindowsVersion::Current());

    bool PreTranslateMessage(MSG& message) override;

private:
    bool OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    void OnDestroy();
    void OnPickFastestServerClicked();
    void ShowVideoTestInfo();

    void OnWindowPositionUpdate(WindowKind kind);
    void OnLanguageUpdate(LanguageHint hint);
    void ShowPickFastestServer();

    void RefreshSettings();
    void ShowOption(int id, bool checked, bool enabled = true) const;
    void ShowSharingOptions() const;
    void ShowMirrorDriverOption() const;
    bool IsMirrorDriverSupported() const;
    void ShowInkAndAudioOptions() const;

    // TroubleShootDlgTexts.cpp
    void SetTextsAndLayout();
    void UpdateServerLabels() const;
    void UpdateRouteLabels() const;
    std::wstring GetMirrorDriverText() const;
    void LayOut() const;

    const CMirrorDriverState* const m_mirrorDriver;
    const WindowsVersion m_windows;
    bool m_shiftDown = false;
    bool m_controlDown = false;

    IMasterServerConnectionDataObserver m_masterData{this, &CTroubleShootDlg::SetTextsAndLayout};
    IMasterServerConnectionStateObserver m_masterState{this, &CTroubleShootDlg::SetTextsAndLayout};
    IConferenceServerConnectionDataObserver m_conferenceData{this, &CTroubleShootDlg::SetTextsAndLayout};
    IMasterServerUserDataObserver m_userData{this, &CTroubleShootDlg::ShowPickFastestServer};
    ISharingSettingsObserver m_sharing{this, &CTroubleShootDlg::RefreshSettings};
    ILanguageObserver m_language{this, &CTroubleShootDlg::OnLanguageUpdate};
    IWindowPositionObserver m_position{this, &CTroubleShootDlg::OnWindowPositionUpdate};
};

} // namespace CorvaneClient
