#include "controllers/application/OneTouchShareController.h"

#include "controllers/ControllerManager.h"
#include "controllers/server/MasterServerConnectionController.h"
#include "controllers/server/MasterServerUserDataController.h"
#include "controllers/server/ServiceInfoController.h"
#include "registrations/DeploymentSettings.h"

namespace CorvaneClient
{

void COneTouchShareController::StartOneTouchShare()
{
    CMasterServerConnectionController& master = *m_manager.GetMasterServerConnectionController();
    if (!IsOneTouchShare() || !master.GetCommandModel().GetServerName().empty())
        return;
    if (GetOneTouchShareMode() == OneTouchShareMode::Support)
    {
        const DeploymentServer support = GetDeploymentServer(DeploymentSetting::SupportServiceHost);
        master.SetMasterServer(support.host, support.port);
    }
    else
    {
        ChooseHostedService();
    }
}

void COneTouchShareController::ChooseHostedService()
{
    const auto [host, port] = GetDeploymentServer(DeploymentSetting::HostedServiceHost);
    m_manager.GetMasterServerConnectionController()->SetMasterServer(host, port);

    CServiceInfoController& service = *m_manager.GetServiceInfoController();
    service.SetAccountName(GetDeploymentSetting(DeploymentSetting::HostedServiceAccount));
    service.SetAccountPassword({});

    if (GetOneTouchShareMode() == OneTouchShareMode::Join)
    {
        CMasterServerUserDataController& userData = *m_manager.GetMasterServerUserDataController();
        userData.SetCurrentServerEntry({host, port}, userData.GetModel().FindServerAddress(host));
    }
}

} // namespace CorvaneClient
