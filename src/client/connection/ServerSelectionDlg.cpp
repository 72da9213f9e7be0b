#include "client/connection/ServerSelectionDlg.h"

#include "controllers/ControllerManager.h"
#include "controllers/application/LanguageController.h"
#include "controllers/application/VardelIntegrationController.h"
#include "controllers/server/MasterServerConnectionController.h"
#include "controllers/server/MasterServerUserDataController.h"
#include "controllers/windows/WindowPositionController.h"
#include "controls/ControlSizing.h"
#include "controls/Layout.h"
#include "foundation/LogSinks.h"
#include "foundation/ServerAddress.h"
#include "foundation/StringUtils.h"
#include "foundation/WindowHelpers.h"
#include "localisation/LocalizedString.h"
#include "registrations/LayoutMetrics.h"
#include "registrations/ProductConstants.h"
#include "resources/connection/ConnectionIds.h"

namespace CorvaneClient
{

namespace
{
constexpr ScaledMetric kMargin{10};
constexpr ScaledMetric kMinimumWidth{260};
constexpr ScaledMetric kProgressWidth{87};
constexpr ScaledMetric kProgressGap{20};
constexpr int kProgressSteps = 10;
constexpr UINT kAnimationStepMs = 400;
constexpr DWORD kCancelSettlingMs = 3500;
constexpr wchar_t kStartLoggingWord[] = L"log";

struct TypedServer
{
    std::wstring host;
    int port = 0;
    bool numeric = false;
    bool badPort = false; // Something was typed, but its port is not one: Connect says so.
};

TypedServer ParseTypedServer(const std::wstring& text)
{
    TypedServer server;
    std::wstring error;
    const std::wstring typed = Trim(text);
    server.badPort =
        FAILED(ParseServerAddress(typed, server.host, server.port, server.numeric, error)) && !typed.empty();
    return server;
}

CMasterServerConnectionController& Master()
{
    return *g_pControllerManager->GetMasterServerConnectionController();
}

CFont CreateExtraBoldFont(HFONT plain)
{
    LOGFONTW description{};
    GetObjectW(plain, sizeof(description), &description);
    description.lfWeight = FW_EXTRABOLD;
    return CFont(CreateFontIndirectW(&description));
}

CLayoutRow Indent(CWindow line)
{
    CLayoutRow row;
    row.AddSpacer(2 * kMargin, 0);
    row.AddWindow(line, 0, false, AutoSize::Text);
    return row;
}
} // namespace

void CenterDialogForVardelIntegration(CWindow window)
{
    const CControllerManager& manager = *g_pControllerManager;
    if (manager.GetVardelIntegrationController()->GetModel().GetIntegrationMode() == IntegrationMode::None)
        return window.CenterWindow();
    IWindowPositionModel& positions = manager.GetWindowPositionController()->GetModel();
    MoveWindowOntoMonitorOfRect(positions.GetStoredWindowRect(WindowKind::ConferenceList), window);
}

CServerSelectionDlg::CServerSelectionDlg(CWindow parent)
    : CDialog(IDD_SERVER_SELECTION, parent), m_sinceCancel(g_pControllerManager->GetClock())
{
    Bind(IDC_SERVER_ADDRESS, m_server);
    Bind(IDC_SERVER_CONNECT, m_connect);
    Bind(IDC_SERVER_CANCEL, m_cancel);
    Bind(IDC_SERVER_PROGRESS, m_progress);
    m_connect.SetShowTextAndIcon(false, true);
    m_cancel.SetShowTextAndIcon(false, true);

    On<WM_DESTROY>(&CServerSelectionDlg::OnDestroy);
    On<WM_SHOWWINDOW>(&CServerSelectionDlg::OnShowWindow);
    OnMessage(kEnterInFieldMessage, &CServerSelectionDlg::OnConnect);
    OnCommand(IDC_SERVER_CONNECT, &CServerSelectionDlg::OnConnect);
    OnCommand(IDC_SERVER_CANCEL, &CServerSelectionDlg::OnCancelConnection);
    OnCommand(IDC_SERVER_ADDRESS, CBN_EDITCHANGE, &CServerSelectionDlg::OnServerEditChange);
    OnCommand(IDC_SERVER_ADDRESS, CBN_SELCHANGE, &CServerSelectionDlg::OnServerSelChange);
}

bool CServerSelectionDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_boldFont = CreateExtraBoldFont(GetFont());
    GetDlgItem(IDC_SERVER_CURRENT).SetFont(m_boldFont);
    GetDlgItem(IDC_SERVER_FASTEST).SetFont(m_boldFont);
    m_progress.SetRange(0, kProgressSteps);

