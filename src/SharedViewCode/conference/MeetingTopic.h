// One family of the conference-server view's messages, in both directions. A topic routes the types that it handles
// when it is built, and observes the models whose changes it sends. User-interface thread.
#pragma once

#include "SharedViewCode/conference/ConferenceLink.h"
#include "foundation/Log.h"
#include "foundation/LogThrottle.h"

namespace CorvaneClient
{

class CMeetingTopic
{
public:
    CMeetingTopic(const CMeetingTopic&) = delete;
    CMeetingTopic& operator=(const CMeetingTopic&) = delete;
    virtual ~CMeetingTopic() = default;

    // The role is AppState::Viewer or AppState::Presenter. LeaveRole comes before each EnterRole, the first included.
    virtual void EnterRole(AppState /*role*/) {}
    virtual void LeaveRole() {}

protected:
    explicit CMeetingTopic(CConferenceLink& link)
        : m_link(link), m_manager(link.GetManager()), m_trace(m_manager.GetClock(), kMostTracedLinesPerSecond)
    {
    }

    bool IsViewing() const { return m_manager.GetApplicationState() == AppState::Viewer; }
    bool IsPresenting() const { return m_manager.GetApplicationState() == AppState::Presenter; }
    bool IsMeetingRoomClient() const
    {
        return m_manager.GetApplicationStateModel().GetClientMode() == ClientMode::MeetingRoom;
    }

    CConferenceLink& m_link;
    CControllerManager& m_manager;
    // A server may send any of a topic's types thousands of times at once: the lines that say what came are written
    // through it, a few a second for each line of the code.
    CLogThrottles m_trace;
};

} // namespace CorvaneClient
