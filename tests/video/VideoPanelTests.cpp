#include "resources/video/VideoIds.h"
#include "controllers/server/MasterServerConnectionController.h"
#include "controllers/video/VideoInfoController.h"
#include "models/server/MasterServerConnection.h"
#include "protocol/VideoMessages.h"
#include "registrations/LayoutMetrics.h"
#include "video/VideoWindowFixture.h"

namespace CorvaneClient
{
namespace
{

constexpr UINT kButtons[] = {IDC_VIDEO_HIDE, IDC_VIDEO_ORIENTATION, IDC_VIDEO_VIEW, IDC_VIDEO_SHARE, IDC_VIDEO_SELECT};

// What a tracked menu held when it was open, and how it was left.
struct MenuVisit
{
    std::vector<UINT> items;
    std::vector<bool> checked;
};

// Answers the panel's device menu from inside its modal loop: notes what it holds, then presses the keys, or
// closes it when there are none.
class CMenuAnswer
{
public:
    CMenuAnswer(const CVideoControlsPanel& panel, std::vector<UINT> keys) : m_panel(panel), m_keys(std::move(keys))
    {
        s_current = this;
        m_timer = ::SetTimer(nullptr, 0, 20, &CMenuAnswer::OnTick);
    }
    ~CMenuAnswer()
    {
        ::KillTimer(nullptr, m_timer);
        s_current = nullptr;
    }

    std::vector<MenuVisit> visits;

private:
    static void CALLBACK OnTick(HWND, UINT, UINT_PTR, DWORD) { s_current->Answer(); }

    void Answer()
    {
        const CMenuHandle menu = m_panel.GetDeviceMenu();
        const HWND menuWindow = ::FindWindowW(L"#32768", nullptr);
        if (!menu.Handle() || !menuWindow || !::IsWindowVisible(menuWindow) || m_answered == menu.Handle())
            return;
        m_answered = menu.Handle();
        MenuVisit visit;
        for (int index = 0; index < menu.GetItemCount(); ++index)
        {
            visit.items.push_back(menu.GetItemId(index));
            visit.checked.push_back(menu.IsItemChecked(menu.GetItemId(index)));
        }
        visits.push_back(visit);
        if (m_keys.empty())
            ::EndMenu();
        for (const UINT key : m_keys)
        {
            ::PostMessageW(menuWindow, WM_KEYDOWN, key, 0);
            ::PostMessageW(menuWindow, WM_KEYUP, key, 0);
        }
    }

    static inline CMenuAnswer* s_current = nullptr;
    const CVideoControlsPanel& m_panel;
    std::vector<UINT> m_keys;
    UINT_PTR m_timer = 0;
    HMENU m_answered = nullptr;
};

struct VideoPanel : VideoWindowFixture
{
    VideoPanel()
    {
        Show();
        StartRemoteWebcam(kBob);
    }

    CVideoControlsPanel& panel() { return *window->GetPanel(); }
    CVideoInfoController& devices() { return *client.manager.GetVideoInfoController(); }
    void ClickSelect()
    {
        panel().Send(WM_COMMAND, MAKEWPARAM(IDC_VIDEO_SELECT, BN_CLICKED),
                     panel().GetButton(IDC_VIDEO_SELECT).Handle());
    }

