// The conference window of a viewer, fed by the conference-server view, through sharing and control messages in any
// order: whatever came before, the next valid message brings back the meeting panel or the presenter's desktop.
#include "client/chat/ChatWnd.h"
#include "client/conference/ConferenceWindow.h"
#include "client/participants/ParticipantListWnd.h"
#include "conference_view/ViewClient.h"
#include "controllers/chat/ConversationDataController.h"
#include "controllers/sharing/HostInfoClientController.h"
#include "controllers/windows/ConferenceWindowUIController.h"
#include "controllers/windows/CorvaneTabController.h"
#include "protocol/ChatMessages.h"
#include "protocol/SessionMessages.h"
#include "protocol/SharingMessages.h"
#include "sharing/viewer/DrawDesktopBorderWnd.h"
#include "support/GraphicsEnvironment.h"
#include "support/Waiting.h"
#include "support/WindowDriver.h"

#include <gmock/gmock.h>

using namespace CorvaneClient;

namespace
{

// An id that no message in these tests announces as a participant, for messages that name somebody
// unknown to the meeting.
constexpr std::uint32_t kStranger = 77;
constexpr CRect kWindowRect{20, 20, 1240, 900};

using Messages = std::vector<std::shared_ptr<CConferenceMessage>>;

// Returns the base pointer, so that messages of different types fit into one list. The argument
// types are deduced from the values and passed on unchanged, which is why the unsigned ones are
// written with a suffix, as in 800u.
template <class Message, class... Values>
std::shared_ptr<CConferenceMessage> Make(Values... values)
{
    return std::make_shared<Message>(values...);
}

class SharingOrder : public testing::Test
{
protected:
    // Sets up the window in the order that it depends on: the client is current and has joined,
    // the controllers follow the host info, and then the window is created. A sharing message that
    // arrives later therefore finds its listeners in place.
    SharingOrder()
    {
        viewer.MakeCurrent();
        viewer.Join();
        // ShowsThePanel() asks for a visible chat as well as the participant list, so chat has to
        // be enabled from the start.
        viewer.manager.GetConversationDataController()->SetChatEnabledOnServer(true);
        // As the application does for a viewer.
        IHostInfoModel& hostInfo = viewer.manager.GetHostInfoClientController()->GetModel();
        viewer.manager.GetConferenceWindowUIController()->SubscribeToHostInfo(hostInfo);
        viewer.manager.GetCorvaneTabController()->BeginViewerTabs(hostInfo);
        // The controller and the window are given the same rectangle, so that both begin with one
        // idea of where the window is.
        viewer.manager.GetConferenceWindowUIController()->HandleCreateConferenceWindowAtRect(kWindowRect);
        EXPECT_TRUE(window.Create(kWindowRect, ClientMode::Normal));
        viewer.manager.GetConferenceWindowUIController()->SetDisplayViewFlag(0, true);
        PumpMessages();
    }

    // Queues all the messages before a single tick, so a sequence arrives as one burst, with no
    // window messages handled between its parts. The pump afterwards lets the windows catch up.
    void Receive(const Messages& messages)
    {
        for (const auto& message : messages)
            viewer.main->Push(*message);
        viewer.Tick();
        PumpMessages();
    }

    // As the owner's real share begins: its start, and its first picture.
    void StartRealShare()
    {
        Receive({Make<CSharingStartMessage>(kOwner, 800u, 600u, 32u, 0u)});
        // No picture is sent; the controller is simply told that display 0 has data. The start
        // message alone is only the first half of a share.
        viewer.manager.GetHostInfoClientController()->SetDisplayHasData(0);
        PumpMessages();
    }

    // The panel counts as shown when the list and the chat are visible and the desktop tabs are
    // not. A child window that doesn't exist counts as hidden, and a failure prints all three
    // values.
    testing::AssertionResult ShowsThePanel() const
    {
        const bool list = window.GetParticipantList() && window.GetParticipantList()->IsVisible();
        const bool chat = window.GetChatWindow() && window.GetChatWindow()->IsVisible();
        if (list && chat && !window.GetTabHolder().IsVisible())
            return testing::AssertionSuccess();
        return testing::AssertionFailure()
               << "participant list " << list << ", chat " << chat << ", desktop " << window.GetTabHolder().IsVisible();
    }

