// The devices through the core audio API, on a stand-in for the API's objects that fails as the API documents: once a
// device is unplugged or its format is changed, every call of its audio client answers AUDCLNT_E_DEVICE_INVALIDATED,
// and only a client activated anew works again; the system tells of devices that come and go through the client
// registered for its notices.
#include "support/LogCapture.h"
#include "support/Waiting.h"
#include "voice/CoreAudioDevices.h"
#include "voice/SoundDevice.h"

#include <audioclient.h>
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <mutex>

namespace Voice
{
namespace
{

// Three frames of 10 ms. As GetCurrentPadding() reports nothing queued, a player finds all 30 ms
// free each time it looks.
constexpr UINT32 kBufferFrames = 3 * kFrameSamples;

// The stand-ins belong to the test, which outlives the streams: their counts of references are not kept.
template <class Interface>
class CStandIn : public Interface
{
public:
    // Answers for IUnknown and the one interface it stands in for. Anything else gets a null
    // pointer and E_NOINTERFACE, as COM requires, so code that asks for a newer version of the
    // interface is refused.
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** object) override
    {
        if (id != __uuidof(IUnknown) && id != __uuidof(Interface))
        {
            *object = nullptr;
            return E_NOINTERFACE;
        }
        *object = static_cast<Interface*>(this);
        return S_OK;
    }
    // A constant count means that Release() never deletes. That is what lets a CComPtr hold an
    // object which is a plain member of the fixture or is owned by a unique_ptr.
    ULONG STDMETHODCALLTYPE AddRef() override { return 1; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
};

// A shared-mode client of a 16 kHz mono device, whose buffer the engine's sound goes into or comes from.
class CAudioClient : public CStandIn<IAudioClient>
{
public:
    // There is no way back: a client once invalidated stays so, and sound passes again only
    // through a new one from CDevice::Activate().
    void Invalidate() { m_invalidated = true; }

