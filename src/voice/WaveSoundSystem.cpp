// The sound devices through waveIn and waveOut: mono 16-bit sound at the engine's rate, in buffers of one frame, each
// device served by a thread of its own that waits for the driver's event.
#include "voice/SoundSystem.h"

#include "voice/DepthLog.h"
#include "voice/DeviceNames.h"

#include "foundation/Log.h"
#include "framework/Handles.h"

#include <mmsystem.h>

#include <thread>

namespace Voice
{
namespace
{

// Enough to ride out a late thread, few enough to keep the delay small.
constexpr int kRecordingBuffers = 10;
// At 10 ms a buffer, six of them keep up to 60 ms of sound queued ahead of the speaker.
constexpr int kPlayoutBuffers = 6;
// The longest that a stream's thread sleeps before it looks at its stop flags again, even if the
// driver never signals.
constexpr DWORD kWaitMs = 100;
// waveOut holds a volume of 16 bits for each of the two stereo sides.
constexpr DWORD kFullVolume = 0xFFFF;
constexpr int kBytesPerSample = 2;

WAVEFORMATEX EngineFormat()
{
    WAVEFORMATEX format{};
    format.wFormatTag = WAVE_FORMAT_PCM;
    format.nChannels = 1;
    format.nSamplesPerSec = kSampleRate;
    format.wBitsPerSample = 8 * kBytesPerSample;
    // For PCM these two must agree with the fields above: one channel of 2 bytes makes blocks of
    // 2, and 16000 blocks make 32000 bytes a second.
    format.nBlockAlign = kBytesPerSample;
    format.nAvgBytesPerSec = kSampleRate * kBytesPerSample;
    return format;
}

// What differs between waveIn and waveOut.
struct WaveIn
{
    using Handle = HWAVEIN;
    static constexpr int kBuffers = kRecordingBuffers;
    static constexpr bool kRecording = true;
    static UINT Count() { return waveInGetNumDevs(); }
    static std::optional<std::wstring> Name(UINT index)
    {
        WAVEINCAPSW caps{};
        if (waveInGetDevCapsW(index, &caps, sizeof caps) != MMSYSERR_NOERROR)
            return std::nullopt;
        return caps.szPname;
    }
    static MMRESULT Open(Handle* handle, UINT index, HANDLE event)
    {
        const WAVEFORMATEX format = EngineFormat();
        // With CALLBACK_EVENT the driver sets the event whenever it has finished a buffer, so no
        // code of ours runs in a driver callback.
        return waveInOpen(handle, index, &format, reinterpret_cast<DWORD_PTR>(event), 0, CALLBACK_EVENT);
    }
    static MMRESULT Prepare(Handle h, WAVEHDR* header) { return waveInPrepareHeader(h, header, sizeof *header); }
    static MMRESULT Unprepare(Handle h, WAVEHDR* header) { return waveInUnprepareHeader(h, header, sizeof *header); }
    static MMRESULT Queue(Handle h, WAVEHDR* header) { return waveInAddBuffer(h, header, sizeof *header); }
    static MMRESULT Start(Handle h) { return waveInStart(h); }
    static void Reset(Handle h) { waveInReset(h); }
    static void Close(Handle h) { waveInClose(h); }
    static MMRESULT Position(Handle h, MMTIME* time) { return waveInGetPosition(h, time, sizeof *time); }
    static constexpr const wchar_t* kDepth = L"The microphone's sound waited before the engine had it";
};

// It has the same member names as WaveIn, because CWaveStream and CWaveDevices reach the API only
// through their template parameter. A member that they use must exist in both.
struct WaveOut
{
    using Handle = HWAVEOUT;
    static constexpr int kBuffers = kPlayoutBuffers;
    static constexpr bool kRecording = false;
    static UINT Count() { return waveOutGetNumDevs(); }
    static std::optional<std::wstring> Name(UINT index)
    {
        WAVEOUTCAPSW caps{};
        if (waveOutGetDevCapsW(index, &caps, sizeof caps) != MMSYSERR_NOERROR)
            return std::nullopt;
        return caps.szPname;
    }
    static MMRESULT Open(Handle* handle, UINT index, HANDLE event)
    {
        const WAVEFORMATEX format = EngineFormat();
        return waveOutOpen(handle, index, &format, reinterpret_cast<DWORD_PTR>(event), 0, CALLBACK_EVENT);
    }
    static MMRESULT Prepare(Handle h, WAVEHDR* header) { return waveOutPrepareHeader(h, header, sizeof *header); }
    static MMRESULT Unprepare(Handle h, WAVEHDR* header) { return waveOutUnprepareHeader(h, header, sizeof *header); }
    static MMRESULT Queue(Handle h, WAVEHDR* header) { return waveOutWrite(h, header, sizeof *header); }
    // Nothing to start: waveOut begins to play with the first buffer written to it.
    static MMRESULT Start(Handle) { return MMSYSERR_NOERROR; }
    static void Reset(Handle h) { waveOutReset(h); }
    static void Close(Handle h) { waveOutClose(h); }
    static MMRESULT Position(Handle h, MMTIME* time) { return waveOutGetPosition(h, time, sizeof *time); }
    static constexpr const wchar_t* kDepth = L"The speaker held sound not yet played";
};

// The volume of a recording device is its mixer line's.
class CMixerVolume
{
public:
    // Looks up the volume control once, so that Get and Set need only its id and bounds. Any
    // failure on the way leaves m_control empty, and then both report failure instead of touching
    // a mixer.
    explicit CMixerVolume(HWAVEIN device)
    {
        // The mixer is found through the open recording handle rather than by an index, since
        // mixers and wave devices are numbered separately.
        if (mixerOpen(&m_mixer, static_cast<UINT>(reinterpret_cast<UINT_PTR>(device)), 0, 0, MIXER_OBJECTF_HWAVEIN) !=
            MMSYSERR_NOERROR)
        {
            m_mixer = nullptr;
            return;
        }
        MIXERLINEW line{};
        line.cbStruct = sizeof line;
        line.dwComponentType = MIXERLINE_COMPONENTTYPE_DST_WAVEIN;
        MIXERCONTROLW control{};
        MIXERLINECONTROLSW controls{};
        controls.cbStruct = sizeof controls;
        controls.dwControlType = MIXERCONTROL_CONTROLTYPE_VOLUME;
        controls.cControls = 1;
        controls.cbmxctrl = sizeof control;
        controls.pamxctrl = &control;
        const HMIXEROBJ mixer = reinterpret_cast<HMIXEROBJ>(m_mixer);
        if (mixerGetLineInfoW(mixer, &line, MIXER_GETLINEINFOF_COMPONENTTYPE) != MMSYSERR_NOERROR)
            return;
        controls.dwLineID = line.dwLineID;
        if (mixerGetLineControlsW(mixer, &controls, MIXER_GETLINECONTROLSF_ONEBYTYPE) != MMSYSERR_NOERROR)
            return;
        m_control = control.dwControlID;
        m_minimum = control.Bounds.dwMinimum;
        m_maximum = control.Bounds.dwMaximum;
    }
    ~CMixerVolume()
    {
        if (m_mixer)
            mixerClose(m_mixer);
    }
    CMixerVolume(const CMixerVolume&) = delete;
    CMixerVolume& operator=(const CMixerVolume&) = delete;

