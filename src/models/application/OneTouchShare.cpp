#include "models/application/OneTouchShare.h"

#include "registrations/DeploymentSettings.h"

namespace CorvaneClient
{

std::wstring COneTouchShare::GetSupportServiceHost()
{
    return GetDeploymentServer(DeploymentSetting::SupportServiceHost).host;
}

void COneTouchShare::SetOneTouchShare(OneTouchShareMode mode, const std::wstring& word)
{
    if (mode == m_mode)
        return;
    m_word = word;
    SetAndNotify(m_mode, mode);
}

} // namespace CorvaneClient
