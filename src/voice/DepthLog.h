// How much sound a queue holds, in ms, summed up in the log once a minute: its median, least and most. A queue that
// grows over a long meeting shows here, minute by minute. Fed by one thread.
#pragma once

#include <chrono>
#include <string>
#include <vector>

namespace Voice
{

class CDepthLog
{
public:
    explicit CDepthLog(std::wstring what);

    void Add(double ms);

private:
    const std::wstring m_what;
    std::vector<double> m_depths;
    std::chrono::steady_clock::time_point m_since = std::chrono::steady_clock::now();
};

} // namespace Voice
