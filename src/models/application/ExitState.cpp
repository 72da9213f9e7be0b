#include "models/application/ExitState.h"

#include "foundation/Log.h"

namespace CorvaneClient
{

void CExitState::SetExitState(ExitCode code, const std::wstring& reason)
{
    m_trace.Log(LogLevel::Trace, L"SetExitState %d `%s'", code, reason);
    if (code == m_code && reason == m_reason)
        return;
    m_code = code;
    SetAndNotify(m_reason, reason);
}

} // namespace CorvaneClient
