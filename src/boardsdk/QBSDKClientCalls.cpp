// The calls that the client makes: registering windows and identifiers, the modes that stay set, and their replay to
// each newly connected service; the boards' tools; the version; and a few exchanges of their own.
#include "boardsdk/QBSDKInternal.h"

#include "boardsdk/StringUtil.h"

namespace
{
constexpr wchar_t kNoTool[] = L"<no_tool />";
constexpr int32_t kEveryBoard = -1;
constexpr int32_t kAllBoardsTool = 0;

// The closing marks of the byte stream's chunks.
constexpr int32_t kFullChunk = 6;
constexpr int32_t kLastChunkOfThree = 5;
constexpr int32_t kLastChunkOfTwo = 4;
constexpr int32_t kLastChunkOfOne = 3;
constexpr int32_t kEmptyLastChunk = 2;
constexpr int32_t kStreamFinished = 1;
constexpr int32_t kChunkBytes = 4;

// Command 21 carries a board in its low byte; every board stays -1.
int32_t WireBoard(int32_t board)
{
    return board == kEveryBoard ? board : board & 0xFF;
}

CIntfRef<MessageIntf> WindowRegistration(HWND window, int32_t flag)
{
    const CVariableData data{VariableValue::Int(QBSDKWindowRef(window).ToWire()), VariableValue::Bool(flag & 0xFF)};
    return CIntfRef<MessageIntf>(new CVariableDataAsyncMessage(QBSDKMessage::RegisterWindow, &data));
}

CIntfRef<MessageIntf> IdentifierRegistration(int32_t id, bool flag)
{
    const CVariableData data{VariableValue::Int(id), VariableValue::Bool(flag)};
    return CIntfRef<MessageIntf>(new CVariableDataAsyncMessage(QBSDKMessage::RegisterIdentifier, &data));
}

CIntfRef<MessageIntf> WindowBoardValue(HWND window, int32_t value, int32_t board)
{
    return CIntfRef<MessageIntf>(
        new C3IntMessage(QBSDKMessage::WindowBoardValue, QBSDKWindowRef(window).ToWire(), value, WireBoard(board)));
}

CIntfRef<MessageIntf> WindowBoardValue295(HWND window, int32_t value, int32_t board)
{
    return CIntfRef<MessageIntf>(
        new CVariableIntMessage(QBSDKMessage::WindowBoardValue295, {QBSDKWindowRef(window).ToWire(), value, board}));
}

void StoreBoardValue(std::vector<QBSDKAttachedWindow::BoardValue>& values, int32_t value, int32_t board)
{
    const auto found = std::ranges::find(values, board, &QBSDKAttachedWindow::BoardValue::board);
    if (found != values.end())
        found->value = value;
    else
        values.push_back({value, board});
}
} // namespace

int32_t CQBSDKInternal::GetVersion(int32_t* major, int32_t* minor, int32_t* build, int32_t* revision)
{
    if (!IsConnected())
        return QBSDKResult::NotConnected;
    if (!major || !minor || !build || !revision)
        return QBSDKResult::Failed;
    *major = *minor = *build = *revision = 0;
    return QueryInts(QBSDKMessage::GetVersion, {}, {major, minor, build, revision});
}

int32_t CQBSDKInternal::RegisterWindow(HWND window, bool flag)
{
    EnsureBoardSettingsLoaded();
    HWND none = nullptr;
    m_hMessageWnd.compare_exchange_strong(none, window);
    if (!window)
        return QBSDKResult::Success;
    {
        const CCriticalSectionProtectScope hold(m_csWindows);
        m_AttachedWindows.push_back({window, flag});
    }
    SendUnchecked(WindowRegistration(window, flag).Get());
    return QBSDKResult::Success;
}

int32_t CQBSDKInternal::RegisterWindowEx(HWND window, bool flag, HWND messageWindow)
{
    EnsureBoardSettingsLoaded();
    m_hMessageWnd = messageWindow;
    if (window)
    {
        {
            const CCriticalSectionProtectScope hold(m_csWindows);
            m_AttachedWindows.push_back({window, flag});
        }
        SendUnchecked(WindowRegistration(window, flag).Get());
    }
    return QBSDKResult::Success;
}

