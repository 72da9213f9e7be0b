#include "controllers/participants/KnockController.h"

#include "controllers/server/ServerFeatureQuery.h"
#include "foundation/StatCollector.h"
#include "protocol/KnockMessages.h"

namespace CorvaneClient
{

CKnockController::CKnockController(CControllerManager& manager)
{
    SetKnockEnabled(QueryServerFeature(manager, CKnockEnabledOnServerMessage(true, false)));
}

void CKnockController::AddKnockRequest(const CKnockToJoinRequestMessage& message)
{
    AddRequest({.requestId = message.clientId,
                .conferenceId = message.conferenceId,
                .listEntryText = message.listEntryText,
                .masterServerName = message.masterServerName,
                .userName = message.knockerUserName,
                .loginName = message.knockerDomainUserName,
                .knockMessage = message.knockMessage,
                .enableBlocking = message.enableBlocking});
}

void CKnockController::Answer(std::uint32_t requestId, KnockStatus response, const char* statistic)
{
    AnswerRequest(requestId, response);
    GetStatCollector()->Record(StatCategory::Knock, "s", statistic);
}

} // namespace CorvaneClient
