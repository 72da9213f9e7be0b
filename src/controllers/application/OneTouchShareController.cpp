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
        master.SetMasterServer(GetSupportServiceHost(), kOneTouchSharePort);
    else
        ChooseHostedService();
}

void COneTouchShareController::ChooseHostedService()
{
    const std::wstring host = GetDeploymentSetting(DeploymentSetting::HostedServiceHost);
    m_manager.GetMasterServerConnectionController()->SetMasterServer(host, kOneTouchSharePort);

    CServiceInfoController& service = *m_manager.GetServiceInfoController();
    service.SetAccountName(GetDeploymentSetting(DeploymentSetting::HostedServiceAccount));
    service.SetAccountPassword({});

    if (GetOneTouchShareMode() == OneTouchShareMode::Join)
    {
        CMasterServerUserDataController& userData = *m_manager.GetMasterServerUserDataController();
        userData.SetCurrentServerEntry({host, kOneTouchSharePort}, userData.GetModel().FindServerAddress(host));
    }
}

} // namespace CorvaneClient
