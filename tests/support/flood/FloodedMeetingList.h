// A client in the meeting list, before joining, that floods are sent to: real controllers, the real master server view
// logged in to a master server on a real socket, and the meeting selection dialog on this thread's message loop. A
// flood is pushed whole by the server, as it sends a burst, and handled turn by turn as the message loop does it. At
// its end the server pushes one more list of meetings, which must show, and the user, whose typed search has chosen the
// meeting of that list, clicks Join, which must reach the master server.
#pragma once

#include "support/flood/FloodedClient.h"

#include "SharedViewCode/MasterServerView.h"
#include "client/join/ConferenceSelectionDlg.h"
#include "controllers/meeting/ConferenceListController.h"
#include "controllers/server/MasterServerConnectionController.h"
#include "controllers/server/ProtocolDefinitionController.h"
#include "protocol/ConferenceListMessages.h"
#include "protocol/SessionMessages.h"
#include "resources/join/JoinIds.h"
#include "support/WindowDriver.h"
#include "support/server/ScriptedMaster.h"

#include <optional>

namespace CorvaneClient::Floods
{

struct ListFigures
{
    double seconds = 0;     // from the burst's start until the list pushed after it showed
    double longestTurn = 0; // of the message loop
    bool listShown = false; // the list pushed after the burst showed its meeting within the bound
    bool typedKept = false; // what the user had typed in the search is there still, and the keyboard's focus with it
    bool joinReached = false;
    std::ptrdiff_t grown = 0; // bytes
    LogFigures log;           // from the burst's start until the list after it showed
    std::vector<std::wstring> pastTheScreen;
};

class CFloodedMeetingList : public IConferenceSelectionHost
{
public:
    CFloodedMeetingList()
    {
        client.MakeCurrent();
        client.clock.FollowRealTime();
        client.manager.GetServerProtocolDefinitionController()->FillClientDefinition();
        server.Answer<CSelectConferenceServerMessage>([](auto& message) { message.serverAddress = L"127.0.0.1"; });
        m_view.emplace();
        client.manager.GetMasterServerConnectionController()->SetMasterServer(L"127.0.0.1", server.transport.GetPort());
        m_dialog = std::make_unique<CConferenceSelectionDlg>(*this);
        EXPECT_TRUE(m_dialog->Create());
        const Clock::time_point start = Clock::now();
        while (!IsLoggedIn() && SecondsSince(start) < 10 * kBackWithinSeconds)
            Turn();
        EXPECT_TRUE(IsLoggedIn()) << "the meeting list never logged in to the master server";
    }

    ~CFloodedMeetingList() override
    {
        if (m_dialog && m_dialog->IsWindow())
            m_dialog->DestroyWindow();
        m_view->StopAndClose();
        const Clock::time_point start = Clock::now();
        while (!m_view->AreConnectionTestsDone() && SecondsSince(start) < 10 * kBackWithinSeconds)
            Turn();
    }

