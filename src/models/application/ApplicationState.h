// What the client is doing as a whole. A change takes two steps: anyone requests a state, then the application
// rebuilds its controllers and windows and sets it.
#pragma once

#include "models/Observer.h"
#include "protocol/ProtocolCodes.h"

namespace CorvaneClient
{

enum class AppState
{
    None = 0, // before start-up; as the new state of DestroyData, shutdown
    MeetingList = 2,
    Viewer = 3,
    Presenter = 4,
    Exiting = 5
};

constexpr bool IsMeetingState(AppState state)
{
    return state == AppState::Viewer || state == AppState::Presenter;
}

enum class ApplicationStateHint
{
    StateSet = 0,
    StateRequested = 1
};

class CApplicationState : public CObservable<ApplicationStateHint>
{
public:
    AppState GetState() const { return m_state; }
    AppState GetRequestedState() const { return m_requestedState; }
    ClientMode GetClientMode() const { return m_clientMode; }

    // Both notify even when the value is the same. RequestState returns the number of observers.
    void SetState(AppState state);
    std::size_t RequestState(AppState state);

    // Refuses all but Normal and MeetingRoom, in which the meeting-room product places and shows the windows. Does not
    // notify.
    void SetClientMode(ClientMode mode);

private:
    AppState m_state = AppState::None;
    AppState m_requestedState = AppState::None;
    ClientMode m_clientMode = ClientMode::Normal;
};

using IApplicationStateModel = const CApplicationState;
using IApplicationStateObserver = CObserver<CApplicationState>;

} // namespace CorvaneClient
