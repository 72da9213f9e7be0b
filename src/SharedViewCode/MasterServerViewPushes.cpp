// What a master server sends unasked, and the user's knock, whose answer is one of those messages.
#include "SharedViewCode/ClientConnection.h"
#include "SharedViewCode/MasterServerView.h"
#include "controllers/ControllerManager.h"
#include "controllers/application/SimpleMessageController.h"
#include "controllers/meeting/ConferenceInfoController.h"
#include "controllers/meeting/ConferenceListController.h"
#include "controllers/meeting/KnockToJoinController.h"
#include "controllers/meeting/UserInfoController.h"
#include "controllers/server/MasterServerConnectionController.h"
#include "controllers/server/MasterServerUserDataController.h"
#include "foundation/Log.h"
#include "libSecureSockets/SocketMessage.h"
#include "protocol/ConferenceListMessages.h"
#include "protocol/KnockMessages.h"
#include "protocol/ServerNetworkMessages.h"

#include <algorithm>

namespace CorvaneClient
{

namespace
{
// Queues what the master server pushes and hands it to the controllers on the user-interface
// thread. The receive callback, on a thread of the connection, copies each update into m_pushes;
// ProcessReceivedMessages takes them out in limited turns, and HandleReceivedMessage finds the
// handler for the type in the table of GetRoutes. A payload that cannot be decoded is dropped
// without changing a model. A knock goes the other way: a hint from its model makes the view post
// a request, and the response comes back through the same table.
template <class Message>
void HandleMeetingList(const CControllerManager& controllers, std::span<const std::uint8_t> payload,
                       CLogThrottle& trace, LogFormat report)
{
    Message message;
    CConferenceListController* meetings = controllers.GetConferenceListController();
    if (!meetings || !message.Decode(payload))
        return;

    std::wstring server = controllers.GetMasterServerConnectionController()->GetDataModel().GetConnectedServerName();
    // The condition also holds for CListOfGCNConferencesMessage itself. Such a list names the
    // server it is about, while the others are about the connected one. The test is made at
    // compile time, so a message without serverName can still use this template.
    if constexpr (std::is_base_of_v<CListOfGCNConferencesMessage, Message>)
        server = message.serverName;
    trace.Log(LogLevel::Trace, report, server, static_cast<int>(message.conferences.size()));
    // An empty list is handed on like any other.
    meetings->SetConferencesForServer(message.conferences, server);
}

void HandleKnockResponse(const CControllerManager& controllers, const CKnockToJoinResponseMessage& message,
                         CLogThrottles& trace)
{
    trace.Log(LogLevel::Trace, L"Received knock to join response[%d] for conference[%s]", message.responseType,
              message.conferenceId);
    // Without a controller the response is logged and then dropped.
    if (CKnockToJoinController* knock = controllers.GetKnockToJoinController())
        knock->HandleKnockResponse(message.conferenceId, message.responseType);
}
} // namespace

// Needs a connection in m_connection. The purge comes before the callback is set, since afterwards
// it could remove pushes of the new server.
void CMasterServerView::ListenForPushes()
{
    using namespace libSecureSockets;

    m_pushes.Purge(); // What is left there came from another server.
    // Runs on a thread of the connection, so it captures the queue alone and touches nothing else
    // of the view.
    m_connection->SetReceiveCallback([&pushes = m_pushes](ReceiveStatus status, const CSocketMessage* frame) {
        // The frame is looked at only with this status; other changes of the connection are not
        // handled here.
        if (status != ReceiveStatus::FrameReceived)
            return;
        // Frames without update data are ignored. The bytes are copied because they are handled
        // later, after the callback has returned.
        if (const UpdateData update = SocketMessageGetUpdateData(*frame); !update.data.empty())
            pushes.Push({{update.data.begin(), update.data.end()}, update.priority});
    });
}

// A burst is handled a part at each turn, so that the windows answer in between; the rest follows soon after.
void CMasterServerView::ProcessReceivedMessages()
{
    // Example: of 2500 waiting pushes this turn handles 1000 and starts the timer; the next turns
    // take 1000 and 500, and the last one stops it.
    for (std::size_t handled = 0; handled < kMostPushesATurn; ++handled)
    {
        // Taking an element is itself the test for an empty queue, as the other thread may add to
        // it at any moment.
        const auto push = m_pushes.PopFront();
        if (!push)
            break;
        HandleReceivedMessage(push->bytes);
    }
    // A push that arrives just after this test is not lost; it waits for the next tick.
    if (m_pushes.IsEmpty())
        StopTimer(kPushesTimer);
    else if (!IsTimerRunning(kPushesTimer))
        StartTimer(kPushesTimer, kPushesTurnMs, true);
}

// What a master server pushes, each type with its handler. Whatever the view takes is listed here, and only here.
struct CMasterServerView::Route
{
    MessageType type;
    // A plain function pointer, which a lambda without captures converts to. That lets the table
    // be constexpr, and the view is passed in as an argument.
    void (*handle)(CMasterServerView& view, std::span<const std::uint8_t> payload);
};

std::span<const CMasterServerView::Route> CMasterServerView::GetRoutes()
{
    // Static, so the span returned stays valid after the call.
    static constexpr Route kRoutes[] = {
        {MessageType::ListOfConferences,
         [](CMasterServerView& view, std::span<const std::uint8_t> payload) {
             // The four list routes share m_listTrace, so a flood of one kind also uses up the log
             // lines of the others.
             HandleMeetingList<CListOfConferencesMessage>(
                 view.m_controllers, payload, view.m_listTrace,
                 L"Received conference list from %s (local) server). Conference count=%d ");
         }},
        {MessageType::XMLListOfConferences,
         [](CMasterServerView& view, std::span<const std::uint8_t> payload) {
             HandleMeetingList<CXMLListOfConferencesMessage>(
                 view.m_controllers, payload, view.m_listTrace,
                 L"Received XML conference list from %s (local) server). Conference count=%d ");
         }},
        {MessageType::ListOfGCNConferences,
         [](CMasterServerView& view, std::span<const std::uint8_t> payload) {
             HandleMeetingList<CListOfGCNConferencesMessage>(
                 view.m_controllers, payload, view.m_listTrace,
                 L"Received GCN conference list from %s server. Conference count=%d ");
         }},
        {MessageType::XMLListOfGCNConferences,
         [](CMasterServerView& view, std::span<const std::uint8_t> payload) {
             HandleMeetingList<CXMLListOfGCNConferencesMessage>(
                 view.m_controllers, payload, view.m_listTrace,
                 L"Received XML GCN conference list from %s server. Conference count=%d ");
         }},
        {MessageType::ListOfGCNServers,
         [](CMasterServerView& view, std::span<const std::uint8_t> payload) {
             if (CListOfGCNServersMessage message; message.Decode(payload))
                 view.HandleGCNServerListPush(message);
         }},
        {MessageType::KnockToJoinResponse,
         [](CMasterServerView& view, std::span<const std::uint8_t> payload) {
             if (CKnockToJoinResponseMessage message; message.Decode(payload))
                 HandleKnockResponse(view.m_controllers, message, view.m_pushTrace);
         }},
    };
    return kRoutes;
}

std::vector<MessageType> CMasterServerView::GetTakenTypes()
{
    // Built from the table that also dispatches, so a new route extends both and the two cannot
    // drift apart.
    std::vector<MessageType> types;
    for (const Route& route : GetRoutes())
        types.push_back(route.type);
    return types;
}

std::size_t CMasterServerView::GetQueuedCount() const
{
    return m_pushes.GetCount();
}

void CMasterServerView::HandleReceivedMessage(std::span<const std::uint8_t> payload)
{
    // Decoded here only for the type; the handler decodes the whole payload again as its own
    // message class.
    CConferenceMessage header;
    if (!header.Decode(payload))
        return;

    const std::span<const Route> routes = GetRoutes();
    // The first entry with the type wins, so a second one for the same type would never be called.
    // A type without an entry is dropped silently.
    if (const auto route = std::ranges::find(routes, header.typeId, &Route::type); route != routes.end())
        route->handle(*this, payload);
}

// The network keeps only its first servers (CMasterServerUserData::kMostGCNServers), and only those are logged.
void CMasterServerView::HandleGCNServerListPush(const CListOfGCNServersMessage& message)
{
    m_pushTrace.Log(LogLevel::Trace, L"Received GCN server list. List Count=%d ",
                    static_cast<int>(message.servers.size()));
    IMasterServerConnectionDataModel& data = m_master.GetDataModel();
    // The connected server goes first so that it survives when the list is cut to its first
    // servers.
    std::vector<CServerListEntry> network{{data.GetConnectedServerName(), data.GetConnectedServerPort()}};
    m_pushTrace.Log(LogLevel::Trace, L"Adding connected server %s:%d to GCN server list", network.front().host,
                    network.front().port);

    std::size_t incompatible = 0;
    for (const GCNServerStatusRecord& server : message.servers)
    {
        if (server.status == GCNServerStatus::IncompatibleVersion)
        {
            // Only the first incompatible server is named and the rest are counted. With four of
            // them the log gets one warning with a name and one that speaks of 3 more.
            if (incompatible++ == 0)
                m_pushTrace.Log(LogLevel::Warning,
                                L"RECEIVED GCN LIST. THE SERVER %s IS RUNNING INCOMPATIBLE VERSION. THE USER WON'T SEE "
                                L"CONFERENCEING RUNNING ON THIS SERVER. PLEASE CONTACT YOUR ADMINISTRATOR.",
                                server.address);
            continue;
        }
        // The size before the push is the position this server will take, so the test tells
        // whether it falls within the part that is kept. It limits the logging only; the server is
        // added either way.
        if (network.size() < CMasterServerUserData::kMostGCNServers)
            m_serverTrace.Log(LogLevel::Trace, L"Adding received GCN server %s:%d to GCN server list", server.address,
                              server.port);
        network.push_back({server.address, static_cast<int>(server.port)});
    }
    if (incompatible > 1)
        m_pushTrace.Log(LogLevel::Warning, L"%d more servers of the list run an incompatible version",
                        static_cast<int>(incompatible - 1));
    // Also reached when the message lists no usable server; the network then consists of the
    // connected server alone.
    m_controllers.GetMasterServerUserDataController()->SetGCNServerList(network);
}

void CMasterServerView::UpdateKnockToJoin(KnockToJoinHint hint)
{
    // Other hints are ignored.
    if (hint == KnockToJoinHint::RequestSet)
        SendKnockRequest();
    else if (hint == KnockToJoinHint::StatusChanged)
        ShowKnockResult();
}

void CMasterServerView::SendKnockRequest()
{
    const KnockStatus status = m_knock->GetStatus();
    // Both a knock and its withdrawal are sent from here; with any other status there is nothing
    // to send, and it is logged as an error.
    if (status != KnockStatus::Knocking && status != KnockStatus::Cancelled)
        return LogError(L"Knocker received an unexpected knock to join request [resp type %d].", status);
    // Without a connection the request is dropped, with neither a log line nor a message to the
    // user.
    if (!m_connection)
        return;

    IConferenceInfoModel& meeting = m_controllers.GetConferenceInfoController()->GetModel();
    const KnockToJoinRequest& knock = m_knock->GetRequest();
    // One message type serves both cases, and the kind tells them apart. The client id is the one
    // that RecordClient stored after the login.
    Post(CKnockToJoinRequestMessage(
        meeting.GetConferenceId(), m_controllers.GetUserInfoController()->GetModel().GetMasterServerClientId(),
        knock.name, knock.logonId, knock.message, meeting.GetServerName(), m_connection->GetServerName(),
        m_knock->IsKnocking() ? KnockKind::Knock : KnockKind::Cancel, false));
}

void CMasterServerView::ShowKnockResult()
{
    std::wstring title;
    std::wstring text;
    // The controller fills in both texts and returns whether the status calls for an alert; if
    // not, nothing is shown.
    if (CKnockToJoinController::ShowKnockResult(m_knock->GetStatus(), title, text))
        m_controllers.GetSimpleMessageController()->ShowInformationAlert(text, title);
}

} // namespace CorvaneClient