    // Takes any mode, length and format without looking at them, so the tests say nothing about
    // the arguments passed here.
    HRESULT STDMETHODCALLTYPE Initialize(AUDCLNT_SHAREMODE, DWORD, REFERENCE_TIME, REFERENCE_TIME, const WAVEFORMATEX*,
                                         LPCGUID) override
    {
        return Check();
    }
    HRESULT STDMETHODCALLTYPE GetBufferSize(UINT32* frames) override
    {
        *frames = kBufferFrames;
        return Check();
    }
    HRESULT STDMETHODCALLTYPE GetStreamLatency(REFERENCE_TIME*) override { return E_NOTIMPL; }
    // Nothing is ever left to play, so a render stream can write at every look without waiting for
    // real time to pass.
    HRESULT STDMETHODCALLTYPE GetCurrentPadding(UINT32* padding) override
    {
        *padding = 0;
        return Check();
    }
    HRESULT STDMETHODCALLTYPE IsFormatSupported(AUDCLNT_SHAREMODE, const WAVEFORMATEX*, WAVEFORMATEX**) override
    {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE GetMixFormat(WAVEFORMATEX** format) override
    {
        // The caller frees the format with CoTaskMemFree, so it must come from the matching
        // allocator. It is 16-bit mono: 2 bytes a frame, hence twice the sample rate in bytes a
        // second.
        auto* mix = static_cast<WAVEFORMATEX*>(CoTaskMemAlloc(sizeof(WAVEFORMATEX)));
        *mix = {WAVE_FORMAT_PCM, 1, kSampleRate, kSampleRate * 2, 2, 16, 0};
        *format = mix;
        return Check();
    }
    HRESULT STDMETHODCALLTYPE GetDevicePeriod(REFERENCE_TIME*, REFERENCE_TIME*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Start() override { return Check(); }
    HRESULT STDMETHODCALLTYPE Stop() override { return Check(); }
    HRESULT STDMETHODCALLTYPE Reset() override { return Check(); }
    HRESULT STDMETHODCALLTYPE SetEventHandle(HANDLE) override { return Check(); }
    // The services are members of the client and live as long as it does. An interface that is not
    // offered answers E_NOINTERFACE even after the client was invalidated, since that is settled
    // before Check().
    HRESULT STDMETHODCALLTYPE GetService(REFIID id, void** service) override
    {
        *service = nullptr;
        if (id == __uuidof(IAudioRenderClient))
            *service = static_cast<IAudioRenderClient*>(&m_render);
        else if (id == __uuidof(IAudioCaptureClient))
            *service = static_cast<IAudioCaptureClient*>(&m_capture);
        return *service ? Check() : E_NOINTERFACE;
    }

private:
    // The one place that turns the flag into an answer, shared with the render and capture
    // services, so that a client and its services fail together. The calls that answer E_NOTIMPL
    // do so in either state.
    HRESULT Check() const { return m_invalidated ? AUDCLNT_E_DEVICE_INVALIDATED : S_OK; }

    class CRender : public CStandIn<IAudioRenderClient>
    {
    public:
        explicit CRender(CAudioClient& client) : m_client(client) {}
        HRESULT STDMETHODCALLTYPE GetBuffer(UINT32 frames, BYTE** data) override
        {
            // Two bytes for each 16-bit mono frame, so 160 frames take 320 bytes. The pointer
            // holds until the next GetBuffer(), which may move the buffer; what is written there
            // is not kept for checking.
            m_buffer.assign(frames * 2, 0);
            *data = m_buffer.data();
            return m_client.Check();
        }
        HRESULT STDMETHODCALLTYPE ReleaseBuffer(UINT32, DWORD) override { return m_client.Check(); }

    private:
        CAudioClient& m_client;
        std::vector<BYTE> m_buffer;
    };

    // A period of sound is waiting at every other look.
    class CCapture : public CStandIn<IAudioCaptureClient>
    {
    public:
        explicit CCapture(CAudioClient& client) : m_client(client) {}
        // Hands out the same 10 ms of zeros each time, with no flag that marks them as silence.
        // The two positions are optional for the caller, hence the null checks.
        HRESULT STDMETHODCALLTYPE GetBuffer(BYTE** data, UINT32* frames, DWORD* flags, UINT64* position,
                                            UINT64* recordedAt) override
        {
            *data = m_buffer.data();
            *frames = kFrameSamples;
            *flags = 0;
            if (position)
                *position = 0;
            if (recordedAt)
                *recordedAt = 0;
            return m_client.Check();
        }
        HRESULT STDMETHODCALLTYPE ReleaseBuffer(UINT32) override { return m_client.Check(); }
        // The flag flips at each call: 160 frames, then 0, then 160 again. The zero ends a loop
        // that reads until nothing is waiting; a constant 160 would keep it going until the client
        // is invalidated.
        HRESULT STDMETHODCALLTYPE GetNextPacketSize(UINT32* frames) override
        {
            *frames = (m_waiting = !m_waiting) ? kFrameSamples : 0;
            return m_client.Check();
        }

    private:
        CAudioClient& m_client;
        std::array<BYTE, kFrameSamples * 2> m_buffer{};
        bool m_waiting = false;
    };

    // Atomic, as the test sets it while a stream may be calling the client from its own thread.
    std::atomic<bool> m_invalidated = false;
    // Both services are handed the client while it is still being constructed, which works because
    // they just store the reference.
    CRender m_render{*this};
    CCapture m_capture{*this};
};

class CDevice : public CStandIn<IMMDevice>
{
public:
    explicit CDevice(std::wstring id) : m_id(std::move(id)) {}

    // As the system's settings change the format: the clients made so far fail from now on.
    void Invalidate()
    {
        // Activate() may add a client from another thread while the test walks the list.
        std::scoped_lock held(m_lock);
        for (const auto& client : m_clients)
            client->Invalidate();
    }

    HRESULT STDMETHODCALLTYPE Activate(REFIID id, DWORD, PROPVARIANT*, void** object) override
    {
        *object = nullptr;
        if (id != __uuidof(IAudioClient))
            return E_NOINTERFACE;
        // Each activation makes a fresh, working client, even after Invalidate(); this is how
        // opening the device anew recovers.
        std::scoped_lock held(m_lock);
        *object = static_cast<IAudioClient*>(m_clients.emplace_back(std::make_unique<CAudioClient>()).get());
        return S_OK;
    }
    // No property can be read from this device, its name included, yet Refresh() has to succeed
    // with it in the tests below.
    HRESULT STDMETHODCALLTYPE OpenPropertyStore(DWORD, IPropertyStore**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetId(LPWSTR* id) override
    {
        // Room for the terminating zero too: the headset's id has 26 characters, so 27 are copied.
        const std::size_t bytes = (m_id.size() + 1) * sizeof(wchar_t);
        *id = static_cast<LPWSTR>(CoTaskMemAlloc(bytes));
        std::copy_n(m_id.c_str(), m_id.size() + 1, *id);
        return S_OK;
    }
    // Active even while unplugged; being unplugged shows in the enumerator's answers alone.
    HRESULT STDMETHODCALLTYPE GetState(DWORD* state) override
    {
        *state = DEVICE_STATE_ACTIVE;
        return S_OK;
    }

    const std::wstring& Id() const { return m_id; }

private:
    const std::wstring m_id;
    std::mutex m_lock;
    // Clients are kept until the device goes, because streams hold plain pointers to them that no
    // reference count protects. Held through unique_ptr, they stay at their address when the
    // vector grows.
    std::vector<std::unique_ptr<CAudioClient>> m_clients;
};

// One device, which may be unplugged and plugged back in.
class CEnumerator : public CStandIn<IMMDeviceEnumerator>
{
public:
    // Changes what later lookups answer, and nothing else: running streams go on and no notice is
    // sent, so a test that unplugs the device must also invalidate its clients.
    void SetPlugged(bool plugged) { m_plugged = plugged; }
    IMMNotificationClient* GetNotificationClient() const { return m_notices; }
    CDevice& Device() { return m_device; }

    // The direction and the state mask are ignored, so the same device serves as speaker and
    // microphone. The collection is no snapshot: its count follows the plugged state at each call.
    HRESULT STDMETHODCALLTYPE EnumAudioEndpoints(EDataFlow, DWORD, IMMDeviceCollection** devices) override
    {
        *devices = &m_collection;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetDefaultAudioEndpoint(EDataFlow, ERole, IMMDevice** device) override
    {
        *device = m_plugged ? &m_device : nullptr;
        return m_plugged ? S_OK : E_NOTFOUND;
    }
    HRESULT STDMETHODCALLTYPE GetDevice(LPCWSTR id, IMMDevice** device) override
    {
        // Compares the text of the ids, not the pointers, as one side is a std::wstring.
        const bool found = m_plugged && id == m_device.Id();
        *device = found ? &m_device : nullptr;
        return found ? S_OK : E_NOTFOUND;
    }
    // Holds a single client; a later registration replaces the earlier one.
    HRESULT STDMETHODCALLTYPE RegisterEndpointNotificationCallback(IMMNotificationClient* client) override
    {
        m_notices = client;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE UnregisterEndpointNotificationCallback(IMMNotificationClient* client) override
    {
        // Clears the entry only if it is still this client's, so a late unregistration cannot drop
        // a newer one.
        m_notices.compare_exchange_strong(client, nullptr);
        return S_OK;
    }

private:
    class CCollection : public CStandIn<IMMDeviceCollection>
    {
    public:
        explicit CCollection(CEnumerator& enumerator) : m_enumerator(enumerator) {}
        HRESULT STDMETHODCALLTYPE GetCount(UINT* count) override
        {
            *count = m_enumerator.m_plugged ? 1 : 0;
            return S_OK;
        }
        HRESULT STDMETHODCALLTYPE Item(UINT index, IMMDevice** device) override
        {
            // Goes by the current count, so index 0 is refused as well while the device is
            // unplugged.
            UINT count = 0;
            GetCount(&count);
            *device = index < count ? &m_enumerator.m_device : nullptr;
            return *device ? S_OK : E_INVALIDARG;
        }

    private:
        CEnumerator& m_enumerator;
    };

    std::atomic<bool> m_plugged = true;
    CDevice m_device{L"{0.0.0.00000000}.{headset}"};
    CCollection m_collection{*this};
    std::atomic<IMMNotificationClient*> m_notices = nullptr;
};

// What differs between the two runs of each test: the direction of the sound and the line the log
// must hold once the stream has ended.
struct Direction
{
    EDataFlow flow;
    const wchar_t* stopped;
};

class CoreAudioDevices : public testing::TestWithParam<Direction>
{
protected:
    CoreAudioDevices()
        : devices(MakeCoreAudioDevices(GetParam().flow, [this] { return CComPtr<IMMDeviceEnumerator>(&enumerator); }))
    {
    }

    // Waits for frames to pass through the device, which the handler counts.
    bool Passes()
    {
        // Asks for at least three more frames, so one that was already under way when the count
        // was read is not enough.
        const int before = frames;
        return WaitUntil([&] { return frames > before + 2; });
    }

    // The order of these members matters. They are destroyed from the last to the first, so the
    // device goes before the counter its handler writes to, and the enumerator outlasts everything
    // that calls it.
    CEnumerator enumerator;
    std::unique_ptr<ISoundDevices> devices;
    std::atomic<int> frames = 0;
    CSoundDevice device{*devices, [this](Frame& frame) {
                            frame.fill(1000);
                            ++frames;
                        }};
};

// A format changed in the system's settings, and a device unplugged and plugged back in: the stream says that it
// stopped, and the device opened anew passes sound again once it is there.
TEST_P(CoreAudioDevices, AStreamThatTheDeviceEndedSaysSoAndTheDeviceOpensAnew)
{
    const CLogCapture log;
    ASSERT_TRUE(device.Refresh());
    device.Select(0);
    ASSERT_TRUE(device.Open());
    ASSERT_TRUE(Passes());
    // Checked while the stream runs, so that the change seen after Invalidate() can be put down to
    // it.
    EXPECT_FALSE(device.HasChanged());

    enumerator.Device().Invalidate();
    // The stream learns of the failure at its next call to the client, hence the wait.
    EXPECT_TRUE(WaitUntil([&] { return device.HasStopped(); }));
    EXPECT_TRUE(device.HasChanged());
    EXPECT_TRUE(log.Contains(GetParam().stopped)) << "the error is logged";
    // Opens without a new Refresh() or Select(): the device is still listed, and the earlier
    // selection must hold.
    ASSERT_TRUE(device.Open());
    EXPECT_TRUE(Passes());

    // Invalidating ends the running stream; unplugging then keeps the device from being found
    // again.
    enumerator.Device().Invalidate();
    enumerator.SetPlugged(false);
    EXPECT_TRUE(WaitUntil([&] { return device.HasStopped(); }));
    EXPECT_FALSE(device.Refresh()) << "no device is left";
    EXPECT_FALSE(device.Open());
    enumerator.SetPlugged(true);
    ASSERT_TRUE(device.Refresh());
    device.Select(0);
    ASSERT_TRUE(device.Open());
    EXPECT_TRUE(Passes());
}

// The system's notices of devices that came, went or changed, and of a new default of the device's direction, count
// as changes; a new default of the other direction, or of another role, does not.
TEST_P(CoreAudioDevices, CountsTheSystemsNoticesOfChanges)
{
    // Later counts are compared with this one, as the count need not start at zero.
    const unsigned first = devices->GetChangeCount();
    // Registration may come some time after the devices were made. The assertion also keeps the
    // next line from dereferencing null.
    ASSERT_TRUE(WaitUntil([&] { return enumerator.GetNotificationClient() != nullptr; }));
    IMMNotificationClient& notices = *enumerator.GetNotificationClient();
    const EDataFlow other = GetParam().flow == eRender ? eCapture : eRender;
    // An id that the enumerator does not know, so a notice must count without the device being
    // found.
    const LPCWSTR id = L"{0.0.0.00000000}.{bluetooth}";
    const struct
    {
        const char* notice;
        std::function<void()> tell;
        unsigned counted;
    } cases[] = {
        {"added", [&] { notices.OnDeviceAdded(id); }, 1},
        {"removed", [&] { notices.OnDeviceRemoved(id); }, 1},
        {"state", [&] { notices.OnDeviceStateChanged(id, DEVICE_STATE_UNPLUGGED); }, 1},
        {"default", [&] { notices.OnDefaultDeviceChanged(GetParam().flow, eConsole, id); }, 1},
        {"other's default", [&] { notices.OnDefaultDeviceChanged(other, eConsole, id); }, 0},
        {"communications default", [&] { notices.OnDefaultDeviceChanged(GetParam().flow, eCommunications, id); }, 0},
    };
    // Runs on through the cases: the four that count lead to first + 4, and the last two must
    // leave it there. The count is read right after each notice with no wait, so it must have
    // risen by the time the notice returns.
    unsigned expected = first;
    for (const auto& each : cases)
    {
        each.tell();
        expected += each.counted;
        EXPECT_EQ(devices->GetChangeCount(), expected) << each.notice;
    }
}

INSTANTIATE_TEST_SUITE_P(Directions, CoreAudioDevices,
                         testing::Values(Direction{eRender, L"A sound device stopped playing (error 0x88890004)"},
                                         Direction{eCapture, L"A sound device stopped recording (error 0x88890004)"}),
                         [](const testing::TestParamInfo<Direction>& info) {
                             return info.param.flow == eRender ? "Speaker" : "Microphone";
                         });

} // namespace
} // namespace Voice