int32_t CQBSDKInternal::UnregisterWindow(HWND window)
{
    HWND registered = window;
    m_hMessageWnd.compare_exchange_strong(registered, nullptr);
    if (!window)
        return QBSDKResult::Success;
    {
        const CCriticalSectionProtectScope hold(m_csWindows);
        const auto found = std::ranges::find(m_AttachedWindows, window, &QBSDKAttachedWindow::window);
        if (found != m_AttachedWindows.end())
            m_AttachedWindows.erase(found);
    }
    SendUnchecked(
        CIntfRef<MessageIntf>(new CIntMessage(QBSDKMessage::UnregisterWindow, QBSDKWindowRef(window).ToWire())).Get());
    return QBSDKResult::Success;
}

int32_t CQBSDKInternal::RegisterExclusiveWindow(HWND window, bool flag)
{
    if (!IsConnected())
        return QBSDKResult::NotConnected;
    EnsureBoardSettingsLoaded();
    exclusiveMode = true;
    exclusiveFlag = flag;
    exclusiveWindow = window;
    if (flag)
    {
        HWND none = nullptr;
        m_hMessageWnd.compare_exchange_strong(none, window);
    }
    return CommandInts(QBSDKMessage::ExclusiveWindow, {QBSDKWindowRef(window).ToWire()});
}

int32_t CQBSDKInternal::SetWindowBoardValue(HWND window, int32_t value, int32_t board)
{
    {
        const CCriticalSectionProtectScope hold(m_csWindows);
        const auto found = std::ranges::find(m_AttachedWindows, window, &QBSDKAttachedWindow::window);
        if (found != m_AttachedWindows.end())
            StoreBoardValue(found->values21, value, board);
    }
    return CommandMessage(WindowBoardValue(window, value, board));
}

int32_t CQBSDKInternal::SetWindowBoardValue295(HWND window, int32_t value, int32_t board)
{
    {
        const CCriticalSectionProtectScope hold(m_csWindows);
        const auto found = std::ranges::find(m_AttachedWindows, window, &QBSDKAttachedWindow::window);
        if (found != m_AttachedWindows.end())
            StoreBoardValue(found->values295, value, board);
    }
    return CommandMessage(WindowBoardValue295(window, value, board));
}

int32_t CQBSDKInternal::RegisterIdentifier(int32_t id, bool flag)
{
    {
        const CCriticalSectionProtectScope hold(m_csWindows);
        m_AttachedIdentifiers.push_back({id, flag});
    }
    EnsureBoardSettingsLoaded();
    SendUnchecked(IdentifierRegistration(id, flag).Get());
    return QBSDKResult::Success;
}

int32_t CQBSDKInternal::UnregisterIdentifier(int32_t id, bool clearMessageWindow)
{
    if (clearMessageWindow)
        m_hMessageWnd = nullptr;
    if (id == 0)
        return QBSDKResult::Success;
    SendUnchecked(CIntfRef<MessageIntf>(new CIntMessage(QBSDKMessage::UnregisterIdentifier, id)).Get());
    const CCriticalSectionProtectScope hold(m_csWindows);
    const auto found = std::ranges::find(m_AttachedIdentifiers, id, &AttachedIdentifier::id);
    if (found != m_AttachedIdentifiers.end())
        m_AttachedIdentifiers.erase(found);
    return QBSDKResult::Success;
}

// The modes are kept before the connection is tested, so that the next connection is told them.
int32_t CQBSDKInternal::SetMode27(int32_t value)
{
    mode27 = value;
    return Command<CIntMessage>(QBSDKMessage::Mode27, value);
}

int32_t CQBSDKInternal::SetMode144(int32_t value)
{
    mode144 = value & 0xFF;
    return Command<CIntMessage>(QBSDKMessage::Mode144, mode144);
}

int32_t CQBSDKInternal::SetMode284(int32_t value)
{
    mode284 = value & 0xFF;
    return Command<CIntMessage>(QBSDKMessage::Mode284, mode284);
}

int32_t CQBSDKInternal::EnableService92()
{
    service92Enabled = true;
    return Command<CEmptyMessage>(QBSDKMessage::Service92);
}

int32_t CQBSDKInternal::SetXmlTool(int32_t board, const wchar_t* xml)
{
    return Command<C1i1StringMessage>(QBSDKMessage::XmlTool, board, xml);
}

