// A client in a meeting that Ann owns.
#pragma once

#include "controllers/participants/ParticipantListController.h"
#include "protocol/LifecycleMessages.h"
#include "support/controllers/HintRecorder.h"
#include "support/controllers/TestClient.h"

namespace CorvaneClient
{

inline constexpr std::uint32_t kAnn = 1;
inline constexpr std::uint32_t kBob = 2;
inline constexpr std::uint32_t kCy = 3;

struct CMediaClient : CTestClient
{
    // Ann and Bob are present whichever id the client takes. Cy is not, so a test that needs Cy
    // calls SetPresent first.
    explicit CMediaClient(std::uint32_t id)
    {
        JoinMeeting(id, kAnn);
        SetPresent(kAnn, true);
        SetPresent(kBob, true);
    }

    // Uses the regular message handler; fields other than these two keep their defaults.
    void SetPresent(std::uint32_t id, bool present)
    {
        CParticipantMessage message;
        message.userId = id;
        message.present = present;
        manager.GetParticipantListController()->HandleParticipantMessage(message);
    }
};

} // namespace CorvaneClient
