// What partner programs and other clients send the communication window: registered messages, whose parameters are
// numbers that anyone may choose, and WM_COPYDATA blocks. A block is read from memory that the hostile reader guards;
// within one process WM_COPYDATA hands the receiver the sender's own pointer.
#include "client/board/QuelmBoardView.h"
#include "client/meetingroom/CorvaneCommunicationWnd.h"
#include "client/meetingroom/MeetingRoomBlocks.h"
#include "controllers/application/VardelIntegrationController.h"
#include "registrations/RegisteredMessages.h"
#include "support/Waiting.h"
#include "support/controllers/TestClient.h"
#include "support/hostile/HostileInput.h"

#include <gtest/gtest.h>

namespace CorvaneClient
{
namespace
{
constexpr std::uint32_t kMe = 5;

// Puts a communication window in front of a test client that waits at the meeting list in meeting
// room mode. The client is made current and brought to that state before the window is created.
class HostileWindowMessages : public testing::Test
{
protected:
    HostileWindowMessages()
    {
        client.MakeCurrent();
        client.manager.GetApplicationStateModel().SetClientMode(ClientMode::MeetingRoom);
        client.ChangeState(AppState::MeetingList);
        client.manager.GetVardelIntegrationController()->SetIntegrationMode(IntegrationMode::RoomMeeting);
        CommunicationWindowServices services;
        services.doAutoShare = [] {};
        services.launchClient = [](const std::vector<std::wstring>&) {};
        services.runRenameDialog = [] { return IDCANCEL; };
        services.runGenericAudioDialog = [] { return IDCANCEL; };
        services.runMoveParticipantsDialog = [] { return IDNO; };
        window = std::make_unique<CCorvaneCommunicationWnd>(true, std::move(services));
        // An EXPECT and not an ASSERT, because the latter returns from the function, which a
        // constructor does not allow.
        EXPECT_TRUE(window->Create());
    }

    // The registered messages that the window answers, the quitting one last.
    static std::vector<const RegisteredMessage*> Inbound()
    {
        return {&uiShowAudioPopup_G,
                &uiShowVideoPopup_G,
                &uiShowParticipantList_G,
                &uiShowOptions_G,
                &uiShareRectangle_G,
                &uiJoinConference_G,
                &uiCreateConference_G,
                &uiMoveConferenceWindow_G,
                &uiStopSharing_G,
                &uiToolTipPoint_G,
                &uiSendAllInfo_G,
                &uiAutoCapture_G,
                &uiShareRectangle2_G,
                &uiStopSharing2_G,
                &uiSupportsFeatureResponse_G,
                &uiChangeGenericAudioSettings_G,
                &uiShowConferenceWindow_G,
                &uiHideConferenceWindow_G,
                &uiOpenMic_G,
                &uiToggleRaiseHand_G,
                &uiQuitApp_G};
    }

    // Each message with each dangerous pair of parameters; what it leaves for later is handled too.
    std::uint64_t SendDangerousParameters()
    {
        // 0x7FFF and 0x8000 are the ends of the signed 16-bit range, and 0x7FFF7FFF and 0x80008000
        // put them in both halves, where packed coordinates would be. Nine values make 81 pairs
        // for each message.
        const std::uint32_t values[] = {0, 1, 2, 0x7FFF, 0x8000, 0xFFFF, 0x7FFF7FFF, 0x80008000, 0xFFFFFFFF};
        std::uint64_t count = 0;
        for (const RegisteredMessage* message : Inbound())
        {
            for (const std::uint32_t wParam : values)
            {
                for (const std::uint32_t lParam : values)
                {
                    // The window belongs to this thread, so its procedure has run by the time the
                    // call returns. The value is widened from unsigned: where LPARAM has 64 bits,
                    // 0xFFFFFFFF arrives as a large positive number and not as -1.
                    SendMessageW(*window, *message, wParam, static_cast<LPARAM>(lParam));
                    ++count;
                }
            }
            // Handles what the 81 pairs have posted before the next message is tried, so queued
            // work cannot pile up until the end.
            PumpMessages();
        }
        return count;
    }

