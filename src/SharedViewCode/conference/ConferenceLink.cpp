/*
 * Moves messages between the conference server's two connections and the rest of the client. On
 * the connections' threads, voice goes directly to the audio controller, and other messages of the
 * main connection are queued. Whoever drains the queue passes the bytes to HandleReceivedMessage,
 * which finds the handler in the routing table and remembers the type while it runs. PostToServer
 * uses that memory to hold back echoes of what the server has just sent. The threads meet at the
 * queue and at two atomic flags, which spare the voice path from reading the models.
 */
#include "SharedViewCode/conference/ConferenceLink.h"

#include "controllers/audio/AudioDataController.h"
#include "controllers/audio/AudioInfoController.h"
#include "controllers/participants/ParticipantListController.h"
#include "controllers/server/ConferenceServerConnectionController.h"
#include "controllers/server/LogToServerController.h"
#include "controllers/server/MasterServerConnectionController.h"
#include "controllers/server/PostMessageToServerController.h"
#include "controllers/server/ProtocolDefinitionController.h"
#include "controllers/sharing/DelayController.h"
#include "framework/Handles.h"
#include "framework/Wnd.h"
#include "libSecureSockets/SocketMessage.h"
#include "protocol/AudioMessages.h"
#include "protocol/SessionMessages.h"
#include "protocol/SharingMessages.h"

