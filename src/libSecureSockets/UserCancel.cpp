#include "libSecureSockets/UserCancel.h"

#include <atomic>

namespace libSecureSockets
{
namespace
{

std::atomic<bool> g_canceled = false;
std::atomic<int> g_runningAttempts = 0;

} // namespace

void CancelConnectAttempts()
{
    g_canceled = true;
}

bool IsCanceledByUser()
{
    return g_canceled;
}

CConnectAttemptScope::CConnectAttemptScope()
{
    if (g_runningAttempts++ == 0)
        g_canceled = false;
}

CConnectAttemptScope::~CConnectAttemptScope()
{
    --g_runningAttempts;
}

} // namespace libSecureSockets
