// A meeting of scripted participants, which the local user joined, with a top-level window to host the windows under
// test.
#pragma once

#include "controllers/chat/ConversationDataController.h"
#include "controllers/meeting/UserInfoController.h"
#include "controllers/participants/ParticipantListController.h"
#include "protocol/LifecycleMessages.h"
#include "support/controllers/TestClient.h"

#include <gtest/gtest.h>

namespace CorvaneClient
{

inline constexpr std::uint32_t kOwner = 1;
// Differs from kOwner, so the local user joins as an ordinary participant and not as the meeting's
// owner.
inline constexpr std::uint32_t kLocal = 2;

class Meeting : public testing::Test
{
protected:
    Meeting()
    {
        client.MakeCurrent();
        client.JoinMeeting(kLocal, kOwner);
        Join(kOwner, L"Owen");
        // Sorts before "Owen", so list tests expect kLocal's row above kOwner's despite the higher
        // id.
        Join(kLocal, L"Lena");
        client.manager.GetUserInfoController()->SetInitialConnectComplete();
        Chat().SetChatEnabledOnServer(true);
        host.CreateEx(0, nullptr, L"Meeting", WS_OVERLAPPEDWINDOW | WS_VISIBLE, {0, 0, 640, 480}, nullptr);
    }
    // Runs after the test body's local windows are gone and while `client` still exists.
    ~Meeting() override { host.DestroyWindow(); }

    // With `present` false the same call announces a departure: Join(8, L"Anna", false) takes row
    // 8 off the list.
    void Join(std::uint32_t id, const std::wstring& name, bool present = true)
    {
        client.AnnounceParticipant(id, name, present);
    }
    CConversationDataController& Chat() { return *client.manager.GetConversationDataController(); }

    CTestClient client;
    CWnd host;
};

} // namespace CorvaneClient
