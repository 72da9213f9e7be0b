// Ties the client to the interactive boards through the board SDK: registers the client's windows with the board
// service, reads the open boards into the board model, passes tools both ways as tool XML, hands what the presenter
// draws on board-aware displays to the service, and computes the board-aware areas from the window lists that another
// process sends. A hidden top-level window, "Board Registering Window", created once at start-up.
//
// Everything runs on the thread that created it, except two things. Its start, which looks for the service, connects,
// asks for its version, registers and reads the boards, waits seconds for each answer: it runs on a thread of its own,
// and the view takes the engines when it is done. The advanced point events of the shared engine arrive on the board
// bus's incoming-queue thread and only post a notice to the main window.
#pragma once

#include "boardsdk/QBSDKFacades.h"
#include "foundation/Region.h"
#include "foundation/Timerable.h"
#include "framework/Wnd.h"
#include "models/annotation/Annotations.h"
#include "models/board/QuelmBoard.h"

#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace CorvaneClient
{

// Inserts the floating tools' mark after the first "/>" of a tool.
std::wstring AddFloatingToolsMeta(const std::wstring& xml);

// The service versions whose SDK this client speaks.
bool IsBoardServiceVersionCompatible(int32_t major, int32_t minor);

// One record of the window lists that come with WM_COPYDATA: a window and its flags, of which bit 0 counts.
struct BoardWindowRecord
{
    std::uint32_t window;
    std::uint32_t flags;
};

class CQuelmBoardView : public CWnd,
                        private CQBSDK2EventHandler,
                        private CTimerable,
                        private CQBSDK2AdvancedEventHandler
{
public:
    // The data id of a window list.
    static constexpr ULONG_PTR kWindowListDataId = 410;

    CQuelmBoardView();
    ~CQuelmBoardView() override;

    bool Create();

    // On each entry into a meeting: its annotations are new.
    void EnterMeeting();

    // Until the start has ended, well or not.
    bool IsStarting() const { return m_starting.joinable(); }
    // What the service reports; for tests and the debug window. Waits for the service's answer.
    bool IsQBSDKCompatible();
    HWND GetBoardServiceWindow() const { return m_hBoardServiceWnd; }

private:
    enum Timer
    {
        FindServiceTimer = 0,
        HeartbeatTimer = 1
    };

    // A listed window, while the areas are computed.
    struct AwareWindow
    {
        CRegion region;
        HWND topLevel;
        HWND window;
        std::wstring topLevelClass;
        bool flag;
    };

    // What the start made and learnt, handed from its thread to the view's.
    struct StartResult
    {
        std::unique_ptr<CQBSDK2> engine;
        std::unique_ptr<CQBSDK2Advanced> advanced;
        bool answered = false; // the version query
        bool compatible = false;
        std::vector<BoardRect> boards; // when registered
    };

    int OnCreate();
    void OnDestroy();
    std::unique_ptr<StartResult> RunStart(HWND window);
    LRESULT OnStarted(WPARAM, LPARAM);
    // Waits for the start, and takes what it made; null once taken.
    std::unique_ptr<StartResult> FinishStart();
    LRESULT OnQBSDKNewMessage(WPARAM, LPARAM);
    LRESULT HandleBoardAliveMessage(WPARAM wParam, LPARAM lParam);
    LRESULT OnCopyData(WPARAM sender, LPARAM data);
    void OnTimer(int timerId) override;

    void StartFindingBoardServiceWindow();
    void ReadBoardRectangles();
    static std::vector<BoardRect> ReadOpenBoards(CQBSDK2& engine);
    static void PublishBoards(std::vector<BoardRect> boards);
    void SendToolToBoard(const std::wstring& xml, int32_t board);
    void SendXmlToolToBoard(int32_t board, const std::wstring& xml);
    void UpdateInkwoldOverBoard();
    void RegisterBoardWindow(HWND window);
    void UnregisterBoardWindow(HWND window);
    void DetachFromEngines();

    // The board SDK's events.
    void OnXMLToolChange(int32_t board, const wchar_t* xml) override;
    void OnBoardSettingsChanged() override {}
    void OnAdvancedPointKind1(int32_t, int32_t, int32_t, int32_t) override { NotifyPenActivity(); }
    void OnAdvancedPointKind2(int32_t, int32_t, int32_t, int32_t) override { NotifyPenActivity(); }
    void OnAdvancedPointKind3(int32_t, int32_t, int32_t, int32_t) override { NotifyPenActivity(); }
    void NotifyPenActivity();

    void OnQuelmBoardUpdate(QuelmBoardHint hint, const QuelmBoardNote& note);
    void OnAnnotationsUpdate(AnnotationsHint hint, const AnnotationsNote& note);
    bool IsAwareDisplay(int displayId) const;

    // QuelmBoardViewAwareAreas.cpp
    void ComputeBoardAwareRects(const std::vector<BoardWindowRecord>& records);
    std::vector<AwareWindow> FindAwareWindows(const std::vector<BoardWindowRecord>& records,
                                              const CRegion& displays) const;
    std::vector<BoardAwareRect> WalkZOrder(std::vector<AwareWindow> aware, const CRegion& displays) const;
    bool IsOwnOrClientWindow(HWND window) const;

    // Null until the start has ended.
    std::unique_ptr<CQBSDK2> m_QBSDK;
    std::unique_ptr<CQBSDK2Advanced> m_QBSDKAdvanced;
    std::thread m_starting;
    std::mutex m_startLock; // guards m_started
    std::unique_ptr<StartResult> m_started;
    std::vector<QBSDKWindowRef> m_RegisteredWindows;
    DWORD m_dwThreadId;
    HWND m_hBoardServiceWnd = nullptr;
    bool m_compatible = false;

    // Held while an event of the shared engine runs, and while the view leaves it.
    std::mutex m_eventLock;
    bool m_bDestroying = false;
    HWND m_hMainWnd = nullptr; // read by the advanced events

    IQuelmBoardObserver m_board{this, &CQuelmBoardView::OnQuelmBoardUpdate};
    IAnnotationsObserver m_annotations{this, &CQuelmBoardView::OnAnnotationsUpdate};
};

} // namespace CorvaneClient