    m_language.Subscribe(g_pControllerManager->GetLanguageController());
    m_userData.Subscribe(g_pControllerManager->GetMasterServerUserDataController(), NotifyNow::Yes);
    m_state.Subscribe(Master().GetStateModel(), NotifyNow::Yes);
    return false;
}

void CServerSelectionDlg::OnDestroy()
{
    StopTimer(kAnimationTimer);
    StopTimer(kHideTimer);
    m_state.Unsubscribe();
    m_userData.Unsubscribe();
    m_language.Unsubscribe();
}

void CServerSelectionDlg::OnShowWindow()
{
    Default();
    OnServerEditChange();
}

// Enter, outside the server field.
void CServerSelectionDlg::OnOK()
{
    if (m_cancel.HasFocus())
        OnCancelConnection();
    else if (m_connect.IsEnabled())
        OnConnect();
}

void CServerSelectionDlg::OnConnect()
{
    if (EqualsNoCase(m_server.GetText(), kStartLoggingWord))
        return StartLoggingToFile();

    const TypedServer server = ParseTypedServer(m_server.GetText());
    if (server.badPort)
    {
        const std::wstring text = FormatLocalized(
            {L"%s names no port. A port is a number from 1 to 65535.", L"context: %s is the server address typed"},
            Trim(m_server.GetText()));
        MessageBoxW(*this, text.c_str(), kProductName, MB_OK | MB_ICONWARNING);
        return;
    }
    if (server.host.empty())
        return;
    if (server.numeric)
    {
        const std::wstring text = LoadLocalizedString(
            L"You entered a numeric IP address for the server. You may experience problems when you "
            L"create and join meetings.\n\nIt is recommended that you use the server name instead.");
        MessageBoxW(*this, text.c_str(), LoadLocalizedString(L"Numeric Server Address Detected").c_str(), MB_OK);
    }

    Master().SetMasterServer(server.host, server.port);
    m_connect.Enable(false);
    Master().Connect();
}

void CServerSelectionDlg::StartLoggingToFile()
{
    const std::wstring path = GetLogFilePath();
    const std::wstring text = FormatLocalized({L"Logging to %s", L"context: %s is a filename"}, path);
    MessageBoxW(*this, text.c_str(), kProductName, MB_ICONINFORMATION);
    SetLogFilePath(path);
    SetLogToFile(true);
    LogTrace(L"Just started logging to text file.");
    m_server.SetText({});
    OnServerEditChange();
}

void CServerSelectionDlg::OnCancelConnection()
{
    Master().CancelConnect();
    m_sinceCancel.Restart();
}

// Right after a cancel the dialog stays for a moment, while the attempt winds down.
void CServerSelectionDlg::OnCloseRequest()
{
    const DWORD elapsed = m_sinceCancel.ElapsedMs();
    const bool idle = Master().GetCommandModel().GetCommand() == MasterServerCommand::None;
    if (idle && !IsTimerRunning(kHideTimer) && elapsed < kCancelSettlingMs)
        StartTimer(kHideTimer, elapsed, false);
    else
        Show(false);
}

void CServerSelectionDlg::OnTimer(int timerId)
{
    if (g_pControllerManager->IsExiting())
        return;
    if (timerId == kAnimationTimer)
        m_progress.SetPos((m_progress.GetPos() + 1) % kProgressSteps);
    else
        Show(false);
}