int32_t CQBSDKInternal::SetXmlTool(int32_t board, const char* xml)
{
    CIntfRef<MessageIntf> message;
    Create1i1StringMessage(message, QBSDKMessage::XmlTool, board, xml);
    return CommandMessage(message);
}

int32_t CQBSDKInternal::SetXmlToolAllBoards(int32_t board, const wchar_t* xml)
{
    return SetXmlTool(board == kAllBoardsTool ? kEveryBoard : board, xml);
}

int32_t CQBSDKInternal::SetXmlToolAllBoards(int32_t board, const char* xml)
{
    return SetXmlTool(board == kAllBoardsTool ? kEveryBoard : board, xml);
}

const wchar_t* CQBSDKInternal::GetXmlTool(int32_t board)
{
    board = NormalizeBoardId(board);
    const auto last = std::ranges::find(m_XmlTools.rbegin(), m_XmlTools.rend(), board, &XmlTool::board);
    if (last != m_XmlTools.rend())
        return last->xml.c_str();
    SetStoredXmlTool(board, kNoTool);
    return GetXmlTool(board);
}

const char* CQBSDKInternal::GetXmlToolA(int32_t board)
{
    m_narrowXmlTool = CStringUtil::WideToAnsi(GetXmlTool(board));
    return m_narrowXmlTool ? m_narrowXmlTool->c_str() : nullptr;
}

void CQBSDKInternal::SetStoredXmlTool(int32_t board, const wchar_t* xml)
{
    bool found = false;
    for (XmlTool& tool : m_XmlTools)
    {
        if (tool.board == board)
        {
            tool.xml = xml ? xml : L"";
            found = true;
        }
    }
    if (!found)
        m_XmlTools.push_back({board, xml ? xml : L""});
}

QBSDKToolRecord CQBSDKInternal::GetToolRecord(int32_t board) const
{
    board = NormalizeBoardId(board);
    QBSDKToolRecord tool;
    tool.board = board;
    for (const QBSDKToolRecord& record : m_ToolStates)
    {
        if (record.board == board)
            tool = record;
    }
    return tool;
}

int32_t CQBSDKInternal::Query207(int32_t board, const wchar_t* text)
{
    const CVariableData items{VariableValue::Int(board), VariableValue::WideString(text)};
    const CIntfRef<CVariableDataRequestMessage> request(
        new CVariableDataRequestMessage(QBSDKMessage::AnnotationText, QBSDKMessage::AnnotationText + 1, &items));
    const CIntfRef<CVariableIntResponseMessage> answer(
        new CVariableIntResponseMessage(QBSDKMessage::AnnotationText + 1, 0, std::vector<int32_t>(1)));
    int32_t value = 0;
    if (Query(*request, *answer) == QBSDKResult::Success)
        answer->GetValues({&value});
    return value;
}

int32_t CQBSDKInternal::Query207(int32_t board, const char* text)
{
    const std::optional<std::wstring> wide = text ? CStringUtil::AnsiToWide(text) : std::nullopt;
    return wide ? Query207(board, wide->c_str()) : 0;
}

int32_t CQBSDKInternal::SendByteStream(int32_t target, const uint8_t* bytes, int32_t length, bool finish)
{
    if (!IsConnected())
        return QBSDKResult::NotConnected;
    const auto chunk = [&](std::span<const uint8_t> part, int32_t mark) {
        std::array<int32_t, kChunkBytes> values{};
        std::ranges::copy(part, values.begin());
        CommandInts(QBSDKMessage::ByteStream, {target, values[0], values[1], values[2], values[3], mark});
    };
    const std::span<const uint8_t> stream(bytes, bytes ? static_cast<size_t>(std::max(length, 0)) : 0);
    size_t sent = 0;
    for (; stream.size() - sent >= kChunkBytes; sent += kChunkBytes)
        chunk(stream.subspan(sent, kChunkBytes), kFullChunk);
    static constexpr int32_t kClosingMarks[] = {kEmptyLastChunk, kLastChunkOfOne, kLastChunkOfTwo, kLastChunkOfThree};
    chunk(stream.subspan(sent), kClosingMarks[stream.size() - sent]);
    if (finish)
        chunk({}, kStreamFinished);
    return QBSDKResult::Success;
}

