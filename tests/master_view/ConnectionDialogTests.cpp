/*
 * Opens the connection dialogs on a test client and checks that they follow the controllers'
 * models and write back to them. The tests set states on the controllers directly, so no server is
 * involved: a click leaves a command or a setting in a model, and a state set on a controller
 * changes what the dialog shows. Several tests also check the layout and save a screenshot in the
 * state reached so far.
 */
#include "client/connection/HostConnectionLostDlg.h"
#include "client/connection/ProxyWarningDlg.h"
#include "client/connection/ServerSelectionDlg.h"
#include "client/connection/TroubleShootDlg.h"
#include "controllers/audio/AudioInfoController.h"
#include "controllers/server/ConferenceServerConnectionController.h"
#include "controllers/server/MasterServerConnectionController.h"
#include "controllers/server/MasterServerUserDataController.h"
#include "controllers/sharing/SharingSettingsController.h"
#include "controllers/windows/WindowPositionController.h"
#include "registrations/ProductConstants.h"
#include "resources/connection/ConnectionIds.h"
#include "support/GraphicsEnvironment.h"
#include "support/LayoutCheck.h"
#include "support/WindowDriver.h"
#include "support/controllers/TestClient.h"

#include <gmock/gmock.h>

using namespace CorvaneClient;

namespace
{

class ConnectionDialogs : public testing::Test
{
protected:
    template <class Dialog, class... Arguments>
    std::unique_ptr<Dialog> Create(Arguments... arguments)
    {
        // A failed window creation is recorded but does not stop the test, so the dialog is
        // returned in that case too.
        auto dialog = std::make_unique<Dialog>(arguments...);
        EXPECT_TRUE(dialog->Create());
        return dialog;
    }

    static void CheckLayout(CWindow dialog, const std::wstring& name)
    {
        // The expectation does not end the function, so the screenshot is saved even when faults
        // are found and can show them.
        EXPECT_THAT(FindLayoutFaults(dialog), testing::IsEmpty());
        SaveScreenshot(dialog, name);
    }

    void ShowTroubleshooting()
    {
        // Goes through the window controller instead of the dialog's own Show, so the dialog has
        // to exist by then to react.
        m_manager.GetWindowPositionController()->HandleSetWindowVisible(WindowKind::Troubleshooting, true);
    }

