// A client in a meeting that Ann owns, with Bob as the local user, for the audio windows and dialogs.
#pragma once

#include "controllers/audio/AudioInfoController.h"
#include "controllers/participants/ParticipantListController.h"
#include "protocol/AudioMessages.h"
#include "protocol/LifecycleMessages.h"
#include "support/controllers/TestClient.h"

namespace CorvaneClient
{

inline constexpr std::uint32_t kAnn = 1;
inline constexpr std::uint32_t kBob = 2;
inline constexpr std::uint32_t kCy = 3;

// Passing kAnn as `me` makes the local user the owner; any other id joins a meeting owned by Ann.
struct CAudioDialogsClient : CTestClient
{
    explicit CAudioDialogsClient(std::uint32_t me = kBob, AudioMode mode = AudioMode::Computer)
    {
        JoinMeeting(me, kAnn);
        MakeCurrent();
        audio.SetAudioEnabledOnServer(true, mode);
        // The first entry spells out std::pair because the element type is deduced from it; the
        // braced entries after it convert to that type.
        for (const auto& [id, name] : {std::pair{kAnn, L"Ann"}, {kBob, L"Bob"}, {kCy, L"Cy"}})
            AddParticipant(id, name);
    }

    void AddParticipant(std::uint32_t id, const wchar_t* name)
    {
        CParticipantMessage message;
        message.userId = id;
        message.userName = name;
        message.present = true;
        participants.HandleParticipantMessage(message);
    }

    void SetTalking(std::uint32_t id, int talking)
    {
        // A value of 1 marks the participant as talking, and 0 as having stopped.
        participants.HandleTalkStateMessage(CChangeTalkStateMessage(id, 0, talking));
    }

    // These references are bound before the constructor's body runs, which already uses them.
    // audioModel is taken from audio and must stay declared after it.
    CAudioInfoController& audio = *manager.GetAudioInfoController();
    const CAudioInfo& audioModel = audio.GetModel();
    CParticipantListController& participants = *manager.GetParticipantListController();
};

} // namespace CorvaneClient
