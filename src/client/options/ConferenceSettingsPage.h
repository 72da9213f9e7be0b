// The options page with what the owner or presenter allows the others, and the presenter's own choices. It shows what
// the server offers, enables what the local user may change, and follows the models while it is open.
#pragma once

#include "controls/OptionsPage.h"
#include "framework/ToolTipCtrl.h"
#include "models/application/LanguageInfo.h"
#include "models/meeting/ConferenceInfo.h"
#include "models/meeting/ControlSettings.h"
#include "models/remotecontrol/RemoteControl.h"
#include "models/sharing/ScreenCaptureCommands.h"

namespace CorvaneClient
{

class CConferenceSettingsPage : public COptionsPage
{
public:
    CConferenceSettingsPage();

    std::wstring GetLocalizedTitle() const override;
    void RefreshControls() override;
    bool OnApply() override;
    bool PreTranslateMessage(MSG& message) override;

private:
    // What the models say of one check box or radio button.
    struct Option
    {
        int id;
        bool shown;
        bool enabled;
        bool ticked;
    };

    bool OnInitDialog() override;
    void OnDestroy();

    // From top to bottom.
    std::vector<Option> GetOptions() const;
    void RefreshOptions(std::initializer_list<int> ids);
    void RefreshOption(const Option& option) const;
    void PlaceCheckBoxes(const std::vector<Option>& options) const;
    void PlaceGroups(int optionsBottom) const;
    void RefreshMonitorSelection() const;
    void LocalizeAndLayout();
    void UpdateModified();

    void OnChatClicked();
    void OnRemoteControlClicked();
    void OnSwitchMonitors();
    void ApplyPermissions() const;
    void ApplyPresenterChoices() const;

    void OnControlSettingsUpdate(ControlSettingsHint hint);
    void OnRemoteControlUpdate(RemoteControlHint hint);
    void OnScreenCaptureCommandUpdate(ScreenCaptureHint hint, const ScreenCaptureNote& note);
    void OnConferenceInfoUpdate();
    void OnLanguageUpdate(LanguageHint hint);

    CToolTipCtrl m_toolTip;
    IControlSettingsObserver m_settings{this, &CConferenceSettingsPage::OnControlSettingsUpdate};
    IRemoteControlObserver m_remoteControl{this, &CConferenceSettingsPage::OnRemoteControlUpdate};
    IScreenCaptureCommandObserver m_capture{this, &CConferenceSettingsPage::OnScreenCaptureCommandUpdate};
    IConferenceInfoObserver m_conference{this, &CConferenceSettingsPage::OnConferenceInfoUpdate};
    ILanguageObserver m_language{this, &CConferenceSettingsPage::OnLanguageUpdate};
};

} // namespace CorvaneClient
