#include "client/participants/ParticipantPopup.h"

#include "client/shell/ClientApp.h"
#include "controllers/ControllerManager.h"
#include "controllers/application/LanguageController.h"
#include "controllers/application/OneTouchShareController.h"
#include "controllers/application/VardelIntegrationController.h"
#include "controllers/audio/AudioInfoController.h"
#include "controllers/chat/ConversationDataController.h"
#include "controllers/participants/ParticipantListController.h"
#include "controllers/server/MasterServerConnectionController.h"
#include "controllers/windows/WindowPositionController.h"
#include "controls/ControlDrawing.h"
#include "foundation/Log.h"
#include "foundation/WindowHelpers.h"
#include "framework/Gdi.h"
#include "graphics/Bitmap.h"
#include "localisation/LocalizedString.h"
#include "registrations/LayoutMetrics.h"
#include "registrations/PartnerWindows.h"
#include "resources/participants/ParticipantsIds.h"

#include <algorithm>
#include <utility>

namespace CorvaneClient
{
namespace
{

constexpr WindowKind kKind = WindowKind::ParticipantPopup;
constexpr const wchar_t* kClassName = L"CorvaneParticipantPopup";
constexpr DWORD kStyle = WS_POPUP | WS_CLIPCHILDREN | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME;
constexpr DWORD kChildStyle = WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN;
constexpr int kSmallestLaidOutSize = 9;

constexpr VerticalMetric kSplitterWidth{25};
constexpr VerticalMetric kBottomBarHeight{34};
constexpr VerticalMetric kButtonHeight{24};
constexpr VerticalMetric kButtonMargin{10};
constexpr ScaledMetric kButtonGap{10};
constexpr ScaledMetric kFoldedFrameAllowance{8};
constexpr ScaledMetric kArrowSize{16};
constexpr ScaledMetric kArrowInset{2};
constexpr ScaledMetric kMinimumWidth{280};
constexpr ScaledMetric kMinimumHeight{200};
constexpr ScaledMetric kMinimumChatWidth{280};
constexpr ScaledMetric kMinimumUnfoldedHeight{300};
constexpr ScaledMetric kBridgeInset{10};
constexpr ScaledMetric kBridgeLineHeight{15};
constexpr int kBridgeLines = 3;
constexpr ScaledMetric kBridgeAllowanceFolded{20};
constexpr ScaledMetric kBridgeAllowanceNoChat{30};

CControllerManager& Manager()
{
    return *g_pControllerManager;
}

CConversationDataController* Conversations()
{
    return Manager().GetConversationDataController(false);
}

bool IsChatEnabledOnServer()
{
    const CConversationDataController* conversations = Conversations();
    return conversations && conversations->GetModel().IsChatEnabledOnServer();
}

ClientMode CurrentClientMode()
{
    return CClientApp::GetClientMode();
}

} // namespace

CParticipantPopup::CParticipantPopup(const CDisplayInfo* displayInfo)
    : m_displayInfo(displayInfo), m_list(std::make_unique<CParticipantListWnd>(displayInfo)),
      m_chat(std::make_unique<CChatWnd>()), m_bridge(std::make_unique<CPhoneConferenceAudioWindow>()),
      m_minColumnWidth(ScaleToScreenDpi(kInitialWidth)), m_listWidth(ScaleToScreenDpi(kInitialWidth)),
      m_chatWidth(ScaleToScreenDpi(kInitialWidth))
{
    On<WM_CREATE>(&CParticipantPopup::OnCreate);
    On<WM_DESTROY>(&CParticipantPopup::OnDestroy);
    On<WM_PAINT>(&CParticipantPopup::OnPaint);
    On<WM_ERASEBKGND>([] { return true; });
    On<WM_SIZE>(&CParticipantPopup::OnSize);
    On<WM_MOVE>(&CParticipantPopup::OnMove);
    On<WM_CLOSE>(&CParticipantPopup::OnClose);
    On<WM_GETMINMAXINFO>(&CParticipantPopup::OnGetMinMaxInfo);
    On<WM_MOUSEMOVE>([this] {
        Default();
        SetCursor(LoadCursorW(nullptr, IDC_ARROW));
    });
    On<WM_NCHITTEST>(&CParticipantPopup::OnNcHitTest);
    On<WM_LBUTTONUP>(&CParticipantPopup::OnLButtonUp);
    On<WM_SHOWWINDOW>(&CParticipantPopup::OnShowWindow);
    On<WM_ACTIVATE>([this](UINT state, HWND, bool minimized) {
        if (!m_activationFocus.OnActivate(Handle(), state, minimized))
            Default();
    });
    OnCommand(IDC_POPUP_KNOCK, BN_CLICKED, &CParticipantPopup::OnKnockButton);
    OnMessage(kTitleDueMessage, [this] { m_titleTurns.OnPosted(); });
}

CParticipantPopup::~CParticipantPopup()
{
    Unsubscribe();
    DestroyWindow();
}

bool CParticipantPopup::Create(CWindow parent, ClientMode mode)
{
    CRect rect = Manager().GetWindowPositionController()->GetModel().GetStoredWindowRect(kKind);
    rect.left = std::max<int>(rect.left, 0);
    rect.top = std::max<int>(rect.top, 0);
    const DWORD exStyle = WS_EX_TOOLWINDOW | (mode == ClientMode::MeetingRoom ? WS_EX_TOPMOST : 0);
    return CreateEx(exStyle, RegisterWindowClass(kClassName, 0), {}, kStyle, rect, parent);
}

int CParticipantPopup::OnCreate()
{
    if (CAutoHatchingWnd::OnCreate() == -1)
    {
        LogError(L"Error: CParticipantPopup::OnCreate Failed");
        return -1;
    }
    m_foldArrow = ButtonImages::Load(IDB_FOLD_CHAT);
    m_unfoldArrow = ButtonImages::Load(IDB_UNFOLD_CHAT);
    CreateButtons();
    m_list->SetKnockButton(m_knockButton);
    m_list->CreateEx(0, nullptr, {}, kChildStyle | WS_VSCROLL, {}, this);
    m_chat->CreateEx(0, nullptr, {}, kChildStyle, {}, this);
    m_bridge->CreateEx(0, nullptr, {}, WS_CHILD | WS_VISIBLE, {}, this);
    Subscribe();
    UpdateTitle(Manager().GetParticipantListController()->GetModel().GetParticipantCount());
    GreySizingCommands();
    return 0;
}

void CParticipantPopup::CreateButtons()
{
    m_inviteButton.Create(LoadLocalizedString(L"E-mail Invitation..."), WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, {}, this,
                          IDC_POPUP_INVITE);
    const COneTouchShareController* oneTouch = Manager().GetOneTouchShareController(false);
    if (oneTouch && oneTouch->GetModel().GetOneTouchShareMode() == OneTouchShareMode::Support)
        m_inviteButton.Enable(false);
    if (IsPortalMode())
    {
        m_inviteButton.Enable(false);
        m_inviteButton.Show(false);
    }
    m_knockButton.Create(FormatKnockingText(0), WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, {}, this, IDC_POPUP_KNOCK);
    m_knockButton.SetFont(GetDefaultGuiFont(), true);
    m_knockButton.Enable(false);
}

// The window can be sized, but neither maximised nor minimised.
void CParticipantPopup::GreySizingCommands() const
{
    const HMENU menu = GetSystemMenu(Handle(), FALSE);
    if (!menu)
        return;
    EnableMenuItem(menu, SC_MAXIMIZE, MF_BYCOMMAND | MF_DISABLED | MF_GRAYED);
    EnableMenuItem(menu, SC_MINIMIZE, MF_BYCOMMAND | MF_DISABLED | MF_GRAYED);
}

void CParticipantPopup::Subscribe()
{
    CControllerManager& manager = Manager();
    m_participants.Subscribe(manager.GetParticipantListController(), NotifyNow::Yes);
    m_positions.Subscribe(manager.GetWindowPositionController(), NotifyNow::Yes);
    m_language.Subscribe(manager.GetLanguageController(), NotifyNow::Yes);
    m_audioInfo.Subscribe(manager.GetAudioInfoController());
}

void CParticipantPopup::Unsubscribe()
{
    m_participants.Unsubscribe();
    m_positions.Unsubscribe();
    m_language.Unsubscribe();
    m_audioInfo.Unsubscribe();
}

void CParticipantPopup::OnDestroy()
{
    Unsubscribe();
    CAutoHatchingWnd::OnDestroy();
}

void CParticipantPopup::UpdateTitle(int count)
{
    // The meeting-room product takes a seat of its own, which is nobody to show.
    const CVardelIntegrationController* integration = Manager().GetVardelIntegrationController(false);
    if (integration && integration->GetModel().GetIntegrationMode() != IntegrationMode::None)
        --count;
    SetText(FormatLocalized(L"Participants: %d", count));
}

bool CParticipantPopup::IsPortalMode() const
{
    const CMasterServerConnectionController* master = Manager().GetMasterServerConnectionController(false);
    return master && master->GetDataModel().IsPortalMode();
}

int CParticipantPopup::GetBottomBarHeight() const
{
    return IsPortalMode() ? 0 : kBottomBarHeight.Pixels();
}

CParticipantPopup::Fold CParticipantPopup::GetFold() const
{
    if (!IsChatEnabledOnServer())
        return Fold::NoChat;
    return Conversations()->GetModel().IsMinimized() ? Fold::Folded : Fold::Unfolded;
}

void CParticipantPopup::SavePosition()
{
    Manager().GetWindowPositionController()->HandleSetWindowPos(kKind, GetWindowRect(), false);
}

void CParticipantPopup::LayoutControls()
{
    SavePosition();
    int knockWidth = 0;
    int inviteWidth = 0;
    {
        const CAutoDC dc(*this);
        knockWidth = GetKnockingButtonWidth(dc);
        inviteWidth = GetInvitationButtonWidth(dc);
    }
    m_minColumnWidth = kButtonGap + 2 * kButtonMargin + inviteWidth + knockWidth;
    m_listWidth = std::max(m_listWidth, m_minColumnWidth);

    const CRect client = GetClientRect();
    const int bottomBar = GetBottomBarHeight();
    const int areaTop = PlaceBridgeWindow(client);
    const int splitter = kSplitterWidth;
    const int middle = (client.bottom + splitter) / 2;
    const int halfSplitter = splitter / 2;
    int buttonsRight = 0;
    switch (GetFold())
    {
    case Fold::Folded:
        m_splitterRect = {client.right - splitter, middle - halfSplitter, client.right, middle + halfSplitter};
        m_list->MoveWindow({client.left, areaTop, client.right - splitter, client.bottom - bottomBar});
        m_listWidth = client.Width() - splitter;
        m_chat->Show(false);
        buttonsRight = client.right - splitter - kButtonMargin;
        break;
    case Fold::Unfolded:
        m_listTop = areaTop;
        m_splitterRect = {client.left + m_listWidth, middle - halfSplitter, client.left + m_listWidth + splitter,
                          middle + halfSplitter};
        m_list->MoveWindow({client.left, m_listTop, client.left + m_listWidth, client.bottom - bottomBar});
        m_chat->MoveWindow({client.left + m_listWidth + splitter, m_listTop, client.right,
                            client.bottom - GetSystemMetrics(SM_CXHSCROLL)});
        m_chatWidth = client.right - (client.left + m_listWidth + splitter);
        m_chat->Show(true);
        buttonsRight = client.left + m_listWidth - kButtonMargin;
        break;
    case Fold::NoChat:
        m_listTop = areaTop;
        m_splitterRect = {};
        m_list->MoveWindow({client.left, m_listTop, client.right, client.bottom - bottomBar});
        m_chat->Show(false);
        buttonsRight = client.right - kButtonMargin;
        break;
    }

    const int buttonTop = client.bottom - (kBottomBarHeight - kButtonHeight) / 2 - kButtonHeight;
    const int buttonBottom = buttonTop + kButtonHeight;
    m_inviteButton.MoveWindow({buttonsRight - inviteWidth, buttonTop, buttonsRight, buttonBottom});
    const int knockRight = buttonsRight - inviteWidth - kButtonGap;
    m_knockButton.MoveWindow({knockRight - knockWidth, buttonTop, knockRight, buttonBottom});
    m_inviteButton.Invalidate(true);
    m_knockButton.Invalidate(true);
    Invalidate(false);
}

// The telephone bridge's details take a strip along the top while the meeting has one; answers where the rest starts.
int CParticipantPopup::PlaceBridgeWindow(const CRect& client)
{
    if (!m_bridge->IsWindow())
        return client.top;
    if (!Manager().IsAudioAvailable())
    {
        m_bridge->Show(false);
        return client.top;
    }
    // The strip is three lines high, or what the details and the dial button need if that is more.
    const int height = std::max(kBridgeLines * kBridgeLineHeight, m_bridge->GetPreferredHeight());
    m_bridge->MoveWindow({client.left + kBridgeInset, client.top + kBridgeInset, client.right - kBridgeInset,
                          client.top + kBridgeInset + height});
    m_bridge->Show(true);
    return client.top + kBridgeInset + height + kBridgeInset;
}

void CParticipantPopup::OnSize(UINT, CSize client)
{
    LogTrace(L"CParticipantPopup::OnSize");
    Default();
    if (client.cx > kSmallestLaidOutSize && client.cy > kSmallestLaidOutSize)
        LayoutControls();
}

void CParticipantPopup::OnLanguageChanged()
{
    UpdateTitle(Manager().GetParticipantListController()->GetModel().GetParticipantCount());
    m_inviteButton.UpdateTexts();
    m_list->UpdateKnockButtonText();
    m_list->Invalidate();
    const CRect client = GetClientRect();
    OnSize(SIZE_RESTORED, client.Size());
}

void CParticipantPopup::OnMove()
{
    m_chat->UpdateSharedWindows();
    SavePosition();
}

void CParticipantPopup::OnClose()
{
    Manager().GetWindowPositionController()->HandleSetWindowVisible(kKind, false);
}

void CParticipantPopup::OnGetMinMaxInfo(MINMAXINFO& info)
{
    const int splitter = kSplitterWidth;
    const int narrowest = std::max<int>(kMinimumWidth, m_minColumnWidth + splitter);
    // The bridge's details are not to be cut off.
    const int bridge = Manager().IsAudioAvailable() && m_bridge->IsWindow() ? m_bridge->GetPreferredWidth() : 0;
    const auto fitBridge = [&](int allowance) {
        return bridge > 0 && narrowest <= bridge + allowance ? bridge + allowance : narrowest;
    };
    switch (GetFold())
    {
    case Fold::Folded:
        info.ptMinTrackSize = {fitBridge(kBridgeAllowanceFolded) + splitter, kMinimumHeight};
        break;
    case Fold::Unfolded:
        m_listWidth = std::max(m_listWidth, m_minColumnWidth);
        info.ptMinTrackSize = {m_listWidth + kMinimumChatWidth + splitter, kMinimumUnfoldedHeight};
        break;
    case Fold::NoChat:
        info.ptMinTrackSize = {fitBridge(kBridgeAllowanceNoChat), kMinimumHeight};
        break;
    }
}

// The size grip that the painting draws in the bottom-right corner sizes the window, as a frame's corner does.
LRESULT CParticipantPopup::OnNcHitTest(CPoint screen)
{
    const LRESULT hit = Default();
    if (hit != HTCLIENT)
        return hit;
    const CRect window = GetWindowRect();
    const CRect grip(window.right - GetSystemMetrics(SM_CXHSCROLL), window.bottom - GetSystemMetrics(SM_CYVSCROLL),
                     window.right, window.bottom);
    return grip.PtInRect(screen) ? HTBOTTOMRIGHT : hit;
}

void CParticipantPopup::OnPaint()
{
    const CPaintDC paint(*this);
    const CRect client = GetClientRect();
    CBufferedDC dc(paint, client);
    {
        const CAutoBrush face(dc, GetSysColor(COLOR_BTNFACE));
        const CAutoSelectObject noPen(dc, GetStockObject(NULL_PEN));
        Rectangle(dc, client.left, client.top, client.right + 1, client.bottom + 1);
    }
    DrawSeparators(dc, client);
    CRect grip(client.right - 1 - GetSystemMetrics(SM_CXHSCROLL), client.bottom - 1 - GetSystemMetrics(SM_CYVSCROLL),
               client.right, client.bottom);
    DrawFrameControl(dc, &grip, DFC_SCROLL, DFCS_SCROLLSIZEGRIP);
}

void CParticipantPopup::DrawSeparators(CDC dc, const CRect& client) const
{
    const bool chat = IsChatEnabledOnServer();
    const bool portal = IsPortalMode();
    const int y = client.bottom - kBottomBarHeight;
    const int splitX = client.left + m_listWidth;
    // A shadow line with a highlight line beside it, so that the separators look cut into the face.
    for (const auto& [colour, offset] : {std::pair{COLOR_BTNSHADOW, 0}, std::pair{COLOR_BTNHIGHLIGHT, 1}})
    {
        const CAutoPen pen(dc, PS_SOLID, 1, GetSysColor(colour));
        if (!portal)
        {
            MoveToEx(dc, client.left, y + offset, nullptr);
            LineTo(dc, chat ? splitX : client.right, y + offset);
        }
        if (chat)
        {
            MoveToEx(dc, splitX + offset, client.bottom, nullptr);
            LineTo(dc, splitX + offset, m_listTop);
        }
    }
    if (!chat)
        return;
    const std::optional<ButtonImages>& arrow = m_chat->IsVisible() ? m_foldArrow : m_unfoldArrow;
    if (arrow)
    {
        const CPoint at(m_splitterRect.left + kArrowInset, m_splitterRect.top);
        DrawButtonImage(dc, {at, CSize(kArrowSize, kArrowSize)}, arrow->normal);
    }
}

void CParticipantPopup::OnLButtonUp(UINT, CPoint point)
{
    ReleaseCapture();
    if (m_splitterRect.PtInRect(point) && IsChatEnabledOnServer())
        ToggleChatPanel();
}

// The window-position notice that follows moves the window, and its new size lays the panel out.
void CParticipantPopup::ToggleChatPanel()
{
    CConversationDataController& conversations = *Conversations();
    CWindowPositionController& positions = *Manager().GetWindowPositionController();
    CRect window = GetWindowRect();
    const int splitter = kSplitterWidth;
    if (conversations.GetModel().IsMinimized())
    {
        conversations.SetChatWindowShown(true);
        conversations.SetMinimized(false);
        m_chat->Show(true);
        window.right = window.left + m_listWidth + splitter + m_chatWidth;
        positions.HandleSetWindowPos(kKind, window, false);
        m_chat->Invalidate();
        return;
    }
    conversations.SetChatWindowShown(false);
    conversations.SetMinimized(true);
    m_chat->Show(false);
    const CRect wide(window.left, window.top, window.left + m_chatWidth + m_listWidth + splitter, window.bottom);
    window.right = window.left + m_listWidth + kFoldedFrameAllowance + splitter;
    positions.HandleSetWindowPos(kKind, window, false);
    // While presenting, what the wider window covered must reach the viewers again.
    if (Manager().GetApplicationState() == AppState::Presenter)
        ::RedrawWindow(GetDesktopWindow(), &wide, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

void CParticipantPopup::OnShowWindow(bool shown, UINT)
{
    Default();
    if (shown && m_list->IsWindow())
        m_list->RefreshKnockState();
}

void CParticipantPopup::OnKnockButton()
{
    m_list->ToggleKnockBubble();
}

void CParticipantPopup::OnParticipantListUpdate(ParticipantListHint hint)
{
    if (hint == ParticipantListHint::Added || hint == ParticipantListHint::Removed)
        m_titleTurns.Note();
}

void CParticipantPopup::BringTitleUpToDate()
{
    if (m_participants.IsSubscribed())
        UpdateTitle(m_participants->GetParticipantCount());
}

void CParticipantPopup::OnLanguageUpdate(LanguageHint hint)
{
    if (hint == LanguageHint::Loaded)
        OnLanguageChanged();
}

// The bridge's details came or changed; the strip that shows them may grow or go.
void CParticipantPopup::OnAudioInfoUpdate(AudioHint hint)
{
    const AudioMode mode = Manager().GetAudioInfoController()->GetModel().GetAudioMode();
    if ((hint == AudioHint::VoiceBridge && mode == AudioMode::VoiceBridge) ||
        (hint == AudioHint::ConferencePhoneDetails && mode == AudioMode::GenericPhone))
        LayoutControls();
}

// Back after the presenter's recovery, say: the user may be watching the webcams. Showing puts the window on top, so
// it goes under the video window afterwards.
void CParticipantPopup::ShowBehindVideoWindow()
{
    ShowWindow(SW_SHOWNA);
    const HWND video = FindThreadWindow(kVideoWindowClass);
    if (video && ::IsWindowVisible(video))
        SetWindowPos(video, {}, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

// Where the focus is in the pop-up as it is put away, it waits on the owner, which stays, so that the keyboard is
// never left nowhere; the pop-up takes it back when it returns.
void CParticipantPopup::KeepFocus()
{
    const HWND focus = ::GetFocus();
    if (!focus || (focus != Handle() && !::IsChild(*this, focus)))
        return;
    m_keptFocus = focus;
    const HWND owner = ::GetWindow(*this, GW_OWNER);
    if (owner && ::IsWindowVisible(owner))
        ::SetFocus(owner);
}

// The focus goes back only where the user has not put it elsewhere meanwhile: it is nowhere, on the owner where the
// pop-up left it, or on the pop-up itself as showing it activated it.
void CParticipantPopup::RestoreFocus()
{
    const HWND kept = std::exchange(m_keptFocus, nullptr);
    if (!kept || !::IsWindow(kept) || !::IsWindowVisible(kept))
        return;
    const HWND focus = ::GetFocus();
    if (!focus || focus == Handle() || focus == ::GetWindow(*this, GW_OWNER))
        ::SetFocus(kept);
}

void CParticipantPopup::OnWindowPositionUpdate(WindowKind kind)
{
    if (kind != kKind)
        return;
    const IWindowPositionModel& positions = *m_positions.GetModel();
    const bool shown = positions.IsStoredWindowVisible(kKind);
    const bool meetingRoom = CurrentClientMode() == ClientMode::MeetingRoom;
    if (meetingRoom)
    {
        SetWindowPos(HWND_TOPMOST, {}, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        SetActiveWindow(Handle());
    }
    if (shown)
    {
        MoveWindow(positions.GetStoredWindowRect(kKind), true);
        if (positions.IsReturningQuietly(kKind))
            ShowBehindVideoWindow();
        else
            ShowWindow(SW_SHOW);
        RestoreFocus();
        // A moment in the top-most band brings it above every normal window, where it then stays.
        if (positions.IsBringToFrontRequested(kKind) && !meetingRoom)
        {
            SetWindowPos(HWND_TOPMOST, {}, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
            SetActiveWindow(Handle());
            SetWindowPos(HWND_NOTOPMOST, {}, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        }
    }
    else
    {
        const CRect was = GetWindowRect();
        KeepFocus();
        ShowWindow(SW_HIDE);
        RedrawWindowsAtRectCorners(was.left, was.top, was.right, was.bottom);
    }
    m_chat->UpdateSharedWindows();
    if (m_list->IsWindow())
    {
        m_list->PositionKnockBubble();
        if (!shown)
            m_list->ShowKnockBubble(false);
    }
}

} // namespace CorvaneClient
