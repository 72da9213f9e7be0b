// The sound devices through the core audio API: shared mode, each device served by a thread of its own that the
// audio engine wakes when a period of sound is ready or wanted, with a buffer of 20 ms. The device plays and records
// in the system's mix format; the engine's 16 kHz mono frames are converted to and from it here, with speexdsp's
// resampler, because Windows converts no format of a shared stream by itself before Windows 7.
//
// Everything is reached through COM at run time, so the program still loads where the API is missing (Windows XP).
#include "voice/CoreAudioDevices.h"

#include "foundation/Log.h"
#include "framework/Com.h"
#include "voice/DepthLog.h"
#include "voice/DeviceNames.h"
#include "voice/SampleFormat.h"
#include "voice/SpeakerFeed.h"

#include <audioclient.h>
#include <audiopolicy.h>
#include <endpointvolume.h>
#include <mmdeviceapi.h>
#include <mmreg.h>
#include <speex/speex_resampler.h>

#include <cmath>
#include <functional>
#include <future>
#include <mutex>
#include <thread>

namespace Voice
{
namespace
{

// In the API's unit of 100 ns.
constexpr REFERENCE_TIME kBufferDuration = 20 * 10000;
constexpr DWORD kWaitMs = 100;
constexpr float kFullScale = 32768.0f;
// The friendly name of an endpoint, "Speakers (High Definition Audio Device)".
constexpr PROPERTYKEY kFriendlyName{{0xa45c254e, 0xdf1c, 0x4efd, {0x80, 0x20, 0x67, 0xd1, 0x46, 0xa8, 0x50, 0xe0}}, 14};

const char* DirectionOf(EDataFlow flow)
{
    return flow == eCapture ? "recording" : "playing";
}

struct Endpoint
{
    std::wstring id;
    std::wstring name;
};

CComPtr<IMMDeviceEnumerator> CreateEnumerator()
{
    CComPtr<IMMDeviceEnumerator> enumerator;
    enumerator.CoCreateInstance(__uuidof(MMDeviceEnumerator));
    return enumerator;
}

std::optional<std::wstring> IdOf(IMMDevice* device)
{
    LPWSTR id = nullptr;
    if (FAILED(device->GetId(&id)))
        return std::nullopt;
    const CTaskMemory<wchar_t> owner(id);
    return std::wstring(id);
}

std::wstring NameOf(IMMDevice* device, std::size_t position)
{
    std::wstring name = L"Sound device " + std::to_wstring(position + 1);
    CComPtr<IPropertyStore> properties;
    if (FAILED(device->OpenPropertyStore(STGM_READ, properties.Put())))
        return name;
    PROPVARIANT value;
    PropVariantInit(&value);
    if (SUCCEEDED(properties->GetValue(kFriendlyName, &value)) && value.vt == VT_LPWSTR && value.pwszVal)
        name = value.pwszVal;
    // A string is the only kind of value that the friendly name has; it is freed as PropVariantClear would.
    if (value.vt == VT_LPWSTR)
        CoTaskMemFree(value.pwszVal);
    return name.substr(0, kLongestDeviceName);
}

// The active endpoints, the system's default for communication... first, as the wave functions list them, then the
// others in the order in which the system gives them. Named as the wave functions name them.
std::vector<Endpoint> ListEndpoints(EDataFlow flow, const EnumeratorSource& createEnumerator)
{
    const CComApartment com(COINIT_MULTITHREADED);
    const CComPtr<IMMDeviceEnumerator> enumerator = createEnumerator();
    CComPtr<IMMDeviceCollection> devices;
    if (!enumerator || FAILED(enumerator->EnumAudioEndpoints(flow, DEVICE_STATE_ACTIVE, devices.Put())))
        return {};
    std::optional<std::wstring> defaultId;
    CComPtr<IMMDevice> preferred;
    if (SUCCEEDED(enumerator->GetDefaultAudioEndpoint(flow, eConsole, preferred.Put())))
        defaultId = IdOf(preferred);
    UINT count = 0;
    devices->GetCount(&count);
    std::vector<Endpoint> endpoints;
    for (UINT index = 0; index < count; ++index)
    {
        CComPtr<IMMDevice> device;
        if (FAILED(devices->Item(index, device.Put())))
            continue;
        const std::optional<std::wstring> id = IdOf(device);
        if (!id)
            continue;
        Endpoint endpoint{*id, NameOf(device, endpoints.size())};
        if (id == defaultId)
            endpoints.insert(endpoints.begin(), std::move(endpoint));
        else
            endpoints.push_back(std::move(endpoint));
    }
    std::vector<std::wstring> names;
    for (const Endpoint& endpoint : endpoints)
        names.push_back(endpoint.name);
    names = MakeNamesUnique(std::move(names));
    for (std::size_t i = 0; i < endpoints.size(); ++i)
        endpoints[i].name = names[i];
    return endpoints;
}

CComPtr<IMMDevice> FindEndpoint(const std::wstring& id, const EnumeratorSource& createEnumerator)
{
    CComPtr<IMMDevice> device;
    if (const CComPtr<IMMDeviceEnumerator> enumerator = createEnumerator())
        enumerator->GetDevice(id.c_str(), device.Put());
    return device;
}

template <class Interface>
CComPtr<Interface> Activate(IMMDevice* device)
{
    CComPtr<Interface> object;
    if (device)
        device->Activate(__uuidof(Interface), CLSCTX_INPROC_SERVER, nullptr, object.PutVoid());
    return object;
}

// Mono sound from one rate to another; nothing is changed when the two are the same.
class CRateConverter
{
public:
    CRateConverter(int from, int to)
    {
        if (from != to)
        {
            m_resampler = speex_resampler_init(1, from, to, SPEEX_RESAMPLER_QUALITY_VOIP, nullptr);
            if (!m_resampler)
                throw std::runtime_error("no resampler");
            // The filter's first samples come before the sound: they are left out, and the sound starts at once.
            speex_resampler_skip_zeros(m_resampler);
        }
    }
    ~CRateConverter()
    {
        if (m_resampler)
            speex_resampler_destroy(m_resampler);
    }
    CRateConverter(const CRateConverter&) = delete;
    CRateConverter& operator=(const CRateConverter&) = delete;

