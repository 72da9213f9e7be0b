#include "models/application/ApplicationState.h"

#include "foundation/Log.h"
#include "foundation/StatCollector.h"

namespace CorvaneClient
{

void CApplicationState::SetState(AppState state)
{
    m_state = state;
    GetStatCollector()->Record(StatCategory::Application, "si", "State", state);
    NotifyObservers(Hint::StateSet);
}

std::size_t CApplicationState::RequestState(AppState state)
{
    m_requestedState = state;
    return NotifyObservers(Hint::StateRequested);
}

void CApplicationState::SetClientMode(ClientMode mode)
{
    if (mode == ClientMode::Normal || mode == ClientMode::MeetingRoom)
        m_clientMode = mode;
    else
        LogError(L"A function has tried to set the client mode to an invalid value: '%d'.", mode);
}

} // namespace CorvaneClient