void CServerSelectionDlg::UpdateConnectButton(const std::wstring& text)
{
    const TypedServer typed = ParseTypedServer(text);
    const bool connectedThere = GetState() == MasterServerState::LoggedIn &&
                                EqualsNoCase(typed.host, Master().GetDataModel().GetConnectedServerName());
    m_connect.Enable(!IsBusy() && (!typed.host.empty() || typed.badPort) && !connectedThere);
}

void CServerSelectionDlg::OnMasterServerConnectionStateUpdate()
{
    const MasterServerState state = GetState();
    const bool cancellable = state == MasterServerState::Connecting || state == MasterServerState::Cancelled;
    m_connect.Show(!cancellable);
    m_cancel.Show(cancellable);
    m_cancel.Enable(state == MasterServerState::Connecting);
    m_server.Enable(!IsBusy());
    Animate(IsBusy());
    SetTextsAndLayout();

    if (state == MasterServerState::LoggedIn)
        OnLoggedIn();
    else if (IsVisible() && GetActiveWindow() == Handle())
        GotoDlgCtrl(cancellable ? CWindow(m_cancel) : CWindow(m_server));
    OnServerEditChange();
}

void CServerSelectionDlg::OnLoggedIn()
{
    const std::wstring& connected = Master().GetDataModel().GetConnectedServerName();
    if (IsConnectedThroughNetwork())
        LogTrace(L"Main Server=%s Optimized Server=%s", Master().GetCommandModel().GetStartingServerName(), connected);
    m_server.SetText(IsConnectedThroughNetwork() ? connected : std::wstring());
    Show(false);
}

void CServerSelectionDlg::OnMasterServerUserDataUpdate(MasterServerUserDataHint hint)
{
    if (hint != MasterServerUserDataHint::RecentServers)
        return;

    m_server.ResetContent();
    std::set<std::wstring> listed;
    for (const CServerListEntry& server : m_userData->GetRecentServers())
    {
        if (listed.insert(server.host).second)
            m_server.AddString(server.port == 0 ? server.host : FormatServerAddress(server.host, server.port));
    }
    m_server.SetCurSel(0);
    OnServerEditChange();
}

void CServerSelectionDlg::OnLanguageUpdate(LanguageHint hint)
{
    if (hint == LanguageHint::Loaded)
        SetTextsAndLayout();
}

void CServerSelectionDlg::Animate(bool animate)
{
    if (animate == IsTimerRunning(kAnimationTimer))
        return;
    m_progress.SetPos(0);
    m_progress.Show(animate);
    if (animate)
        StartTimer(kAnimationTimer, kAnimationStepMs, true);
    else
        StopTimer(kAnimationTimer);
}

MasterServerState CServerSelectionDlg::GetState()
{
    return Master().GetStateModel().GetConnectionState();
}

bool CServerSelectionDlg::IsBusy()
{
    return GetState() != MasterServerState::NotConnected && GetState() != MasterServerState::LoggedIn;
}

bool CServerSelectionDlg::IsConnectedThroughNetwork()
{
    return GetState() == MasterServerState::LoggedIn && Master().IsConnectedToGCN();
}

std::wstring CServerSelectionDlg::GetServerLine()
{
    switch (GetState())
    {
    case MasterServerState::Connecting:
    case MasterServerState::Connected:
        return LoadLocalizedString(L"Please wait. Connecting to server...");
    case MasterServerState::Cancelled:
        return LoadLocalizedString(L"Cancelling connection...");
    case MasterServerState::LoggedIn:
        return IsConnectedThroughNetwork() ? Master().GetCommandModel().GetStartingServerName()
                                           : Master().GetDataModel().GetConnectedServerName();
    case MasterServerState::NotConnected:
        break;
    }
    return LoadLocalizedString(L" Not connected to a server");
}