    // Appends all of `in`, converted, to `out`.
    void Convert(std::span<const float> in, std::vector<float>& out)
    {
        if (!m_resampler)
        {
            out.insert(out.end(), in.begin(), in.end());
            return;
        }
        while (!in.empty())
        {
            const std::size_t at = out.size();
            out.resize(at + in.size() * 4 + 64);
            spx_uint32_t consumed = static_cast<spx_uint32_t>(in.size());
            spx_uint32_t produced = static_cast<spx_uint32_t>(out.size() - at);
            speex_resampler_process_float(m_resampler, 0, in.data(), &consumed, &out[at], &produced);
            out.resize(at + produced);
            in = in.subspan(consumed);
            if (consumed == 0 && produced == 0)
                break;
        }
    }

private:
    SpeexResamplerState* m_resampler = nullptr;
};

// Gives the thread the system's scheduling for sound, where the system has it (Vista and later), from the system's
// own folder.
class CSoundThreadCharacteristics
{
public:
    CSoundThreadCharacteristics()
    {
        wchar_t folder[MAX_PATH];
        const UINT length = GetSystemDirectoryW(folder, MAX_PATH);
        if (length == 0 || length >= MAX_PATH)
            return;
        m_module = CModuleHandle(LoadLibraryW((std::wstring(folder) + L"\\avrt.dll").c_str()));
        using Set = HANDLE(WINAPI*)(LPCWSTR, LPDWORD);
        if (const auto set = GetExport<Set>(m_module.Get(), "AvSetMmThreadCharacteristicsW"))
        {
            DWORD task = 0;
            m_task = set(L"Pro Audio", &task);
        }
    }
    ~CSoundThreadCharacteristics()
    {
        using Revert = BOOL(WINAPI*)(HANDLE);
        if (const auto revert = GetExport<Revert>(m_module.Get(), "AvRevertMmThreadCharacteristics"); revert && m_task)
            revert(m_task);
    }
    CSoundThreadCharacteristics(const CSoundThreadCharacteristics&) = delete;
    CSoundThreadCharacteristics& operator=(const CSoundThreadCharacteristics&) = delete;

private:
    CModuleHandle m_module;
    HANDLE m_task = nullptr;
};

// The performance counter, in the unit of the capture client's time stamps.
double Now100ns()
{
    LARGE_INTEGER now, frequency;
    QueryPerformanceCounter(&now);
    QueryPerformanceFrequency(&frequency);
    return static_cast<double>(now.QuadPart) * 1e7 / static_cast<double>(frequency.QuadPart);
}

std::optional<int> ToVolume(float level)
{
    return static_cast<int>(std::lround(std::clamp(level, 0.0f, 1.0f) * kMaxVolume));
}

float ToLevel(int volume)
{
    return static_cast<float>(volume) / kMaxVolume;
}

// How many frames a device at the rate plays between two calls, by the performance counter: what it plays of the
// silence that it was not given, which no padding shows.
class CPlayedClock
{
public:
    explicit CPlayedClock(int rate) : m_rate(rate), m_last(Now100ns()) {}

