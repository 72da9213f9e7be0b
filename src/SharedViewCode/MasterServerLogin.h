// Logs in to a master server, with its two passwords or with an account, and leaves the user's rights in the
// master-server connection model. One object serves a whole connect sequence, so that what the user has typed is not
// asked for again when the sequence moves on to a faster server.
//
// User-interface thread. Passwords are kept, sent and stored only as hashes.
#pragma once

#include "SharedViewCode/MasterServerPrompts.h"
#include "models/server/ServerRecords.h"

namespace CorvaneClient
{

class CClientConnectToMasterServerMessage;
class CConferenceMessage;
class CControllerManager;
class CMasterServerConnectionController;

enum class LoginResult
{
    Accepted,
    Failed, // the user has been told
    Cancelled
};

class CMasterServerLogin
{
public:
    // Replaces a request with its answer, and reports a failure to the user.
    using Exchange = std::function<bool(CConferenceMessage&)>;
    using Sleep = std::function<void(DWORD milliseconds)>;

    // An automatic join needs neither passwords nor an account.
    CMasterServerLogin(const CControllerManager& controllers, MasterServerPrompts prompts, Exchange exchange,
                       Sleep sleep, bool autoJoin);

    // To the server that the command model names. `entry` becomes its entry for the list of recent servers.
    LoginResult LogIn(CServerListEntry& entry);

    // Gives the entry the passwords that the user wants remembered, or none.
    void RememberPasswords(CServerListEntry& entry) const;

private:
    struct Hashes
    {
        bool IsEmpty() const { return access.empty() && creation.empty(); }

        std::wstring access;
        std::wstring creation;
    };

    struct Grants
    {
        bool access = false;
        bool creation = false;
    };

    LoginResult SendConnectMessage(CServerListEntry& entry);
    void RejectClient(const CClientConnectToMasterServerMessage& answer) const;
    void WaitForUserToken() const;
    void StorePortalRights(const CClientConnectToMasterServerMessage& answer) const;
    LoginResult SatisfyPasswords(bool accessRequired, CServerListEntry& entry);
    void LoadStoredPasswords(CServerListEntry& entry);
    Hashes GetKnownPasswords() const;
    LoginResult PromptForPassword(Grants& grants);
    std::optional<Grants> SendServerPasswords(const Hashes& hashes) const;

    LoginResult SendAccountConnectMessage();
    void ShowAccountError(const std::wstring& text) const;

    bool IsOneTouchShare() const;
    bool IsSupportSession() const;

    const CControllerManager& m_controllers;
    CMasterServerConnectionController& m_master;
    const MasterServerPrompts m_prompts;
    const Exchange m_exchange;
    const Sleep m_sleep;
    const bool m_autoJoin;

    Hashes m_hashes;
    bool m_remember = false;
    bool m_accountAccepted = false;
};

} // namespace CorvaneClient
