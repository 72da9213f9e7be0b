// Takes the knocks of people outside the meeting, and the answers to them. The conference-server view, which observes
// the model, sends the local user's answer.
#pragma once

#include "controllers/Controller.h"
#include "models/participants/KnockData.h"

namespace CorvaneClient
{

class CKnockToJoinRequestMessage;

class CKnockController : public CController<CKnockData>
{
public:
    // Asks the server whether it offers knocking, and waits for the answer.
    explicit CKnockController(CControllerManager& manager);

    using CKnockData::SetKnockEnabled;

    void AddKnockRequest(const CKnockToJoinRequestMessage& message);
    void HandleKnockResponse(std::uint32_t requestId, KnockStatus response) { HandleResponse(requestId, response); }

    void AllowRequest(std::uint32_t requestId) { Answer(requestId, KnockStatus::Allowed, "AllowRequest"); }
    void DenyRequest(std::uint32_t requestId) { Answer(requestId, KnockStatus::Denied, "DenyRequest"); }
    void BlockRequest(std::uint32_t requestId) { Answer(requestId, KnockStatus::Blocked, "BlockRequest"); }

private:
    void Answer(std::uint32_t requestId, KnockStatus response, const char* statistic);
};

} // namespace CorvaneClient
