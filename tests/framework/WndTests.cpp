#include "framework/Callback.h"
#include "framework/Controls.h"
#include "framework/Menu.h"
#include "framework/TestWindows.h"
#include "framework/WinApp.h"

namespace
{
constexpr UINT kButton = 100;
constexpr UINT kPrivateMessage = WM_APP + 1;
constexpr CRect kButtonRect(10, 10, 90, 40);

class CBase : public CWnd
{
public:
    CBase()
    {
        On<WM_CREATE>(&CBase::OnCreate);
        On<WM_MOUSEMOVE>(&CBase::OnMouseMove);
        OnMessage(kPrivateMessage, &CBase::OnSum);
    }
    Events events;

protected:
    void OnCreate(const CREATESTRUCTW&) { events.push_back("create"); }
    void OnMouseMove() { events.push_back("base move"); }
    LRESULT OnSum(WPARAM a, LPARAM b) const { return a + b; }
};

class CDerived : public CBase
{
public:
    CDerived() { On<WM_MOUSEMOVE>(&CDerived::OnMouseMove); }
    CPoint point;

private:
    void OnMouseMove(UINT, CPoint client) { point = client; }
};

// The window is not the first base, and its button is a member.
struct Recorder
{
    virtual ~Recorder() = default;
    Events* events = nullptr;
};

class CSelfDeleting : public Recorder, public CWnd
{
public:
    CSelfDeleting(std::unique_ptr<CSelfDeleting>& owner, Events& log)
    {
        events = &log;
        On<WM_DESTROY>([this] { events->push_back("destroy"); });
        OnCommand(kButton, [this, &owner] {
            owner.reset();
            events->push_back(Handle() ? "handler with window" : "handler goes on");
        });
        button.On<WM_LBUTTONUP>([this] {
            button.Default();
            events->push_back("button goes on");
        });
    }
    ~CSelfDeleting() override { events->push_back("destructor"); }
    COpen<CButton> button;
};
} // namespace

TEST(Wnd, RoutesMessagesToTheMostDerivedRow)
{
    CDerived window;
    ASSERT_TRUE(CreateFrame(window));
    window.Send(WM_MOUSEMOVE, 0, MAKELPARAM(-3, 7));

    EXPECT_EQ(window.point, CPoint(-3, 7));
    EXPECT_EQ(window.Send(kPrivateMessage, 2, 3), 5);
    EXPECT_THAT(window.events, ElementsAre("create"));
    EXPECT_EQ(window.GetText(), L"Frame");
    EXPECT_EQ(CWnd::FromHandle(window), &window);
}

TEST(Wnd, AHandlerReplacesDefaultProcessingUnlessItAsksForIt)
{
    COpen<CWnd> window;
    bool mayClose = false;
    window.On<WM_CLOSE>([&] {
        if (mayClose)
            window.Default();
    });
    ASSERT_TRUE(CreateFrame(window));

    window.Send(WM_CLOSE);
    EXPECT_TRUE(window.IsWindow());
    mayClose = true;
    window.Send(WM_CLOSE);
    EXPECT_EQ(window.Handle(), nullptr);
    EXPECT_TRUE(CreateFrame(window));
}

TEST(Wnd, DeletedInsideItsOwnHandlerItLastsUntilAllHandlersHaveReturned)
{
    Events events;
    std::unique_ptr<CSelfDeleting> window;
    window = std::make_unique<CSelfDeleting>(window, events);
    ASSERT_TRUE(CreateFrame(*window));
    ASSERT_TRUE(window->button.Create(L"Leave", WS_VISIBLE, kButtonRect, *window, kButton));
    const CWindow handle = *window;
    const auto watch = window->Watch();

    Click(window->button);

    EXPECT_THAT(events, ElementsAre("destroy", "handler goes on", "button goes on", "destructor"));
    EXPECT_FALSE(handle.IsWindow());
    EXPECT_TRUE(watch.expired());
}

TEST(Wnd, SurvivesBeingDestructedInPlaceInsideItsHandler)
{
    std::optional<COpen<CWnd>> window(std::in_place);
    window->OnMessage(kPrivateMessage, [&] { window.reset(); });
    ASSERT_TRUE(CreateFrame(*window));
    const CWindow handle = *window;

    handle.Send(kPrivateMessage);
    EXPECT_FALSE(handle.IsWindow());
}

TEST(Wnd, DeletedUnderItsOwnMenuItEndsTheMenu)
{
    constexpr UINT kTimer = 1;
    auto window = std::make_unique<COpen<CWnd>>();
    bool menuReturned = false;
    window->On<WM_TIMER>([&] { window.reset(); });
    window->OnMessage(kPrivateMessage, [&, self = window.get()] {
        CMenu menu;
        menu.CreatePopupMenu();
        menu.AppendItem(kButton, L"Remove");
        self->SetTimer(kTimer, 1);
        menuReturned = menu.TrackPopupMenu(TPM_RETURNCMD, {200, 200}, self) == 0;
    });
    ASSERT_TRUE(CreateFrame(*window));

    window->Post(kPrivateMessage);
    EXPECT_TRUE(WaitUntil([&] { return menuReturned && !window; }));
}

TEST(Wnd, ExceptionsAreReportedAndDoNotCrossWindows)
{
    static Events reports;
    const auto previous = SetCallbackErrorReporter([](const char* description) { reports.push_back(description); });
    COpen<CWnd> window;
    window.On<WM_CREATE>([] { throw std::runtime_error("no memory"); });

    EXPECT_FALSE(CreateFrame(window));
    EXPECT_EQ(window.Handle(), nullptr);
    EXPECT_THAT(reports, ElementsAre("no memory"));
    SetCallbackErrorReporter(previous);
}

TEST(WinApp, PreTranslatesThroughTheParentsUntilTheQuitMessage)
{
    struct CFrame : CWnd
    {
        bool PreTranslateMessage(MSG& message) override { return message.message == WM_CHAR && message.wParam == 'x'; }
    } frame;
    CEdit edit;
    ASSERT_TRUE(CreateFrame(frame) && edit.Create(WS_VISIBLE, kButtonRect, frame));
    CWinApp application;
    application.SetMainWnd(&frame);

    for (const char character : {'a', 'x', 'b'})
        edit.Post(WM_CHAR, character);
    ::PostQuitMessage(3);

    EXPECT_EQ(application.Run(), 3);
    EXPECT_EQ(edit.GetText(), L"ab");
}
