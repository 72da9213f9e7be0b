// The messages that open a connection to a server and keep it up. A request leaves the fields of the reply at their
// defaults.
#pragma once

#include "protocol/ConferenceMessage.h"
#include "protocol/ProtocolCodes.h"

namespace CorvaneClient
{

class CClientKeepAliveMessage : public CTypedMessage<MessageType::ClientKeepAlive>
{
};

// Signs in at the master server, which answers with what it requires.
class CClientConnectToMasterServerMessage : public CTypedMessage<MessageType::ClientConnectToMasterServer>
{
public:
    static constexpr std::uint32_t kPermissionConnect = 0x1;
    static constexpr std::uint32_t kPermissionKnownToPortal =
        0x100000; // a refusal is for lack of rights, not of a token

    CClientConnectToMasterServerMessage() = default;
    CClientConnectToMasterServerMessage(bool accessPasswordRequired, bool creationPasswordRequired, bool portalMode,
                                        std::wstring userToken, std::wstring portalText,
                                        std::vector<std::wstring> portalList, std::uint32_t permissions)
        : accessPasswordRequired(accessPasswordRequired), creationPasswordRequired(creationPasswordRequired),
          portalMode(portalMode), userToken(std::move(userToken)), portalText(std::move(portalText)),
          portalList(std::move(portalList)), permissions(permissions)
    {
    }

    bool accessPasswordRequired = true;
    bool creationPasswordRequired = true;
    bool portalMode = false; // users come in with a token
    std::wstring userToken;  // request
    std::wstring portalText;
    std::vector<std::wstring> portalList;
    std::uint32_t permissions = 0;

private:
    void Fields(CFieldArchive& fields) override
    {
        fields(accessPasswordRequired, creationPasswordRequired, portalMode, userToken, portalText, portalList,
               permissions);
    }
};

// Checks the server's passwords, which travel hashed, or an account.
class CServerPasswordMessage : public CTypedMessage<MessageType::ServerPassword>
{
public:
    CServerPasswordMessage() = default;
    CServerPasswordMessage(std::wstring accessPassword, std::wstring creationPassword, std::wstring spareText)
        : accessPassword(std::move(accessPassword)), creationPassword(std::move(creationPassword)),
          spareText(std::move(spareText))
    {
    }
    CServerPasswordMessage(bool accessGranted, bool creationGranted, AccountStatus accountStatus,
                           std::uint32_t accountValue)
        : accessGranted(accessGranted), creationGranted(creationGranted), accountStatus(accountStatus),
          accountValue(accountValue)
    {
    }

    std::wstring accessPassword;   // or the account name
    std::wstring creationPassword; // or the account's password
    std::wstring spareText;
    bool accessGranted = false;
    bool creationGranted = false;
    AccountStatus accountStatus = AccountStatus::NoSuchAccount;
    std::uint32_t accountValue = 0;

private:
    void Fields(CFieldArchive& fields) override
    {
        fields(accessPassword, creationPassword, spareText, accessGranted, creationGranted, accountStatus,
               accountValue);
    }
};

// Asks the master server which conferencing server to use.
class CSelectConferenceServerMessage : public CTypedMessage<MessageType::SelectConferenceServer>
{
public:
    CSelectConferenceServerMessage() = default;
    explicit CSelectConferenceServerMessage(ClientMode clientMode) : clientMode(clientMode) {}
    CSelectConferenceServerMessage(ClientMode clientMode, std::wstring serverAddress, SelectServerResult result,
                                   int spareValue, std::uint32_t spareValue2)
        : serverAddress(std::move(serverAddress)), result(result), spareValue2(spareValue2), spareValue(spareValue),
          clientMode(clientMode)
    {
    }

    std::wstring serverAddress;
    SelectServerResult result{};
    std::uint32_t spareValue2 = 0;
    int spareValue = 0;

