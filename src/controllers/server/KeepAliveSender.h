// Posts a keep-alive to the servers at once and then every ten seconds. A member of every modal window, whose message
// loop may hold up the server views' own timers.
#pragma once

#include "foundation/Timerable.h"

namespace CorvaneClient
{

class CKeepAliveSender : public CTimerable
{
public:
    static constexpr int kKeepAliveTimer = 0;

    CKeepAliveSender();

    void OnTimer(int timerId) override;

private:
    static void SendKeepAlive();
};

} // namespace CorvaneClient