    // Two of one model: the same name, told apart by their paths.
    static inline const std::wstring kFirstPath = L"\\\\?\\usb#first", kSecondPath = L"\\\\?\\usb#second";
    void SetTwoWebcams()
    {
        devices().SetDeviceList({{kFirstPath, L"Desk Camera"}, {kSecondPath, L"Desk Camera"}});
        devices().SetDeviceSelection(kFirstPath);
        compressor().SetVideoSharingAllowed(2);
    }
};

TEST_F(VideoPanel, StandsInAColumnBesideTheStripAndInARowBelowTheGrid)
{
    // Tall enough for the panel beside the strip.
    const int width = 2 * LayoutMetrics::kVideoPanelInsideMinWidth,
              height = 3 * LayoutMetrics::kVideoPanelInsideMinHeight / 2;
    positions().HandleSetWindowPos(WindowKind::VideoPopup, {100, 100, 100 + width, 100 + height}, false);
    Follow();
    ASSERT_TRUE(model().GetControlsBeside());
    ASSERT_FALSE(model().IsControlsPanelOutside());
    SaveScreenshot(*window, L"video-panel-beside");
    int previousTop = -1;
    for (const UINT id : kButtons)
    {
        const CRect button = panel().GetButton(id).GetRectInParent();
        EXPECT_EQ(button.left, panel().GetButton(IDC_VIDEO_HIDE).GetRectInParent().left) << id;
        EXPECT_GT(button.top, previousTop) << id;
        previousTop = button.top;
    }
    const CRect inWindow = panel().GetRectInParent();
    EXPECT_EQ(inWindow & window->GetClientRect(), inWindow);

    layout().HandleToggleExpanded();
    Follow();
    EXPECT_FALSE(panel().GetButton(IDC_VIDEO_ORIENTATION).IsVisible());
    for (const UINT id : {IDC_VIDEO_VIEW, IDC_VIDEO_SHARE, IDC_VIDEO_SELECT})
        EXPECT_EQ(panel().GetButton(id).GetRectInParent().top, panel().GetButton(IDC_VIDEO_HIDE).GetRectInParent().top)
            << id;
    EXPECT_EQ(panel().GetToolTipText(IDC_VIDEO_VIEW), L"Filmstrip View");
    EXPECT_EQ(panel().GetButton(IDC_VIDEO_VIEW).GetImageResource(), static_cast<UINT>(IDB_VIDEO_FILMSTRIP_VIEW));
}

TEST_F(VideoPanel, TheShareTipSaysWhySharingIsNotPossible)
{
    EXPECT_EQ(panel().GetToolTipText(IDC_VIDEO_SHARE), L"No Video Device Found");
    EXPECT_TRUE(panel().IsShareButtonInactive());

    compressor().HandleVideoStreamCounterMessage({2, 2});
    EXPECT_EQ(panel().GetToolTipText(IDC_VIDEO_SHARE), L"Meeting Has Reached Maximum Number of Webcams");

    auto& master = *client.manager.GetMasterServerConnectionController();
    master.SetPermissions(kRightShareDesktop);
    master.SetPortalMode(true);
    compressor().HandleVideoStreamCounterMessage({9, 0});
    EXPECT_EQ(panel().GetToolTipText(IDC_VIDEO_SHARE), L"You do not have permission to share your webcam.");
}

TEST_F(VideoPanel, TheMenuListsTheWebcamsAndChoosesOne)
{
    SetTwoWebcams();
    {
        CMenuAnswer answer(panel(), {VK_DOWN, VK_DOWN, VK_RETURN});
        ClickSelect();
        ASSERT_EQ(answer.visits.size(), 1U);
        EXPECT_EQ(answer.visits[0].items, (std::vector<UINT>{ID_VIDEO_FIRST_DEVICE, ID_VIDEO_FIRST_DEVICE + 1}));
        EXPECT_EQ(answer.visits[0].checked, (std::vector{true, false}));
    }
    EXPECT_EQ(devices().GetModel().GetSelectedDevice(), kSecondPath);
    EXPECT_FALSE(panel().IsDeviceMenuOpen());

    CMenuAnswer answer(panel(), {});
    ClickSelect();
    ASSERT_EQ(answer.visits.size(), 1U);
    EXPECT_EQ(answer.visits[0].checked, (std::vector{false, true}));
}

TEST_F(VideoPanel, WithoutAWebcamTheMenuSaysSo)
{
    CMenuAnswer answer(panel(), {});
    ClickSelect();
    ASSERT_EQ(answer.visits.size(), 1U);
    EXPECT_EQ(answer.visits[0].items, std::vector<UINT>{ID_VIDEO_NO_DEVICE});
}

TEST_F(VideoPanel, AClickOnTheButtonThatClosesItsMenuDoesNotOpenItAgain)
{
    SetTwoWebcams();
    CMenuAnswer answer(panel(), {});
    ::SetCursorPos(panel().GetButton(IDC_VIDEO_SELECT).GetWindowRect().CenterPoint().x,
                   panel().GetButton(IDC_VIDEO_SELECT).GetWindowRect().CenterPoint().y);
    ClickSelect();
    ClickSelect(); // the click that closed it
    EXPECT_EQ(answer.visits.size(), 1U);
    ClickSelect();
    EXPECT_EQ(answer.visits.size(), 2U);
}

TEST_F(VideoPanel, HidingTheWindowEndsTheAutomaticPopUp)
{
    panel().Send(WM_COMMAND, MAKEWPARAM(IDC_VIDEO_HIDE, BN_CLICKED), panel().GetButton(IDC_VIDEO_HIDE).Handle());
    Follow();
    EXPECT_FALSE(window->IsVisible());
    EXPECT_FALSE(model().IsVideoPopupOpen());
}

} // namespace
} // namespace CorvaneClient
