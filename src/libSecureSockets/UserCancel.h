// The process-wide flag with which the user gives up connecting. Any thread may call.
#pragma once

namespace libSecureSockets
{

void CancelConnectAttempts();
bool IsCanceledByUser();

// Spans one attempt to connect. Only an attempt that begins alone clears the flag, so that one of several parallel
// attempts cannot take back a cancel that was meant for them all.
class CConnectAttemptScope
{
public:
    CConnectAttemptScope();
    ~CConnectAttemptScope();
    CConnectAttemptScope(const CConnectAttemptScope&) = delete;
    CConnectAttemptScope& operator=(const CConnectAttemptScope&) = delete;
};

} // namespace libSecureSockets
