/*
 * Links the board service to the client's controllers through a window of its own. Creation starts
 * a thread that builds the engines, checks the service's version and reads the boards; OnStarted
 * then takes the result over on the window's thread, and subscriptions and timers begin only if a
 * compatible service answered. From then on tool choices and local annotations go out to the
 * service, while its tool changes and pen activity go to the controller and the main window. The
 * engine members are empty until FinishStart fills them, and destruction waits for the thread
 * before it detaches from the engines.
 */
#include "client/board/QuelmBoardView.h"

#include "annotation/AnnotationUtilities.h"
#include "annotation/PageFormat.h"
#include "client/shell/ClientApp.h"
#include "client/shell/StartupDialogs.h"
#include "controllers/ControllerManager.h"
#include "controllers/annotation/AnnotationsController.h"
#include "controllers/board/QuelmBoardController.h"
#include "foundation/Log.h"
#include "foundation/StringUtils.h"
#include "foundation/WindowHelpers.h"
#include "registrations/PartnerWindows.h"
#include "registrations/RegisteredMessages.h"

namespace CorvaneClient
{
namespace
{
constexpr wchar_t kWindowClass[] = L"CorvaneBoardView";
constexpr wchar_t kWindowTitle[] = L"Board Registering Window";
constexpr UINT kHeartbeatMs = 250;
// Tells the service that this client presents; wParam is the board view.
constexpr UINT kHeartbeatMessage = WM_USER + 68;
constexpr LPARAM kPenActivity = 2; // of "CORVANE_KeyHooksMonitorMsg"
constexpr int kInkwoldFrameMargin = 5;
constexpr wchar_t kInkwoldWindowClass[] = L"InkwoldUniqueClass";
constexpr wchar_t kFloatingToolsMeta[] = L" <meta source=\"ZodadadiRarav\" /><!-- CORVANE4.5-INKWOLD10.7 FIX --> ";
// Posted to the view by its start's thread when the start has ended.
constexpr UINT kStartedMessage = WM_APP + 1;
constexpr wchar_t kPenTool[] = L"=\"pen";
constexpr wchar_t kFingerTool[] = L"=\"finger";

CControllerManager& Manager()
{
    return *g_pControllerManager;
}

CQuelmBoardController* Board()
{
    return g_pControllerManager ? Manager().GetQuelmBoardController(false) : nullptr;
}

bool IsPresenting()
{
    return g_pControllerManager && Manager().GetApplicationState() == AppState::Presenter;
}
} // namespace

// The addition goes right behind the first "/>" in the text, so behind the first element that
// closes itself; a text without one comes back unchanged.
std::wstring AddFloatingToolsMeta(const std::wstring& xml)
{
    const std::size_t end = xml.find(L"/>");
    if (end == std::wstring::npos)
        return xml;
    std::wstring marked = xml;
    marked.insert(end + 2, kFloatingToolsMeta);
    return marked;
}

// Accepts 1.x, 2.x, 9.5 and later 9.x, and everything from 10 up. It turns down 3 to 8 and 9.0 to
// 9.4, and also 0.0, which IsQBSDKCompatible passes when it gets no version.
bool IsBoardServiceVersionCompatible(int32_t major, int32_t minor)
{
    constexpr int32_t kFirstNewMajor = 9;
    constexpr int32_t kFirstNewMinor = 5;
    constexpr int32_t kLaterMajor = 10;
    return major == 1 || major == 2 || (major == kFirstNewMajor && minor >= kFirstNewMinor) || major >= kLaterMajor;
}

CQuelmBoardView::CQuelmBoardView() : m_dwThreadId(GetCurrentThreadId())
{
    On<WM_CREATE>(&CQuelmBoardView::OnCreate);
    On<WM_DESTROY>(&CQuelmBoardView::OnDestroy);
    OnMessage(uiQBSDKNewMessage_G, &CQuelmBoardView::OnQBSDKNewMessage);
    OnMessage(uiBoardAlive_G, &CQuelmBoardView::HandleBoardAliveMessage);
    OnMessage(WM_COPYDATA, &CQuelmBoardView::OnCopyData);
    OnMessage(kStartedMessage, &CQuelmBoardView::OnStarted);
}

CQuelmBoardView::~CQuelmBoardView()
{
    // DestroyWindow normally runs OnDestroy, which does the other two steps as well. They are
    // repeated for a view whose window is already gone; a second FinishStart finds nothing left to
    // join or take. The join must come before the detaching, as the thread makes this object the
    // event handler, and a thread still joinable when its object is destroyed would end the
    // program.
    DestroyWindow();
    FinishStart();
    DetachFromEngines();
}

bool CQuelmBoardView::Create()
{
    return CreateEx(0, RegisterWindowClass(kWindowClass, 0), kWindowTitle, 0, {}, nullptr);
}

// The shared engine outlives the view: its handler must not point here any more.
void CQuelmBoardView::DetachFromEngines()
{
    // NotifyPenActivity takes the same lock on another thread. Once this method has it, such a
    // call has either finished or will find m_bDestroying set and do nothing.
    const std::lock_guard lock(m_eventLock);
    m_bDestroying = true;
    if (m_QBSDK)
        m_QBSDK->SetEventHandler(nullptr);
    if (m_QBSDKAdvanced)
        m_QBSDKAdvanced->SetAdvancedEventHandler(nullptr);
}

int CQuelmBoardView::OnCreate()
{
    if (Default() == -1)
    {
        LogError(L"Error: CQuelmBoardView::OnCreate Failed");
        return -1;
    }
    if (CQuelmBoardController* board = Board())
        board->SetBoardState(BoardState::Started);
    // The start may wait for the service, so it must not hold up the window's thread. Its result
    // goes into m_started, and the posted message only says that it is there; FinishStart joins
    // the thread before it looks.
    m_starting = std::thread([this, window = Handle()] {
        std::unique_ptr<StartResult> result = RunStart(window);
        {
            const std::lock_guard lock(m_startLock);
            m_started = std::move(result);
        }
        PostMessageW(window, kStartedMessage, 0, 0);
    });
    return 0;
}

// On the start's thread: each step may wait for the service. Nothing here touches a model or a window of this thread;
// the engines' events wait in their queue until the view takes the engines.
std::unique_ptr<CQuelmBoardView::StartResult> CQuelmBoardView::RunStart(HWND window)
{
    auto result = std::make_unique<StartResult>();
    result->engine = std::make_unique<CQBSDK2>(true);
    result->advanced = std::make_unique<CQBSDK2Advanced>(nullptr);
    int32_t major = 0, minor = 0, build = 0, revision = 0;
    result->answered = result->engine->GetVersion(&major, &minor, &build, &revision);
    if (!result->answered)
        return result;
    result->compatible = IsBoardServiceVersionCompatible(major, minor);
    LogTrace(L"Called IsQBSDKCompatible: Version %d.%d.%d.%d returning %d", major, minor, build, revision,
             result->compatible);
    if (!result->compatible)
        return result;

    result->engine->RegisterWindow(QBSDKWindowRef(window), true);
    result->engine->SetEventHandler(this);
    result->engine->SetMode27(1);
    result->advanced->SetAdvancedEventHandler(this);
    result->advanced->EnableService92();
    LogTrace(L"CQuelmBoardView calling readboardrectangles");
    result->boards = ReadOpenBoards(*result->engine);
    return result;
}

std::unique_ptr<CQuelmBoardView::StartResult> CQuelmBoardView::FinishStart()
{
    // Joining happens before the lock is taken, because the thread needs that lock to store its
    // result and would never end otherwise. The first call after the start moves the result out;
    // later calls return null, so OnDestroy and the destructor can both call this.
    if (m_starting.joinable())
        m_starting.join();
    const std::lock_guard lock(m_startLock);
    std::unique_ptr<StartResult> result = std::move(m_started);
    if (result)
    {
        m_QBSDK = std::move(result->engine);
        m_QBSDKAdvanced = std::move(result->advanced);
        // Mirrors the registration that RunStart made, so that OnDestroy undoes it. It also makes
        // a non-empty list mean that a compatible service was found and the engines are there,
        // which EnterMeeting relies on.
        if (result->compatible)
            m_RegisteredWindows.emplace_back(Handle());
    }
    return result;
}

LRESULT CQuelmBoardView::OnStarted(WPARAM, LPARAM)
{
    const std::unique_ptr<StartResult> result = FinishStart();
    if (!result)
        return 0;
    if (!result->answered)
    {
        LogTrace(L"CQuelmBoardView: no board service answered; staying passive");
        return 0;
    }
    if (!result->compatible)
    {
        CBoardVersionDlg(*this).DoModal();
        return 0;
    }

    StartTimer(FindServiceTimer, 0, false);
    PublishBoards(std::move(result->boards));
    LogTrace(L"CQuelmBoardView done calling readboardrectangles");
    m_board.Subscribe(Board());
    EnterMeeting();
    StartTimer(HeartbeatTimer, kHeartbeatMs, true);
    // What the service sent meanwhile.
    m_QBSDK->ProcessMessages();
    return 0;
}

void CQuelmBoardView::EnterMeeting()
{
    // The view's own registration is missing until a compatible service has been found, so an
    // earlier call does nothing. Unsubscribing first keeps repeated calls from adding up
    // subscriptions.
    if (m_RegisteredWindows.empty() || !g_pControllerManager)
        return;
    m_annotations.Unsubscribe();
    m_annotations.Subscribe(Manager().GetAnnotationsController(false));
}

// Waits for a start that is still under way: its thread uses this view.
void CQuelmBoardView::OnDestroy()
{
    FinishStart();
    StopTimer(FindServiceTimer);
    StopTimer(HeartbeatTimer);
    m_board.Unsubscribe();
    m_annotations.Unsubscribe();
    for (const QBSDKWindowRef& window : m_RegisteredWindows)
        m_QBSDK->UnregisterWindow(window);
    m_RegisteredWindows.clear();
    DetachFromEngines();
}

bool CQuelmBoardView::IsQBSDKCompatible()
{
    int32_t major = 0, minor = 0, build = 0, revision = 0;
    if (!m_QBSDK || !m_QBSDK->GetVersion(&major, &minor, &build, &revision))
        major = minor = build = revision = 0;
    m_compatible = IsBoardServiceVersionCompatible(major, minor);
    LogTrace(L"Called IsQBSDKCompatible: Version %d.%d.%d.%d returning %d", major, minor, build, revision,
             m_compatible);
    return m_compatible;
}

// Before the start has ended, what comes waits in the engine's queue.
LRESULT CQuelmBoardView::OnQBSDKNewMessage(WPARAM, LPARAM)
{
    // A notice that comes too early is dropped here, but not what it announced: OnStarted calls
    // ProcessMessages itself once the engines are in place.
    if (m_QBSDK)
        m_QBSDK->ProcessMessages();
    return 0;
}

void CQuelmBoardView::OnTimer(int timerId)
{
    if (!g_pControllerManager || Manager().IsExiting())
        return;
    if (timerId == FindServiceTimer)
    {
        LogTrace(L"CQuelmBoardView calling startfindingboardservicewindow");
        StartFindingBoardServiceWindow();
        LogTrace(L"CQuelmBoardView done calling startfindingboardservicewindow");
    }
    else if (timerId == HeartbeatTimer && IsPresenting() && m_hBoardServiceWnd)
    {
        // Posted, so a service that hangs cannot hold up this thread. Beats go out only while this
        // client presents and after the service has answered with its window.
        PostMessageW(m_hBoardServiceWnd, kHeartbeatMessage, reinterpret_cast<WPARAM>(Handle()), 0);
    }
}

// Finding a window of the right class is not enough: it is asked to identify itself and given this
// view's handle, and m_hBoardServiceWnd is set only when HandleBoardAliveMessage gets the answer.
// Without such a window nothing is asked.
void CQuelmBoardView::StartFindingBoardServiceWindow()
{
    const HWND service = FindWindowExW(nullptr, nullptr, kBoardServiceWindowClass, nullptr);
    LogTrace(L"CQuelmBoardView::StartFindingBoardServiceWindow. hwndBoard: %d", HandleToLong(service));
    if (!service)
        return;
    PostMessageW(service, uiAreYouAQuelmBoard_G, uiBoardPenMessage_G.Id(), reinterpret_cast<LPARAM>(Handle()));
    LogTrace(L"StartFindingBoardServiceWindow done");
}

// Any window may send it; only a window is taken as the answer.
LRESULT CQuelmBoardView::HandleBoardAliveMessage(WPARAM wParam, LPARAM lParam)
{
    LogTrace(L"CQuelmBoardView::HandleBoardAliveMessage: %d %d", static_cast<int>(wParam), static_cast<int>(lParam));
    const HWND service = reinterpret_cast<HWND>(lParam);
    if (!::IsWindow(service))
        return 0;
    m_hBoardServiceWnd = service;
    LogTrace(L"Set board service window to %d", HandleToLong(service));
    return 0;
}

void CQuelmBoardView::ReadBoardRectangles()
{
    PublishBoards(ReadOpenBoards(*m_QBSDK));
}

// Asks the service when its boards' settings are not known yet.
std::vector<BoardRect> CQuelmBoardView::ReadOpenBoards(CQBSDK2& engine)
{
    // Works on the engine it is given, since RunStart calls it on its own thread before m_QBSDK is
    // set. Boards count from 1, and those not open are left out, so the ids can have gaps: of
    // three boards with the second closed, 1 and 3 remain.
    LogTrace(L"CQuelmBoardView::ReadBoardRectangles");
    const int32_t count = engine.GetBoardCount();
    LogTrace(L"%d boards ATTACHED", count);
    std::vector<BoardRect> rects;
    for (int32_t board = 1; board <= count; ++board)
    {
        const int32_t status = engine.GetInternal()->GetBoardRecord(board).status;
        LogTrace(L"Status for board %d: %d", board, status);
        if (!IsBoardStatusOpen(status))
            continue;
        int32_t top = 0, left = 0, bottom = 0, right = 0;
        // GetScreenRect gives top before left and bottom before right, while CRect takes left,
        // top, right, bottom.
        engine.GetInternal()->GetScreenRect(board, &top, &left, &bottom, &right);
        rects.push_back({board, CRect(left, top, right, bottom)});
        LogTrace(L"ReadBoardRectangles (QBSDK) found board %d: %d %d %d %d", board, left, top, right, bottom);
    }
    return rects;
}

void CQuelmBoardView::PublishBoards(std::vector<BoardRect> boards)
{
    CQuelmBoardController* board = Board();
    if (!board)
        return;
    board->SetBoardRects(std::move(boards));
    LogTrace(L"ReadBoardRectangles done");
    const int connected = board->GetModel().GetBoardCount();
    LogTrace(L"%d boards CONNECTED", connected);
    board->SetBoardState(connected > 0 ? BoardState::Connected : BoardState::NoBoard);
}

void CQuelmBoardView::OnQuelmBoardUpdate(QuelmBoardHint hint, const QuelmBoardNote& note)
{
    switch (hint)
    {
    case QuelmBoardHint::RegisterWindow:
        return RegisterBoardWindow(note.window);
    case QuelmBoardHint::UnregisterWindow:
        return UnregisterBoardWindow(note.window);
    case QuelmBoardHint::QueryInkwold:
        return UpdateInkwoldOverBoard();
    case QuelmBoardHint::ToolChosen:
        break;
    default:
        return;
    }

    // Brings the controller's rectangles up to date before it builds the XML, so that it works
    // with the boards as they are now. Reading needs m_QBSDK, which is set because the view
    // subscribes to these updates only in OnStarted.
    ReadBoardRectangles();
    const CQuelmBoardController* board = Board();
    const std::optional<BoardToolText> tool = board ? board->BuildToolXml(note.change) : std::nullopt;
    if (!tool)
        return;
    LogTrace(L"QUELM BOARD SET Tool %s to board %i display %i", tool->xml, tool->boardId, note.change.displayId);
    SendToolToBoard(tool->xml, tool->boardId);
    // A pen tool is for the finger too.
    if (tool->xml.find(kPenTool) == std::wstring::npos)
        return;
    const std::wstring finger = ReplaceAll(tool->xml, kPenTool, kFingerTool);
    SendToolToBoard(finger, tool->boardId);
    LogTrace(L"QUELM BOARD SET Tool %s to board %i display %i", finger, tool->boardId, note.change.displayId);
}

void CQuelmBoardView::RegisterBoardWindow(HWND window)
{
    if (!window)
        return;
    LogTrace(L"Registering window %x (class %s) with Board", HandleToLong(window), GetWindowClassName(window));
    m_RegisteredWindows.emplace_back(window);
    m_QBSDK->RegisterWindow(QBSDKWindowRef(window), false);
}

void CQuelmBoardView::UnregisterBoardWindow(HWND window)
{
    LogTrace(L"Unregistering window %x from Board", HandleToLong(window));
    const auto found =
        std::ranges::find_if(m_RegisteredWindows, [window](const QBSDKWindowRef& ref) { return ref.Get() == window; });
    if (found == m_RegisteredWindows.end())
        return;
    m_QBSDK->UnregisterWindow(*found);
    m_RegisteredWindows.erase(found);
}

void CQuelmBoardView::SendToolToBoard(const std::wstring& xml, int32_t board)
{
    // Board 0 is let through without a status check; any other board must be open, or the tool is
    // logged and dropped.
    if (board != 0 && !IsBoardStatusOpen(m_QBSDKAdvanced->GetBoardStatus(board)))
        return LogTrace(L"Corvane sets board tool, but boardID %d is not open", board);
    SendXmlToolToBoard(board, xml);
}

void CQuelmBoardView::SendXmlToolToBoard(int32_t board, const std::wstring& xml)
{
    m_QBSDKAdvanced->SetXmlTool(board, AddFloatingToolsMeta(xml).c_str());
}

void CQuelmBoardView::OnXMLToolChange(int32_t board, const wchar_t* xml)
{
    CQuelmBoardController* controller = Board();
    if (!controller || !xml)
        return;
    // The board may have closed since the change was sent, so its status is asked now. The
    // rectangles are refreshed before the controller gets the change, so that it works with
    // current positions.
    const int32_t status = m_QBSDKAdvanced->GetBoardStatus(board);
    if (!IsBoardStatusOpen(status))
        return LogTrace(L"Got OnXMLToolChange, boardID %d status %d is not open", board, status);
    ReadBoardRectangles();
    controller->HandleXMLToolChange(board, xml, CClientApp::GetClientMode() == ClientMode::MeetingRoom,
                                    CQuelmBoardController::kBoardView);
}

// On the bus's incoming-queue thread: it must not wait for the user-interface thread.
void CQuelmBoardView::NotifyPenActivity()
{
    // Holding the lock to the end keeps DetachFromEngines waiting until this call is done.
    // SendNotifyMessageW returns at once for a window of another thread, so that wait cannot turn
    // into a deadlock.
    const std::lock_guard lock(m_eventLock);
    if (m_bDestroying || !IsPresenting())
        return;
    SendNotifyMessageW(Manager().GetMainWindowHandle(), uiKeyHooksMonitorMsg_G, 0, kPenActivity);
}

bool CQuelmBoardView::IsAwareDisplay(int displayId) const
{
    const CAnnotationsController* annotations = Manager().GetAnnotationsController(false);
    return annotations && annotations->GetModel().GetAcetateType(displayId) == AcetateType::Aware;
}

void CQuelmBoardView::OnAnnotationsUpdate(AnnotationsHint hint, const AnnotationsNote& note)
{
    // IsPresenting comes first because it also covers a missing manager, which IsAwareDisplay uses
    // unchecked.
    if (!IsPresenting() || !IsAwareDisplay(note.windowKey))
        return;
    const int32_t self = HandleToLong(Handle());
    if (hint == AnnotationsHint::NewAnnotation && note.added && note.added->annotation && !note.added->remote)
    {
        const IHostInfoModel* hostInfo = Manager().GetHostInfo();
        if (!hostInfo)
            return;
        // The page keeps its own object; the service wants the annotation on the screen.
        const AnnotationPtr moved = CloneAnnotation(note.added->annotation);
        if (!moved)
            return;
        const CRect shared = hostInfo->GetSharedRect(note.windowKey);
        // Shifts from the shared area's own origin to the screen's: with the area at 1920, 0, a
        // point at 100, 50 goes to 2020, 50.
        moved->Offset(static_cast<float>(shared.left), static_cast<float>(shared.top));
        std::string xml;
        if (SUCCEEDED(SaveAnnotationToXmlString(moved, xml, SaveMode::Board)))
            m_QBSDKAdvanced->Query207(self, Utf8ToWide(xml).c_str());
    }
    else if (hint == AnnotationsHint::Erased && note.erase && !note.erase->remote)
    {
        const std::wstring xml = Manager().GetAnnotationsController()->BuildEraseXml(*note.erase, note.windowKey);
        m_QBSDKAdvanced->Query207(self, xml.c_str());
    }
}

void CQuelmBoardView::UpdateInkwoldOverBoard()
{
    bool over = false;
    const IHostInfoModel* hostInfo = IsPresenting() ? Manager().GetHostInfo() : nullptr;
    const HWND inkwold = hostInfo ? FindWindowW(kInkwoldWindowClass, nullptr) : nullptr;
    if (inkwold && !::IsIconic(inkwold))
    {
        CRect rect;
        ::GetWindowRect(inkwold, &rect);
        // Shrinking the rectangle keeps a window that only slightly overhangs a display from
        // counting as over it. With a frame of 4 the margin is 9, so a window ending at 1925 is
        // taken to end at 1916 and misses a display that starts at 1920.
        const int margin = GetSystemMetrics(SM_CXFRAME) + kInkwoldFrameMargin;
        rect.DeflateRect(margin, margin);
        for (const SharedDisplay& display : hostInfo->GetDisplays())
        {
            if (rect.Intersects(display.sharedRect) && IsWindowPartlyVisible(inkwold))
                over = true;
        }
    }
    // Reported in each case, so the flag goes back to false once a query finds the window closed,
    // minimised or moved away, or this client no longer presenting.
    if (CQuelmBoardController* board = Board())
        board->SetInkwoldOnSharedDisplay(over);
}

LRESULT CQuelmBoardView::OnCopyData(WPARAM, LPARAM lParam)
{
    const auto* data = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
    constexpr DWORD kRecordSize = sizeof(BoardWindowRecord);
    // The data must be of the expected kind and a whole number of records, or the message is
    // refused. The sender's memory is good only while the message is handled, so
    // ComputeBoardAwareRects must not keep pointers into it.
    if (!data || !data->lpData || data->dwData != kWindowListDataId || data->cbData % kRecordSize != 0)
        return FALSE;
    const auto* first = static_cast<const BoardWindowRecord*>(data->lpData);
    ComputeBoardAwareRects({first, first + data->cbData / kRecordSize});
    return TRUE;
}

} // namespace CorvaneClient