    std::optional<int> Get() const
    {
        MIXERCONTROLDETAILS_UNSIGNED value{};
        // Equal bounds would divide by zero below, and reversed ones would wrap around as unsigned
        // numbers.
        if (!Transfer(value, false) || m_maximum <= m_minimum)
            return std::nullopt;
        // Maps the control's own range to 0 to 255, rounding down. The product is taken in 64 bits
        // because the bounds may use all of a DWORD.
        return static_cast<int>((value.dwValue - m_minimum) * std::uint64_t{kMaxVolume} / (m_maximum - m_minimum));
    }

    // Expects a volume from 0 to 255. Both directions round down, so a coarse control may read
    // back lower: with bounds 0 to 100, 128 is stored as 50, which Get returns as 127.
    bool Set(int volume)
    {
        MIXERCONTROLDETAILS_UNSIGNED value{};
        value.dwValue = m_minimum + static_cast<DWORD>(volume * std::uint64_t{m_maximum - m_minimum} / kMaxVolume);
        return Transfer(value, true);
    }

private:
    // Reads or writes the control's one value; the flag picks the direction, and value is input or
    // output accordingly.
    bool Transfer(MIXERCONTROLDETAILS_UNSIGNED& value, bool set) const
    {
        if (!m_control)
            return false;
        MIXERCONTROLDETAILS details{};
        details.cbStruct = sizeof details;
        details.dwControlID = *m_control;
        // One channel means that the control is treated as uniform, so a single value stands for
        // all its channels.
        details.cChannels = 1;
        details.cbDetails = sizeof value;
        details.paDetails = &value;
        const HMIXEROBJ mixer = reinterpret_cast<HMIXEROBJ>(m_mixer);
        return (set ? mixerSetControlDetails(mixer, &details, MIXER_SETCONTROLDETAILSF_VALUE)
                    : mixerGetControlDetails(mixer, &details, MIXER_GETCONTROLDETAILSF_VALUE)) == MMSYSERR_NOERROR;
    }