namespace CorvaneClient
{

using namespace libSecureSockets;

namespace
{

constexpr DWORD kKeepAliveIntervalMs = 10'000;
constexpr DWORD kDelayCheckIntervalMs = 10'000;
constexpr std::size_t kMostTracedEchoesPerSecond = 5;
constexpr int kPurgeDelayMs = 30'000;

// A proxy hands voice packets over in bursts, which these spread out again.
constexpr DWORD kVoiceBurstMs = 5;
constexpr DWORD kVoiceThrottleMs = 10;

// Everything of a display before the newest start of a key frame of it, which makes all that obsolete: the frames
// before the oldest key frame in the queue too, which are the backlog of a viewer far behind, and which the key frame
// that the presenter forces for such a viewer comes to replace. The decoder drops a frame whose rest is removed, and
// begins again at the key frame. Without a key frame, nothing is obsolete.
std::vector<std::size_t> FindStaleSharingData(const CPriorityMessageQueue::Entries& entries)
{
    struct Block
    {
        // The place in the queue, not in the list of blocks: the two differ as soon as another
        // type of message stands between.
        std::size_t index;
        std::uint32_t senderId;
        int displayId;
        bool startsKeyFrame;
    };
    std::vector<Block> blocks;
    for (std::size_t i = 0; i < entries.size(); ++i)
    {
        const std::optional<MessageType> type = PeekMessageType(entries[i].bytes);
        if (type && type != MessageType::SharingData)
            continue;
        CSharingDataMessage block;
        // One entry that cannot be read calls off the whole purge. An entry without a readable
        // header gets here too, as the test above skips just the known other types.
        if (!block.Decode(entries[i].bytes))
            return {};
        // A key frame can span several blocks, and block 0 marks its start. Blocks 1 and up of the
        // same frame do not count as starts, so a purge cannot begin in the middle of one.
        blocks.push_back(
            {i, block.senderId, block.displayId, block.imageKind != ImageKind::Changes && block.blockIndex == 0});
    }

    // The first key frame start in the queue picks the sender and display that this call clears.
    // Backlog of the same sender's other displays is left in place.
    const auto first = std::ranges::find_if(blocks, &Block::startsKeyFrame);
    if (first == blocks.end())
        return {};
    const auto isOfFirst = [&](const Block& block) {
        return block.senderId == first->senderId && block.displayId == first->displayId;
    };
    // The search runs backwards, and base() of a reverse iterator points one past the element
    // found, hence the step back. Something is found in any case, since the first start matches
    // too.
    const auto newest =
        std::ranges::find_if(blocks.rbegin(), blocks.rend(),
                             [&](const Block& block) { return block.startsKeyFrame && isOfFirst(block); })
            .base() -
        1;

    std::vector<std::size_t> stale;
    // Take sender 7, display 0, with the queue: 0 changes, 1 key start, 2 changes, 3 changes of
    // sender 9, 4 key start, 5 changes. The first start is 1 and the newest 4, so 0, 1, 2 and 3
    // are stale, and 4 and 5 stay. Had sender 9's block stood before entry 1, it would stay as
    // well.
    for (auto block = blocks.begin(); block != newest; ++block)
    {
        // Another sender's, after the key frame: a former presenter's.
        if (isOfFirst(*block) || (block > first && block->senderId != first->senderId))
            stale.push_back(block->index);
    }
    return stale;
}

} // namespace

// Decodes the common header alone, so a known type does not mean that the body will decode.
std::optional<MessageType> PeekMessageType(std::span<const std::uint8_t> bytes)
{
    CConferenceMessage header;
    return header.Decode(bytes) ? std::optional(header.typeId) : std::nullopt;
}

void ForEachBlock(std::span<const std::uint8_t> bytes,
                  const std::function<void(std::uint32_t, std::uint32_t, std::span<const std::uint8_t>)>& visit)
{
    // Rounds up: if the block size were 1000, 2500 bytes would give blocks of 1000, 1000 and 500,
    // and 2000 bytes exactly two. Empty input gives a count of 0 and no visit.
    const auto count = static_cast<std::uint32_t>((bytes.size() + kMaxBlockSize - 1) / kMaxBlockSize);
    for (std::uint32_t index = 0; index < count; ++index)
    {
        const auto rest = bytes.subspan(index * kMaxBlockSize);
        visit(index, count, rest.first(std::min(rest.size(), kMaxBlockSize)));
    }
}

CConferenceLink::CConferenceLink(CControllerManager& manager, const ConferenceViewServices& services)
    : m_manager(manager), m_services(services), m_main(services.createConnection()),
      m_audio(services.createConnection()), m_echoTrace(manager.GetClock(), kMostTracedEchoesPerSecond),
      m_sinceKeepAlive(manager.GetClock()), m_sinceDelayCheck(manager.GetClock()), m_sinceVoice(manager.GetClock())
{
    m_posts.Subscribe(manager.GetPostMessageToServerController());
    m_logLines.Subscribe(manager.GetLogToServerController());
    // Notified at once, because the voice flag starts as false and packets would be dropped until
    // the next change of the audio model.
    m_audioInfo.Subscribe(manager.GetAudioInfoController(), NotifyNow::Yes);
}

CConferenceLink::~CConferenceLink()
{
    // Must come before the members are destroyed: the receive callbacks hold this object, and the
    // queue and the handlers are declared after the connections and so are destroyed before them.
    CloseConnections();
}

ReceiveCallback CConferenceLink::GetMessageReceivedCallback()
{
    // The proxy setting is read when the callback is fetched, not per message, so the connections'
    // thread need not touch the model. After a change of the setting, the callback has to be
    // fetched again.
    m_throughProxy = m_manager.GetMasterServerConnectionController()->GetDataModel().IsUsingProxy();
    return [this](ReceiveStatus status, const CSocketMessage* frame) {
        if (status == ReceiveStatus::FrameReceived && !m_manager.IsExiting())
            OnMessageReceived(*frame);
    };
}

ReceiveCallback CConferenceLink::GetAudioMessageReceivedCallback()
{
    return [this](ReceiveStatus status, const CSocketMessage* frame) {
        if (status == ReceiveStatus::FrameReceived && !m_manager.IsExiting())
            OnAudioMessageReceived(*frame);
    };
}

bool CConferenceLink::IsConnected() const
{
    bool recovering = false;
    return m_main->IsConnected(recovering);
}

bool CConferenceLink::IsRecovering() const
{
    bool recovering = false;
    m_main->IsConnected(recovering);
    return recovering;
}

void CConferenceLink::CloseConnections()
{
    m_audio->Close();
    m_main->Close();
}

void CConferenceLink::PostToServer(const CConferenceMessage& message, bool urgent, bool force)
{
    // Say type X is being handled at window-message depth 1. A handler that posts X is still at
    // depth 1, and the message is dropped. If a click is dispatched while the handler waits, the
    // depth is 2, and its X goes out. Outside any handling the current type is BaseTypeInvalid.
    if (message.typeId == m_currentIncomingType && !force && CWnd::GetHandlingDepth() <= m_handlingDepth)
    {
        m_echoTrace.Log(LogLevel::Detail,
                        L"Didn't post message to server because of matching types for incoming and outgoing messages "
                        L"matched. Message Type: %d",
                        message.typeId);
        return;
    }
    m_main->Post(message, urgent);
    // Comes after the return above, so dropped echoes do not count towards the sharing data sent.
    if (message.typeId == MessageType::SharingData)
        m_manager.GetDelayController()->OnSharingDataSent(message.GetEncodedSize());
}

bool CConferenceLink::SendToServerAndWait(const CConferenceMessage& request, CConferenceMessage& response,
                                          std::wstring& error)
{
    return m_manager.GetServerProtocolDefinitionController()->GetModel().SupportsMessage(request.typeId) &&
           m_main->SendAndWait(request, &response, error);
}

void CConferenceLink::SendAudioKeepAlive()
{
    if (m_sinceKeepAlive.ElapsedMs() <= kKeepAliveIntervalMs)
        return;
    // Restarted at the time of sending, so ticks that come late are not made up for by several
    // messages in a row.
    m_sinceKeepAlive.Restart();

    const CClientKeepAliveMessage keepAlive;
    m_main->Post(keepAlive);
    m_audio->PostAudioMessage(keepAlive, /*priority*/ false, /*skipOnUDP*/ true);
}

void CConferenceLink::PurgeIfDelayed()
{
    if (m_sinceDelayCheck.ElapsedMs() <= kDelayCheckIntervalMs)
        return;
    m_sinceDelayCheck.Restart();

    const CParticipantList& participants = m_manager.GetParticipantListController()->GetModel();
    // Uses this client's own delay from the participant list. At 29,999 ms the queue is left
    // alone, at 30,000 ms it is purged.
    if (participants.FindParticipant(m_manager.GetMyUserId()).delayMs >= kPurgeDelayMs)
        PurgeQueuedSharingData();
}

void CConferenceLink::PurgeQueuedSharingData()
{
    // The queue is given the function and not a ready list, since indices worked out beforehand
    // could go stale when a connection's thread pushes another message.
    if (const std::size_t count = m_incoming.RemoveIndices(FindStaleSharingData))
        LogTrace(L"Purged %d %s messages on client", count, L"data sharing");
}

std::vector<MessageType> CConferenceLink::GetRoutedTypes() const
{
    std::vector<MessageType> types;
    for (const auto& [type, handler] : m_handlers)
        types.push_back(type);
    return types;
}

AfterMessage CConferenceLink::HandleReceivedMessage(std::span<const std::uint8_t> bytes)
{
    const std::optional<MessageType> type = PeekMessageType(bytes);
    if (!type)
        return AfterMessage::Continue;

    // The previous values are kept and put back because handling can nest: when a handler of A
    // waits and B is handled meanwhile, A must again be the current type once B is done. The scope
    // guard does this on an exception too.
    const MessageType outer = std::exchange(m_currentIncomingType, *type);
    const int outerDepth = std::exchange(m_handlingDepth, CWnd::GetHandlingDepth());
    const CScopeExit handled([this, outer, outerDepth] {
        m_currentIncomingType = outer;
        m_handlingDepth = outerDepth;
    });
    return DispatchReceivedMessage(bytes);
}

AfterMessage CConferenceLink::DispatchReceivedMessage(std::span<const std::uint8_t> bytes)
{
    if (const auto handler = m_handlers.find(m_currentIncomingType); handler != m_handlers.end())
        return handler->second(bytes);
    LogTrace(L"Got message type %d we can't handle. Ignoring it for now", m_currentIncomingType);
    return AfterMessage::Continue;
}

bool CConferenceLink::IsNow(When when) const
{
    const AppState state = m_manager.GetApplicationState();
    switch (when)
    {
    case When::InMeeting:
        return IsMeetingState(state);
    case When::Viewing:
        return state == AppState::Viewer;
    case When::Presenting:
        return state == AppState::Presenter;
    default:
        return true;
    }
}

// Voice does not wait for the timer.
void CConferenceLink::OnMessageReceived(const CSocketMessage& frame)
{
    // The bytes are copied into the queue, as the frame belongs to the receive callback and the
    // message is handled later. A message without a readable header is dropped here.
    const UpdateData update = SocketMessageGetUpdateData(frame);
    const std::optional<MessageType> type = PeekMessageType(update.data);
    if (type == MessageType::AudioData)
        DeliverVoice(update.data, m_throughProxy);
    else if (type)
        m_incoming.Push({{update.data.begin(), update.data.end()}, update.priority});
}

void CConferenceLink::OnAudioMessageReceived(const CSocketMessage& frame)
{
    const UpdateData update = SocketMessageGetUpdateData(frame);
    // This connection is heeded for voice alone; other types that arrive on it are ignored. Its
    // packets are not throttled, so this thread does not touch the voice stopwatch.
    if (PeekMessageType(update.data) == MessageType::AudioData)
        DeliverVoice(update.data, false);
}

void CConferenceLink::DeliverVoice(std::span<const std::uint8_t> bytes, bool throttle)
{
    CAudioDataMessage packet;
    // The flag is tested first, so packets are not even decoded while computer audio is
    // unavailable.
    if (!m_voiceEnabled || !packet.Decode(bytes))
        return;
    if (throttle)
    {
        // A packet that comes 3 ms after the last delivery is held for 10 ms; one that comes after
        // 5 ms or more passes at once. The stopwatch restarts after the sleep, so the gap is
        // measured from delivery and each packet of a burst is spaced out. The sleep holds up the
        // main connection's thread.
        if (m_sinceVoice.ElapsedMs() < kVoiceBurstMs)
            m_services.sleep(kVoiceThrottleMs);
        m_sinceVoice.Restart();
    }
    m_manager.GetAudioDataController()->SetReceivedPacket(packet.senderId, packet.data);
}

void CConferenceLink::UpdatePostMessageToServer(const PostedMessage& posted)
{
    const std::wstring& server = m_manager.GetConferenceServerConnectionController()->GetDataModel().GetServerName();
    // A delay probe is answered with a message of its own type.
    if (posted.serverName.empty() || posted.serverName == server)
        PostToServer(*posted.message, /*urgent*/ false, /*force*/ posted.message->typeId == MessageType::Delay);
}

void CConferenceLink::UpdateLogToServer(const CClientLogToServerMessage* message)
{
    if (message) // none on subscription
        PostToServer(*message);
}

void CConferenceLink::UpdateAudioInfo()
{
    m_voiceEnabled = m_audioInfo->IsComputerAudioAvailable();
}

} // namespace CorvaneClient
