// The small modeless window that shows which master server the client is connected to, and lets the user connect to
// another or cancel the attempt. It only gives commands; the master-server view carries them out.
//
// Its owner creates it hidden and shows it. Closing only hides it.
#pragma once

#include "controls/EnterTrapping.h"
#include "controls/TextIconButton.h"
#include "foundation/Clock.h"
#include "foundation/Timerable.h"
#include "framework/CommonControls.h"
#include "framework/Dialog.h"
#include "models/application/LanguageInfo.h"
#include "models/server/MasterServerConnection.h"
#include "models/server/MasterServerUserData.h"

namespace CorvaneClient
{

// Centres the window on its parent; while the meeting-room product drives the client, on the monitor of the meeting
// list, and topmost.
void CenterDialogForVardelIntegration(CWindow window);

class CServerSelectionDlg : public CDialog, public CTimerable
{
public:
    static constexpr int kAnimationTimer = 0;
    static constexpr int kHideTimer = 1;

    explicit CServerSelectionDlg(CWindow parent = {});

    void OnTimer(int timerId) override;

private:
    bool OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override { OnCloseRequest(); }
    void OnDestroy();
    void OnShowWindow();

    void OnConnect();
    void StartLoggingToFile();
    void OnCancelConnection();
    void OnCloseRequest();
    void OnServerEditChange() { UpdateConnectButton(m_server.GetText()); }
    void OnServerSelChange() { UpdateConnectButton(m_server.GetItemText(m_server.GetCurSel())); }
    void UpdateConnectButton(const std::wstring& text);

    void OnMasterServerConnectionStateUpdate();
    void OnMasterServerUserDataUpdate(MasterServerUserDataHint hint);
    void OnLanguageUpdate(LanguageHint hint);
    void OnLoggedIn();
    void Animate(bool animate);

    static MasterServerState GetState();
    static bool IsBusy();
    static bool IsConnectedThroughNetwork();
    static std::wstring GetServerLine();
    void SetTexts();
    void SetTextsAndLayout();
    void PlaceInputs(CPoint origin, int width);

    CFont m_boldFont;
    CComboBoxWithEnterTrapping m_server;
    CTextIconButton m_connect;
    CTextIconButton m_cancel;
    CProgressCtrl m_progress;
    CStopwatch m_sinceCancel;

    IMasterServerConnectionStateObserver m_state{this, &CServerSelectionDlg::OnMasterServerConnectionStateUpdate};
    IMasterServerUserDataObserver m_userData{this, &CServerSelectionDlg::OnMasterServerUserDataUpdate};
    ILanguageObserver m_language{this, &CServerSelectionDlg::OnLanguageUpdate};
};

} // namespace CorvaneClient