    // Looks at the desktop side alone: a participant list that is visible next to the desktop
    // doesn't make it fail.
    testing::AssertionResult ShowsTheDesktop() const
    {
        const bool view = window.GetDesktopView() && window.GetDesktopView()->IsVisible();
        if (view && window.GetTabHolder().IsVisible())
            return testing::AssertionSuccess();
        return testing::AssertionFailure() << "view " << view << ", tab holder " << window.GetTabHolder().IsVisible();
    }

    // Declared before the window, so the client is built first and destroyed last, and the window
    // never outlives the controllers it listens to.
    CViewClient viewer{kGuest};
    CConferenceWindow window{0};
};

struct Sequence
{
    // Printed when a check fails, as all sequences run in one loop within one test.
    const char* name;
    Messages messages;
};

std::vector<Sequence> MakeSequences()
{
    // Many of these break off half way, such as a recovery without its end, or name a user who
    // can't be presenting. Nothing is reset between them: they run one after another on the same
    // window, so the order of the list is part of the test. The last one turns chat on again,
    // since the panel can't be complete without it.
    return {
        {"a pending host who never starts", {Make<CSharingPendingHostMessage>(kStranger)}},
        {"a start from a stranger", {Make<CSharingStartMessage>(kStranger, 800u, 600u, 32u, 0u)}},
        {"a start of the local user, a viewer", {Make<CSharingStartMessage>(kGuest, 800u, 600u, 32u, 0u)}},
        {"the only display stopped",
         {Make<CSharingStartMessage>(kOwner, 800u, 600u, 32u, 0u), Make<CStopSharingDisplayMessage>(kOwner, 0)}},
        {"a pause ended without a presenter", {Make<CSharingPauseMessage>(false, 800u, 600u, 32u, 2u)}},
        {"a recovery that never ends", {Make<CHostRecoveringMessage>(true)}},
        {"a secure desktop left on", {Make<CPresenterShowingSecureDesktopMessage>(true)}},
        {"a pending host named before the presenter stops",
         {Make<CSharingStartMessage>(kOwner, 800u, 600u, 32u, 0u), Make<CSharingPendingHostMessage>(kStranger),
          Make<CSharingStopMessage>(kOwner)}},
        {"chat turned off and on across a share",
         {Make<CChatEnabledOnServerMessage>(false), Make<CSharingStartMessage>(kOwner, 800u, 600u, 32u, 0u),
          Make<CSharingStopMessage>(kOwner), Make<CChatEnabledOnServerMessage>(true)}},
    };
}

// After each sequence a real share and its end leave the window as it was at the start.
TEST_F(SharingOrder, TheNextValidStopBringsBackTheMeetingPanel)
{
    // Makes sure of the starting point; without it, a window that never showed the panel would be
    // blamed on the first sequence.
    ASSERT_TRUE(ShowsThePanel());
    for (const Sequence& sequence : MakeSequences())
    {
        Receive(sequence.messages);
        // Sent even after sequences in which nobody shared, or in which the owner has already
        // stopped. A stop from the owner must bring back the panel in those cases too.
        Receive({Make<CSharingStopMessage>(kOwner)});
        // The panel may need more than one pump to come back, so the check is repeated until it
        // holds or the wait gives up. A failure is noted and the remaining sequences still run.
        EXPECT_TRUE(WaitUntil([&] { return static_cast<bool>(ShowsThePanel()); })) << sequence.name;
        StartRealShare();
        Receive({Make<CSharingStopMessage>(kOwner)});
    }
}

TEST_F(SharingOrder, TheNextRealShareShowsTheDesktop)
{
    for (const Sequence& sequence : MakeSequences())
    {
        Receive(sequence.messages);
        // No stop comes in between, so the start may land on a share that is still open: after
        // "the only display stopped" the owner starts a second time without having ended the
        // first.
        StartRealShare();
        EXPECT_TRUE(WaitUntil([&] { return static_cast<bool>(ShowsTheDesktop()); })) << sequence.name;
        Receive({Make<CSharingStopMessage>(kOwner)});
        // One more complete share and stop, so that the next sequence begins from a share that
        // ended in the regular way.
        StartRealShare();
        Receive({Make<CSharingStopMessage>(kOwner)});
    }
}

} // namespace
