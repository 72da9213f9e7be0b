// Why the client is about to end. The application observes it and starts the shutdown.
#pragma once

#include "models/Observer.h"
#include "foundation/LogThrottle.h"

#include <string>

namespace CorvaneClient
{

enum class ExitCode
{
    None = 0,          // running, or the user cancelled the exit
    Quit = 1,          // a quiet end: leaving, expelled, moved to another meeting
    WindowClosed = 2,  // the user closed the conference window or the tab, and has yet to confirm
    OfferShortcut = 3, // leaving, once the user has been offered a shortcut to the meeting
    EndedByServer = 4, // the reason is for the user
    EndedByOwner = 5,  // also when Windows logs off or shuts down
    Unexpected = 6     // the reason is for the user
};

class CExitState : public CObservable<>
{
public:
    ExitCode GetExitCode() const { return m_code; }
    const std::wstring& GetExitReason() const { return m_reason; }

    // The client is leaving, and the user is not going to be asked about it.
    bool IsExitDecided() const
    {
        return m_code == ExitCode::Quit || m_code == ExitCode::EndedByServer || m_code == ExitCode::EndedByOwner ||
               m_code == ExitCode::Unexpected;
    }

    // The client is on its way out of the meeting: the user has not just asked to leave and yet to answer the question.
    bool IsLeaving() const { return m_code != ExitCode::None && m_code != ExitCode::WindowClosed; }

    // Notifies when the code or the reason changes.
    void SetExitState(ExitCode code, const std::wstring& reason);

private:
    ExitCode m_code = ExitCode::None;
    std::wstring m_reason;
    CLogThrottles m_trace{kMostTracedLinesPerSecond}; // a server may end the meeting at every message
};

using IExitModel = const CExitState;
using IExitObserver = CObserver<CExitState>;

} // namespace CorvaneClient