    UINT32 Since()
    {
        const double now = Now100ns();
        m_owed += (now - m_last) * m_rate / 1e7;
        m_last = now;
        const double whole = std::floor(m_owed);
        m_owed -= whole;
        return static_cast<UINT32>(std::min(whole, 1e9));
    }

private:
    const int m_rate;
    double m_last;
    double m_owed = 0;
};

class CCoreAudioStream : public ISoundStream
{
public:
    static std::unique_ptr<CCoreAudioStream> Open(EDataFlow flow, const Endpoint& endpoint,
                                                  ISoundDevices::FrameHandler handler,
                                                  const EnumeratorSource& createEnumerator)
    {
        auto stream = std::unique_ptr<CCoreAudioStream>(
            new CCoreAudioStream(flow, endpoint.id, std::move(handler), createEnumerator));
        std::promise<HRESULT> started;
        std::future<HRESULT> result = started.get_future();
        stream->m_thread = std::thread([&stream = *stream, &started] { stream.Run(started); });
        const HRESULT hr = result.get();
        if (SUCCEEDED(hr))
            return stream;
        LogWarning(L"The sound device %s could not be opened for %S (error 0x%08X)", endpoint.name, DirectionOf(flow),
                   static_cast<unsigned>(hr));
        return nullptr;
    }

    ~CCoreAudioStream() override
    {
        m_stopping = true;
        SetEvent(m_event);
        if (m_thread.joinable())
            m_thread.join();
    }

    // The microphone's volume is its endpoint's, as the mixer line of the wave functions is; the speaker's is the
    // program's own, as waveOutSetVolume sets it since Vista.
    std::optional<int> GetVolume() const override
    {
        float level = -1;
        OnStreamThread([&] {
            if (m_endpointVolume)
                m_endpointVolume->GetMasterVolumeLevelScalar(&level);
            else if (m_programVolume)
                m_programVolume->GetMasterVolume(&level);
        });
        return level < 0 ? std::nullopt : ToVolume(level);
    }

    bool SetVolume(int volume) override
    {
        HRESULT hr = E_NOINTERFACE;
        OnStreamThread([&] {
            if (m_endpointVolume)
                hr = m_endpointVolume->SetMasterVolumeLevelScalar(ToLevel(volume), nullptr);
            else if (m_programVolume)
                hr = m_programVolume->SetMasterVolume(ToLevel(volume), nullptr);
        });
        return SUCCEEDED(hr);
    }

    bool HasStopped() const override { return m_stopped; }

private:
    CCoreAudioStream(EDataFlow flow, std::wstring id, ISoundDevices::FrameHandler handler,
                     EnumeratorSource createEnumerator)
        : m_flow(flow), m_id(std::move(id)), m_handler(std::move(handler)),
          m_createEnumerator(std::move(createEnumerator)), m_event(CreateEventW(nullptr, FALSE, FALSE, nullptr)),
          m_requestEvent(CreateEventW(nullptr, FALSE, FALSE, nullptr)),
          m_requestDone(CreateEventW(nullptr, FALSE, FALSE, nullptr)),
          m_ended(CreateEventW(nullptr, TRUE, FALSE, nullptr)),
          m_depth(flow == eCapture ? L"The microphone's sound waited before the engine had it"
                                   : L"The speaker held sound not yet played")
    {
    }

