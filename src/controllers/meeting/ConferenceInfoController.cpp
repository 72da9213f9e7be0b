#include "controllers/meeting/ConferenceInfoController.h"

#include "controllers/ControllerManager.h"
#include "controllers/server/MasterServerConnectionController.h"
#include "controllers/server/PostMessageToServerController.h"
#include "foundation/Url.h"
#include "protocol/ControlMessages.h"
#include "registrations/ProductConstants.h"

namespace CorvaneClient
{
namespace
{

constexpr std::size_t kMostTracedOwnersPerSecond = 5;

} // namespace

CConferenceInfoController::CConferenceInfoController(CControllerManager& manager)
    : m_manager(manager), m_ownerTrace(manager.GetClock(), kMostTracedOwnersPerSecond)
{
}

void CConferenceInfoController::SetOwnerID(std::uint32_t id)
{
    m_ownerTrace.Log(LogLevel::Trace, L"CConferenceInfo::SetOwnerID %d", id);
    CConferenceInfo::SetOwnerID(id);
}

void CConferenceInfoController::SetConferenceId(const std::wstring& id)
{
    CConferenceInfo::SetConferenceId(id);
    UpdateJoinLink();
}

void CConferenceInfoController::UpdateJoinLink()
{
    const auto& master = m_manager.GetMasterServerConnectionController()->GetDataModel();
    if (master.GetConnectedServerName().empty() || GetConferenceId().empty())
        return;
    SetJoinLink(BuildMeetingUrl(master.GetConnectedServerName(), master.GetPrimaryPort(), GetConferenceId(),
                                kMeetingLinkPage, MeetingUrlForm::Query));
}

void CConferenceInfoController::SetConferenceNamePassword(const std::wstring& name, const std::wstring& password,
                                                          bool fromServer)
{
    if (fromServer)
    {
        SetConferenceName(name);
        SetPassword(password);
        SetPasswordProtected(!password.empty());
    }
    else if (m_manager.IsLocalUserOwnerOrPresenter())
    {
        m_manager.GetPostMessageToServerController()->PostMessageToServer(
            CSetConferenceNamePasswordMessage(name, password));
    }
}

} // namespace CorvaneClient