    // Peers older than 3.3.0.2 send no more.
    ClientMode clientMode{}; // request

private:
    void Fields(CFieldArchive& fields) override
    {
        fields(serverAddress, result, spareValue2, spareValue);
        if (fields.HasExtendedFields())
            fields(clientMode);
    }
};

class CGetMessageOfTheDayMessage : public CTypedMessage<MessageType::GetMessageOfTheDay>
{
public:
    CGetMessageOfTheDayMessage() = default;
    CGetMessageOfTheDayMessage(MessageOfTheDayMode displayMode, std::wstring messageText)
        : displayMode(displayMode), messageText(std::move(messageText))
    {
    }

    MessageOfTheDayMode displayMode{};
    std::wstring messageText;

private:
    void Fields(CFieldArchive& fields) override { fields(displayMode, messageText); }
};

class CGetMasterServerNameMessage : public CTypedMessage<MessageType::GetMasterServerName>
{
public:
    CGetMasterServerNameMessage() = default;
    explicit CGetMasterServerNameMessage(std::wstring serverName) : serverName(std::move(serverName)) {}

    std::wstring serverName;

private:
    void Fields(CFieldArchive& fields) override
    {
        fields.TolerateDamagedTexts();
        fields(serverName);
    }
};

// Asks where the meeting of an automatic join runs.
class CFindConferenceServerMessage : public CTypedMessage<MessageType::FindConferenceServer>
{
public:
    CFindConferenceServerMessage() = default;
    explicit CFindConferenceServerMessage(std::wstring conferenceKey) : conferenceKey(std::move(conferenceKey)) {}
    CFindConferenceServerMessage(std::wstring conferenceKey, std::wstring serverName, std::wstring conferenceName,
                                 std::vector<std::wstring> extraFields, bool hasPassword)
        : conferenceKey(std::move(conferenceKey)), serverName(std::move(serverName)),
          conferenceName(std::move(conferenceName)), extraFields(std::move(extraFields)), hasPassword(hasPassword)
    {
    }

    std::wstring conferenceKey; // request
    std::wstring serverName;    // empty when it runs nowhere
    std::wstring conferenceName;
    std::vector<std::wstring> extraFields;
    bool hasPassword = false;

private:
    void Fields(CFieldArchive& fields) override
    {
        fields(conferenceKey, serverName, conferenceName, extraFields, hasPassword);
    }
};

class CGetServerOPModeMessage : public CTypedMessage<MessageType::GetServerOPMode>
{
public:
    static constexpr std::uint32_t kServiceMode = 1; // the server has user accounts

    CGetServerOPModeMessage() = default;
    CGetServerOPModeMessage(std::uint32_t opMode, std::wstring text1, std::wstring text2, bool flag, std::wstring text3,
                            std::wstring text4)
        : opMode(opMode), text1(std::move(text1)), text2(std::move(text2)), flag(flag), text3(std::move(text3)),
          text4(std::move(text4))
    {
    }

    std::uint32_t opMode = 0;
    std::wstring text1;
    std::wstring text2;
    bool flag = false;
    std::wstring text3;
    std::wstring text4;

private:
    void Fields(CFieldArchive& fields) override { fields(opMode, text1, text2, flag, text3, text4); }
};

class COEMTypeMessage : public CTypedMessage<MessageType::OEMType>
{
public:
    static constexpr std::uint32_t kThisProduct = 0; // any other value is another maker's edition

    COEMTypeMessage() = default;
    explicit COEMTypeMessage(std::uint32_t oemType) : oemType(oemType) {}

    std::uint32_t oemType = 0;

private:
    void Fields(CFieldArchive& fields) override { fields(oemType); }
};

// Also serves as a ping.
class CGetPrimaryPortMessage : public CTypedMessage<MessageType::GetPrimaryPort>
{
public:
    CGetPrimaryPortMessage() = default;
    explicit CGetPrimaryPortMessage(std::uint32_t port) : port(port) {}

    std::uint32_t port = 0;

private:
    void Fields(CFieldArchive& fields) override { fields(port); }
};

class CGetSecondaryPortMessage : public CTypedMessage<MessageType::GetSecondaryPort>
{
public:
    CGetSecondaryPortMessage() = default;
    explicit CGetSecondaryPortMessage(std::uint32_t port) : port(port) {}

