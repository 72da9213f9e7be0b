// Carries out the conference-server connection commands: connect, create, join and disconnect. Each blocks until the
// server has answered, and tells the user when it fails. It also watches the connections during the meeting.
#pragma once

#include "SharedViewCode/conference/ConferenceLink.h"
#include "models/server/ConferenceServerConnection.h"
#include "models/server/SendMessageToServer.h"
#include "protocol/LifecycleMessages.h"

namespace CorvaneClient
{

class CAudioTopic;

class CConferenceConnector
{
public:
    // `stopTicking` is called when the connection is given up.
    CConferenceConnector(CConferenceLink& link, CAudioTopic& audio, std::function<void()> stopTicking);

    // Carries out the command that is set, and each later one.
    void ObserveCommands();
    // For every tick: keeps the connection state true, and ends the client when the server is lost for good.
    void CheckConnections();
    void Unregister();

private:
    // ConferenceConnector.cpp
    void UpdateConferenceServerConnectionCommand();
    SendResult UpdateSendMessageToServer(const SendRequest& request);
    libSecureSockets::ConnectOptions MakeConnectOptions(const std::wstring& host, int port, bool proxy) const;
    void Connect();
    void StoreUserDetails();
    bool ConnectAudio();
    bool OpenAudioChannel();
    void AnnounceAudioPort();
    std::wstring GetRequestedServerText() const;
    void ExitWithSocketError(const std::wstring& error);
    // Returns false, for the caller to pass on.
    bool AbandonWithSocketError(const std::wstring& error);
    void SetConnectionState(ConferenceServerState state);

    // ConferenceJoining.cpp
    template <class Request>
    Request MakeEntryRequest() const;
    CParticipantMessage MakeJoinRequest() const;
    void CreateConference();
    void CompleteCreation(const CCreateConferenceMessage& reply);
    void JoinConference();
    std::optional<CParticipantMessage> JoinViaHostServer(const CParticipantMessage& request);
    std::optional<CParticipantMessage> JoinViaOptimizedServer(const CParticipantMessage& request);
    void CompleteJoin(ConferenceResult result);
    void ShowJoinResult(ConferenceResult result);
    bool IsPasswordWanted(ConferenceResult result) const;
    void AskForPassword();
    void ReleaseOptimizedConnection();
    void ShowErrorAlert(const std::wstring& text, HWND parent = nullptr);

    CConferenceLink& m_link;
    CControllerManager& m_manager;
    CClientConnection& m_connection;
    CAudioTopic& m_audio;
    const std::function<void()> m_stopTicking;

    IConferenceServerConnectionCommandObserver m_command{
        this, &CConferenceConnector::UpdateConferenceServerConnectionCommand};
    ISendMessageToServerObserver m_requests{this, &CConferenceConnector::UpdateSendMessageToServer};
};

} // namespace CorvaneClient