    // Runs the call on the stream's thread, in whose apartment the device's objects live, and waits for it. Nothing
    // runs once the thread has ended.
    void OnStreamThread(const std::function<void()>& call) const
    {
        std::scoped_lock held(m_requestLock);
        m_request = &call;
        SetEvent(m_requestEvent);
        const HANDLE waits[] = {m_requestDone, m_ended};
        if (WaitForMultipleObjects(2, waits, FALSE, INFINITE) != WAIT_OBJECT_0)
            m_request = nullptr;
    }

    // Until the device has sound or wants it, or a while has passed; serves what the owner asks meanwhile.
    void Wait()
    {
        const HANDLE waits[] = {m_event, m_requestEvent};
        while (WaitForMultipleObjects(2, waits, FALSE, kWaitMs) == WAIT_OBJECT_0 + 1)
            ServeRequest();
    }

    void ServeRequest()
    {
        if (const std::function<void()>* call = m_request.exchange(nullptr))
        {
            (*call)();
            SetEvent(m_requestDone);
        }
    }

    void Run(std::promise<HRESULT>& started)
    {
        const CComApartment com(COINIT_MULTITHREADED);
        // A late period is heard as a click, or lost.
        const CSoundThreadCharacteristics scheduling;
        SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_TIME_CRITICAL);
        HRESULT hr = E_FAIL;
        try
        {
            hr = Start();
        }
        catch (const std::exception& error)
        {
            LogError(L"A sound device could not be started: %S", error.what());
        }
        if (FAILED(hr))
        {
            ReleaseDevice();
            SetEvent(m_ended);
        }
        started.set_value(hr);
        if (FAILED(hr))
            return;
        try
        {
            hr = m_flow == eCapture ? Record() : Play();
        }
        catch (const std::exception& error)
        {
            LogError(L"A sound device stopped: %S", error.what());
        }
        // A device that was unplugged, or whose format was changed, fails with AUDCLNT_E_DEVICE_INVALIDATED, and
        // serves no more: the owner opens it anew, or another.
        if (FAILED(hr) && !m_stopping)
            LogWarning(L"A sound device stopped %S (error 0x%08X)", DirectionOf(m_flow), static_cast<unsigned>(hr));
        if (!m_stopping)
            m_stopped = true;
        m_client->Stop();
        SetEvent(m_ended);
        m_request = nullptr;
        ReleaseDevice();
    }

    // In the thread's own apartment, where the objects were made.
    void ReleaseDevice()
    {
        m_capture.Reset();
        m_render.Reset();
        m_endpointVolume.Reset();
        m_programVolume.Reset();
        m_clock.Reset();
        m_client.Reset();
    }

    HRESULT Start()
    {
        const CComPtr<IMMDevice> device = FindEndpoint(m_id, m_createEnumerator);
        if (!device)
            return E_NOTFOUND;
        m_client = Activate<IAudioClient>(device);
        if (!m_client)
            return E_NOINTERFACE;
        WAVEFORMATEX* mixFormat = nullptr;
        HRESULT hr = m_client->GetMixFormat(&mixFormat);
        if (FAILED(hr))
            return hr;
        const CTaskMemory<WAVEFORMATEX> formatOwner(mixFormat);
        const std::optional<SampleFormat> format = SampleFormat::Of(*mixFormat);
        if (!format)
            return AUDCLNT_E_UNSUPPORTED_FORMAT;
        m_format = *format;
        if (FAILED(hr = m_client->Initialize(AUDCLNT_SHAREMODE_SHARED, AUDCLNT_STREAMFLAGS_EVENTCALLBACK,
                                             kBufferDuration, 0, mixFormat, nullptr)) ||
            FAILED(hr = m_client->SetEventHandle(m_event)) || FAILED(hr = m_client->GetBufferSize(&m_bufferFrames)))
            return hr;
        if (m_flow == eCapture)
        {
            m_converter = std::make_unique<CRateConverter>(m_format.rate, kSampleRate);
            hr = m_client->GetService(__uuidof(IAudioCaptureClient), m_capture.PutVoid());
            m_endpointVolume = Activate<IAudioEndpointVolume>(device);
        }
        else
        {
            m_converter = std::make_unique<CRateConverter>(kSampleRate, m_format.rate);
            hr = m_client->GetService(__uuidof(IAudioRenderClient), m_render.PutVoid());
            m_client->GetService(__uuidof(ISimpleAudioVolume), m_programVolume.PutVoid());
            m_client->GetService(__uuidof(IAudioClock), m_clock.PutVoid());
            if (m_clock && FAILED(m_clock->GetFrequency(&m_clockFrequency)))
                m_clock.Reset();
            // The buffer starts empty; the engine's first sound comes with the period in which it is there.
        }
        if (FAILED(hr))
            return hr;
        return m_client->Start();
    }

