#include "controllers/server/ConferenceServerConnectionController.h"

#include "controllers/ControllerManager.h"
#include "controllers/server/MasterServerConnectionController.h"
#include "foundation/StatCollector.h"

namespace CorvaneClient
{

CConferenceServerConnectionController::CConferenceServerConnectionController(CControllerManager& manager)
    : CConferenceServerConnection(manager.GetClock()), m_manager(manager)
{
}

void CConferenceServerConnectionController::ConnectToServer(const std::wstring& host, int port)
{
    CMasterServerConnectionController& master = *m_manager.GetMasterServerConnectionController();
    if (host.empty())
    {
        master.SelectConferenceServer();
        return;
    }
    SetServer(host, port);
    SetCommand(ConferenceServerCommand::Connect);
    const bool isCluster = host != master.GetDataModel().GetConnectedServerName();
    GetStatCollector()->Record(StatCategory::Connection, "si", "Cluster", isCluster);
}

void CConferenceServerConnectionController::CreateConference()
{
    SetCommand(ConferenceServerCommand::CreateConference);
    GetStatCollector()->Record(StatCategory::Sharing, "si", "ConferenceOwner", true);
}

void CConferenceServerConnectionController::JoinConference()
{
    SetCommand(ConferenceServerCommand::JoinConference);
    GetStatCollector()->Record(StatCategory::Sharing, "si", "ConferenceOwner", false);
}

void CConferenceServerConnectionController::SetUDPPort(int port)
{
    CConferenceServerConnection::SetUDPPort(port);
    GetStatCollector()->Record(StatCategory::Connection, "si", "UDPPort", port);
}

void CConferenceServerConnectionController::SetUseConferenceProxy(bool use)
{
    SetUseProxy(use);
    GetStatCollector()->Record(StatCategory::Connection, "si", "ConferenceProxy", use);
}

} // namespace CorvaneClient