    // Declared before the window, so it is destroyed after it and the window still has its client
    // while it closes.
    CTestClient client;
    std::unique_ptr<CCorvaneCommunicationWnd> window;
};

TEST_F(HostileWindowMessages, TheCommunicationWindowTakesEveryParameterAtTheListAndInAMeeting)
{
    std::uint64_t count = SendDangerousParameters();
    // The first round ended with the quitting message. The window must still be there to enter
    // viewing mode and take all the messages again, now in a meeting.
    client.JoinMeeting(kMe, kMe);
    window->EnterViewingMode();
    count += SendDangerousParameters();
    std::printf("[ hostile  ] registered messages: %llu inputs\n", static_cast<unsigned long long>(count));
    EXPECT_TRUE(IsWindow(*window));
}

TEST_F(HostileWindowMessages, TheCommunicationWindowTakesDamagedBlocks)
{
    const HostileBytes sample = EncodeBlock(MoveToConferenceBlock{L"host:8080", L"secret", L"12345", L"0"});
    // Each input goes to the decoder directly, and those that it refuses then travel the way a
    // real sender's block would.
    CHostileReader blocks("WM_COPYDATA block", [&](auto bytes) {
        std::ignore = DecodeBlock<MoveToConferenceBlock>(bytes);
        // A block that reads makes the client hand its meeting over and end: only the damaged ones go to the window.
        if (!DecodeBlock<MoveToConferenceBlock>(bytes))
        {
            // The structure has no const pointer, hence the cast. The size is the exact length of
            // the input, so a read beyond it reaches the guarded memory.
            COPYDATASTRUCT data{uiMoveToConference_G, static_cast<DWORD>(bytes.size()),
                                const_cast<std::uint8_t*>(bytes.data())};
            SendMessageW(*window, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data));
        }
    });
    blocks.Everything(sample);
    blocks.Input(Repeat("\xFF", 64), "lengths of all ones");
    // Claims 100 bytes with no data behind them, so the size alone must not be taken as proof that
    // there is something to read.
    COPYDATASTRUCT nothing{uiMoveToConference_G, 100, nullptr};
    SendMessageW(*window, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&nothing));
    EXPECT_TRUE(IsWindow(*window));
}
// The board service's list of windows, and its notices.
TEST(HostileBoardWindowMessages, TheBoardViewTakesDamagedWindowListsAndEveryParameter)
{
    // The client has to be current before the view is created, and as the earlier local it is also
    // destroyed after it.
    CTestClient client;
    client.MakeCurrent();
    client.ChangeState(AppState::MeetingList);
    CQuelmBoardView view;
    ASSERT_TRUE(view.Create());

    // The first record carries a handle that exists, the view's own. Window handles have only 32
    // significant bits, also in 64-bit processes, so the narrowing loses nothing.
    const BoardWindowRecord records[] = {
        {static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(view.Handle())), 1}, {0x10010, 0}, {7, 3}};
    const auto* first = reinterpret_cast<const std::uint8_t*>(records);
    // Every input goes through the window procedure, with the list's own id, so the check of the
    // block's size is exercised along with the reading of the records.
    CHostileReader lists("board window list", [&](auto bytes) {
        COPYDATASTRUCT data{CQuelmBoardView::kWindowListDataId, static_cast<DWORD>(bytes.size()),
                            const_cast<std::uint8_t*>(bytes.data())};
        SendMessageW(view, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data));
    });
    lists.Everything({first, first + sizeof records});
    // Whole records of eight bytes, so the size is valid and only the number of them and the
    // handle of all ones are out of the ordinary.
    lists.Input(Repeat(std::string_view("\xFF\xFF\xFF\xFF\0\0\0\0", 8), 20000), "20,000 records");

    // The values include both sides of the signed 32-bit limit. Six by six pairs for two messages
    // make 72 inputs.
    const std::uint32_t values[] = {0, 1, 0xFFFF, 0x7FFFFFFF, 0x80000000, 0xFFFFFFFF};
    std::uint64_t count = 0;
    for (const UINT message : {uiQBSDKNewMessage_G.Id(), uiBoardAlive_G.Id()})
    {
        for (const std::uint32_t wParam : values)
        {
            for (const std::uint32_t lParam : values)
            {
                SendMessageW(view, message, wParam, static_cast<LPARAM>(lParam));
                ++count;
            }
        }
    }
    // Runs what the messages above have posted while the view still exists, so that trouble in
    // deferred work shows before the last check.
    PumpMessages();
    std::printf("[ hostile  ] board view's registered messages: %llu inputs\n", static_cast<unsigned long long>(count));
    EXPECT_TRUE(IsWindow(view));
}
} // namespace
} // namespace CorvaneClient