    std::uint32_t port = 0; // 0 when the server has none

private:
    void Fields(CFieldArchive& fields) override { fields(port); }
};

// Announces the port of the client's audio channel.
class CSetUDPPortMessage : public CTypedMessage<MessageType::SetUDPPort>
{
public:
    CSetUDPPortMessage() = default;
    explicit CSetUDPPortMessage(int udpPort) : udpPort(udpPort) {}

    int udpPort = 0;

private:
    void Fields(CFieldArchive& fields) override { fields(udpPort); }
};

// Exchanges protocol definitions (see CProtocolDefinitionData).
class CProtocolNegotiationMessage : public CTypedMessage<MessageType::ProtocolNegotiation>
{
public:
    static constexpr std::uint32_t kUpgradeClient = 1;

    CProtocolNegotiationMessage() = default;
    explicit CProtocolNegotiationMessage(std::wstring protocolDocument) : protocolDocument(std::move(protocolDocument))
    {
    }
    CProtocolNegotiationMessage(std::wstring protocolDocument, std::wstring text2, std::wstring text3,
                                std::uint32_t result)
        : result(result), protocolDocument(std::move(protocolDocument)), text2(std::move(text2)),
          text3(std::move(text3))
    {
    }

    std::uint32_t result = 0;
    std::wstring protocolDocument; // the sender's; a server may leave it empty
    std::wstring text2;
    std::wstring text3;

private:
    void Fields(CFieldArchive& fields) override { fields(result, protocolDocument, text2, text3); }
};

// Tells viewers that the presenter is recovering its connection, or has finished.
class CHostRecoveringMessage : public CTypedMessage<MessageType::HostRecovering>
{
public:
    CHostRecoveringMessage() = default;
    explicit CHostRecoveringMessage(bool recovering) : recovering(recovering) {}

    bool recovering = false;

private:
    void Fields(CFieldArchive& fields) override { fields(recovering); }
};

// A notice from the server's administrator.
class CAdminTextMessage : public CTypedMessage<MessageType::AdminText>
{
public:
    CAdminTextMessage() = default;
    CAdminTextMessage(std::wstring spareText, std::uint32_t spareValue, std::wstring messageText)
        : spareText(std::move(spareText)), spareValue(spareValue), messageText(std::move(messageText))
    {
    }

    std::wstring spareText;
    std::uint32_t spareValue = 0;
    std::wstring messageText;

private:
    void Fields(CFieldArchive& fields) override
    {
        fields.TolerateDamagedTexts();
        fields(spareText, spareValue, messageText);
    }
};

// The presenter's probe of the delay to its viewers, and their answers.
class CDelayMessage : public CTypedMessage<MessageType::Delay>
{
public:
    CDelayMessage() = default;
    CDelayMessage(std::uint32_t responderId, int time, int sequence, std::uint32_t probeSenderId)
        : responderId(responderId), time(time), sequence(sequence), probeSenderId(probeSenderId)
    {
    }

    std::uint32_t responderId = 0; // 0 in a probe
    int time = 0;                  // ms: the presenter's time stamp in a probe, the delay in an answer
    int sequence = 0;

    // Peers older than 3.3.0.2 send no more.
    std::uint32_t probeSenderId = 0;

private:
    void Fields(CFieldArchive& fields) override
    {
        fields(responderId, time, sequence);
        if (fields.HasExtendedFields())
            fields(probeSenderId);
    }
};

// A log line for the server's records.
class CClientLogToServerMessage : public CTypedMessage<MessageType::ClientLogToServer>
{
public:
    CClientLogToServerMessage() = default;
    CClientLogToServerMessage(std::wstring sourceFile, int line, int level, std::wstring text)
        : sourceFile(std::move(sourceFile)), line(line), level(level), text(std::move(text))
    {
    }

    std::wstring sourceFile;
    int line = 0;
    int level = 0;
    std::wstring text;

private:
    void Fields(CFieldArchive& fields) override { fields(sourceFile, line, level, text); }
};

} // namespace CorvaneClient
