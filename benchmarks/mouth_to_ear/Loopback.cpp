// sound_loopback wave|coreaudio: until its standard input ends, plays what the microphone "Microphone" records straight
// back to the speakers "Speakers", through the wave functions or the core audio API, with the buffers that the voice
// engine uses. Nothing is processed, coded or held back: a frame recorded is played at the speaker's next frame, and
// frames that have waited at every one of the speaker's frames for half a second are let go, as a receiver's jitter
// buffer shortens its delay, so that no backlog from the start stays. What it takes from the line to the speakers is
// the least that a client of this machine can take through that API.
#include "foundation/Log.h"
#include "voice/SoundSystem.h"

#include <deque>
#include <iostream>
#include <mutex>

using namespace Voice;

namespace
{

constexpr int kUsage = 2;
constexpr int kWindowFrames = 50;
constexpr int kFailure = 1;

int IndexOf(const ISoundDevices& devices, const std::wstring& name)
{
    const std::vector<std::wstring> names = devices.GetNames();
    const auto found = std::find(names.begin(), names.end(), name);
    return found == names.end() ? kNoDevice : static_cast<int>(found - names.begin());
}

class CLoop
{
public:
    void Recorded(const Frame& frame)
    {
        std::scoped_lock held(m_lock);
        m_frames.push_back(frame);
    }

    // Silence while nothing waits.
    void Wanted(Frame& frame)
    {
        std::scoped_lock held(m_lock);
        ++m_waitingCounts[std::min(m_frames.size(), m_waitingCounts.size() - 1)];
        frame = m_frames.empty() ? Frame{} : m_frames.front();
        if (!m_frames.empty())
            m_frames.pop_front();
        m_fewestLeft = std::min(m_fewestLeft, m_frames.size());
        if (++m_windowFrames < kWindowFrames)
            return;
        if (m_fewestLeft > 0)
        {
            m_frames.pop_front();
            ++m_dropped;
        }
        m_windowFrames = 0;
        m_fewestLeft = SIZE_MAX;
    }

    // How often so many frames waited when the speakers wanted one: a frame that waits for its turn adds 10 ms.
    std::wstring DescribeWaiting()
    {
        std::scoped_lock held(m_lock);
        std::wstring text = std::to_wstring(m_dropped) + L" frames let go; frames waiting when one was wanted:";
        for (std::size_t count = 0; count < m_waitingCounts.size(); ++count)
            if (m_waitingCounts[count])
                text += L" " + std::to_wstring(count) + (count + 1 == m_waitingCounts.size() ? L"+" : L"") + L" " +
                        std::to_wstring(m_waitingCounts[count]) + L" times";
        return text;
    }

private:
    std::mutex m_lock;
    std::deque<Frame> m_frames;
    std::array<int, 10> m_waitingCounts{};
    int m_windowFrames = 0;
    std::size_t m_fewestLeft = SIZE_MAX;
    int m_dropped = 0;
};

} // namespace

int wmain(int count, wchar_t* arguments[])
{
    const std::wstring api = count > 1 ? arguments[1] : L"";
    if (api != L"wave" && api != L"coreaudio")
    {
        std::wcerr << L"Usage: sound_loopback wave|coreaudio\n";
        return kUsage;
    }
    const SoundSystem sound = api == L"wave" ? GetWaveSoundSystem() : GetCoreAudioSoundSystem();
    const int microphone = IndexOf(sound.microphones, L"Microphone");
    const int speakers = IndexOf(sound.speakers, L"Speakers");
    if (microphone == kNoDevice || speakers == kNoDevice)
    {
        std::wcerr << L"There is no \"Microphone\" or no \"Speakers\"\n";
        return kFailure;
    }
    CLoop loop;
    const std::unique_ptr<ISoundStream> player =
        sound.speakers.Open(speakers, [&](Frame& frame) { loop.Wanted(frame); });
    const std::unique_ptr<ISoundStream> recorder =
        sound.microphones.Open(microphone, [&](Frame& frame) { loop.Recorded(frame); });
    if (!player || !recorder)
    {
        std::wcerr << L"The devices could not be opened\n";
        return kFailure;
    }
    std::wcout << L"looping" << std::endl;
    for (std::wstring line; std::getline(std::wcin, line);)
    {
    }
    std::wcout << loop.DescribeWaiting() << std::endl;
    return 0;
}
