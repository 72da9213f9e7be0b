// How much sound a queue holds, in ms, summed up in the log once a minute: its median, least and most, and, for a
// device, how much sound it took or gave in the minute, against the clock. A queue that grows over a long meeting
// shows here, minute by minute, and so does a device that plays or records slower than the clock, whose queue beyond
// what the device counts grows or shrinks. Fed by one thread.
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

    // True when the minute's line was written with it.
    bool Add(double ms);
    // A device took or gave one frame.
    void CountFrame() { ++m_frames; }

private:
    const std::wstring m_what;
    std::vector<double> m_depths;
    int m_frames = 0;
    std::chrono::steady_clock::time_point m_since = std::chrono::steady_clock::now();
};

} // namespace Voice
