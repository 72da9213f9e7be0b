// The plumbing of the conference-server view: its two connections, the queue of received messages, the table that
// routes them to their handlers, and the one road by which messages leave.
//
// User-interface thread, except that the connections' threads fill the queue and deliver voice.
#pragma once

#include "foundation/LogThrottle.h"

#include "SharedViewCode/PriorityMessageQueue.h"
#include "SharedViewCode/conference/ConferenceViewServices.h"
#include "controllers/ControllerManager.h"
#include "foundation/Clock.h"
#include "models/audio/AudioInfo.h"
#include "models/server/LogToServer.h"
#include "models/server/PostMessageToServer.h"
#include "protocol/ConferenceMessage.h"

#include <atomic>
#include <map>

namespace CorvaneClient
{

// The application states in which a received message is heeded.
enum class When
{
    Always,
    InMeeting,
    Viewing,
    Presenting
};

enum class AfterMessage
{
    Continue,
    WaitForNextTick
};

// Nothing when the header does not decode.
std::optional<MessageType> PeekMessageType(std::span<const std::uint8_t> bytes);

// Calls visit(index, count, block) for each block of at most kMaxBlockSize bytes.
void ForEachBlock(std::span<const std::uint8_t> bytes,
                  const std::function<void(std::uint32_t, std::uint32_t, std::span<const std::uint8_t>)>& visit);

class CConferenceLink
{
public:
    using Handler = std::function<AfterMessage(std::span<const std::uint8_t> bytes)>;

    CConferenceLink(CControllerManager& manager, const ConferenceViewServices& services);
    ~CConferenceLink();

    CControllerManager& GetManager() const { return m_manager; }
    const ConferenceViewServices& GetServices() const { return m_services; }

    // --- The connections. ---

    CClientConnection& GetMainConnection() const { return *m_main; }
    CClientConnection& GetAudioConnection() const { return *m_audio; }
    libSecureSockets::ReceiveCallback GetMessageReceivedCallback();
    libSecureSockets::ReceiveCallback GetAudioMessageReceivedCallback();
    bool IsConnected() const;
    bool IsRecovering() const;
    void CloseConnections();

    // Whether the meeting is reached through another server of the network than its host.
    bool IsOptimizedConnection() const { return m_optimized; }
    void SetOptimizedConnection(bool optimized) { m_optimized = optimized; }

    // --- Sending. ---

    // Drops a message of the type that is being handled, which would only echo the server's own change, unless forced.
    // What a window message dispatched meanwhile posts, as the user's click or key that a wait inside the handling let
    // through, is the user's own and goes.
    void PostToServer(const CConferenceMessage& message, bool urgent = false, bool force = false);
    // Fails, without an error text, when the server does not know the request's type.
    bool SendToServerAndWait(const CConferenceMessage& request, CConferenceMessage& response, std::wstring& error);

    // For every tick; each acts once in ten seconds.
    void SendAudioKeepAlive();
    void PurgeIfDelayed();

    // --- Receiving. A message that does not decode is dropped. ---

    CPriorityMessageQueue& GetIncomingQueue() { return m_incoming; }
    // The types routed to a handler, in order.
    std::vector<MessageType> GetRoutedTypes() const;
    AfterMessage HandleReceivedMessage(std::span<const std::uint8_t> bytes);

    // `handler` takes the decoded message, and returns AfterMessage or nothing.
    template <class Message, class Function>
    void Route(When when, Function handler)
    {
        m_handlers[Message::kType] = [this, when, handler](std::span<const std::uint8_t> bytes) {
            Message message;
            if (!IsNow(when) || !message.Decode(bytes))
                return AfterMessage::Continue;
            if constexpr (std::is_void_v<decltype(handler(message))>)
            {
                handler(message);
                return AfterMessage::Continue;
            }
            else
                return handler(message);
        };
    }

    template <class Owner, class Result, class Message>
    void Route(When when, Owner* owner, Result (Owner::*handler)(const Message&))
    {
        Route<Message>(when, std::bind_front(handler, owner));
    }

    // For a message that a controller takes whole. The controller exists in the states that `when` names.
    template <class Controller, class Argument>
    void Forward(When when, const CControllerSlot<Controller>& slot, void (Controller::*handler)(Argument))
    {
        using Message = std::remove_cvref_t<Argument>;
        Route<Message>(when, [&slot, handler](const Message& message) { (slot()->*handler)(message); });
    }

private:
    bool IsNow(When when) const;
    AfterMessage DispatchReceivedMessage(std::span<const std::uint8_t> bytes);
    void PurgeQueuedSharingData();

    // On the connections' threads.
    void OnMessageReceived(const libSecureSockets::CSocketMessage& frame);
    void OnAudioMessageReceived(const libSecureSockets::CSocketMessage& frame);
    void DeliverVoice(std::span<const std::uint8_t> bytes, bool throttle);

    void UpdatePostMessageToServer(const PostedMessage& posted);
    void UpdateLogToServer(const CClientLogToServerMessage* message);
    void UpdateAudioInfo();

    CControllerManager& m_manager;
    const ConferenceViewServices& m_services;
    const std::unique_ptr<CClientConnection> m_main;
    const std::unique_ptr<CClientConnection> m_audio;
    bool m_optimized = false;

    CPriorityMessageQueue m_incoming;
    std::map<MessageType, Handler> m_handlers;
    MessageType m_currentIncomingType = MessageType::BaseTypeInvalid;
    int m_handlingDepth = 0;  // of the windows' messages, when the handling began
    CLogThrottle m_echoTrace; // a server may send a type that the client would send back at every message
    CStopwatch m_sinceKeepAlive;
    CStopwatch m_sinceDelayCheck;

    // What the connections' threads need to know of the models.
    std::atomic<bool> m_voiceEnabled = false;
    std::atomic<bool> m_throughProxy = false;
    CStopwatch m_sinceVoice; // the main connection's thread's

    IPostMessageToServerObserver m_posts{this, &CConferenceLink::UpdatePostMessageToServer};
    ILogToServerObserver m_logLines{this, &CConferenceLink::UpdateLogToServer};
    IAudioInfoObserver m_audioInfo{this, &CConferenceLink::UpdateAudioInfo};
};

} // namespace CorvaneClient
