#include "client/join/MeetingAuthorization.h"

#include "client/join/PasswordDlg.h"
#include "client/shell/ClientApp.h"
#include "controllers/application/OneTouchShareController.h"
#include "controllers/application/SimpleMessageController.h"
#include "controllers/server/MasterServerConnectionController.h"
#include "controllers/server/MasterServerUserDataController.h"
#include "controllers/server/SendMessageToServerController.h"
#include "controllers/server/ServiceInfoController.h"
#include "controls/ClientMessageBoxes.h"
#include "foundation/StringUtils.h"
#include "libSecureSockets/SocketCrypto.h"
#include "localisation/LocalizedString.h"
#include "protocol/SessionMessages.h"
#include "registrations/ProductConstants.h"

namespace CorvaneClient
{
namespace
{
IMasterServerConnectionDataModel& MasterServer()
{
    return g_pControllerManager->GetMasterServerConnectionController()->GetDataModel();
}

// In the calling thread's code page, in which the account server keeps its passwords. A text that cannot be
// converted becomes the empty text.
std::string ToThreadCodePage(const std::wstring& text)
{
    if (text.empty())
        return {};
    const int length = static_cast<int>(text.size());
    const int size = WideCharToMultiByte(CP_THREAD_ACP, 0, text.data(), length, nullptr, 0, nullptr, nullptr);
    if (size <= 0)
        return {};
    std::string bytes(size, '\0');
    if (WideCharToMultiByte(CP_THREAD_ACP, 0, text.data(), length, bytes.data(), size, nullptr, nullptr) != size)
        return {};
    return bytes;
}

// Servers with accounts hash the 8-bit text.
std::wstring HashTypedPassword(const std::wstring& password)
{
    if (MasterServer().IsAccountMode())
        return AnsiToWide(libSecureSockets::HashPasswordA(ToThreadCodePage(password)));
    return libSecureSockets::HashPassword(password);
}

// Nothing when the server does not answer.
std::optional<bool> IsPasswordAccepted(const std::wstring& hash)
{
    CServerPasswordMessage request;
    if (MasterServer().IsAccountMode())
        request.accessPassword = g_pControllerManager->GetServiceInfoController()->GetModel().GetAccountName();
    request.creationPassword = hash;

    CServerPasswordMessage reply;
    std::wstring error;
    if (!g_pControllerManager->GetSendMessageToServerController()->SendMessageToServer(
            request, reply, error, MasterServer().GetConnectedServerName()))
        return std::nullopt;
    return reply.creationGranted;
}

void RememberPassword(const std::wstring& hash)
{
    if (MasterServer().IsAccountMode())
        return g_pControllerManager->GetServiceInfoController()->SetAccountPassword(hash);

    const auto& requested = g_pControllerManager->GetMasterServerConnectionController()->GetCommandModel();
    CMasterServerUserDataController& servers = *g_pControllerManager->GetMasterServerUserDataController();
    CServerListEntry entry = servers.GetModel().FindRecentServer(requested.GetServerName(), requested.GetServerPort());
    entry.host = requested.GetServerName();
    entry.port = requested.GetServerPort();
    entry.creationPassword = hash;
    servers.SetCurrentServerEntry(entry, {});
}

void ReportWrongPassword()
{
    const std::wstring text = LoadLocalizedString(L"The password is incorrect. Please try again.");
    CSimpleMessageController* messages = g_pControllerManager->GetSimpleMessageController(false);
    if (messages && !g_pControllerManager->GetOneTouchShareController()->GetModel().IsOneTouchShare())
        messages->ShowInformationMessage(text, kProductSoftwareName);
    else
        ShowClientError(text);
}

bool AskForCreationPassword()
{
    using Form = CPasswordDlg::Form;
    for (;;)
    {
        CPasswordDlg dialog(MasterServer().IsAccountMode() ? Form::AccountPassword : Form::CreationPassword,
                            GetMessageBoxParent());
        if (dialog.DoModal() != IDOK)
            return false;

        const std::wstring hash = HashTypedPassword(dialog.GetPassword());
        const std::optional<bool> accepted = IsPasswordAccepted(hash);
        if (!accepted)
            return false;
        if (*accepted)
        {
            if (dialog.GetRememberPassword())
                RememberPassword(hash);
            return true;
        }
        ReportWrongPassword();
    }
}
} // namespace

bool AuthorizeMeetingCreation()
{
    if (!(g_pControllerManager->GetMasterServerRights() & kRightCreateMeeting))
    {
        ShowClientError(LoadLocalizedString(L"You do not have permission to create a meeting."));
        return false;
    }
    return !MasterServer().IsCreationPasswordRequired() || AskForCreationPassword();
}

} // namespace CorvaneClient
