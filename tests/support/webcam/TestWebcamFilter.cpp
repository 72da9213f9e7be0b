/*
 * Implements a DirectShow source whose one output pin paints RGB24 frames and pushes them
 * downstream. Connecting the pin settles a format and an allocator with the receiver; pausing the
 * filter then commits the allocator and starts the pin's thread, and running it lets that thread
 * deliver. Stopping signals the thread, decommits the allocator and joins the thread. The factory,
 * its filters and their pins share one TestWebcamState, which holds the settings and the counters.
 * References to the pin are counted on the filter, so the two live and die together.
 */
#include "support/webcam/TestWebcamFilter.h"

#include <cstring>

namespace CorvaneTests
{

namespace
{

constexpr wchar_t kPinName[] = L"Capture";
// REFERENCE_TIME counts units of 100 ns.
constexpr REFERENCE_TIME kUnitsPerSecond = 10'000'000;
constexpr long kBuffers = 3;

// Rows are padded to whole 32-bit words: a width of 5 needs 15 bytes and gets 16, while a width of
// 160 needs exactly 480, so that 160 by 120 takes 57,600 bytes.
LONG GetImageSize(SIZE size)
{
    return ((size.cx * 24 + 31) / 32) * 4 * size.cy;
}

// Hands out one pin, or the media types of the webcam's sizes.
template <class Interface, class Item>
class CEnumerator : public Interface
{
public:
    using Make = Item (*)(const void* owner, ULONG index);

    // The owner is a bare pointer that is not counted, so it must outlive the enumerator and its
    // clones. The first reference belongs to whoever created the enumerator.
    CEnumerator(ULONG count, Make make, const void* owner, ULONG position = 0)
        : m_count(count), m_make(make), m_owner(owner), m_position(position)
    {
    }
    virtual ~CEnumerator() = default;