    HMIXER m_mixer = nullptr;
    std::optional<DWORD> m_control;
    DWORD m_minimum = 0;
    DWORD m_maximum = 0;
};

// One open device with its ring of buffers and the thread that serves it. Run waits for finished
// buffers and Pass exchanges each with the engine and queues it again. The owner's side and the
// thread share the two atomic flags: m_stopping asks the thread to end, m_stopped says that the
// device failed.
template <class Wave>
class CWaveStream : public ISoundStream
{
public:
    static std::unique_ptr<CWaveStream> Open(int index, ISoundDevices::FrameHandler handler)
    {
        // A stream whose Start fails halfway is destroyed on return, and its destructor undoes
        // just the steps that were done.
        auto stream = std::unique_ptr<CWaveStream>(new CWaveStream(std::move(handler)));
        const MMRESULT result = stream->Start(static_cast<UINT>(index));
        if (result == MMSYSERR_NOERROR)
            return stream;
        LogWarning(L"The sound device %d could not be opened for %s (error %u)", index,
                   Wave::kRecording ? L"recording" : L"playing", result);
        return nullptr;
    }

    // Also runs after a failed Start, when there may be no device, no thread, or only some
    // prepared buffers. It waits for a handler call in progress, so the handler must neither
    // destroy the stream nor wait for a lock that the destroying thread holds.
    ~CWaveStream() override
    {
        // Set before Reset, which marks the queued buffers as done: Run's loops then end instead
        // of taking them for finished frames.
        m_stopping = true;
        if (m_device)
            Wave::Reset(m_device);
        // Wakes the thread at once, rather than after the rest of its 100 ms wait.
        SetEvent(m_event);
        if (m_thread.joinable())
            m_thread.join();
        if (!m_device)
            return;
        // The driver must have let go of a header before it is unprepared, and headers must be
        // unprepared before the device is closed; hence this comes after Reset and the join.
        for (Buffer& buffer : m_buffers)
            if (buffer.header.dwFlags & WHDR_PREPARED)
                Wave::Unprepare(m_device, &buffer.header);
        Wave::Close(m_device);
    }

    std::optional<int> GetVolume() const override
    {
        if constexpr (Wave::kRecording)
            return m_mixer ? m_mixer->Get() : std::nullopt;
        else
        {
            DWORD volume = 0;
            if (waveOutGetVolume(m_device, &volume) != MMSYSERR_NOERROR)
                return std::nullopt;
            // Only the low word, the left side, is read; SetVolume gives both sides the same
            // value.
            return static_cast<int>(LOWORD(volume) * kMaxVolume / kFullVolume);
        }
    }

    bool SetVolume(int volume) override
    {
        if constexpr (Wave::kRecording)
            return m_mixer && m_mixer->Set(volume);
        else
        {
            // As 65535 is 257 times 255, nothing is lost in rounding: 128 becomes 32896, and
            // GetVolume turns that back into 128.
            const DWORD channel = static_cast<DWORD>(volume) * kFullVolume / kMaxVolume;
            return waveOutSetVolume(m_device, MAKELONG(channel, channel)) == MMSYSERR_NOERROR;
        }
    }

    // Once true it stays true, as the thread has given up the device; to go on, a new stream must
    // be opened.
    bool HasStopped() const override { return m_stopped; }

private:
    // The header points into the frame beside it and the driver keeps the header's address, so a
    // Buffer must stay where it is from Prepare to Unprepare.
    struct Buffer
    {
        Frame frame{};
        WAVEHDR header{};
    };

    // The event resets itself when a wait ends, and starts unset.
    explicit CWaveStream(ISoundDevices::FrameHandler handler)
        : m_handler(std::move(handler)), m_event(CreateEventW(nullptr, FALSE, FALSE, nullptr))
    {
    }

    MMRESULT Start(UINT index)
    {
        MMRESULT result = Wave::Open(&m_device, index, m_event);
        if (result != MMSYSERR_NOERROR)
        {
            // The destructor takes a null handle to mean that there is nothing to reset or close.
            m_device = nullptr;
            return result;
        }
        if constexpr (Wave::kRecording)
            m_mixer = std::make_unique<CMixerVolume>(m_device);
        for (Buffer& buffer : m_buffers)
        {
            buffer.header.lpData = reinterpret_cast<LPSTR>(buffer.frame.data());
            buffer.header.dwBufferLength = sizeof buffer.frame;
            if ((result = Wave::Prepare(m_device, &buffer.header)) != MMSYSERR_NOERROR)
                return result;
            // A recording device is given its buffers now; a playing one gets them filled, by the thread.
            if (Wave::kRecording && (result = Wave::Queue(m_device, &buffer.header)) != MMSYSERR_NOERROR)
                return result;
        }
        if ((result = Wave::Start(m_device)) != MMSYSERR_NOERROR)
            return result;
        // Last, when all that the thread uses is in place. Frames recorded before it runs are not
        // missed, since their buffers keep WHDR_DONE.
        m_thread = std::thread([this] { Run(); });
        return MMSYSERR_NOERROR;
    }

