/*
 * Lays out the create and participant records, whose lists of fields depend on the version that
 * the archive carries; sender and receiver must go by the same version, or every later field
 * shifts.
 */
#include "protocol/LifecycleMessages.h"

namespace CorvaneClient
{

void CCreateConferenceMessage::Fields(CFieldArchive& fields)
{
    constexpr std::uint32_t kVersionWithLegacyText = PackVersion(3, 3, 0, 1);

    fields(conferenceName, extraFields, userName, userInfo, password, localAddress, publicDomainName, publicAddress);
    if (fields.GetVersion() == kVersionWithLegacyText)
        fields(legacyText);
    fields(audioText, port, udpPort, clientPlatform, conferenceUrl, spareNumber, resultCode, validationId, throughProxy,
           autoOpenMics, ownerKey);
    if (fields.HasExtendedFields())
        fields(partnerIntegration, demoConference, clientMode, phoneDetails, requestedServer, connectedServer);
}

void CParticipantMessage::Fields(CFieldArchive& fields)
{
    fields(conferenceId, passwordHash, userName, userInfo, userId, present, localAddress, publicDomainName,
           publicAddress, port, udpPort, clientPlatform, participantValue1, isOwner, resultCode, validationId,
           throughProxy, participantValue2, participantValue3, inConferenceIdList, audioText, hostServer);
    if (fields.HasExtendedFields())
        fields(clientMode, clientType, spareFlag, phoneDetails, connectedServer, requestedServer);
}

void CParticipantMessage::EmbeddedFields(CFieldArchive& fields)
{
    // The gap below is skipped unread, so the record takes its version from the enclosing message.
    // Measuring and writing leave it as it was.
    if (fields.IsReading())
        version = fields.GetVersion();
    fields.Gap(GetHeaderSize(fields.GetVersion()));
    Fields(fields);
}

} // namespace CorvaneClient