    HRESULT Record()
    {
        std::vector<float> mono;
        std::vector<float> converted;
        while (!m_stopping)
        {
            Wait();
            UINT32 waiting = 0;
            HRESULT hr;
            while (!m_stopping && SUCCEEDED(hr = m_capture->GetNextPacketSize(&waiting)) && waiting > 0)
            {
                BYTE* data = nullptr;
                UINT32 frames = 0;
                DWORD flags = 0;
                UINT64 recordedAt = 0;
                if (FAILED(hr = m_capture->GetBuffer(&data, &frames, &flags, nullptr, &recordedAt)))
                    return hr;
                if (recordedAt)
                    m_depth.Add((Now100ns() - static_cast<double>(recordedAt)) / 1e4 +
                                1000.0 * converted.size() / kSampleRate);
                mono.assign(frames, 0.0f);
                if (!(flags & AUDCLNT_BUFFERFLAGS_SILENT))
                    for (UINT32 frame = 0; frame < frames; ++frame)
                        mono[frame] = MixDown(data + frame * m_format.blockAlign);
                m_capture->ReleaseBuffer(frames);
                m_converter->Convert(mono, converted);
                PassRecorded(converted);
            }
            if (FAILED(hr))
                return hr;
        }
        return S_OK;
    }

    float MixDown(const BYTE* frame) const
    {
        float sum = 0;
        for (int channel = 0; channel < m_format.channels; ++channel)
            sum += m_format.Read(frame + channel * m_format.bytesPerSample);
        return sum / m_format.channels;
    }

    // Hands over the whole frames of `samples`, and keeps the rest for the next time.
    void PassRecorded(std::vector<float>& samples)
    {
        std::size_t used = 0;
        for (; used + kFrameSamples <= samples.size(); used += kFrameSamples)
        {
            Frame frame;
            std::transform(samples.begin() + used, samples.begin() + used + kFrameSamples, frame.begin(), [](float s) {
                return static_cast<std::int16_t>(std::clamp(std::lround(s * kFullScale), -32768L, 32767L));
            });
            Call(frame);
        }
        samples.erase(samples.begin(), samples.begin() + used);
    }

    HRESULT Play()
    {
        std::array<float, kFrameSamples> engineSound;
        CPlayedClock played(m_format.rate);
        CSpeakerFeed feed([&](std::vector<float>& samples) {
            Frame frame{};
            Call(frame);
            std::transform(frame.begin(), frame.end(), engineSound.begin(),
                           [](std::int16_t s) { return s / kFullScale; });
            m_converter->Convert(engineSound, samples);
        });
        while (!m_stopping)
        {
            Wait();
            if (m_stopping)
                break;
            UINT32 padding = 0;
            HRESULT hr = m_client->GetCurrentPadding(&padding);
            if (FAILED(hr))
                return hr;
            const std::span<const float> sound = feed.Take(padding, m_bufferFrames, played.Since());
            if (sound.empty())
                continue;
            const UINT32 wanted = static_cast<UINT32>(sound.size());
            BYTE* data = nullptr;
            if (FAILED(hr = m_render->GetBuffer(wanted, &data)))
                return hr;
            for (UINT32 frame = 0; frame < wanted; ++frame)
                for (int channel = 0; channel < m_format.channels; ++channel)
                    m_format.Write(data + frame * m_format.blockAlign + channel * m_format.bytesPerSample,
                                   sound[frame]);
            if (FAILED(hr = m_render->ReleaseBuffer(wanted, 0)))
                return hr;
            m_held.Wrote(wanted);
            UINT64 played = 0;
            if (m_clock && SUCCEEDED(m_clock->GetPosition(&played, nullptr)))
                m_depth.Add(1000.0 * m_held.At(static_cast<double>(played) * m_format.rate / m_clockFrequency) /
                            m_format.rate);
        }
        return S_OK;
    }

