#include "controls/UpdateTurns.h"

#include <algorithm>
#include <unordered_map>
#include <utility>

namespace CorvaneClient
{
namespace
{
constexpr wchar_t kPostWindowClass[] = L"CorvaneUpdateTurns";
constexpr UINT kTurnPostedMessage = WM_APP;

// The objects that post for themselves on this thread, by an id that is never used again, so that a message posted
// for one that is gone meanwhile finds nothing.
struct ThreadPosts
{
    std::unordered_map<std::uint64_t, CUpdateTurns*> byId;
    std::uint64_t lastId = 0;
    HWND window = nullptr;
};

ThreadPosts& GetThreadPosts()
{
    thread_local ThreadPosts posts;
    return posts;
}

LRESULT CALLBACK PostWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message != kTurnPostedMessage)
        return ::DefWindowProcW(window, message, wParam, lParam);
    const ThreadPosts& posts = GetThreadPosts();
    const auto found = posts.byId.find(static_cast<std::uint64_t>(lParam));
    if (found != posts.byId.end())
        found->second->OnPosted();
    return 0;
}

HWND GetPostWindow()
{
    ThreadPosts& posts = GetThreadPosts();
    if (posts.window && ::IsWindow(posts.window))
        return posts.window;
    static const ATOM windowClass = [] {
        WNDCLASSW windowClass{};
        windowClass.lpfnWndProc = &PostWindowProc;
        windowClass.lpszClassName = kPostWindowClass;
        return ::RegisterClassW(&windowClass);
    }();
    posts.window = windowClass ? ::CreateWindowExW(0, kPostWindowClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                                   nullptr, nullptr)
                               : nullptr;
    return posts.window;
}
} // namespace

CUpdateTurns::CUpdateTurns(std::function<void()> post, std::function<void()> update, const ISystemFunctions& clock)
    : m_post(std::move(post)), m_update(std::move(update)), m_clock(clock)
{
}

CUpdateTurns::CUpdateTurns(std::function<void()> update, const ISystemFunctions& clock)
    : m_post([this] { PostToThread(); }), m_update(std::move(update)), m_clock(clock)
{
    ThreadPosts& posts = GetThreadPosts();
    m_postId = ++posts.lastId;
    posts.byId.emplace(m_postId, this);
}

CUpdateTurns::~CUpdateTurns()
{
    if (m_postId != 0)
        GetThreadPosts().byId.erase(m_postId);
}

// Without the window, which only a thread out of resources lacks, the update is done at once rather than lost.
void CUpdateTurns::PostToThread()
{
    const HWND window = GetPostWindow();
    if (!window || !::PostMessageW(window, kTurnPostedMessage, 0, static_cast<LPARAM>(m_postId)))
        OnPosted();
}

bool CUpdateTurns::IsAnyUpdateDue()
{
    const ThreadPosts& posts = GetThreadPosts();
    return std::ranges::any_of(posts.byId, [](const auto& entry) { return entry.second->m_pending; });
}

std::function<void()> FollowTurns(std::function<void()> work)
{
    auto turns = std::make_shared<CUpdateTurns>(std::move(work));
    return [turns] { turns->Note(); };
}

void CUpdateTurns::Note()
{
    if (std::exchange(m_pending, true))
        return;
    m_post();
}

void CUpdateTurns::OnPosted()
{
    if (!m_pending || IsTimerRunning(kTurnTimer))
        return;
    // The turn's age is read once: a tick between two reads could pass the turn's end after the first had found it
    // running, and the time left to it would then wrap to some 49 days.
    const DWORD turnAgeMs = m_turn ? m_turn->ElapsedMs() : kTurnMs;
    if (turnAgeMs >= kTurnMs)
    {
        m_turn.emplace(m_clock);
        m_updatesInTurn = 0;
    }
    if (m_updatesInTurn < kPromptUpdates)
        return Update();
    StartTimer(kTurnTimer, kTurnMs - turnAgeMs, false);
}

// The turn's end takes what waited, and begins the next turn.
void CUpdateTurns::OnTimer(int timerId)
{
    if (timerId != kTurnTimer || !m_pending)
        return;
    m_turn.emplace(m_clock);
    m_updatesInTurn = 0;
    Update();
}

void CUpdateTurns::Update()
{
    // Changes that the update itself makes, or that come while it runs, are noted for a later one.
    m_pending = false;
    ++m_updatesInTurn;
    m_update();
}

} // namespace CorvaneClient
