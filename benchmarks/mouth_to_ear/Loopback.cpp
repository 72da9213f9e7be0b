// sound_loopback wave|coreaudio SECONDS: for so long, plays what the microphone "Microphone" records straight back to
// the speakers "Speakers", through the wave functions or the core audio API, with the buffers that the voice engine
// uses. Nothing is processed, coded or held back: a frame recorded is played at the speaker's next frame. What it
// takes from the line to the speakers is the least that a client of this machine can take through that API.
#include "foundation/Log.h"
#include "voice/SoundSystem.h"

#include <deque>
#include <iostream>
#include <mutex>

using namespace Voice;

namespace
{

constexpr int kUsage = 2;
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
        frame = m_frames.empty() ? Frame{} : m_frames.front();
        if (!m_frames.empty())
            m_frames.pop_front();
    }

private:
    std::mutex m_lock;
    std::deque<Frame> m_frames;
};

} // namespace

int wmain(int count, wchar_t* arguments[])
{
    const std::wstring api = count > 1 ? arguments[1] : L"";
    const int seconds = count > 2 ? _wtoi(arguments[2]) : 0;
    if ((api != L"wave" && api != L"coreaudio") || seconds <= 0)
    {
        std::wcerr << L"Usage: sound_loopback wave|coreaudio SECONDS\n";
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
    Sleep(static_cast<DWORD>(seconds) * 1000);
    return 0;
}