int32_t CQBSDKInternal::Synchronize()
{
    const CIntfRef<CEmptyRequestMessage> request(
        new CEmptyRequestMessage(QBSDKMessage::Synchronize, QBSDKMessage::Synchronize + 1));
    const CIntfRef<CEmptyResponseMessage> answer(new CEmptyResponseMessage(QBSDKMessage::Synchronize + 1, 0));
    return Query(*request, *answer);
}

int32_t CQBSDKInternal::Query209(HWND** windows, int32_t* count)
{
    const CIntfRef<CEmptyRequestMessage> request(new CEmptyRequestMessage(209, 210));
    const CIntfRef<CVariableDataResponseMessage> answer(new CVariableDataResponseMessage(210, 0, nullptr));
    Bytes list;
    if (const int32_t result = Query(*request, *answer); result != QBSDKResult::Success)
        return result;
    if (!answer->GetVariableData().GetValues({&list}))
        return QBSDKResult::Failed;
    if (list.size() < sizeof(int32_t))
        return QBSDKResult::Success;
    m_windowList.clear();
    CReadCursor cursor(list);
    for (size_t i = 0; i < list.size() / sizeof(int32_t); ++i)
        m_windowList.push_back(QBSDKWindowRef::FromWire(CMessageCodec::ReadInt(cursor)).Get());
    if (windows)
        *windows = m_windowList.data();
    if (count)
        *count = static_cast<int32_t>(m_windowList.size());
    return QBSDKResult::Success;
}

int32_t CQBSDKInternal::Query320(QBSDKWindowValue** pairs, int32_t* count)
{
    const CIntfRef<CEmptyRequestMessage> request(new CEmptyRequestMessage(320, 321));
    const CIntfRef<CIntArrayResponseMessage> answer(new CIntArrayResponseMessage(321, 0));
    if (const int32_t result = Query(*request, *answer); result != QBSDKResult::Success)
        return result;
    std::vector<int32_t> values(static_cast<size_t>(answer->GetCount()));
    answer->GetValues(values.data(), static_cast<int32_t>(values.size()));
    if (values.size() >= 2)
    {
        m_windowValues.clear();
        for (size_t i = 0; i + 1 < values.size(); i += 2)
            m_windowValues.push_back({QBSDKWindowRef::FromWire(values[i]).Get(), values[i + 1]});
    }
    if (pairs)
        *pairs = m_windowValues.data();
    if (count)
        *count = static_cast<int32_t>(m_windowValues.size());
    return QBSDKResult::Success;
}

void CQBSDKInternal::OnConnectedMessage(int32_t id, MessageBufferIntf*)
{
    if (id != QBSDKMessage::Connected)
        return;
    m_bBoardInfoLoaded = false;
    LoadBoardSettings();
    if (mode27 != 0)
        SetMode27(mode27);
    if (mode284 != 0)
        SetMode284(mode284);
    ReplayWindows();
    {
        const CCriticalSectionProtectScope hold(m_csWindows);
        for (const AttachedIdentifier& identifier : m_AttachedIdentifiers)
        {
            EnsureBoardSettingsLoaded();
            SendUnchecked(IdentifierRegistration(identifier.id, identifier.flag).Get());
        }
    }
    if (service92Enabled)
        EnableService92();
}

void CQBSDKInternal::ReplayWindows()
{
    if (exclusiveMode)
    {
        if (exclusiveWindow)
            RegisterExclusiveWindow(exclusiveWindow, exclusiveFlag);
        return;
    }
    const CCriticalSectionProtectScope hold(m_csWindows);
    if (mode144 != 0)
        SetMode144(1);
    for (const QBSDKAttachedWindow& attached : m_AttachedWindows)
    {
        SendUnchecked(WindowRegistration(attached.window, attached.flag).Get());
        for (const QBSDKAttachedWindow::BoardValue& pair : attached.values295)
            SendUnchecked(WindowBoardValue295(attached.window, pair.value, pair.board).Get());
        for (const QBSDKAttachedWindow::BoardValue& pair : attached.values21)
            SendUnchecked(WindowBoardValue(attached.window, pair.value, pair.board).Get());
    }
}
