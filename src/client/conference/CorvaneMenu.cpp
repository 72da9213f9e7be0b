#include "client/conference/CorvaneMenu.h"

#include "client/conference/ConfigureToolDlg.h"

#include "client/participants/HandTexts.h"
#include "client/shell/OnlineHelp.h"
#include "controllers/ControllerManager.h"
#include "controllers/annotation/CurrentToolController.h"
#include "controllers/annotation/PointerDataController.h"
#include "controllers/application/OneTouchShareController.h"
#include "controllers/meeting/ControlSettingsController.h"
#include "controllers/meeting/UserInfoController.h"
#include "controllers/participants/RaiseHandController.h"
#include "controllers/remotecontrol/RemoteControlController.h"
#include "controllers/sharing/HostInfoClientController.h"
#include "controllers/sharing/HostInfoPresenterController.h"
#include "controllers/windows/ConferenceWindowUIController.h"
#include "controllers/windows/CorvaneTabController.h"
#include "controllers/windows/CorvaneToolbarController.h"
#include "controllers/windows/WindowPositionController.h"
#include "foundation/Log.h"
#include "foundation/StatCollector.h"
#include "localisation/LocalizedString.h"
#include "localisation/MenuMnemonics.h"
#include "models/server/MasterServerConnection.h"
#include "registrations/ProductConstants.h"
#include "resources/frame/FrameIds.h"
#include "sharing/dialogs/SharingStart.h"

#include <utility>

