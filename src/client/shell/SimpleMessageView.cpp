#include "client/shell/SimpleMessageView.h"

#include "controllers/ControllerManager.h"
#include "controllers/application/SimpleMessageController.h"
#include "foundation/Log.h"
#include "localisation/LocalizedString.h"

#include <algorithm>

namespace CorvaneClient
{
namespace
{
constexpr int kAlertTimer = 5;
constexpr UINT kAlertDelayMs = 100;
constexpr std::size_t kLongestWord = 40;
// Each alert waits for the user to close the one before.
constexpr std::size_t kMostWaitingAlerts = 20;
// A server may send alerts by the thousand, of any length: a few drops a second are logged, with the text's start.
constexpr std::size_t kMostTracedDropsPerSecond = 5;
constexpr std::size_t kLoggedTextLength = 80;

bool IsSameAlert(const SimpleMessageData& one, const SimpleMessageData& other)
{
    return one.error == other.error && one.caption == other.caption && one.text == other.text;
}
} // namespace

std::wstring WrapLongWords(std::wstring_view text)
{
    std::wstring wrapped;
    while (!text.empty())
    {
        // Only as far as a word may reach, so that a text without a break costs what its length does.
        const std::wstring_view reach = text.substr(0, kLongestWord + 1);
        const std::size_t wordLength = std::min(reach.find_first_of(L" \n\t"), reach.size());
        const bool tooLong = wordLength > kLongestWord;
        const std::wstring_view piece = text.substr(0, tooLong ? kLongestWord - 1 : wordLength + 1);
        wrapped += piece;
        if (tooLong)
            wrapped += L"-\n";
        text.remove_prefix(piece.size());
    }
    return wrapped;
}

CSimpleMessageView::CSimpleMessageView() : m_dropTrace(g_pControllerManager->GetClock(), kMostTracedDropsPerSecond)
{
    m_message.Subscribe(g_pControllerManager->GetSimpleMessageController());
}

void CSimpleMessageView::Update(SimpleMessageHint hint)
{
    if (hint == SimpleMessageHint::Cleared)
    {
        m_pending.clear();
        if (m_currentAlert)
            m_currentAlert->EndDialog(IDCANCEL);
        return;
    }

    const SimpleMessageData message = m_message->GetMessage();
    if (message.kind == SimpleMessageData::Kind::Message)
        return ShowSimpleMessage(message);

    // Told again before the user has read it, an alert is not shown twice.
    if (std::ranges::any_of(m_pending,
                            [&](const SimpleMessageData& waiting) { return IsSameAlert(waiting, message); }) ||
        (m_currentAlert && IsSameAlert(m_current, message)))
        return;
    if (m_pending.size() >= kMostWaitingAlerts)
    {
        m_dropTrace.Log(LogLevel::Error, L"Dropped the alert \"%s\" of %d characters: %d alerts are waiting already",
                        message.text.substr(0, kLoggedTextLength), message.text.size(), m_pending.size());
        return;
    }
    m_pending.push_back(message);
    if (!m_currentAlert)
        StartTimer(kAlertTimer, kAlertDelayMs, false);
}

void CSimpleMessageView::OnTimer(int)
{
    while (!m_pending.empty() && g_pControllerManager && !g_pControllerManager->IsExiting())
    {
        const SimpleMessageData message = std::move(m_pending.front());
        m_pending.pop_front();
        ShowSimpleMessage(message);
    }
}

void CSimpleMessageView::ShowSimpleMessage(const SimpleMessageData& message)
{
    // The window that asked for a queued alert may have gone since.
    const HWND owner = IsWindow(message.parent) ? message.parent : g_pControllerManager->GetMainWindowHandle();
    const AlertIcon icon = message.error ? AlertIcon::Error : AlertIcon::Information;
    AlertPtr plainBox;
    AlertPtr& box = message.kind == SimpleMessageData::Kind::Alert ? m_currentAlert : plainBox;
    if (message.kind == SimpleMessageData::Kind::Alert)
        m_current = message;
    box = CreateAlertWithErrorCode(owner, message.caption, WrapLongWords(message.text), LoadLocalizedString(L"OK"),
                                   S_OK, icon);
    ++m_openBoxes;
    box->DoModal();
    --m_openBoxes;
    box.reset();
}

} // namespace CorvaneClient
