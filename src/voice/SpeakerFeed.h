// The sound that a speaker's device is handed, between the engine's 10 ms frames and the device's periods, at the
// device's rate. Silence is not queued ahead in the device: while the engine gives silence, none is written and the
// device runs empty, playing silence of its own; the sound that follows is written behind as much silence as the
// device would still hold had it been written, so that the sound keeps its time and the engine keeps the device's.
//
// A device's buffer kept full of silence while nobody talks can hold sound that the padding no longer counts: Wine's
// driver for the sound server counts a period as played at each of its ticks, whether the server has taken the sound
// or not, and its server takes nothing for about a second after a stream starts. What was written meanwhile, up to
// twice the buffer, waited ahead of the server for as long as the stream lasted, unseen, and drained only as fast as
// the server's clock ran ahead of the machine's. Fed by the speaker's thread alone.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

namespace Voice
{

class CSpeakerFeed
{
public:
    // Appends the engine's next frame to the samples, converted to the device's rate and format.
    using NextFrame = std::function<void(std::vector<float>& samples)>;

    explicit CSpeakerFeed(NextFrame next);

    // When the device, which holds `padding` of its `buffer` samples, has played `played` samples since the last
    // call, by the clock: what to write, as many samples as the device has room for, or none while the engine gives
    // silence. Valid until the next call.
    std::span<const float> Take(std::uint32_t padding, std::uint32_t buffer, std::uint32_t played);

private:
    void Fill(std::size_t samples);

    const NextFrame m_next;
    std::vector<float> m_samples;
    // Handed over or dropped by the last call, and erased at the next.
    std::size_t m_taken = 0;
    // The silence not written that the device would still hold, after all that it holds.
    std::uint32_t m_unwritten = 0;
    // What the device held after the last call.
    std::uint32_t m_held = 0;
    std::vector<float> m_written;
};

// How much of the sound handed to a speaker it has still to play, in frames, by its position. The silence that the
// feed does not write is played all the same, and a device whose position runs on through it, as Windows' does while
// it has nothing to play, would seem to hold less after each pause, for good: what the position shows was played of
// its own counts as handed over. A device whose position stops where it ran dry, as Wine's may, is behind all that was
// handed over, and nothing is added.
class CPlayedDepth
{
public:
    void Wrote(std::uint64_t frames) { m_handed += static_cast<double>(frames); }
    // At the device's position, in frames since it started.
    double At(double position);

private:
    double m_handed = 0;
};

} // namespace Voice