namespace CorvaneClient
{

namespace
{

constexpr int kToolCommandTimer = 0;
constexpr UINT kToolCommandDelayMs = 10;

// Positions in the main pop-up of the menu resource.
constexpr int kToolsPlaceholderPosition = 6;
constexpr int kRemoteControlPosition = 2;
constexpr int kRaiseHandPosition = 4;
constexpr int kRaiseHandPositionWithoutRemoteControl = 2;

const wchar_t kRegionContext[] =
    L"context: this is a menu item, and the matching tooltip, that can be clicked to start "
    L"the 'Region Share/Selection' feature.";

CControllerManager& Manager()
{
    return *g_pControllerManager;
}

void SetItem(CMenuHandle menu, UINT id, const std::wstring& text, bool enabled, bool checked = false)
{
    if (!menu.HasItem(id))
        return;
    menu.SetItemText(id, text);
    menu.EnableItem(id, enabled);
    menu.CheckItem(id, checked);
}

// The presenter's menu shows no shortcuts: while presenting, the keys go to the shared applications.
void CutShortcutTexts(CMenuHandle menu)
{
    for (int position = 0; position < menu.GetItemCount(); ++position)
    {
        if (const CMenuHandle sub = menu.GetSubMenu(position); sub.Handle())
        {
            CutShortcutTexts(sub);
            continue;
        }
        if (menu.GetItemId(position) == 0)
            continue;
        const std::wstring text = menu.GetItemText(position, MF_BYPOSITION);
        if (const auto tab = text.find(L'\t'); tab != std::wstring::npos)
            menu.SetItemText(position, text.substr(0, tab), MF_BYPOSITION);
    }
}

void RecordMenuStatistic(const char* action)
{
    if (IStatCollector* const statistics = GetStatCollector())
        statistics->Record(StatCategory::Menu, "s", action);
}

bool SomeonePresents()
{
    const CHostInfo* const hostInfo = Manager().GetHostInfo();
    return hostInfo && hostInfo->GetPresenterId() != 0;
}

CRect Offset(CRect rect, CPoint by)
{
    rect.OffsetRect(by.x, by.y);
    return rect;
}

} // namespace

CCorvaneMenu::CCorvaneMenu(const CDisplayInfo& displayInfo, const CWindow* host)
    : m_displayInfo(displayInfo), m_host(host)
{
}

CCorvaneMenu::~CCorvaneMenu()
{
    *m_alive = false;
    StopTimer(kToolCommandTimer);
}

void CCorvaneMenu::Show(CPoint screen)
{
    const CUserInfoController* const userInfo = Manager().GetUserInfoController();
    if (!userInfo || !userInfo->GetModel().IsInitialConnectComplete())
        return;
    if (std::exchange(m_suppressNextOpen, false))
        return LogTrace(L"The click on the menu's button that closed the menu opens nothing");

    const CMenu menu = Build();
    if (!menu.Handle())
        return;

    // The modal loop of the menu may delete the owner, and this menu with it, or the window that owns the display.
    const Target target = GetTarget();
    const std::shared_ptr<bool> alive = m_alive;
    m_showing = true;
    const UINT command =
        menu.GetSubMenu(0).TrackPopupMenu(TPM_RETURNCMD | TPM_RIGHTBUTTON, screen, Manager().GetMainWindowHandle());
    if (!*alive)
        return;
    m_showing = false;

    m_suppressNextOpen = command == 0 && IsDismissedByPress() && IsPointOnOwnerButton(target);
    m_closingPressTime = m_suppressNextOpen ? FindWaitingPress() : std::nullopt;
    if (m_suppressNextOpen)
        LogTrace(L"A press on the menu's button closed the menu");
    if (command != 0)
        RunCommand(command, screen, target);
}

CCorvaneMenu::Target CCorvaneMenu::GetTarget() const
{
    return {m_displayInfo.GetDisplayId(), m_displayInfo.GetWindowKey(), m_displayInfo.GetMonitorIndex(),
            m_displayInfo.GetViewValue(), m_remoteControlItemOffers};
}

CMenu CCorvaneMenu::Build() const
{
    CMenu menu;
    const CUserInfoController* const userInfo = Manager().GetUserInfoController(false);
    if (!userInfo || !userInfo->GetModel().IsInitialConnectComplete())
        return menu;
    if (!menu.LoadFromResource(IDR_CONFERENCE_MENU))
    {
        LogError(L"Error loading menu? %d", ::GetLastError());
        return menu;
    }
    CMenu tools;
    if (!tools.LoadFromResource(IDR_TOOLS_MENU))
    {
        LogError(L"Error loading menu? %d", ::GetLastError());
        return CMenu();
    }
    const CMenuHandle popup = menu.GetSubMenu(0);
    const HMENU toolsPopup = tools.GetSubMenu(0);
    ::RemoveMenu(tools, 0, MF_BYPOSITION); // the main menu owns the sub-menu from here on
    popup.DeleteItem(kToolsPlaceholderPosition, MF_BYPOSITION);
    ::InsertMenuW(popup, kToolsPlaceholderPosition, MF_BYPOSITION | MF_POPUP | MF_STRING,
                  reinterpret_cast<UINT_PTR>(toolsPopup), LoadLocalizedString(L"Tools").c_str());

    PrepareRemoteControlItems(popup);
    UpdateItems(popup);
    if (Manager().GetApplicationState() == AppState::Presenter)
        CutShortcutTexts(popup);
    LocalizeMenu(popup);
    return menu;
}

void CCorvaneMenu::PrepareRemoteControlItems(CMenuHandle popup) const
{
    const CRemoteControlController* const remoteControl = Manager().GetRemoteControlController(false);
    int raiseHandPosition = kRaiseHandPosition;
    if (!remoteControl || !remoteControl->GetModel().IsEnabledOnServer())
    {
        popup.DeleteItem(kRemoteControlPosition, MF_BYPOSITION);
        popup.DeleteItem(kRemoteControlPosition, MF_BYPOSITION);
        raiseHandPosition = kRaiseHandPositionWithoutRemoteControl;
    }
    const CRaiseHandController* const raiseHand = Manager().GetRaiseHandController(false);
    if (!raiseHand || !raiseHand->GetModel().IsRaiseHandEnabled())
        popup.DeleteItem(raiseHandPosition, MF_BYPOSITION);
}

void CCorvaneMenu::UpdateItems(CMenuHandle popup) const
{
    UpdateSharingItems(popup);
    UpdateToolItems(popup);
    UpdateViewItems(popup);
    UpdateRemoteControlItems(popup);
    UpdateRaiseHandItem(popup);
}

void CCorvaneMenu::UpdateSharingItems(CMenuHandle popup) const
{
    const bool presenting = Manager().GetApplicationState() == AppState::Presenter;
    if (presenting)
    {
        SetItem(popup, ID_MENU_SHARE, LoadLocalizedString(L"Stop Sharing this Desktop\tAlt+S"), true);
    }
    else
    {
        const CHostInfo* const hostInfo = Manager().GetHostInfo();
        const bool pending = hostInfo && hostInfo->IsSharingRequestPending();
        SetItem(popup, ID_MENU_SHARE, LoadLocalizedString(L"Share My Desktop"),
                Manager().CanShareDesktop() && !pending);
    }
    SetItem(popup, ID_MENU_SHARE_REGION, LoadLocalizedString(L"Share Desktop Region", kRegionContext), presenting);
    SetItem(popup, ID_MENU_OPTIONS, LoadLocalizedString(L"Options...\tAlt+O"), true);
}

void CCorvaneMenu::UpdateToolItems(CMenuHandle popup) const
{
    const bool allowed = Manager().CanUseAnnotationTools(false);
    const int window = m_displayInfo.GetWindowKey();
    ToolClass tool = ToolClass::Cursor;
    bool highlighter = false;
    if (const CCurrentToolController* const tools = Manager().GetCurrentToolController(false))
    {
        tool = tools->GetModel().GetToolClass(window);
        highlighter = tools->GetModel().IsHighlighter(window);
    }
    bool pointing = false;
    if (const CPointerDataController* const pointers = Manager().GetPointerDataController(false))
        pointing = pointers->GetModel().FindPointer(Manager().GetMyUserId(), m_displayInfo.GetViewValue()).has_value();

    SetItem(popup, ID_TOOLS_MOUSE, LoadLocalizedString(L"&Mouse\tCtrl+M", L"context: & denotes a keyboard shortcut"),
            allowed, tool == ToolClass::Cursor);
    SetItem(
        popup, ID_TOOLS_PEN,
        LoadLocalizedString(L"&Pen\tCtrl+P", L"context: colored duvize/annotation tool; & denotes a keyboard shortcut"),
        allowed, tool == ToolClass::Pen && !highlighter);
    SetItem(
        popup, ID_TOOLS_HIGHLIGHTER,
        LoadLocalizedString(L"&Highlighter\tCtrl+H", L"context: semi-transparent pen; & denotes a keyboard shortcut"),
        allowed, tool == ToolClass::Pen && highlighter);
    SetItem(popup, ID_TOOLS_CUSTOMIZE_PEN,
            LoadLocalizedString(L"&Customize Pen...",
                                L"context: menu item for customizing pen attributes; & denotes a keyboard shortcut"),
            allowed);
    SetItem(popup, ID_TOOLS_ERASER, LoadLocalizedString(L"&Eraser\tCtrl+E", L"context: & denotes a keyboard shortcut"),
            allowed, tool == ToolClass::Eraser);
    SetItem(popup, ID_TOOLS_POINTER, LoadLocalizedString(L"Screen P&ointer"), allowed, pointing);
}

void CCorvaneMenu::UpdateViewItems(CMenuHandle popup) const
{
    const bool viewing = Manager().GetApplicationState() == AppState::Viewer;
    bool fullScreen = true;
    if (const CConferenceWindowUIController* const windows = Manager().GetConferenceWindowUIController(false);
        viewing && windows)
        fullScreen = windows->GetModel().IsFullScreen(m_displayInfo.GetWindowKey());
    SetItem(popup, ID_MENU_FULL_SCREEN,
            LoadLocalizedString(fullScreen ? L"Stop Viewing Full Screen\tAlt+F" : L"View Full Screen\tAlt+F"),
            viewing && SomeonePresents());

    const COneTouchShareController* const oneTouch = Manager().GetOneTouchShareController(false);
    const bool supportSession = oneTouch && oneTouch->GetModel().GetOneTouchShareMode() == OneTouchShareMode::Support;
    SetItem(popup, ID_MENU_EMAIL_INVITATION, LoadLocalizedString(L"E-mail Invitation..."), !supportSession);
    SetItem(popup, ID_MENU_HELP, LoadLocalizedString(L"Help\tF1"), true);
    SetItem(popup, ID_MENU_ABOUT, FormatLocalized(L"About %s", kProductName), true);
    SetItem(popup, ID_MENU_EXIT, LoadLocalizedString(L"Exit") + L" " + kProductName, true);
}

void CCorvaneMenu::UpdateRemoteControlItems(CMenuHandle popup) const
{
    const CRemoteControlController* const controller = Manager().GetRemoteControlController(false);
    if (!controller)
        return;
    const IRemoteControlModel& remoteControl = controller->GetModel();
    const bool presenting = Manager().GetApplicationState() == AppState::Presenter;
    const bool mayOffer = remoteControl.IsEnabledOnServer() &&
                          (Manager().GetMasterServerRights() & kRightAllowRemoteControl) != 0 && presenting;
    m_remoteControlItemOffers = !remoteControl.IsRunning();
    if (remoteControl.IsRunning())
        SetItem(popup, ID_MENU_ENABLE_REMOTE_CONTROL, LoadLocalizedString(L"Disable Remote Control"), mayOffer);
    else
        SetItem(popup, ID_MENU_ENABLE_REMOTE_CONTROL,
                LoadLocalizedString(L"Enable Remote Control",
                                    L"context: when this option is selected, participants "
                                    L"are allowed to take control of the presenter's desktop"),
                mayOffer);

    const std::wstring request = LoadLocalizedString(L"Request Remote Control");
    const bool inControl = remoteControl.GetState() == RemoteControlState::InControl &&
                           remoteControl.GetRemoteId() == Manager().GetMyUserId();
    if (!remoteControl.IsRunning() || Manager().IsLocalUserPresenter())
        SetItem(popup, ID_MENU_REQUEST_REMOTE_CONTROL, request, false);
    else if (remoteControl.GetState() == RemoteControlState::On && !remoteControl.IsPending() &&
             !remoteControl.IsPaused())
        SetItem(popup, ID_MENU_REQUEST_REMOTE_CONTROL, request, true);
    else if (inControl)
        SetItem(popup, ID_MENU_REQUEST_REMOTE_CONTROL, LoadLocalizedString(L"Relinquish Remote Control"), true);
    else
        SetItem(popup, ID_MENU_REQUEST_REMOTE_CONTROL, request, false);
}

void CCorvaneMenu::UpdateRaiseHandItem(CMenuHandle popup) const
{
    const CRaiseHandController* const raiseHand = Manager().GetRaiseHandController(false);
    const CControlSettingsController* const settings = Manager().GetControlSettingsController(false);
    const bool raised = raiseHand && raiseHand->GetModel().IsHandRaised();
    const bool allowed =
        (settings && settings->GetModel().IsRaiseHandAllowed()) || Manager().IsLocalUserOwnerOrPresenter();
    SetItem(popup, ID_MENU_RAISE_HAND, raised ? LowerHandText() : RaiseHandText(), allowed);
}

void CCorvaneMenu::OnOwnerPress()
{
    if (!m_suppressNextOpen)
        return;
    if (m_closingPressTime && ::GetMessageTime() == *m_closingPressTime)
    {
        m_closingPressTime.reset();
        return;
    }
    m_suppressNextOpen = false;
    m_closingPressTime.reset();
    LogTrace(L"The click that closed the menu ended off the menu's button: the next click opens the menu");
}

namespace
{

constexpr UINT kPresses[] = {WM_LBUTTONDOWN,   WM_LBUTTONDBLCLK, WM_RBUTTONDOWN,
                             WM_RBUTTONDBLCLK, WM_NCLBUTTONDOWN, WM_NCLBUTTONDBLCLK};

} // namespace

// Whether a press of a mouse button ended the menu: the menu's loop has taken it, so the button is down for this
// thread, or left it waiting for the window beneath. A press that follows the one that opened the menu within the
// double-click time waits there as a double click, which the button takes for a press all the same. Escape, or another
// window taking the activation, while the pointer merely rests on the menu's own button leaves the next click there to
// open the menu again.
bool CCorvaneMenu::IsDismissedByPress()
{
    return ::GetKeyState(VK_LBUTTON) < 0 || ::GetKeyState(VK_RBUTTON) < 0 || FindWaitingPress();
}

// The time of the first press that waits in the queue, if one does.
std::optional<LONG> CCorvaneMenu::FindWaitingPress()
{
    std::optional<LONG> first;
    for (const UINT press : kPresses)
    {
        MSG waiting;
        // Message times wrap around.
        if (::PeekMessageW(&waiting, nullptr, press, press, PM_NOREMOVE) &&
            (!first || static_cast<LONG>(waiting.time - *first) < 0))
            first = static_cast<LONG>(waiting.time);
    }
    return first;
}

// Whether the click that dismissed the menu fell on the logo or menu button that opens it.
bool CCorvaneMenu::IsPointOnOwnerButton(const Target& target) const
{
    CPoint cursor;
    ::GetCursorPos(&cursor);
    ::ScreenToClient(Manager().GetMainWindowHandle(), &cursor);
    const AppState state = Manager().GetApplicationState();
    if (state == AppState::Presenter || (state == AppState::Viewer && SomeonePresents()))
    {
        const CCorvaneTabController* const tabs = Manager().GetCorvaneTabController(false);
        if (!tabs)
            return false;
        const int window = target.windowKey;
        const CPoint origin = tabs->GetModel().GetTabRect(TabFrame::Parent, window).TopLeft();
        return Offset(tabs->GetModel().GetTabDataRect(window, TabElement::Icon), origin).PtInRect(cursor) ||
               Offset(tabs->GetModel().GetTabDataRect(window, TabElement::MenuButton), origin).PtInRect(cursor);
    }
    const CCorvaneToolbarController* const toolbar = Manager().GetCorvaneToolbarController(false);
    return toolbar && toolbar->GetModel().GetToolbarMenuRect().PtInRect(cursor);
}

void CCorvaneMenu::OnMenuItemClicked(UINT id, CPoint point)
{
    RunCommand(id, point, GetTarget());
}

void CCorvaneMenu::RunCommand(UINT id, CPoint point, const Target& target)
{
    switch (id)
    {
    case ID_TOOLS_MOUSE:
    case ID_TOOLS_CUSTOMIZE_PEN:
    case ID_TOOLS_ERASER:
    case ID_TOOLS_PEN:
    case ID_TOOLS_HIGHLIGHTER:
        // After the menu's modal loop has wound down, so that a tool dialog does not open inside it.
        m_pendingToolCommand = id;
        m_pendingToolTarget = target;
        StartTimer(kToolCommandTimer, kToolCommandDelayMs, false);
        return;
    default:
        return CarryOut(id, point, target);
    }
}

void CCorvaneMenu::CarryOut(UINT id, CPoint point, const Target& target)
{
    LogTrace(L"OnMenuItemClicked %d", id);
    switch (id)
    {
    case ID_MENU_SHARE:
        OnMenuClickedSharing(target);
        RecordMenuStatistic("ShareDesktop");
        break;
    case ID_MENU_HELP:
        RecordMenuStatistic("Help");
        OpenHelp();
        break;
    case ID_MENU_EXIT:
        RecordMenuStatistic("Exit");
        OpenWindow(WindowKind::ConfirmExit, point, target);
        break;
    case ID_TOOLS_POINTER:
        RecordMenuStatistic("Tools");
        OnMenuClickedToolsPointer(target);
        break;
    case ID_MENU_ABOUT:
        RecordMenuStatistic("About");
        OpenWindow(WindowKind::About, point, target);
        break;
    case ID_MENU_OPTIONS:
        RecordMenuStatistic("Options");
        OpenWindow(WindowKind::Preferences, point, target);
        break;
    case ID_MENU_FULL_SCREEN:
        RecordMenuStatistic("ViewFullScreen");
        if (CConferenceWindowUIController* const windows = Manager().GetConferenceWindowUIController())
            windows->ToggleFullScreen(kAllWindows);
        break;
    case ID_MENU_ENABLE_REMOTE_CONTROL:
        OnMenuClickedRemoteControl(target);
        break;
    case ID_MENU_REQUEST_REMOTE_CONTROL:
        OnMenuClickedRequestRemoteControl();
        break;
    case ID_MENU_EMAIL_INVITATION:
        RecordMenuStatistic("SendEmail");
        OpenWindow(WindowKind::Invite, point, target);
        break;
    case ID_MENU_SHARE_REGION:
        if (CHostInfoPresenterController* const presenter = Manager().GetHostInfoPresenterController())
            presenter->SetDisplayOption(true, target.displayId);
        RecordMenuStatistic("SelectSharingRegion");
        break;
    case ID_MENU_RAISE_HAND:
        if (CRaiseHandController* const raiseHand = Manager().GetRaiseHandController())
            raiseHand->ToggleLocalHand();
        RecordMenuStatistic("RaiseHand");
        break;
    default:
        break;
    }
    LogTrace(L"OnMenuItemClicked done");
}

void CCorvaneMenu::OpenWindow(WindowKind kind, CPoint point, const Target& target)
{
    CWindowPositionController* const positions = Manager().GetWindowPositionController();
    if (!positions)
        return;
    if (point != CPoint(0, 0))
        positions->MoveWindowToMonitorAtPoint(kind, point, false);
    else
        positions->MoveWindowToMonitor(kind, target.monitorIndex, false);
    positions->HandleSetWindowVisible(kind, true);
}

void CCorvaneMenu::OnMenuClickedSharing(const Target& target)
{
    LogTrace(L"OnMenuClickedSharing");
    IStatCollector* const statistics = GetStatCollector();
    switch (Manager().GetApplicationState())
    {
    case AppState::Viewer:
        if (HandleTryToStartSharing())
            if (CHostInfoClientController* const client = Manager().GetHostInfoClientController())
                client->RequestToShare();
        if (statistics)
            statistics->Record(StatCategory::Sharing, "s", "MenuStartSharing");
        break;
    case AppState::Presenter:
        if (CHostInfoPresenterController* const presenter = Manager().GetHostInfoPresenterController())
            presenter->HandleTryToStopSharing(target.displayId, true);
        if (statistics)
            statistics->Record(StatCategory::Sharing, "s", "MenuStopSharing");
        break;
    default:
        break;
    }
    LogTrace(L"OnMenuClickedSharing done");
}

// The pointer lies on the presenter's display that this window shows, which a viewer's window number need not be.
void CCorvaneMenu::OnMenuClickedToolsPointer(const Target& target)
{
    const int displayId = target.pointerDisplayId;
    LogTrace(L"OnMenuClickedToolsPointer with displayid %d", displayId);
    CPointerDataController* const pointers = Manager().GetPointerDataController();
    if (!pointers)
        return;
    const std::uint32_t me = Manager().GetMyUserId();
    if (pointers->GetModel().FindPointer(me, displayId))
        pointers->RemovePointer(me, displayId);
    else
        pointers->AddPointer(displayId);
}

void CCorvaneMenu::OnMenuClickedRemoteControl(const Target& target)
{
    if (Manager().GetApplicationState() != AppState::Presenter)
    {
        LogSevere(L"Try to OnMenuClickedRemoteControl while not in Presenter mode.");
        return;
    }
    CRemoteControlController* const remoteControl = Manager().GetRemoteControlController();
    if (!remoteControl)
        return;
    // The item does what it said when the menu opened, though control came on or off by itself meanwhile.
    const bool running = remoteControl->GetModel().IsRunning();
    if (target.remoteControlOffer.value_or(!running) != running)
        remoteControl->HandleToggleRemoteControl();
}

void CCorvaneMenu::OnMenuClickedRequestRemoteControl()
{
    if (Manager().IsLocalUserPresenter())
    {
        LogSevere(L"Try to OnMenuClickedRequestRemoteControl while in Presenter mode.");
        return;
    }
    CRemoteControlController* const controller = Manager().GetRemoteControlController();
    if (!controller)
        return;
    const IRemoteControlModel& remoteControl = controller->GetModel();
    if (remoteControl.GetState() == RemoteControlState::On && !remoteControl.IsPending())
        controller->SetRemoteControlAllowed(false);
    else if (remoteControl.GetState() == RemoteControlState::InControl &&
             remoteControl.GetRemoteId() == Manager().GetMyUserId())
        controller->HandleRevokeRemoteControl();
}

void CCorvaneMenu::OnTimer(int timerId)
{
    if (timerId != kToolCommandTimer || Manager().IsExiting())
        return;
    RunToolCommand(std::exchange(m_pendingToolCommand, 0), m_pendingToolTarget);
}

void CCorvaneMenu::RunToolCommand(UINT id, const Target& target)
{
    CCurrentToolController* const tools = Manager().GetCurrentToolController();
    if (!tools)
        return;
    const int window = target.windowKey;
    switch (id)
    {
    case ID_TOOLS_MOUSE:
        return tools->SelectCursor(window);
    case ID_TOOLS_PEN:
        return tools->SelectPen(window);
    case ID_TOOLS_HIGHLIGHTER:
        return tools->SelectHighlighter(window);
    case ID_TOOLS_ERASER:
        return tools->SelectEraser(window);
    case ID_TOOLS_CUSTOMIZE_PEN:
        return CustomizePen(target);
    default:
        return;
    }
}

// The pen's settings, over the tab on the menu's display; they apply to the pen or the highlighter, whichever was last.
void CCorvaneMenu::CustomizePen(const Target& target)
{
    CCurrentToolController* const tools = Manager().GetCurrentToolController();
    if (!tools->HasToolPermission())
        return;
    const int window = target.windowKey;
    const ICurrentToolModel& model = tools->GetModel();
    CConfigureToolDlg dialog(model.GetToolWidth(window), model.IsHighlighter(window), model.GetToolColor(window),
                             m_host ? *m_host : CWindow(), target.monitorIndex);
    if (dialog.DoModal() != IDOK)
        return;
    if (CCurrentToolController* const after = Manager().GetCurrentToolController(false))
        after->HandleChangePen(
            {after->GetModel().GetToolClass(window), dialog.GetPenWidth(), dialog.GetColor(), dialog.IsTransparent()},
            window);
}

} // namespace CorvaneClient