    STDMETHODIMP QueryInterface(REFIID id, void** object) override
    {
        if (id == IID_IUnknown || id == __uuidof(Interface))
        {
            *object = static_cast<Interface*>(this);
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return ++m_references; }
    STDMETHODIMP_(ULONG) Release() override
    {
        // The new count is kept in a local, since the member no longer exists after the delete.
        const ULONG left = --m_references;
        if (!left)
            delete this;
        return left;
    }
    STDMETHODIMP Next(ULONG wanted, Item* items, ULONG* fetched) override
    {
        ULONG given = 0;
        // Each item is made anew and belongs to the caller. With four sizes and the position at 2,
        // a request for three gives two items and S_FALSE.
        while (given < wanted && m_position < m_count)
            items[given++] = m_make(m_owner, m_position++);
        if (fetched)
            *fetched = given;
        return given == wanted ? S_OK : S_FALSE;
    }
    STDMETHODIMP Skip(ULONG count) override
    {
        m_position = std::min(m_count, m_position + count);
        return m_position < m_count ? S_OK : S_FALSE;
    }
    STDMETHODIMP Reset() override
    {
        m_position = 0;
        return S_OK;
    }
    // The copy carries on from the current position, and the two move independently afterwards.
    STDMETHODIMP Clone(Interface** copy) override
    {
        *copy = new CEnumerator(m_count, m_make, m_owner, m_position);
        return S_OK;
    }

private:
    std::atomic<ULONG> m_references{1};
    ULONG m_count;
    Make m_make;
    const void* m_owner;
    ULONG m_position;
};

} // namespace

void PaintPattern(BYTE* pixels, int width, int height, unsigned frame)
{
    const int stride = ((width * 24 + 31) / 32) * 4;
    // The bar starts again at the left after crossing the picture: at a width of 160, frame 39
    // puts it at 156 and frame 40 at 0. At 156 only 4 of its 16 columns fit, and the rest are cut
    // off, not wrapped.
    const int barLeft = static_cast<int>((frame * kBarStep) % static_cast<unsigned>(width));
    for (int row = 0; row < height; ++row)
    {
        // Steps by the padded stride, not by width * 3, or the rows would slant at widths that
        // need padding.
        BYTE* pixel = pixels + row * stride;
        const bool upperHalf = row >= height / 2; // bottom-up
        for (int x = 0; x < width; ++x, pixel += 3)
        {
            const bool onBar = x >= barLeft && x < barLeft + kBarWidth;
            // The bytes of a pixel go blue, green, red. The bar takes precedence over both halves,
            // so its pixels are pure green.
            pixel[0] = !onBar && !upperHalf ? kPatternLevel : 0;
            pixel[1] = onBar ? kPatternLevel : 0;
            pixel[2] = !onBar && upperHalf ? kPatternLevel : 0;
        }
    }
}

CTestWebcamPin::CTestWebcamPin(CTestWebcamFilter& filter, std::shared_ptr<TestWebcamState> state)
    : m_filter(filter), m_state(std::move(state))
{
    // The first size listed is the format until SetFormat picks another. An empty list makes at()
    // throw here.
    m_format.Adopt(MakeMediaType(m_state->settings.sizes.at(0), m_state->settings.framesPerSecond));
}

STDMETHODIMP CTestWebcamPin::QueryInterface(REFIID id, void** object)
{
    // Each interface has to be returned through its own base, as the three have separate vtables.
    // IUnknown is answered as IPin, which gives the pin an identity of its own although it shares
    // the filter's count.
    if (id == IID_IUnknown || id == IID_IPin)
        *object = static_cast<IPin*>(this);
    else if (id == IID_IAMStreamConfig)
        *object = static_cast<IAMStreamConfig*>(this);
    else if (id == IID_IKsPropertySet)
        *object = static_cast<IKsPropertySet*>(this);
    else
    {
        *object = nullptr;
        return E_NOINTERFACE;
    }
    AddRef();
    return S_OK;
}

STDMETHODIMP_(ULONG) CTestWebcamPin::AddRef()
{
    // The pin is a member of the filter, so a reference to it must keep the whole filter alive.
    return m_filter.AddRef();
}

STDMETHODIMP_(ULONG) CTestWebcamPin::Release()
{
    // The last release destroys the filter and this pin with it, so no member may be touched
    // afterwards.
    return m_filter.Release();
}

AM_MEDIA_TYPE* CTestWebcamPin::MakeMediaType(SIZE size, int framesPerSecond)
{
    // The type and its format block both come from the COM task allocator, because the receiver of
    // a media type frees them with CoTaskMemFree.
    auto* type = static_cast<AM_MEDIA_TYPE*>(CoTaskMemAlloc(sizeof(AM_MEDIA_TYPE)));
    *type = {};
    auto* format = static_cast<VIDEOINFOHEADER*>(CoTaskMemAlloc(sizeof(VIDEOINFOHEADER)));
    *format = {};
    // Integer division: 30 frames a second give 333,333 units.
    format->AvgTimePerFrame = kUnitsPerSecond / framesPerSecond;
    format->bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    format->bmiHeader.biWidth = size.cx;
    // A positive height marks the picture as bottom-up, which is how PaintPattern fills it.
    format->bmiHeader.biHeight = size.cy;
    format->bmiHeader.biPlanes = 1;
    format->bmiHeader.biBitCount = 24;
    format->bmiHeader.biCompression = BI_RGB;
    format->bmiHeader.biSizeImage = GetImageSize(size);
    type->majortype = MEDIATYPE_Video;
    type->subtype = MEDIASUBTYPE_RGB24;
    type->bFixedSizeSamples = TRUE;
    // Connect sizes the allocator's buffers from this value.
    type->lSampleSize = format->bmiHeader.biSizeImage;
    type->formattype = FORMAT_VideoInfo;
    type->cbFormat = sizeof(VIDEOINFOHEADER);
    type->pbFormat = reinterpret_cast<BYTE*>(format);
    return type;
}

bool CTestWebcamPin::IsOffered(const AM_MEDIA_TYPE& type) const
{
    // The format block may be read as a VIDEOINFOHEADER only after its type, length and pointer
    // have been checked.
    if (type.majortype != MEDIATYPE_Video || type.subtype != MEDIASUBTYPE_RGB24 ||
        type.formattype != FORMAT_VideoInfo || type.cbFormat < sizeof(VIDEOINFOHEADER) || !type.pbFormat)
        return false;
    const BITMAPINFOHEADER& header = reinterpret_cast<const VIDEOINFOHEADER*>(type.pbFormat)->bmiHeader;
    // Size and bit depth must match exactly; the frame rate is not compared. A top-down picture
    // has a negative height and so matches none of the default sizes.
    return std::ranges::any_of(m_state->settings.sizes, [&](SIZE size) {
        return size.cx == header.biWidth && size.cy == header.biHeight && header.biBitCount == 24;
    });
}

// Proposes m_format to the receiver, agrees on an allocator, and records the connection only once
// every step has succeeded.
STDMETHODIMP CTestWebcamPin::Connect(IPin* receiver, const AM_MEDIA_TYPE* type)
{
    const std::lock_guard lock(m_lock);
    if (!receiver)
        return E_POINTER;
    if (m_connected)
        return VFW_E_ALREADY_CONNECTED;
    // The simulated refusal comes before the receiver is approached, so there is nothing to undo.
    if (m_state->settings.fault == WebcamFault::RefuseConnection)
        return VFW_E_NO_ACCEPTABLE_TYPES;
    // GUID_NULL in a partial media type means "anything", so such a field passes.
    if (type && type->majortype != GUID_NULL && type->majortype != MEDIATYPE_Video)
        return VFW_E_TYPE_NOT_ACCEPTED;
    if (type && type->subtype != GUID_NULL && type->subtype != MEDIASUBTYPE_RGB24)
        return VFW_E_TYPE_NOT_ACCEPTED;

    // Once this succeeds the receiver regards itself as connected, so any later failure has to
    // disconnect it again.
    HRESULT result = receiver->ReceiveConnection(this, m_format.Get());
    if (FAILED(result))
        return result;
    CComPtr<IMemInputPin> input = CComPtr<IPin>(receiver).As<IMemInputPin>();
    // The receiver's own allocator is preferred; the standard memory allocator is created only
    // where it gives none.
    CComPtr<IMemAllocator> allocator;
    if (!input)
        result = E_NOINTERFACE;
    else if (FAILED(input->GetAllocator(allocator.Put())))
        result = allocator.CoCreateInstance(CLSID_MemoryAllocator, IID_IMemAllocator);
    // Three buffers of one whole frame each, with an alignment of 1 and no prefix: 57,600 bytes
    // each at 160 by 120.
    ALLOCATOR_PROPERTIES wanted{kBuffers, static_cast<long>(m_format->lSampleSize), 1, 0};
    ALLOCATOR_PROPERTIES actual{};
    if (SUCCEEDED(result))
        result = allocator->SetProperties(&wanted, &actual);
    // FALSE tells the receiver that the samples are not read-only.
    if (SUCCEEDED(result))
        result = input->NotifyAllocator(allocator, FALSE);
    if (FAILED(result))
    {
        receiver->Disconnect();
        return result;
    }
    // Set only now, so that a failed attempt leaves the pin unconnected and StartStreaming finds
    // no allocator to work with.
    m_connected = receiver;
    m_input = input;
    m_allocator = allocator;
    return S_OK;
}

STDMETHODIMP CTestWebcamPin::Disconnect()
{
    const std::lock_guard lock(m_lock);
    if (!m_connected)
        return S_FALSE;
    // The format stays, so the next connection proposes it again unless SetFormat changes it
    // first.
    m_connected.Reset();
    m_input.Reset();
    m_allocator.Reset();
    return S_OK;
}

STDMETHODIMP CTestWebcamPin::ConnectedTo(IPin** pin)
{
    const std::lock_guard lock(m_lock);
    *pin = m_connected;
    // The null has already been stored for the caller at this point.
    if (!*pin)
        return VFW_E_NOT_CONNECTED;
    (*pin)->AddRef();
    return S_OK;
}

STDMETHODIMP CTestWebcamPin::ConnectionMediaType(AM_MEDIA_TYPE* type)
{
    const std::lock_guard lock(m_lock);
    if (!m_connected)
        return VFW_E_NOT_CONNECTED;
    *type = *m_format.Get();
    // The structure copy still points at the pin's own format block. The caller gets a block of
    // its own, so that freeing it leaves m_format intact.
    type->pbFormat = static_cast<BYTE*>(CoTaskMemAlloc(type->cbFormat));
    std::memcpy(type->pbFormat, m_format->pbFormat, type->cbFormat);
    if (type->pUnk)
        type->pUnk->AddRef();
    return S_OK;
}

STDMETHODIMP CTestWebcamPin::QueryPinInfo(PIN_INFO* info)
{
    info->pFilter = &m_filter;
    // The filter is handed out counted, and the caller releases it.
    m_filter.AddRef();
    info->dir = PINDIR_OUTPUT;
    wcscpy_s(info->achName, kPinName);
    return S_OK;
}

STDMETHODIMP CTestWebcamPin::QueryDirection(PIN_DIRECTION* direction)
{
    *direction = PINDIR_OUTPUT;
    return S_OK;
}

STDMETHODIMP CTestWebcamPin::QueryId(LPWSTR* id)
{
    *id = static_cast<LPWSTR>(CoTaskMemAlloc(sizeof(kPinName)));
    // sizeof counts bytes and includes the terminator: 16 for the seven letters. FindPin
    // recognises the pin by this same text.
    std::memcpy(*id, kPinName, sizeof(kPinName));
    return S_OK;
}

STDMETHODIMP CTestWebcamPin::QueryAccept(const AM_MEDIA_TYPE* type)
{
    // A type that is not offered, or a null one, is answered with S_FALSE, which is a success
    // code: callers must compare with S_OK.
    return type && IsOffered(*type) ? S_OK : S_FALSE;
}

STDMETHODIMP CTestWebcamPin::EnumMediaTypes(IEnumMediaTypes** types)
{
    // Captures nothing, because only then does a lambda convert to the plain function pointer that
    // CEnumerator takes; the state reaches it as the owner.
    const auto make = [](const void* owner, ULONG index) {
        const auto& state = *static_cast<const TestWebcamState*>(owner);
        return MakeMediaType(state.settings.sizes.at(index), state.settings.framesPerSecond);
    };
    *types = new CEnumerator<IEnumMediaTypes, AM_MEDIA_TYPE*>(static_cast<ULONG>(m_state->settings.sizes.size()), make,
                                                              m_state.get());
    return S_OK;
}

STDMETHODIMP CTestWebcamPin::SetFormat(AM_MEDIA_TYPE* type)
{
    const std::lock_guard lock(m_lock);
    if (!type || !IsOffered(*type))
        return VFW_E_INVALIDMEDIATYPE;
    // The buffers were sized for the current format in Connect, so another can be set only after
    // Disconnect.
    if (m_connected)
        return VFW_E_ALREADY_CONNECTED;
    m_format.CopyFrom(*type);
    return S_OK;
}

STDMETHODIMP CTestWebcamPin::GetFormat(AM_MEDIA_TYPE** type)
{
    const std::lock_guard lock(m_lock);
    // Only the size is taken from m_format. The frame rate comes from the settings, whatever
    // interval SetFormat was given.
    const auto* header = reinterpret_cast<const VIDEOINFOHEADER*>(m_format->pbFormat);
    *type = MakeMediaType({header->bmiHeader.biWidth, header->bmiHeader.biHeight}, m_state->settings.framesPerSecond);
    return S_OK;
}

STDMETHODIMP CTestWebcamPin::GetNumberOfCapabilities(int* count, int* size)
{
    *count = static_cast<int>(m_state->settings.sizes.size());
    *size = sizeof(VIDEO_STREAM_CONFIG_CAPS);
    return S_OK;
}

STDMETHODIMP CTestWebcamPin::GetStreamCaps(int index, AM_MEDIA_TYPE** type, BYTE* capabilities)
{
    // An index past the end gives S_FALSE, not a failure, so a loop over the capabilities has to
    // test for S_OK.
    if (index < 0 || index >= static_cast<int>(m_state->settings.sizes.size()))
        return S_FALSE;
    const SIZE size = m_state->settings.sizes[index];
    *type = MakeMediaType(size, m_state->settings.framesPerSecond);
    // The caller's buffer must have the size that GetNumberOfCapabilities reports.
    auto& caps = *reinterpret_cast<VIDEO_STREAM_CONFIG_CAPS*>(capabilities);
    caps = {};
    caps.guid = FORMAT_VideoInfo;
    // Smallest and largest are equal, as are the intervals below: each capability is one fixed
    // size at one rate.
    caps.InputSize = caps.MinOutputSize = caps.MaxOutputSize = size;
    caps.MinFrameInterval = caps.MaxFrameInterval = kUnitsPerSecond / m_state->settings.framesPerSecond;
    return S_OK;
}

STDMETHODIMP CTestWebcamPin::Get(REFGUID set, DWORD id, void*, DWORD, void* data, DWORD size, DWORD* returned)
{
    // The category is how a capture graph builder recognises a capture pin among a filter's
    // outputs.
    if (set != AMPROPSETID_Pin || id != AMPROPERTY_PIN_CATEGORY)
        return E_PROP_ID_UNSUPPORTED;
    if (returned)
        *returned = sizeof(GUID);
    // Without a buffer the call only tells the size that is needed.
    if (!data)
        return S_OK;
    if (size < sizeof(GUID))
        return E_UNEXPECTED;
    *static_cast<GUID*>(data) = PIN_CATEGORY_CAPTURE;
    return S_OK;
}

STDMETHODIMP CTestWebcamPin::QuerySupported(REFGUID set, DWORD id, DWORD* support)
{
    if (set != AMPROPSETID_Pin || id != AMPROPERTY_PIN_CATEGORY)
        return E_PROP_ID_UNSUPPORTED;
    if (support)
        *support = KSPROPERTY_SUPPORT_GET;
    return S_OK;
}

HRESULT CTestWebcamPin::StartStreaming()
{
    const std::lock_guard lock(m_lock);
    // An unconnected pin has nothing to send, and a thread that was not joined yet is kept. Both
    // count as success, so that pausing a running filter goes on with the same thread.
    if (!m_allocator || m_thread.joinable())
        return S_OK;
    // Comes before the thread starts, since GetBuffer fails on an allocator that is not committed.
    const HRESULT result = m_allocator->Commit();
    if (FAILED(result))
        return result;
    // The flag and the event still hold the last stop. Left set, the flag would end the new thread
    // at once, and the event would cut every wait short.
    m_stop = false;
    ResetEvent(m_wake);
    m_thread = std::thread(&CTestWebcamPin::Stream, this);
    return S_OK;
}

void CTestWebcamPin::StopStreaming()
{
    // Set before the event, so that a thread woken by the event finds the flag and does not go
    // round again.
    m_stop = true;
    SetEvent(m_wake);
    // Makes a GetBuffer that is waiting for a free buffer return with a failure; otherwise the
    // join below could wait for ever.
    if (m_allocator)
        m_allocator->Decommit();
    // Stop and the destructor both come here, and the second call finds no thread to join.
    if (m_thread.joinable())
        m_thread.join();
}

void CTestWebcamPin::Stream()
{
    // COM is initialised per thread, and this one calls the allocator, the samples and the
    // receiver.
    CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    // Counts the thread for as long as it lives, so a paused webcam also reports that it is
    // streaming.
    ++m_state->streaming;
    const auto* header = reinterpret_cast<const VIDEOINFOHEADER*>(m_format->pbFormat);
    const int width = header->bmiHeader.biWidth;
    const int height = header->bmiHeader.biHeight;
    // 30 frames a second give a wait of 33 ms. Painting and delivering come on top, so the real
    // rate is somewhat lower.
    const DWORD intervalMs = 1000 / static_cast<DWORD>(m_state->settings.framesPerSecond);
    unsigned frame = 0;
    while (!m_stop)
    {
        // While paused the thread looks again once per interval. It sends nothing and the pattern
        // does not advance.
        if (!m_filter.IsRunning())
        {
            WaitForSingleObject(m_wake, intervalMs);
            continue;
        }
        CComPtr<IMediaSample> sample;
        // Decommitting the allocator ends the thread this way when it is stopped between the
        // loop's test and this call.
        if (FAILED(m_allocator->GetBuffer(sample.Put(), nullptr, nullptr, 0)) || !sample)
            break;
        BYTE* pixels = nullptr;
        sample->GetPointer(&pixels);
        // The number grows even when the receiver refuses the frame, so the bar's position follows
        // the frames painted, not framesDelivered.
        PaintPattern(pixels, width, height, frame++);
        sample->SetActualDataLength(GetImageSize({width, height}));
        sample->SetSyncPoint(TRUE);
        // The samples carry no time stamps; the wait below is what paces them.
        if (SUCCEEDED(m_input->Receive(sample)))
            ++m_state->framesDelivered;
        // Returned before the wait, or the buffer would be missing from the allocator's pool for
        // the whole interval.
        sample.Reset();
        WaitForSingleObject(m_wake, intervalMs);
    }
    --m_state->streaming;
    CoUninitialize();
}

// The pin receives a filter that is still under construction, so its constructor may store the
// reference but not use it.
CTestWebcamFilter::CTestWebcamFilter(REFCLSID classId, std::shared_ptr<TestWebcamState> state)
    : m_classId(classId), m_state(state), m_pin(*this, state)
{
}

CTestWebcamFilter::~CTestWebcamFilter()
{
    // The thread uses both the filter and the pin, so it must have ended before their members are
    // destroyed.
    m_pin.StopStreaming();
}

STDMETHODIMP CTestWebcamFilter::QueryInterface(REFIID id, void** object)
{
    if (id == IID_IUnknown || id == IID_IBaseFilter || id == IID_IMediaFilter || id == IID_IPersist)
    {
        *object = static_cast<IBaseFilter*>(this);
        AddRef();
        return S_OK;
    }
    // The stream configuration belongs to the pin, but can be asked of the filter too. The pin
    // counts the reference on this filter.
    if (id == IID_IAMStreamConfig)
        return m_pin.QueryInterface(id, object);
    *object = nullptr;
    return E_NOINTERFACE;
}

STDMETHODIMP_(ULONG) CTestWebcamFilter::Release()
{
    const ULONG left = --m_references;
    if (!left)
        delete this;
    return left;
}

STDMETHODIMP CTestWebcamFilter::GetClassID(CLSID* classId)
{
    *classId = m_classId;
    return S_OK;
}

STDMETHODIMP CTestWebcamFilter::Stop()
{
    // Changed before the join, so that a thread that goes round once more finds the filter no
    // longer running.
    m_filterState = State_Stopped;
    m_pin.StopStreaming();
    return S_OK;
}

STDMETHODIMP CTestWebcamFilter::Pause()
{
    // The state changes only if streaming could start. From the running state this starts nothing
    // new, and the existing thread goes idle.
    const HRESULT result = m_pin.StartStreaming();
    if (FAILED(result))
        return result;
    m_filterState = State_Paused;
    return S_OK;
}

STDMETHODIMP CTestWebcamFilter::Run(REFERENCE_TIME)
{
    // A stopped filter passes through Pause first, because that is what starts the thread.
    if (m_filterState == State_Stopped)
    {
        const HRESULT result = Pause();
        if (FAILED(result))
            return result;
    }
    // The webcam stays paused, as one would that cannot start streaming.
    if (m_state->settings.fault == WebcamFault::FailToRun)
        return E_FAIL;
    // Stream reads this state on each round, so the first frame may come up to one interval later.
    m_filterState = State_Running;
    return S_OK;
}

STDMETHODIMP CTestWebcamFilter::GetState(DWORD, FILTER_STATE* state)
{
    *state = m_filterState;
    return S_OK;
}

STDMETHODIMP CTestWebcamFilter::SetSyncSource(IReferenceClock* clock)
{
    // Kept only to be handed back by GetSyncSource; the frames are paced by the thread's own wait.
    m_clock = clock;
    return S_OK;
}

STDMETHODIMP CTestWebcamFilter::GetSyncSource(IReferenceClock** clock)
{
    *clock = m_clock;
    if (*clock)
        (*clock)->AddRef();
    return S_OK;
}

STDMETHODIMP CTestWebcamFilter::EnumPins(IEnumPins** pins)
{
    // The enumerator carries its owner as const, though the pin itself is not, so the cast is
    // undone here. Each pin handed out is counted for the caller.
    const auto make = [](const void* owner, ULONG) -> IPin* {
        auto* pin = const_cast<CTestWebcamPin*>(static_cast<const CTestWebcamPin*>(owner));
        pin->AddRef();
        return pin;
    };
    *pins = new CEnumerator<IEnumPins, IPin*>(1, make, &m_pin);
    return S_OK;
}

STDMETHODIMP CTestWebcamFilter::FindPin(LPCWSTR id, IPin** pin)
{
    if (!id || wcscmp(id, kPinName) != 0)
    {
        *pin = nullptr;
        return VFW_E_NOT_FOUND;
    }
    *pin = &m_pin;
    m_pin.AddRef();
    return S_OK;
}

STDMETHODIMP CTestWebcamFilter::QueryFilterInfo(FILTER_INFO* info)
{
    // _TRUNCATE shortens a name that does not fit; without it, wcsncpy_s would treat such a name
    // as an invalid parameter.
    wcsncpy_s(info->achName, m_name.c_str(), _TRUNCATE);
    info->pGraph = m_graph;
    if (m_graph)
        m_graph->AddRef();
    return S_OK;
}

STDMETHODIMP CTestWebcamFilter::JoinFilterGraph(IFilterGraph* graph, LPCWSTR name)
{
    // A graph passes null when it removes the filter, which clears the pointer.
    m_graph = graph;
    // A std::wstring must not be assigned a null pointer, so a missing name becomes an empty one.
    m_name = name ? name : L"";
    return S_OK;
}

CTestWebcamFactory::CTestWebcamFactory(REFCLSID classId, std::shared_ptr<TestWebcamState> state)
    : m_classId(classId), m_state(std::move(state))
{
}

STDMETHODIMP CTestWebcamFactory::QueryInterface(REFIID id, void** object)
{
    if (id == IID_IUnknown || id == IID_IClassFactory)
    {
        *object = static_cast<IClassFactory*>(this);
        AddRef();
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

STDMETHODIMP_(ULONG) CTestWebcamFactory::Release()
{
    const ULONG left = --m_references;
    if (!left)
        delete this;
    return left;
}

STDMETHODIMP CTestWebcamFactory::CreateInstance(IUnknown* outer, REFIID id, void** object)
{
    *object = nullptr;
    if (outer)
        return CLASS_E_NOAGGREGATION;
    auto* filter = new CTestWebcamFilter(m_classId, m_state);
    const HRESULT result = filter->QueryInterface(id, object);
    // Gives up the reference that the filter was created with. The caller's is then the only one
    // left, or, if the interface was refused, the filter is destroyed here.
    filter->Release();
    return result;
}

} // namespace CorvaneTests