    // `count` of each type; several come in turn, one of each.
    ListFigures Flood(const std::vector<MessageType>& types, std::size_t count)
    {
        ListFigures figures;
        const std::wstring meeting = Format(L"After burst %zu", ++m_bursts);
        const std::wstring typed = L"After burst";
        ReplaceText(m_dialog->GetDlgItem(IDC_SELECT_NAME), L"Mia");
        const CWindow search = FindControl(m_dialog->GetDlgItem(IDC_JOIN_MEETINGS), 1001);
        search.SetFocus();
        ReplaceText(search, typed);

        // The burst is made before the clock starts: making lists of meetings at their bounds costs the test more
        // than the client takes to handle them, and would hide what the client costs.
        std::vector<CMessageVariety> varieties;
        for (const MessageType type : types)
            varieties.emplace_back(type, kTextAtBound, kMostMessageBytes);
        std::vector<std::vector<std::uint8_t>> burst;
        for (std::size_t i = 0; i < count; ++i)
            for (CMessageVariety& variety : varieties)
                burst.push_back(variety.Next());

        const auto before = static_cast<std::ptrdiff_t>(GetPrivateBytes());
        const Clock::time_point start = Clock::now();
        const CLogCapture log;
        for (const std::vector<std::uint8_t>& message : burst)
            server.Push(message);
        CXMLListOfConferencesMessage after;
        CConferenceListEntry& entry = after.conferences.emplace_back();
        entry.conferenceId = Format(L"after-%zu", m_bursts);
        entry.conferenceName = entry.ownerName = meeting;
        server.Push(after);

        while (SecondsSince(start) < kGiveUpSeconds && !IsListed(meeting))
            figures.longestTurn = std::max(figures.longestTurn, Turn());
        figures.seconds = SecondsSince(start);
        figures.listShown = IsListed(meeting) && figures.seconds < kBackWithinSeconds;
        figures.log = CountLog(log);
        figures.typedKept = search.GetText().starts_with(typed) && ::GetFocus() == search &&
                            m_dialog->GetDlgItem(IDC_SELECT_NAME).GetText() == L"Mia";

        if (figures.listShown)
        {
            // The user sees the meeting come, types the rest of its name and joins it.
            ReplaceText(search, meeting);
            ClickControl(*m_dialog, IDC_JOIN_BUTTON);
            // The meeting has no server of its own, so the master server is asked for one.
            figures.joinReached = !server.Received<CSelectConferenceServerMessage>().empty();
        }
        // What the burst left queued on either side is let go before the figures are taken.
        while (m_view->GetQueuedCount() > 0 && SecondsSince(start) < 10 * kGiveUpSeconds)
            Turn();
        figures.grown = static_cast<std::ptrdiff_t>(GetPrivateBytes()) - before;
        figures.pastTheScreen = ListWindowsPastTheScreen(client.monitors);
        return figures;
    }

    CScriptedMaster server;
    CTestClient client;

private:
    bool LoadGdiplus() override { return true; }
    std::wstring GetRemovedConferenceId() const override { return {}; }
    void SetCurrentServerName(const std::wstring&) override {}

    CMasterServerConnectionController& Master() const { return *client.manager.GetMasterServerConnectionController(); }

    bool IsLoggedIn() const
    {
        return Master().GetStateModel().GetConnectionState() == MasterServerState::LoggedIn &&
               client.manager.GetConferenceListController() != nullptr;
    }

    // Among the rows of the meetings' drop-down list.
    bool IsListed(const std::wstring& name) const
    {
        const CWindow box = m_dialog->GetDlgItem(IDC_JOIN_MEETINGS);
        const int count = static_cast<int>(box.Send(CB_GETCOUNT));
        for (int index = 0; index < count; ++index)
        {
            std::wstring text(box.Send(CB_GETLBTEXTLEN, index), L'\0');
            box.Send(CB_GETLBTEXT, index, text.data());
            if (text == name)
                return true;
        }
        return false;
    }

    // What the thread was sent for a while, a message at a time, as the message loop takes them: the view's tick
    // among them. The longest of those is how long the windows did not answer.
    static double Turn()
    {
        double longest = 0;
        const Clock::time_point end = Clock::now() + std::chrono::milliseconds(kTurnsMs);
        MSG message;
        while (Clock::now() < end)
        {
            if (!PeekMessage(&message, nullptr, 0, 0, PM_REMOVE))
            {
                ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
                continue;
            }
            const Clock::time_point start = Clock::now();
            DispatchQueuedMessage(message);
            longest = std::max(longest, SecondsSince(start));
        }
        return longest;
    }

    std::optional<CMasterServerView> m_view;
    std::unique_ptr<CConferenceSelectionDlg> m_dialog;
    std::size_t m_bursts = 0;
};

inline void PrintList(const std::vector<MessageType>& types, std::size_t count, const ListFigures& figures)
{
    const double each = figures.seconds * 1e6 / static_cast<double>(count * types.size());
    std::printf("in the meeting list before joining %s: %zu %s in %.2f s, %.1f us each; longest turn %.3f s; grew by "
                "%.1f MB; the typed search %s; the join %s; logged %zu lines, %.1f KB\n",
                Name(types).c_str(), count * types.size(),
                figures.listShown ? "handled and the next list shown" : "not handled, or the next list not shown,",
                figures.seconds, each, figures.longestTurn, static_cast<double>(figures.grown) / (1 << 20),
                figures.typedKept ? "kept" : "lost", figures.joinReached ? "reached the server" : "went nowhere",
                figures.log.lines, static_cast<double>(figures.log.bytes) / 1024);
    std::fflush(stdout);
}

} // namespace CorvaneClient::Floods
