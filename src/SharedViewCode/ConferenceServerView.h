// The client's link to the server that hosts its meeting. It carries out the conference-server connection commands,
// turns changes of the models into messages, and turns the server's messages into calls of the controllers. The work
// is done by the classes in conference/, one for each topic.
//
// The application creates it once the global controllers exist, and destroys it before them. User-interface thread.
#pragma once

#include "SharedViewCode/conference/ConferenceViewServices.h"
#include "foundation/Clock.h"
#include "foundation/Timerable.h"
#include "protocol/MessageType.h"

namespace CorvaneClient
{

class CConferenceConnector;
class CConferenceLink;
class CControllerManager;
class CMeetingTopic;
enum class AppState;

class CConferenceServerView : public CTimerable
{
public:
    static constexpr int kQueueTimer = 0;

    // A command that is already set is carried out at once.
    explicit CConferenceServerView(CControllerManager& manager, ConferenceViewServices services = {});
    ~CConferenceServerView() override;

    // For a change of the application state, while that state's controllers exist. The old state may be left before or
    // after the new one is entered.
    void EnterConferenceState();
    void UnsubscribeMeetingObservers();
    void EnterPresenterState();
    void LeavePresenterState();

    // Sends what is still queued, for up to 30 seconds, and closes the connections.
    void Disconnect();

    void OnTimer(int timerId) override;

    // Every type that the meeting's server may send, in order.
    std::vector<MessageType> GetTakenTypes() const;
    // Received messages that wait to be handled.
    std::size_t GetQueuedCount() const;

private:
    void EnterRole(AppState role);
    void LeaveRole(AppState role);
    void SetRole(AppState role);

    bool IsStateChangePending() const;
    void ProcessIncomingQueue();
    bool IsHeldBackByAnnotationWork() const;
    void DiscardInkOfHeldPermissionChanges();

    CControllerManager& m_manager;
    const ConferenceViewServices m_services;
    const std::unique_ptr<CConferenceLink> m_link;
    std::vector<std::unique_ptr<CMeetingTopic>> m_topics;
    std::unique_ptr<CConferenceConnector> m_connector;

    AppState m_role{};
    std::size_t m_heldCount = 0; // messages that were waiting when the user's ink last held them back
};

} // namespace CorvaneClient