void CServerSelectionDlg::SetTexts()
{
    SetText(LoadLocalizedString(L"Server Information"));
    SetDlgItemText(IDC_SERVER_CURRENT_LABEL, LoadLocalizedString(L"You're currently connected to:"));
    SetDlgItemText(
        IDC_SERVER_STARTING_LABEL,
        LoadLocalizedString(L"Starting server:", L"context: the server that was initially connected to by the user"));
    SetDlgItemText(
        IDC_SERVER_FASTEST_LABEL,
        LoadLocalizedString(L"Fastest server:", L"context: the server that will provide the best performance"));
    SetDlgItemText(IDC_SERVER_QUESTION, LoadLocalizedString(L"Which server do you want to connect to?"));
    m_connect.SetText(LoadLocalizedString(L"C&onnect"));
    m_cancel.SetText(LoadLocalizedString(L"Cancel"));

    std::wstring fastest = Master().GetDataModel().GetConnectedServerName();
    if (!m_userData->GetPickFastestServer())
        fastest += L" (" + LoadLocalizedString(L"Fastest server selection disabled") + L")";
    SetDlgItemText(IDC_SERVER_FASTEST, fastest);
    SetDlgItemText(IDC_SERVER_CURRENT, GetServerLine());
}

void CServerSelectionDlg::SetTextsAndLayout()
{
    SetTexts();
    const bool network = IsConnectedThroughNetwork();
    for (const int id : {IDC_SERVER_STARTING_LABEL, IDC_SERVER_FASTEST_LABEL, IDC_SERVER_FASTEST})
        GetDlgItem(id).Show(network);

    CLayoutColumn column;
    const auto addLabel = [&](int id) { column.AddWindow(GetDlgItem(id), kMargin, false, AutoSize::Text); };
    CLayoutRow current = Indent(GetDlgItem(IDC_SERVER_CURRENT));
    CLayoutRow fastest = Indent(GetDlgItem(IDC_SERVER_FASTEST));
    addLabel(IDC_SERVER_CURRENT_LABEL);
    if (network)
        addLabel(IDC_SERVER_STARTING_LABEL);
    column.AddLayout(current, kMargin);
    if (network)
    {
        addLabel(IDC_SERVER_FASTEST_LABEL);
        column.AddLayout(fastest, kMargin);
    }
    addLabel(IDC_SERVER_QUESTION);
    column.AddSpacer(kMinimumWidth, m_server.GetWindowRect().Height(), kMargin);
    column.AddSpacer(0, m_connect.GetWindowRect().Height(), kMargin);

    CLayoutRow frame;
    frame.AddLayout(column, kMargin);
    frame.SetOrigin(kMargin, kMargin, true);
    frame.FitDialogToLayout(this);
    PlaceInputs({kMargin, GetDlgItem(IDC_SERVER_QUESTION).GetRectInParent().bottom + kMargin}, column.GetSize().cx);
    CenterDialogForVardelIntegration(this);
    Invalidate();
}

// The server field, and below it the progress bar and the two buttons, which share one place.
void CServerSelectionDlg::PlaceInputs(CPoint origin, int width)
{
    CRect dropped;
    m_server.Send(CB_GETDROPPEDCONTROLRECT, 0, &dropped);
    m_server.MoveWindow({origin, CSize(width, dropped.Height())});

    const int top = m_server.GetRectInParent().bottom + kMargin;
    SizeButtonToText(m_connect);
    SizeButtonToTextWithMinWidth(m_cancel, m_connect.GetWindowRect().Width());
    const CSize size = m_cancel.GetWindowRect().Size();
    const CRect button(CPoint(origin.x + width - size.cx, top), size);
    m_connect.MoveWindow(button);
    m_cancel.MoveWindow(button);

    const CSize bar(std::min<int>(kProgressWidth, width - size.cx - kProgressGap), m_progress.GetWindowRect().Height());
    m_progress.MoveWindow({CPoint(origin.x, top + (size.cy - bar.cy) / 2), bar});
}

} // namespace CorvaneClient