    void Call(Frame& frame)
    {
        m_depth.CountFrame();
        try
        {
            m_handler(frame);
        }
        catch (const std::exception& error)
        {
            LogError(L"A sound frame was lost: %S", error.what());
        }
    }

    const EDataFlow m_flow;
    const std::wstring m_id;
    const ISoundDevices::FrameHandler m_handler;
    const EnumeratorSource m_createEnumerator;
    CHandle m_event;
    std::atomic<bool> m_stopping = false;
    std::atomic<bool> m_stopped = false;
    // One request of the owner's thread at a time.
    mutable std::mutex m_requestLock;
    mutable std::atomic<const std::function<void()>*> m_request = nullptr;
    CHandle m_requestEvent;
    CHandle m_requestDone;
    // Set when the thread no longer serves requests.
    CHandle m_ended;
    // The stream's thread's alone.
    CComPtr<IAudioClient> m_client;
    CComPtr<IAudioCaptureClient> m_capture;
    CComPtr<IAudioRenderClient> m_render;
    CComPtr<IAudioEndpointVolume> m_endpointVolume;
    CComPtr<ISimpleAudioVolume> m_programVolume;
    CComPtr<IAudioClock> m_clock;
    UINT64 m_clockFrequency = 0;
    // What the speaker was handed and has not played.
    CPlayedDepth m_held;
    CDepthLog m_depth;
    SampleFormat m_format;
    UINT32 m_bufferFrames = 0;
    std::unique_ptr<CRateConverter> m_converter;
    std::thread m_thread;
};

// Counts what the system tells of its endpoints: one that came, went or changed its state, and a new default. The
// system calls on threads of its own.
class CEndpointCounter : public IMMNotificationClient
{
public:
    unsigned Get(EDataFlow flow) const { return flow == eCapture ? m_recording : m_playing; }

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** object) override
    {
        if (!object)
            return E_POINTER;
        if (id != __uuidof(IUnknown) && id != __uuidof(IMMNotificationClient))
        {
            *object = nullptr;
            return E_NOINTERFACE;
        }
        *object = static_cast<IMMNotificationClient*>(this);
        return S_OK;
    }
    // Owned by the watch, which unregisters it before it goes.
    ULONG STDMETHODCALLTYPE AddRef() override { return 1; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }

    HRESULT STDMETHODCALLTYPE OnDeviceStateChanged(LPCWSTR, DWORD) override { return CountBoth(); }
    HRESULT STDMETHODCALLTYPE OnDeviceAdded(LPCWSTR) override { return CountBoth(); }
    HRESULT STDMETHODCALLTYPE OnDeviceRemoved(LPCWSTR) override { return CountBoth(); }
    HRESULT STDMETHODCALLTYPE OnDefaultDeviceChanged(EDataFlow flow, ERole role, LPCWSTR) override
    {
        // The list puts the default of eConsole first.
        if (role != eConsole)
            return S_OK;
        if (flow == eCapture || flow == eAll)
            ++m_recording;
        if (flow == eRender || flow == eAll)
            ++m_playing;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE OnPropertyValueChanged(LPCWSTR, const PROPERTYKEY) override { return S_OK; }

private:
    // The notice names an endpoint, not its direction, which would take another call of the system's.
    HRESULT CountBoth()
    {
        ++m_recording;
        ++m_playing;
        return S_OK;
    }

    std::atomic<unsigned> m_recording = 0;
    std::atomic<unsigned> m_playing = 0;
};

// Keeps the counter registered, from a thread of its own in the multithreaded apartment, where the enumerator lives
// for as long as the registration.
class CEndpointWatch
{
public:
    explicit CEndpointWatch(EnumeratorSource createEnumerator)
        : m_createEnumerator(std::move(createEnumerator)), m_stop(CreateEventW(nullptr, TRUE, FALSE, nullptr))
    {
        m_thread = std::thread([this] { Run(); });
    }
    ~CEndpointWatch()
    {
        SetEvent(m_stop);
        if (m_thread.joinable())
            m_thread.join();
    }
    CEndpointWatch(const CEndpointWatch&) = delete;
    CEndpointWatch& operator=(const CEndpointWatch&) = delete;