    // Has to stay ahead of the references below, which are bound to its manager in the order of
    // declaration.
    CTestClient m_client;
    CControllerManager& m_manager = m_client.manager;
    CMasterServerConnectionController& m_master = *m_manager.GetMasterServerConnectionController();
    CMasterServerUserDataController& m_userData = *m_manager.GetMasterServerUserDataController();
    CConferenceServerConnectionController& m_conference = *m_manager.GetConferenceServerConnectionController();
};

TEST_F(ConnectionDialogs, ServerSelectionFollowsAnAttemptFromTypingToLogin)
{
    const auto dialog = Create<CServerSelectionDlg>();
    dialog->Show();
    // The address control is a combo box, and typing goes to the edit field that is its child
    // window.
    const CWindow field = GetWindow(dialog->GetDlgItem(IDC_SERVER_ADDRESS), GW_CHILD);
    const CWindow connect = dialog->GetDlgItem(IDC_SERVER_CONNECT);
    IMasterServerConnectionCommandModel& command = m_master.GetCommandModel();
    CheckLayout(*dialog, L"server-idle");
    EXPECT_FALSE(connect.IsEnabled());
    PressKey(field, VK_RETURN);
    EXPECT_EQ(command.GetCommand(), MasterServerCommand::None);

    // A port beyond 16 bits would be cut to one that was not typed: 100239 to 34703.
    ReplaceText(field, L"east:100239");
    // Connect is enabled by what is typed, even with an impossible port; the port is judged at the
    // click, which then issues no command.
    EXPECT_TRUE(connect.IsEnabled());
    {
        // The script is set up before the click, because the message box is modal and has to be
        // answered while it is open.
        CModalScript script;
        script.When(kProductName, Dismiss("east:100239 names no port. A port is a number from 1 to 65535."));
        Click(connect);
    }
    EXPECT_EQ(command.GetCommand(), MasterServerCommand::None);

    ReplaceText(field, L"east:8080");
    Click(connect);
    EXPECT_EQ(command.GetCommand(), MasterServerCommand::Connect);
    EXPECT_EQ(command.GetServerName(), L"east");
    EXPECT_EQ(command.GetServerPort(), 8080);

    m_master.HandleSetConnectionState(MasterServerState::Connecting);
    CheckLayout(*dialog, L"server-connecting");
    ClickControl(*dialog, IDC_SERVER_CANCEL);
    EXPECT_EQ(command.GetCommand(), MasterServerCommand::CancelConnect);

    // Server and network are set before the state, since the change to LoggedIn is what makes the
    // dialog react and hide.
    m_master.SetConnectedServer(L"west", 80);
    m_master.SetConnectedToGCN(true);
    m_master.HandleSetConnectionState(MasterServerState::LoggedIn);
    EXPECT_FALSE(dialog->IsVisible());
    dialog->Show();
    CheckLayout(*dialog, L"server-network");
    EXPECT_EQ(dialog->GetDlgItemText(IDC_SERVER_FASTEST), L"west (Fastest server selection disabled)");
    // The connected server is west on port 80. WEST:81 leaves Connect disabled, so neither the
    // case nor the port makes it another server here, while the host north does.
    ReplaceText(field, L"WEST:81");
    EXPECT_FALSE(connect.IsEnabled());
    ReplaceText(field, L"north");
    EXPECT_TRUE(connect.IsEnabled());
}

TEST_F(ConnectionDialogs, ServerSelectionListsEachRecentServerOnce)
{
    // Four entries make three rows: the second entry for host a is dropped though its port
    // differs, and the first one keeps its place.
    m_userData.SetMRUList({{L"a", 8080}, {L"b", 80}, {L"a", 80}, {L"c", 0}}, {}, true, {});
    const auto dialog = Create<CServerSelectionDlg>();
    const auto& list = dynamic_cast<CComboBox&>(*CWnd::FromHandle(dialog->GetDlgItem(IDC_SERVER_ADDRESS)));
    EXPECT_EQ(list.GetCount(), 3);
    // The three texts are joined to compare them at once: a:8080, then b and c, whose ports 80 and
    // 0 are not shown.
    EXPECT_EQ(list.GetText() + list.GetItemText(1) + list.GetItemText(2), L"a:8080bc");
}

TEST_F(ConnectionDialogs, TroubleshootingWritesOnlyOnOK)
{
    m_userData.SetPickFastestServer(true);
    const auto dialog = Create<CTroubleShootDlg>(nullptr, WindowsVersion{VER_PLATFORM_WIN32_NT, 5, 1});
    ISharingSettingsModel& sharing = m_manager.GetSharingSettingsController()->GetModel();
    // Cancel comes first because it has to leave the settings as they were; the OK round then
    // starts from the same values and changes them.
    for (const int button : {IDCANCEL, IDOK})
    {
        ShowTroubleshooting();
        CModalScript script;
        script.When(kProductName, [](CWindow caution) { Click(FindControlByText(caution, L"OK")); });
        // The closing button is clicked last, so the four options are already changed in the
        // dialog when it decides whether to write them.
        for (const int id : {IDC_TROUBLE_FULL_COLOR, IDC_TROUBLE_MIRROR_DRIVER, IDC_TROUBLE_GAIN_CONTROL,
                             IDC_TROUBLE_PICK_FASTEST, button})
            ClickControl(*dialog, id);

        // The four settings start enabled, so one flag serves both rounds: still enabled after
        // Cancel, disabled after OK.
        const bool kept = button == IDCANCEL;
        EXPECT_FALSE(dialog->IsVisible());
        EXPECT_EQ(sharing.IsFullColorEnabled(), kept);
        EXPECT_EQ(sharing.GetMirrorDriverState(), kept ? MirrorDriverUse::Enabled : MirrorDriverUse::Disabled);
        EXPECT_EQ(m_manager.GetAudioInfoController()->GetModel().IsAGCEnabled(), kept);
        EXPECT_EQ(m_userData.GetModel().GetPickFastestServer(), kept);
    }
}

TEST_F(ConnectionDialogs, TroubleshootingShowsTheConnectionInUse)
{
    const auto dialog = Create<CTroubleShootDlg>();
    ShowTroubleshooting();
    EXPECT_EQ(dialog->GetDlgItemText(IDC_TROUBLE_TCP_PORT), L"TCP port: N/A");

    // The master server's port 8080 differs from the connected server's 443, which is the one the
    // dialog has to show. The values change while the dialog is open, so it has to refresh itself.
    m_master.SetMasterServer(L"east", 8080);
    m_master.SetConnectedToGCN(true);
    m_master.SetConnectedServer(L"west", 443);
    m_conference.SetConnectionState(ConferenceServerState::InMeeting);
    m_conference.SetUseConferenceProxy(true);
    m_conference.SetUDPPort(9901);
    EXPECT_EQ(dialog->GetDlgItemText(IDC_TROUBLE_TCP_PORT), L"TCP port: 443");
    EXPECT_EQ(dialog->GetDlgItemText(IDC_TROUBLE_UDP_PORT), L"UDP port: 9901");
    EXPECT_TRUE(dialog->IsDlgButtonChecked(IDC_TROUBLE_PROXY));
    CheckLayout(*dialog, L"troubleshooting");
}

TEST_F(ConnectionDialogs, ProxyWarningSwitchesOffOnlyItsOwnKind)
{
    // The name holds an ampersand, which a static control takes for a mnemonic mark unless it is
    // told not to.
    CProxyWarningDlg::Open(L"Bob & Sue");
    // Open hands back no dialog object here, so the window is found by its title.
    const CWindow dialog = WaitForWindow(kProductName);
    CheckLayout(dialog, L"proxy-warning");
    ClickControl(dialog, IDC_PROXY_WARNING_NOT_AGAIN);
    ClickControl(dialog, IDOK);
    EXPECT_FALSE(dialog.IsWindow());
    // The warning was about another participant, so that flag is cleared and the one about the
    // user's own proxy stays set.
    EXPECT_FALSE(m_conference.GetDataModel().GetShowOtherBehindProxyWarning());
    EXPECT_TRUE(m_conference.GetDataModel().GetShowMeBehindProxyWarning());
}

TEST_F(ConnectionDialogs, LostPresenterNoticeOnlyHides)
{
    const auto dialog = Create<CHostConnectionLostDlg>();
    dialog->Show();
    CheckLayout(*dialog, L"presenter-lost");
    ClickControl(*dialog, IDOK);
    // The window survives OK and is merely hidden, unlike the proxy warning, whose window is gone
    // after OK.
    EXPECT_TRUE(dialog->IsWindow() && !dialog->IsVisible());
}

} // namespace
