#include "protocol/ConferenceListMessages.h"

#include "protocol/ConferenceListXml.h"

namespace CorvaneClient
{
namespace
{

void CommonEntryFields(CFieldArchive& fields, CConferenceListEntry& entry)
{
    bool spareFlag = false;
    fields(entry.conferenceId, entry.conferenceName, entry.ownerName, entry.extraFields, entry.ownerExtraFields,
           entry.startTime, entry.participantCount, entry.hasPassword, entry.serverName, entry.serverAddress,
           entry.accountName, spareFlag);
}

void LocalEntryFields(CFieldArchive& fields, CConferenceListEntry& entry)
{
    CommonEntryFields(fields, entry);
    if (fields.HasExtendedFields())
        fields(entry.isZorbel, entry.zbParticipantCount, entry.sorvekParticipantCount, entry.demoConference,
               entry.scheduled);
}

// Unlike the local list, this one has its tail in every version, and `scheduled` comes first.
void NetworkEntryFields(CFieldArchive& fields, CConferenceListEntry& entry)
{
    CommonEntryFields(fields, entry);
    fields(entry.scheduled, entry.isZorbel, entry.zbParticipantCount, entry.sorvekParticipantCount,
           entry.demoConference);
}

void XmlListField(CFieldArchive& fields, std::vector<CConferenceListEntry>& conferences)
{
    std::wstring xmlText = fields.IsReading() ? std::wstring() : WriteConferenceListXml(conferences);
    fields(xmlText);
    if (fields.IsReading() && !fields.Failed())
        conferences = ReadConferenceListXml(xmlText);
}

} // namespace

void CListOfConferencesMessage::Fields(CFieldArchive& fields)
{
    fields(spareNumber);
    fields.List(conferences, LocalEntryFields);
}

void CListOfGCNConferencesMessage::Fields(CFieldArchive& fields)
{
    fields(serverName);
    fields.List(conferences, NetworkEntryFields);
}

void CXMLListOfConferencesMessage::Fields(CFieldArchive& fields)
{
    fields(spareNumber);
    XmlListField(fields, conferences);
}

void CXMLListOfGCNConferencesMessage::Fields(CFieldArchive& fields)
{
    fields(serverName);
    XmlListField(fields, conferences);
}

} // namespace CorvaneClient
