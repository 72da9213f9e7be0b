#include "SharedViewCode/MasterServerLogin.h"

#include "controllers/ControllerManager.h"
#include "controllers/application/OneTouchShareController.h"
#include "controllers/application/SimpleMessageController.h"
#include "controllers/application/VardelIntegrationController.h"
#include "controllers/server/MasterServerConnectionController.h"
#include "controllers/server/MasterServerUserDataController.h"
#include "controllers/server/ServiceInfoController.h"
#include "controls/ClientMessageBoxes.h"
#include "foundation/Clock.h"
#include "foundation/Log.h"
#include "foundation/StatCollector.h"
#include "libSecureSockets/SocketCrypto.h"
#include "localisation/LocalizedString.h"
#include "protocol/SessionMessages.h"
#include "registrations/DeploymentSettings.h"
#include "registrations/ProductConstants.h"

namespace CorvaneClient
{

using libSecureSockets::HashPassword;

namespace
{
// A portal gives its users a token in a cookie, which may come a little after the client has started.
constexpr DWORD kUserTokenWaitSeconds = 5;
constexpr DWORD kUserTokenLookMs = 1000;

DWORD RoundToSeconds(DWORD milliseconds)
{
    return (milliseconds + 500) / 1000;
}
} // namespace

CMasterServerLogin::CMasterServerLogin(const CControllerManager& controllers, MasterServerPrompts prompts,
                                       Exchange exchange, Sleep sleep, bool autoJoin)
    : m_controllers(controllers), m_master(*controllers.GetMasterServerConnectionController()),
      m_prompts(std::move(prompts)), m_exchange(std::move(exchange)), m_sleep(std::move(sleep)), m_autoJoin(autoJoin)
{
}

LoginResult CMasterServerLogin::LogIn(CServerListEntry& entry)
{
    IMasterServerConnectionCommandModel& requested = m_master.GetCommandModel();
    IMasterServerConnectionDataModel& data = m_master.GetDataModel();
    entry = {requested.GetServerName(), requested.GetServerPort(), requested.GetServerPort() != data.GetPrimaryPort()};
    return data.IsAccountMode() ? SendAccountConnectMessage() : SendConnectMessage(entry);
}

void CMasterServerLogin::RememberPasswords(CServerListEntry& entry) const
{
    entry.accessPassword = m_remember ? m_hashes.access : std::wstring();
    entry.creationPassword = m_remember ? m_hashes.creation : std::wstring();
}

LoginResult CMasterServerLogin::SendConnectMessage(CServerListEntry& entry)
{
    CClientConnectToMasterServerMessage answer;
    if (!m_exchange(answer))
        return LoginResult::Failed;

    IStatCollector& statistics = *GetStatCollector();
    statistics.Record(StatCategory::Portal, "si", "PortalMode", answer.portalMode);
    if (!(answer.permissions & CClientConnectToMasterServerMessage::kPermissionConnect))
    {
        RejectClient(answer);
        return LoginResult::Failed;
    }
    StorePortalRights(answer);
    statistics.Record(StatCategory::Application, "si", "CreationPasswordRequired", answer.creationPasswordRequired);
    statistics.Record(StatCategory::Application, "si", "AccessPasswordRequired", answer.accessPasswordRequired);

    const bool anyRequired = answer.accessPasswordRequired || answer.creationPasswordRequired;
    if (anyRequired && m_autoJoin)
    {
        LogTrace(L"Doing autojoin, so ignoring passwords (would be %d to view %d to create)",
                 answer.accessPasswordRequired, answer.creationPasswordRequired);
        return LoginResult::Accepted;
    }
    m_master.SetCreationPasswordRequired(answer.creationPasswordRequired);
    return anyRequired ? SatisfyPasswords(answer.accessPasswordRequired, entry) : LoginResult::Accepted;
}

void CMasterServerLogin::RejectClient(const CClientConnectToMasterServerMessage& answer) const
{
    if (answer.portalMode)
    {
        WaitForUserToken();
        GetStatCollector()->Record(StatCategory::Portal, "s", "RejectedFromPortal");
    }

    const bool bypassedPortal =
        answer.portalMode && !(answer.permissions & CClientConnectToMasterServerMessage::kPermissionKnownToPortal);
    m_controllers.GetSimpleMessageController()->ShowErrorMessage(
        bypassedPortal ? FormatLocalized(L"You can only run %s from the portal.", kProductName)
                       : LoadLocalizedString(L"You do not have permission to connect to this server."),
        kProductSoftwareName);
}

// This client has nowhere to look for the token yet, so the wait always runs out and the refusal follows it.
void CMasterServerLogin::WaitForUserToken() const
{
    if (!m_sleep)
        return;
    const CStopwatch waited(m_controllers.GetClock());
    while (RoundToSeconds(waited.ElapsedMs()) <= kUserTokenWaitSeconds)
    {
        LogTrace(L"Server requires a user token, but none found -- waiting and looking for cookie again");
        m_sleep(kUserTokenLookMs);
    }
}

void CMasterServerLogin::StorePortalRights(const CClientConnectToMasterServerMessage& answer) const
{
    m_master.SetPortalMode(answer.portalMode);
    if (!answer.portalMode)
        return;
    m_master.SetPortalUserName(answer.portalText);
    m_master.SetPortalUserNames(answer.portalList);
    m_master.SetPermissions(answer.permissions);
    GetStatCollector()->Record(StatCategory::Portal, "si", "Permissions", answer.permissions);
}

LoginResult CMasterServerLogin::SatisfyPasswords(bool accessRequired, CServerListEntry& entry)
{
    LoadStoredPasswords(entry);
    if (IsSupportSession())
    {
        m_hashes = {HashPassword(GetDeploymentSetting(DeploymentSetting::SupportAccessPhrase)),
                    HashPassword(GetDeploymentSetting(DeploymentSetting::SupportCreationPhrase))};
    }

    std::optional<Grants> grants = SendServerPasswords(GetKnownPasswords());
    if (!grants)
        return LoginResult::Failed;
    if (!grants->access)
    {
        if (!accessRequired)
            return LoginResult::Accepted;
        if (const LoginResult result = PromptForPassword(*grants); result != LoginResult::Accepted)
            return result;
    }

    RememberPasswords(entry);
    m_master.SetCreationPasswordRequired(!grants->creation);
    return LoginResult::Accepted;
}

void CMasterServerLogin::LoadStoredPasswords(CServerListEntry& entry)
{
    const CServerListEntry stored =
        m_controllers.GetMasterServerUserDataController()->GetModel().FindRecentServer(entry.host, entry.port);
    entry.accessPassword = stored.accessPassword;
    entry.creationPassword = stored.creationPassword;
    if (m_hashes.IsEmpty())
    {
        m_hashes = {stored.accessPassword, stored.creationPassword};
        m_remember = !m_hashes.IsEmpty();
    }
}

// Those of the meeting-room product are only tried, never remembered.
CMasterServerLogin::Hashes CMasterServerLogin::GetKnownPasswords() const
{
    if (m_controllers.GetApplicationStateModel().GetClientMode() != ClientMode::MeetingRoom)
        return m_hashes;

    IVardelIntegrationModel& partner = m_controllers.GetVardelIntegrationController()->GetModel();
    if (partner.GetAccessPassword().empty() && partner.GetCreatePassword().empty())
        return {};
    return {HashPassword(partner.GetAccessPassword()), HashPassword(partner.GetCreatePassword())};
}

// The one password that the user types is tried as both.
LoginResult CMasterServerLogin::PromptForPassword(Grants& grants)
{
    while (const auto typed = m_prompts.askAccessPassword ? m_prompts.askAccessPassword() : std::nullopt)
    {
        const std::wstring hash = HashPassword(typed->password);
        const std::optional<Grants> answer = SendServerPasswords({hash, hash});
        if (!answer)
            return LoginResult::Failed;
        if (answer->access)
        {
            grants = *answer;
            m_hashes = {hash, grants.creation ? hash : std::wstring()};
            m_remember = typed->remember;
            return LoginResult::Accepted;
        }
        ShowClientError(LoadLocalizedString(L"The password is incorrect. Please try again."));
    }
    return LoginResult::Cancelled;
}

// Nothing when the exchange fails.
std::optional<CMasterServerLogin::Grants> CMasterServerLogin::SendServerPasswords(const Hashes& hashes) const
{
    if (hashes.IsEmpty())
        return Grants{};

    CServerPasswordMessage message(hashes.access, hashes.creation, {});
    if (!m_exchange(message))
        return std::nullopt;
    if (IsSupportSession())
        m_master.SetSupportPassword(message.accessPassword);
    return Grants{message.accessGranted, message.creationGranted};
}

LoginResult CMasterServerLogin::SendAccountConnectMessage()
{
    if (CClientConnectToMasterServerMessage connect; !m_exchange(connect))
        return LoginResult::Failed;
    if (m_autoJoin)
    {
        LogTrace(L"Doing autojoin, so ignoring account name");
        return LoginResult::Accepted;
    }

    CServiceInfoController& service = *m_controllers.GetServiceInfoController();
    const bool mayAsk = !IsOneTouchShare() && !m_accountAccepted;
    std::optional<std::wstring> name = service.GetModel().GetAccountName();
    do
    {
        if (mayAsk)
            name = m_prompts.askAccountName ? m_prompts.askAccountName(*name) : std::nullopt;
        if (!name)
            return LoginResult::Cancelled;

        CServerPasswordMessage message(*name, service.GetModel().GetAccountPassword(),
                                       m_controllers.GetOneTouchShareController()->GetModel().GetOneTouchShareWord());
        if (!m_exchange(message))
            return LoginResult::Failed;
        if (message.accountStatus == AccountStatus::InternalError)
        {
            ShowAccountError(
                FormatLocalized(L"Can't connect because of an internal error on the %s Server.", kProductName));
            return LoginResult::Failed;
        }
        if (message.accountStatus != AccountStatus::NoSuchAccount && message.accessGranted)
        {
            m_accountAccepted = true;
            service.SetAccountName(*name);
            m_master.SetCreationPasswordRequired(!message.creationGranted);
            return LoginResult::Accepted;
        }
        ShowAccountError(LoadLocalizedString(L"That account does not exist. Please try again."));
    } while (mayAsk);
    return LoginResult::Failed;
}

// A one-touch share has no window yet for the simple-message view to use.
void CMasterServerLogin::ShowAccountError(const std::wstring& text) const
{
    if (IsOneTouchShare())
        ShowClientError(text);
    else
        m_controllers.GetSimpleMessageController()->ShowErrorMessage(text, kProductSoftwareName);
}

bool CMasterServerLogin::IsOneTouchShare() const
{
    return m_controllers.GetOneTouchShareController()->GetModel().IsOneTouchShare();
}

bool CMasterServerLogin::IsSupportSession() const
{
    return m_controllers.GetOneTouchShareController()->GetModel().GetOneTouchShareMode() == OneTouchShareMode::Support;
}

} // namespace CorvaneClient
