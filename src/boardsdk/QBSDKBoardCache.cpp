// The boards' settings as the service last described them, loaded when first needed and replaced whenever the service
// pushes them. Local changes go into the cached records and the whole list goes back to the service.
#include "boardsdk/QBSDKInternal.h"

#include "boardsdk/QBSDKFacades.h"
#include "boardsdk/RecordMessages.h"
#include "boardsdk/StringUtil.h"

namespace
{
// The statuses of a board that counts as active.
constexpr int32_t kActiveStatuses[] = {0, 11, 12, 13};
} // namespace

void CQBSDKInternal::LoadBoardSettings()
{
    const CIntfRef<CEmptyRequestMessage> request(
        new CEmptyRequestMessage(QBSDKMessage::GetBoardSettings, QBSDKMessage::GetBoardSettings + 1));
    const CIntfRef<CBoardSettingsResponseMessage> answer(
        new CBoardSettingsResponseMessage(QBSDKMessage::GetBoardSettings + 1, 0));
    // A failure leaves the old list, and the next reader tries again.
    if (Query(*request, *answer) != QBSDKResult::Success)
        return;
    m_bBoardInfoLoaded = true;
    {
        const CCriticalSectionProtectScope hold(m_csBoardCache);
        answer->GetBoardSettings(m_BoardCache);
    }
    RaiseBoardSettingsChanged();
}

void CQBSDKInternal::RaiseBoardSettingsChanged()
{
    if (CQBSDK* events = m_pQBSDK)
        events->OnBoardSettingsChanged();
    if (CQBSDK2EventHandler* handler = m_pEventHandler)
        handler->OnBoardSettingsChanged();
}

void CQBSDKInternal::EnsureBoardSettingsLoaded()
{
    if (!m_bBoardInfoLoaded)
        LoadBoardSettings();
}

BoardSettingsRecord CQBSDKInternal::GetBoardRecord(int32_t board)
{
    EnsureBoardSettingsLoaded();
    const CCriticalSectionProtectScope hold(m_csBoardCache);
    const auto found = std::ranges::find(m_BoardCache, board, &BoardSettingsRecord::boardId);
    return found != m_BoardCache.end() ? *found : BoardSettingsRecord::MakeDefault(board);
}

int32_t CQBSDKInternal::GetBoardCount()
{
    EnsureBoardSettingsLoaded();
    const CCriticalSectionProtectScope hold(m_csBoardCache);
    return static_cast<int32_t>(m_BoardCache.size());
}

int32_t CQBSDKInternal::GetActiveBoardCount()
{
    EnsureBoardSettingsLoaded();
    const CCriticalSectionProtectScope hold(m_csBoardCache);
    return static_cast<int32_t>(std::ranges::count_if(m_BoardCache, [](const BoardSettingsRecord& record) {
        return std::ranges::find(kActiveStatuses, record.status) != std::end(kActiveStatuses);
    }));
}

int32_t CQBSDKInternal::GetScreenRect(int32_t board, int32_t* top, int32_t* left, int32_t* bottom, int32_t* right)
{
    if (!IsConnected())
        return QBSDKResult::NotConnected;
    if (!top || !left || !bottom || !right)
        return QBSDKResult::OutOfRange;
    const BoardScreenRect rect = GetBoardRecord(board).screenRect;
    *top = rect.top;
    *left = rect.left;
    *bottom = rect.bottom;
    *right = rect.right;
    return QBSDKResult::Success;
}

int32_t CQBSDKInternal::GetBoardName(int32_t board, std::wstring& name)
{
    if (!IsConnected())
        return QBSDKResult::NotConnected;
    EnsureBoardSettingsLoaded();
    const CCriticalSectionProtectScope hold(m_csBoardCache);
    const auto found = std::ranges::find(m_BoardCache, board, &BoardSettingsRecord::boardId);
    if (found != m_BoardCache.end())
        name = found->boardName.data();
    return QBSDKResult::Success;
}

int32_t CQBSDKInternal::GetBoardName(int32_t board, std::string& name)
{
    std::wstring wide;
    const int32_t result = GetBoardName(board, wide);
    if (std::optional<std::string> narrow = CStringUtil::WideToAnsi(wide); narrow && !wide.empty())
        name = std::move(*narrow);
    return result;
}

int32_t CQBSDKInternal::SetBoardPoints(int32_t board, int32_t countB, int32_t countA, const BoardPoint* points)
{
    if (!IsConnected())
        return QBSDKResult::NotConnected;
    const int64_t entries = int64_t{countA} * countB;
    if (countA < 0 || countB < 0 || entries > kMaxBoardPoints || (entries > 0 && !points))
        return QBSDKResult::OutOfRange;
    return ChangeBoard(board, BoardSettingsChange::Points, [&](BoardSettingsRecord& record) {
        record.pointCountB = countB;
        record.pointCountA = countA;
        std::copy_n(points, entries, record.points.begin());
    });
}

int32_t CQBSDKInternal::SetScreenRect(int32_t board, int32_t top, int32_t left, int32_t bottom, int32_t right)
{
    return SetBoardField(board, &BoardSettingsRecord::screenRect, BoardSettingsChange::ScreenRect,
                         BoardScreenRect{top, left, bottom, right});
}

int32_t CQBSDKInternal::SetBoardName(int32_t board, const wchar_t* name)
{
    if (!IsConnected())
        return QBSDKResult::NotConnected;
    return ChangeBoard(board, BoardSettingsChange::BoardName, [&](BoardSettingsRecord& record) {
        // At most 31 characters and the terminator.
        CStringUtil::CopyN(record.boardName.data(), name ? name : L"", record.boardName.size());
        record.boardName.back() = L'\0';
    });
}

int32_t CQBSDKInternal::SetBoardName(int32_t board, const char* name)
{
    const std::optional<std::wstring> wide = name ? CStringUtil::AnsiToWide(name) : std::nullopt;
    return wide ? SetBoardName(board, wide->c_str()) : QBSDKResult::Failed;
}
