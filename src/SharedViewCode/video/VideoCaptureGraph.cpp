// The DirectShow graph of the capture view: webcam, then sample grabber, in RGB24 at the size closest to the one
// asked for, and the rescaling when the webcam has no such size.
#include "SharedViewCode/video/VideoDSCaptureView.h"

#include "controllers/ControllerManager.h"
#include "controllers/video/VideoInfoController.h"
#include "foundation/Log.h"

#include <cstdlib>

namespace CorvaneClient
{

namespace
{

constexpr wchar_t kGrabberName[] = L"Corvane Video Sample Grabber";
constexpr REFERENCE_TIME kUnitsPerSecond = 10'000'000; // of 100 ns
// A size whose pixel count differs by this much from the one asked for is never chosen.
constexpr int kMaxPixelDifference = 1'000'000;
constexpr int kPaletteEntries = 256;
constexpr WORD kBitsPerPixel = 24;

std::size_t GetImageSize(int width, int height)
{
    const int stride = ((width * kBitsPerPixel + 31) >> 5) * 4;
    return static_cast<std::size_t>(stride) * std::abs(height);
}

// A header for a bottom-up picture of 24 bits, with room for a palette as the GDI calls may expect.
std::vector<BYTE> MakeBitmapHeader(int width, int height)
{
    std::vector<BYTE> header(sizeof(BITMAPINFOHEADER) + kPaletteEntries * sizeof(RGBQUAD));
    auto& info = *reinterpret_cast<BITMAPINFOHEADER*>(header.data());
    info.biSize = sizeof(BITMAPINFOHEADER);
    info.biWidth = width;
    info.biHeight = height;
    info.biPlanes = 1;
    info.biBitCount = kBitsPerPixel;
    info.biCompression = BI_RGB;
    info.biSizeImage = static_cast<DWORD>(GetImageSize(width, height));
    return header;
}

} // namespace

bool CVideoDSCaptureView::EnumerateVideoDevices()
{
    ClearVideoDevices();
    CoInitialize(nullptr);
    CComPtr<IEnumMoniker> enumerator;
    if (FAILED(m_processor.CreateClassEnumerator(CLSID_VideoInputDeviceCategory, enumerator)))
        return false;

    CComPtr<IMoniker> moniker;
    while (enumerator->Next(1, moniker.Put(), nullptr) == S_OK)
    {
        CComPtr<IPropertyBag> bag;
        if (FAILED(moniker->BindToStorage(nullptr, nullptr, IID_IPropertyBag, bag.PutVoid())) || !bag)
            continue;
        std::wstring path;
        if (SUCCEEDED(m_processor.ReadStringProperty(*bag, L"DevicePath", path)))
            m_devices.push_back({path, moniker});
    }
    return true;
}

CComPtr<IMoniker> CVideoDSCaptureView::FindDeviceMoniker(const std::wstring& path) const
{
    for (const VideoInputStorage& device : m_devices)
    {
        if (_wcsicmp(device.devicePath.c_str(), path.c_str()) == 0)
            return device.moniker;
    }
    return {};
}

HRESULT CVideoDSCaptureView::BuildCaptureGraph(int width, int height, int frameRate)
{
    m_renderFailed = false;
    if (!EnumerateVideoDevices())
        return E_FAIL;
    const std::wstring selected = m_manager.GetVideoInfoController()->GetModel().GetSelectedDevice();
    if (selected.empty())
        return E_FAIL;
    m_moniker = FindDeviceMoniker(selected);
    if (!m_moniker)
        return E_FAIL;

    const auto fail = [this](HRESULT result) {
        ReleaseGraph();
        return FAILED(result) ? result : E_FAIL;
    };
    HRESULT result = m_builder.CoCreateInstance(CLSID_CaptureGraphBuilder2);
    if (SUCCEEDED(result))
        result = m_graph.CoCreateInstance(CLSID_FilterGraph);
    if (SUCCEEDED(result))
        result = m_moniker->BindToObject(nullptr, nullptr, IID_IBaseFilter, m_source.PutVoid());
    if (SUCCEEDED(result))
        result = m_builder->SetFiltergraph(m_graph);
    if (SUCCEEDED(result))
        result = m_graph->AddFilter(m_source, nullptr);
    if (SUCCEEDED(result))
        result = m_builder->FindInterface(&PIN_CATEGORY_CAPTURE, &MEDIATYPE_Video, m_source, IID_IAMStreamConfig,
                                          m_streamConfig.PutVoid());
    if (FAILED(result) || !m_streamConfig)
        return fail(result);

    if (!SelectCaptureSize(*m_streamConfig, width, height) ||
        !SetCaptureFormat(*m_streamConfig, m_nativeSize.cx, m_nativeSize.cy, frameRate))
        return fail(E_FAIL);

    result = ConnectGrabber(frameRate);
    return SUCCEEDED(result) ? S_OK : fail(result);
}

HRESULT CVideoDSCaptureView::ConnectGrabber(int frameRate)
{
    HRESULT result = m_grabberFilter.CoCreateInstance(CLSID_SampleGrabber);
    if (SUCCEEDED(result))
        result = m_graph->AddFilter(m_grabberFilter, kGrabberName);
    if (FAILED(result))
        return result;
    m_grabber = m_grabberFilter.As<ISampleGrabber>();
    if (!m_grabber)
        return E_NOINTERFACE;

    // The grabber takes the webcam's size in RGB24, so the graph converts before the callback.
    CMediaType type;
    if (!type.CopyFrom(*m_format.Get()))
        return E_OUTOFMEMORY;
    FreeMediaTypeContents(*type.Get());
    auto* format = static_cast<VIDEOINFOHEADER*>(CoTaskMemAlloc(sizeof(VIDEOINFOHEADER)));
    if (!format)
        return E_OUTOFMEMORY;
    *format = {};
    format->AvgTimePerFrame = kUnitsPerSecond / frameRate;
    format->bmiHeader =
        *reinterpret_cast<const BITMAPINFOHEADER*>(MakeBitmapHeader(m_nativeSize.cx, m_nativeSize.cy).data());
    type->majortype = MEDIATYPE_Video;
    type->subtype = MEDIASUBTYPE_RGB24;
    type->formattype = FORMAT_VideoInfo;
    type->cbFormat = sizeof(VIDEOINFOHEADER);
    type->pbFormat = reinterpret_cast<BYTE*>(format);
    type->lSampleSize = format->bmiHeader.biSizeImage;
    result = m_grabber->SetMediaType(type.Get());
    if (FAILED(result))
        return result;

    result = m_builder->RenderStream(&PIN_CATEGORY_CAPTURE, &MEDIATYPE_Video, m_source, nullptr, m_grabberFilter);
    if (FAILED(result))
    {
        m_renderFailed = true;
        return result;
    }
    AM_MEDIA_TYPE connected{};
    if (SUCCEEDED(m_grabber->GetConnectedMediaType(&connected)))
        FreeMediaTypeContents(connected);

    m_sampleLength = GetImageSize(m_nativeSize.cx, m_nativeSize.cy);
    m_grabber->SetBufferSamples(FALSE);
    m_grabber->SetOneShot(FALSE);
    m_grabber->SetBufferSamples(TRUE);
    m_grabber->SetCallback(&m_callback, 1);
    return S_OK;
}

void CVideoDSCaptureView::ReleaseGraph()
{
    if (m_graph)
    {
        if (m_source)
            m_graph->RemoveFilter(m_source);
        if (m_grabberFilter)
            m_graph->RemoveFilter(m_grabberFilter);
    }
    m_moniker.Reset();
    m_streamConfig.Reset();
    m_graph.Reset();
    m_builder.Reset();
    m_source.Reset();
    m_grabberFilter.Reset();
    m_grabber.Reset();
}

bool CVideoDSCaptureView::SelectCaptureSize(IAMStreamConfig& config, int width, int height)
{
    int count = 0;
    int capabilitySize = 0;
    if (FAILED(config.GetNumberOfCapabilities(&count, &capabilitySize)))
        return false;

    // Among equally close sizes the first listed stays.
    int best = kMaxPixelDifference;
    bool found = false;
    std::vector<BYTE> capabilities(std::max(capabilitySize, static_cast<int>(sizeof(VIDEO_STREAM_CONFIG_CAPS))));
    for (int index = 0; index < count; ++index)
    {
        AM_MEDIA_TYPE* offered = nullptr;
        if (FAILED(config.GetStreamCaps(index, &offered, capabilities.data())) || !offered)
            continue;
        CMediaType type;
        type.Adopt(offered);
        const BITMAPINFOHEADER* header = type.GetBitmapHeader();
        if (!header)
            continue;
        const int difference = std::abs(width * height - header->biWidth * std::abs(header->biHeight));
        if (difference < best && m_format.CopyFrom(*type.Get()))
        {
            best = difference;
            m_nativeSize = {header->biWidth, std::abs(header->biHeight)};
            found = true;
        }
    }
    if (!found)
        return false;

    m_requestedSize = {width, height};
    m_rescale = m_nativeSize != m_requestedSize;
    if (m_rescale)
    {
        SetSourceFormat(m_nativeSize.cx, m_nativeSize.cy);
        CreateScaledBitmap(width, height);
    }
    return true;
}

bool CVideoDSCaptureView::SetCaptureFormat(IAMStreamConfig& config, int width, int height, int frameRate)
{
    BITMAPINFOHEADER* header = m_format.GetBitmapHeader();
    if (!header)
        return false;
    header->biWidth = width;
    header->biHeight = height;
    *m_format.GetFrameTime() = kUnitsPerSecond / frameRate;
    return SUCCEEDED(config.SetFormat(m_format.Get()));
}

void CVideoDSCaptureView::SetSourceFormat(int width, int height)
{
    m_sourceHeader = MakeBitmapHeader(width, height);
}

void CVideoDSCaptureView::CreateScaledBitmap(int width, int height)
{
    DeleteScaledBitmap();
    m_destinationHeader = MakeBitmapHeader(width, height);
    m_scaleDC = CreateCompatibleDC(nullptr);
    void* pixels = nullptr;
    m_scaleBitmap = CreateDIBSection(m_scaleDC, reinterpret_cast<const BITMAPINFO*>(m_destinationHeader.data()),
                                     DIB_RGB_COLORS, &pixels, nullptr, 0);
    m_scaledPixels = static_cast<BYTE*>(pixels);
    m_replacedObject = SelectObject(m_scaleDC, m_scaleBitmap);
    m_frameLength = GetImageSize(width, height);
}

void CVideoDSCaptureView::DeleteScaledBitmap()
{
    m_destinationHeader.clear();
    if (m_scaleDC)
    {
        SelectObject(m_scaleDC, m_replacedObject);
        DeleteDC(m_scaleDC);
    }
    if (m_scaleBitmap)
        DeleteObject(m_scaleBitmap);
    m_scaleDC = nullptr;
    m_scaleBitmap = nullptr;
    m_replacedObject = nullptr;
    m_scaledPixels = nullptr;
}

} // namespace CorvaneClient
