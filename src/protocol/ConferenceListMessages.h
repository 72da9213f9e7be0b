// The messages that list running meetings and ask about scheduled ones. An empty list is the request; the server
// answers in kind, and again whenever the list changes.
#pragma once

#include "protocol/ConferenceListEntry.h"
#include "protocol/ConferenceMessage.h"

namespace CorvaneClient
{

// The meetings of the connected server.
class CListOfConferencesMessage : public CTypedMessage<MessageType::ListOfConferences>
{
public:
    CListOfConferencesMessage() = default;
    explicit CListOfConferencesMessage(std::uint32_t spareNumber) : spareNumber(spareNumber) {}

    std::uint32_t spareNumber = 0;
    std::vector<CConferenceListEntry> conferences;

private:
    void Fields(CFieldArchive& fields) override;
};

// The meetings of one other server of the server network.
class CListOfGCNConferencesMessage : public CTypedMessage<MessageType::ListOfGCNConferences>
{
public:
    CListOfGCNConferencesMessage() = default;
    explicit CListOfGCNConferencesMessage(std::wstring serverName) : serverName(std::move(serverName)) {}

    std::wstring serverName;
    std::vector<CConferenceListEntry> conferences;

private:
    void Fields(CFieldArchive& fields) override;
};

// The same lists as XML text, for servers that know it. Only this form tells whether one may knock.
class CXMLListOfConferencesMessage : public CListOfConferencesMessage
{
public:
    static constexpr MessageType kType = MessageType::XMLListOfConferences;

    explicit CXMLListOfConferencesMessage(std::uint32_t spareNumber = 0) : CListOfConferencesMessage(spareNumber)
    {
        typeId = kType;
    }

private:
    void Fields(CFieldArchive& fields) override;
};

class CXMLListOfGCNConferencesMessage : public CListOfGCNConferencesMessage
{
public:
    static constexpr MessageType kType = MessageType::XMLListOfGCNConferences;

    explicit CXMLListOfGCNConferencesMessage(std::wstring serverName = {})
        : CListOfGCNConferencesMessage(std::move(serverName))
    {
        typeId = kType;
    }

private:
    void Fields(CFieldArchive& fields) override;
};

// Asks what the extra fields of a list entry are called on this server.
class CExtraFieldNamesMessage : public CTypedMessage<MessageType::ExtraFieldNames>
{
public:
    CExtraFieldNamesMessage() = default;
    CExtraFieldNamesMessage(std::vector<std::wstring> extraFieldNames, std::vector<std::wstring> ownerExtraFieldNames)
        : extraFieldNames(std::move(extraFieldNames)), ownerExtraFieldNames(std::move(ownerExtraFieldNames))
    {
    }

    std::vector<std::wstring> extraFieldNames;
    std::vector<std::wstring> ownerExtraFieldNames;

private:
    void Fields(CFieldArchive& fields) override { fields(extraFieldNames, ownerExtraFieldNames); }
};

class CSchedulingEnabledOnServerMessage : public CSwitchMessage<MessageType::SchedulingEnabledOnServer>
{
public:
    using CSwitchMessage::CSwitchMessage;
};

class CIsScheduledConferenceMessage : public CTypedMessage<MessageType::IsScheduledConference>
{
public:
    CIsScheduledConferenceMessage() = default;
    CIsScheduledConferenceMessage(std::wstring conferenceId, bool scheduled)
        : conferenceId(std::move(conferenceId)), scheduled(scheduled)
    {
    }

    std::wstring conferenceId;
    bool scheduled = false; // reply

private:
    void Fields(CFieldArchive& fields) override { fields(conferenceId, scheduled); }
};

} // namespace CorvaneClient
