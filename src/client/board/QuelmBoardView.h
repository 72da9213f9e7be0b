// Ties the client to the interactive boards through the board SDK: registers the client's windows with the board
// service, reads the open boards into the board model, passes tools both ways as tool XML, hands what the presenter
// draws on board-aware displays to the service, and computes the board-aware areas from the window lists that another
// process sends. A hidden top-level window, "Board Registering Window", created on the first entry into a meeting.
//
// Everything runs on the thread that created it, except the advanced point events of the shared engine, which arrive
// on the board bus's incoming-queue thread and only post a notice to the main window.
#pragma once

#include "boardsdk/QBSDKFacades.h"
#include "foundation/Region.h"
#include "foundation/Timerable.h"
#include "framework/Wnd.h"
#include "models/annotation/Annotations.h"
#include "models/board/QuelmBoard.h"

#include <mutex>
#include <string>
#include <vector>

namespace CorvaneClient
{

// Virtual boards count only for the meeting-room client whose product allows them.
bool IsVirtualBoardsEnabled();
bool IsBoardStatusOpen(int32_t status);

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

    // What the service reports; for tests and the debug window.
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

    int OnCreate();
    void OnDestroy();
    LRESULT OnQBSDKNewMessage(WPARAM, LPARAM);
    LRESULT HandleBoardAliveMessage(WPARAM wParam, LPARAM lParam);
    LRESULT OnCopyData(WPARAM sender, LPARAM data);
    void OnTimer(int timerId) override;

    void StartFindingBoardServiceWindow();
    void ReadBoardRectangles();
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

    CQBSDK2 m_QBSDK{true};
    CQBSDK2Advanced m_QBSDKAdvanced{nullptr};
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