    void Run()
    {
        // A late frame is heard as a click, or lost.
        SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_TIME_CRITICAL);
        // Fills and queues all the buffers before the first wait; with nothing queued, the driver
        // would have nothing to hand back.
        if constexpr (!Wave::kRecording)
            for (Buffer& buffer : m_buffers)
                Pass(buffer);
        // Both kinds queue their buffers from index 0 up, and Pass queues each again at the end,
        // so the ring's order is also the driver's.
        std::size_t next = 0;
        while (!m_stopping && !m_stopped)
        {
            // The result does not matter, because the flags below decide. Several finished buffers
            // may leave just one signal, which is why the inner loop takes all that are done.
            WaitForSingleObject(m_event, kWaitMs);
            // The driver hands buffers back in the order in which they were queued.
            while (!m_stopping && !m_stopped && (m_buffers[next].header.dwFlags & WHDR_DONE))
            {
                Pass(m_buffers[next]);
                next = (next + 1) % m_buffers.size();
            }
        }
    }

    void Pass(Buffer& buffer)
    {
        // Run would otherwise take the buffer again before the driver has finished with it.
        // WHDR_PREPARED stays, for Queue and for the destructor.
        buffer.header.dwFlags &= ~WHDR_DONE;
        try
        {
            // The handler reads a recorded frame or fills one to be played. A recorded buffer
            // counts only with all its 320 bytes; a shorter one is queued again unheard.
            if (!Wave::kRecording || buffer.header.dwBytesRecorded == sizeof buffer.frame)
                m_handler(buffer.frame);
        }
        catch (const std::exception& error)
        {
            // An exception that left the thread would end the program. The buffer is still queued,
            // when playing with whatever it holds by then, so the ring keeps its order.
            LogError(L"A sound frame was lost: %S", error.what());
        }
        buffer.header.dwBytesRecorded = 0;
        // A device that was unplugged takes no more buffers, and hands none back.
        if (const MMRESULT result = Wave::Queue(m_device, &buffer.header); result != MMSYSERR_NOERROR && !m_stopping)
        {
            // Reached only outside teardown, when a refused buffer means that the device itself
            // has failed.
            LogWarning(L"A sound device stopped %s (error %u)", Wave::kRecording ? L"recording" : L"playing", result);
            m_stopped = true;
            return;
        }
        m_passed += kFrameSamples;
        m_depth.CountFrame();
        MMTIME position{};
        position.wType = TIME_SAMPLES;
        // A driver that cannot count in samples answers in another unit and says so in wType; such
        // a position is not used.
        if (Wave::Position(m_device, &position) == MMSYSERR_NOERROR && position.wType == TIME_SAMPLES)
        {
            // Recorded and not yet handed over; handed over for playing and not yet played.
            const double samples = Wave::kRecording ? static_cast<double>(position.u.sample) - m_passed
                                                    : static_cast<double>(m_passed) - position.u.sample;
            // In milliseconds: 960 samples queued and not yet played are 60 ms.
            m_depth.Add(samples * 1000 / kSampleRate);
        }
    }

    const ISoundDevices::FrameHandler m_handler;
    CHandle m_event;
    typename Wave::Handle m_device = nullptr;
    // Stays null for a speaker, whose volume waveOut sets itself.
    std::unique_ptr<CMixerVolume> m_mixer;
    std::array<Buffer, Wave::kBuffers> m_buffers;
    // Samples recorded and handed to the engine, or taken from it and queued for playing.
    std::uint64_t m_passed = 0;
    // Like m_passed, used by the stream's thread alone while it runs, so neither needs a lock.
    CDepthLog m_depth{Wave::kDepth};
    std::atomic<bool> m_stopping = false;
    std::atomic<bool> m_stopped = false;
    std::thread m_thread;
};

template <class Wave>
class CWaveDevices : public ISoundDevices
{
public:
    // Each index gets an entry, even if the driver gives no name for it, so that places in the
    // list match the indexes that Open takes. A nameless device at index 2 is called "Sound device
    // 3".
    std::vector<std::wstring> GetNames() const override
    {
        std::vector<std::wstring> names;
        const UINT count = Wave::Count();
        for (UINT index = 0; index < count; ++index)
            names.push_back(Wave::Name(index).value_or(L"Sound device " + std::to_wstring(index + 1)));
        return MakeNamesUnique(std::move(names));
    }

    std::unique_ptr<ISoundStream> Open(int index, FrameHandler handler) override
    {
        return CWaveStream<Wave>::Open(index, std::move(handler));
    }
};

} // namespace

// The two objects are made on the first call, live until the program ends and hold no state of
// their own, so every call can hand out the same pair.
SoundSystem GetWaveSoundSystem()
{
    static CWaveDevices<WaveIn> microphones;
    static CWaveDevices<WaveOut> speakers;
    return {microphones, speakers};
}

} // namespace Voice
