#include "protocol/ServerNetworkMessages.h"

namespace CorvaneClient
{

CCreateGCNOptimizedConferenceMessage::CCreateGCNOptimizedConferenceMessage(bool registerClient, bool retry,
                                                                           GCNResult gcnResult,
                                                                           CParticipantMessage participant)
    : registerClient(registerClient), retry(retry), gcnResult(gcnResult), participant(std::move(participant))
{
    this->participant.version = version;
}

void CCreateGCNOptimizedConferenceMessage::Fields(CFieldArchive& fields)
{
    fields.TolerateDamagedTexts();
    fields(registerClient, retry, gcnResult);
    participant.EmbeddedFields(fields);
}

} // namespace CorvaneClient
