/*
 * Takes the place of the application around a CControllerManager and moves it from state to state.
 * Construction, JoinMeeting and the requests of the controllers all go through ChangeState, which
 * creates and destroys the data of the states. The first client also becomes g_pControllerManager,
 * and gives that up when it is destroyed.
 */
#include "support/controllers/TestClient.h"

#include "controllers/meeting/ConferenceInfoController.h"
#include "controllers/meeting/UserInfoController.h"
#include "controllers/participants/ParticipantListController.h"
#include "protocol/LifecycleMessages.h"
#include "framework/Format.h"

namespace CorvaneClient
{

MonitorInfo& CFakeMonitors::Add(const CRect& rect)
{
    // The size is read before the entry is added, so the first monitor is DISPLAY1 and primary. At
    // 1920 by 1080 its work area ends at 1040, above the task bar. The next Add may move the list,
    // so don't keep the returned reference beyond it.
    return list.emplace_back(MonitorInfo{.monitorRect = rect,
                                         .workRect = {rect.left, rect.top, rect.right, rect.bottom - kTaskBarHeight},
                                         .name = Format(L"DISPLAY%d", list.size() + 1),
                                         .primary = list.empty(),
                                         .depth = 32});
}

CTestClient::CTestClient(CFakeMonitors initialMonitors) : monitors(std::move(initialMonitors))
{
    // Comes before the first state change, so that code which this runs already finds the global
    // pointer set.
    if (!g_pControllerManager)
        MakeCurrent();
    ChangeState(AppState::MeetingList);
    // Attached only now, so what is posted on entering the meeting list is not in the queue of a
    // new client.
    server.Attach(manager);
}

CTestClient::~CTestClient()
{
    manager.DestroyData(AppState::None, manager.GetApplicationState());
    // Another client may be current by now, and its pointer has to stay.
    if (g_pControllerManager == &manager)
        g_pControllerManager = nullptr;
}

void CTestClient::ChangeState(AppState newState)
{
    // Read before SetState overwrites it, as both calls below need the old and the new state. The
    // new data is created before the old is destroyed.
    const AppState oldState = manager.GetApplicationState();
    manager.GetApplicationStateModel().RequestState(newState);
    manager.GetApplicationStateModel().SetState(newState);
    manager.CreateData(newState, oldState);
    manager.DestroyData(newState, oldState);
}

void CTestClient::JoinMeeting(std::uint32_t userId, std::uint32_t ownerId, AppState state)
{
    // Both ids are set before the state changes, so that they are in place when the data of the
    // meeting is created.
    manager.GetUserInfoController()->SetParticipantId(userId);
    manager.GetConferenceInfoController()->SetOwnerID(ownerId);
    ChangeState(state);
}

void CTestClient::AnnounceParticipant(std::uint32_t id, const std::wstring& name, bool present)
{
    CParticipantMessage message;
    message.userId = id;
    message.userName = name;
    message.present = present;
    manager.GetParticipantListController()->HandleParticipantMessage(message);
}

void CTestClient::TriggerPossibleMajorStateChangeNow()
{
    // Cleared first, so that a "Safe" request made during the change stays pending. A request for
    // the current state changes nothing, and Exiting goes to the manager without ChangeState.
    stateChangePending = false;
    const AppState requested = manager.GetApplicationStateModel().GetRequestedState();
    if (requested == AppState::Exiting)
        manager.SetExiting();
    else if (requested != manager.GetApplicationState())
        ChangeState(requested);
}

} // namespace CorvaneClient