    unsigned Get(EDataFlow flow) const { return m_counter.Get(flow); }

private:
    void Run()
    {
        const CComApartment com(COINIT_MULTITHREADED);
        const CComPtr<IMMDeviceEnumerator> enumerator = m_createEnumerator();
        const HRESULT hr =
            enumerator ? enumerator->RegisterEndpointNotificationCallback(&m_counter) : REGDB_E_CLASSNOTREG;
        if (FAILED(hr))
            LogNotice(L"The system does not tell of sound devices that come and go (error 0x%08X)",
                      static_cast<unsigned>(hr));
        WaitForSingleObject(m_stop, INFINITE);
        if (SUCCEEDED(hr))
            enumerator->UnregisterEndpointNotificationCallback(&m_counter);
    }

    const EnumeratorSource m_createEnumerator;
    CEndpointCounter m_counter;
    CHandle m_stop;
    std::thread m_thread;
};

class CCoreAudioDevices : public ISoundDevices
{
public:
    CCoreAudioDevices(EDataFlow flow, EnumeratorSource createEnumerator)
        : m_flow(flow), m_createEnumerator(std::move(createEnumerator))
    {
    }

    // The watch starts at the first question, not when the program loads.
    unsigned GetChangeCount() const override
    {
        std::call_once(m_watchMade, [this] { m_watch = std::make_unique<CEndpointWatch>(m_createEnumerator); });
        return m_watch->Get(m_flow);
    }

    std::vector<std::wstring> GetNames() const override
    {
        std::vector<std::wstring> names;
        for (const Endpoint& endpoint : ListEndpoints(m_flow, m_createEnumerator))
            names.push_back(endpoint.name);
        return names;
    }

    std::unique_ptr<ISoundStream> Open(int index, FrameHandler handler) override
    {
        const std::vector<Endpoint> endpoints = ListEndpoints(m_flow, m_createEnumerator);
        if (index < 0 || index >= std::ssize(endpoints))
        {
            LogWarning(L"There is no sound device %d for %S", index, DirectionOf(m_flow));
            return nullptr;
        }
        return CCoreAudioStream::Open(m_flow, endpoints[index], std::move(handler), m_createEnumerator);
    }

private:
    const EDataFlow m_flow;
    const EnumeratorSource m_createEnumerator;
    mutable std::once_flag m_watchMade;
    mutable std::unique_ptr<CEndpointWatch> m_watch;
};

} // namespace

std::unique_ptr<ISoundDevices> MakeCoreAudioDevices(EDataFlow flow, EnumeratorSource createEnumerator)
{
    return std::make_unique<CCoreAudioDevices>(flow, std::move(createEnumerator));
}

SoundSystem GetCoreAudioSoundSystem()
{
    static CCoreAudioDevices microphones(eCapture, CreateEnumerator);
    static CCoreAudioDevices speakers(eRender, CreateEnumerator);
    return {microphones, speakers};
}

bool HasCoreAudio()
{
    const CComApartment com(COINIT_MULTITHREADED);
    return CreateEnumerator() != nullptr;
}

SoundSystem GetSoundSystem(const WindowsVersion& windows)
{
    if (IsWindowsVistaOrLater(windows) && HasCoreAudio())
    {
        LogNotice(L"Voice goes through the core audio API");
        return GetCoreAudioSoundSystem();
    }
    LogNotice(IsWindowsVistaOrLater(windows)
                  ? L"Voice goes through waveIn and waveOut: the core audio API is missing"
                  : L"Voice goes through waveIn and waveOut, as Windows has no core audio API");
    return GetWaveSoundSystem();
}

} // namespace Voice
