/*
 * Turns a start command into a running capture and captured frames into calls of the compressor.
 * StartCapture has InitVideoCapture build the graph, the frame bitmap, the watcher window and the
 * encoder, with m_running set last. From then on the callback pushes frames into m_ring and posts
 * a message to the watcher, whose handler drains the ring into m_bitmap, the bitmap that the
 * encoder was given. m_running gates both threads, and StopCapture clears it before it takes the
 * graph down.
 */
#include "SharedViewCode/video/VideoDSCaptureView.h"

#include "controllers/ControllerManager.h"
#include "controllers/annotation/AnnotationsController.h"
#include "controllers/application/SimpleMessageController.h"
#include "controllers/files/FileVersionController.h"
#include "controllers/server/ConferenceServerConnectionController.h"
#include "controllers/video/VideoCommandControllers.h"
#include "controllers/video/VideoCompressorController.h"
#include "foundation/Log.h"
#include "foundation/OSBitmap.h"
#include "localisation/LocalizedString.h"
#include "registrations/ProductConstants.h"
#include "registrations/RegisteredMessages.h"

#include <cstring>

namespace CorvaneClient
{

namespace
{

// A frame larger than this is no webcam's.
constexpr long kMaxFrameLength = 4 * 1024 * 1024;
constexpr int kAnyDisplay = -1;

const wchar_t* GetAlertText(CVideoDSCaptureView::StartResult result)
{
    switch (result)
    {
    case CVideoDSCaptureView::StartResult::RunFailed:
        return L"Unable to connect to the webcam.\nMake sure no other application is using it.";
    case CVideoDSCaptureView::StartResult::RenderFailed:
        return L"Unable to connect to the webcam.\nAnother application is using it or this video source might not be "
               L"supported.";
    default:
        return L"Unable to connect to the webcam.\nThis video source might not be supported.";
    }
}

} // namespace

CDirectShowWatcherWnd::CDirectShowWatcherWnd(CVideoDSCaptureView& owner) : m_owner(owner)
{
    OnMessage(uiDirectShowFrameReady_G, [this](WPARAM, LPARAM) -> LRESULT {
        m_owner.DrainFrames();
        return 0;
    });
}

CVideoDSCaptureView::CVideoDSCaptureView(CControllerManager& manager) : m_manager(manager)
{
    EnterMeeting();
}

CVideoDSCaptureView::~CVideoDSCaptureView()
{
    // The graph has to stop first: its callback draws into the scaled bitmap, which is deleted
    // below.
    StopCapture();
    m_command.Unsubscribe();
    m_compressor.Unsubscribe();
    m_bitmap.reset();
    DeleteScaledBitmap();
    ClearVideoDevices();
    ReleaseGraph();
}

void CVideoDSCaptureView::EnterMeeting()
{
    m_command.Unsubscribe();
    m_compressor.Unsubscribe();
    m_command.Subscribe(m_manager.GetVideoCaptureCommandController());
    m_compressor.Subscribe(m_manager.GetVideoCompressorController());
    // Asked only after subscribing, since OnVideoCompressorUpdate is what answers the refresh
    // hint.
    if (auto* compressor = m_manager.GetVideoCompressorController())
        compressor->RefreshCameraList();
}

void CVideoDSCaptureView::OnVideoCaptureCommandUpdate()
{
    const WebcamCommand command = m_command->GetCommand();
    if (command.start)
        StartCapture(command.codecType);
    else
        StopCapture();
}

void CVideoDSCaptureView::OnVideoCompressorUpdate(VideoCompressorHint hint)
{
    if (hint != VideoCompressorHint::RefreshCameraList)
        return;
    const bool found = EnumerateVideoDevices();
    // The compressor gets the number of webcams, so two of them give 2; a failed enumeration
    // counts as 0.
    m_manager.GetVideoCompressorController()->SetVideoSharingAllowed(found ? static_cast<int>(m_devices.size()) : 0);
}

void CVideoDSCaptureView::StartCapture(VideoCodecType codecType)
{
    if (m_running)
        StopCapture();
    m_ring.Clear();

    const StartResult result = InitVideoCapture(codecType);
    if (result == StartResult::Started)
        return;
    // Needed although m_running is still false: after RunFailed the watcher window is left over,
    // and StopCapture looks at m_graph itself, not at m_running, to decide whether there is a
    // graph to release.
    StopCapture();
    LogError(L"Video Error: %s", std::wstring().c_str());
    m_manager.GetSimpleMessageController()->ShowErrorAlert(LoadLocalizedString(GetAlertText(result)),
                                                           kProductSoftwareName);
}

CVideoDSCaptureView::StartResult CVideoDSCaptureView::InitVideoCapture(VideoCodecType codecType)
{
    IVideoCompressorModel& compressor = m_manager.GetVideoCompressorController()->GetModel();
    // A rate of 0 would divide by nothing: a frame a second is the least that still shows a picture.
    const int rate = std::max(compressor.GetFrameRate(), 1);
    const int width = compressor.GetWidth();
    const int height = compressor.GetHeight();
    if (FAILED(BuildCaptureGraph(width, height, rate)))
        return m_renderFailed ? StartResult::RenderFailed : StartResult::GraphFailed;

    // Set before m_running lets OnFrame call Admit, so the streaming thread does not meet a pacer
    // that is being started.
    m_pacer.Start(GetTickCount(), rate);
    const CComPtr<IMediaControl> control = m_graph.As<IMediaControl>();
    if (!control)
    {
        ReleaseGraph();
        return StartResult::GraphFailed;
    }

    // The streaming thread may call back as soon as the graph runs, and finds the view not running until the end.
    auto bitmap = std::make_shared<COSBitmap>();
    bitmap->Create(width, height, kVideoBitsPerPixel);
    m_bitmap = bitmap;
    // The exact length that PushFrame demands, row padding included: at 24 bits a pixel, a row of
    // 322 pixels has 966 bytes and takes 968.
    m_frameLength = bitmap->GetImageSize();
    m_watcher = std::make_unique<CDirectShowWatcherWnd>(*this);
    m_watcher->CreateEx(0, nullptr, std::wstring(), 0, {}, {});

    if (!RunGraph(*control))
    {
        control->Stop();
        ReleaseGraph();
        return StartResult::RunFailed;
    }

    const CFileVersionData& files = m_manager.GetFileVersionController()->GetModel();
    const std::wstring library =
        files.GetFileFolder(ComponentFile::VideoCodec) + files.GetFileName(ComponentFile::VideoCodec);
    // The encoder shares the bitmap that DrainFrames fills. It starts only once the graph runs, so
    // the failures above leave no encoder behind.
    m_manager.GetVideoCompressorController()->StartEncoder(bitmap, codecType, library);

    // Both values must be in place before m_running is set, because OnFrame may use them as soon
    // as it sees true.
    m_postingTarget = m_watcher->Handle();
    m_framesWanted = MayEncodeNow();
    m_running = true;
    return StartResult::Started;
}

// A graph may finish starting after Run has returned, and a filter that fails then is seen only in the graph's state.
bool CVideoDSCaptureView::RunGraph(IMediaControl& control)
{
    constexpr LONG kSettleMs = 2000;
    if (FAILED(control.Run()))
        return false;
    OAFilterState state = State_Stopped;
    // Blocks the calling thread for up to 2000 ms while the graph settles.
    const HRESULT result = control.GetState(kSettleMs, &state);
    // VFW_S_STATE_INTERMEDIATE is a success code, so SUCCEEDED alone would accept a graph that is
    // still changing state.
    return SUCCEEDED(result) && result != VFW_S_STATE_INTERMEDIATE && state == State_Running;
}

void CVideoDSCaptureView::StopCapture()
{
    // Cleared before the graph stops, so that frames arriving meanwhile are refused and post
    // nothing.
    m_running = false;
    m_postingTarget = nullptr;
    if (m_graph)
    {
        // Once Stop has returned, no callback runs any more.
        if (const CComPtr<IMediaControl> control = m_graph.As<IMediaControl>())
            control->Stop();
        ReleaseGraph();
    }
    // Destroyed after the graph, since a callback under way may have read the window's handle
    // before it was cleared. The ring follows for the same reason: it may be cleared only when
    // nobody pushes.
    m_watcher.reset();
    m_ring.Clear();
}

STDMETHODIMP CVideoDSCaptureView::CSampleGrabberCB::QueryInterface(REFIID interfaceId, void** object)
{
    if (!object)
        return E_POINTER;
    if (interfaceId == IID_ISampleGrabberCB || interfaceId == IID_IUnknown)
    {
        *object = static_cast<ISampleGrabberCB*>(this);
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

STDMETHODIMP CVideoDSCaptureView::CSampleGrabberCB::BufferCB(double, BYTE* buffer, long bufferLength)
{
    m_view.OnFrame(buffer, bufferLength);
    return S_OK;
}

void CVideoDSCaptureView::OnFrame(const BYTE* buffer, long bufferLength)
{
    // m_running is tested first, so frames that come before the start is complete do not reach the
    // pacer.
    if (!m_running || !m_pacer.Admit(GetTickCount()))
        return;

    // A sample shorter than the format says is not read past its end.
    if (!buffer || bufferLength < 0 || static_cast<std::size_t>(bufferLength) < m_sampleLength)
    {
        // The negative case has its own test above because the cast would turn -1 into a huge size
        // that passes the length check.
        LogError(L"Received invalid buffer size %d ", bufferLength);
        return;
    }
    const BYTE* frame = buffer;
    if (m_rescale)
    {
        // COLORONCOLOR drops surplus rows and columns instead of combining their pixels.
        SetStretchBltMode(m_scaleDC, COLORONCOLOR);
        StretchDIBits(m_scaleDC, 0, 0, m_requestedSize.cx, m_requestedSize.cy, 0, 0, m_nativeSize.cx, m_nativeSize.cy,
                      buffer, reinterpret_cast<const BITMAPINFO*>(m_sourceHeader.data()), DIB_RGB_COLORS, SRCCOPY);
        // GDI may batch drawing calls; without the flush, m_scaledPixels could be read before the
        // stretch has reached it.
        GdiFlush();
        frame = m_scaledPixels;
    }
    // An unscaled frame is cut to m_sampleLength, even if the buffer is longer.
    PushFrame({frame, m_rescale ? m_frameLength : m_sampleLength});
    // Posted even when the push was refused. While m_framesWanted is false no frame enters the
    // ring, and it is the drain this message causes that reads the models again and lets frames
    // through.
    if (const HWND target = m_postingTarget)
        PostMessageW(target, uiDirectShowFrameReady_G, 0, 0);
}

bool CVideoDSCaptureView::PushFrame(std::span<const std::uint8_t> frame)
{
    if (!m_running)
        return false;
    // The limit is 4194304 bytes; 1280 by 720 at 24 bits takes 2764800 and passes.
    if (frame.empty() || frame.size() > kMaxFrameLength)
    {
        LogError(L"Received invalid buffer size %d ", static_cast<int>(frame.size()));
        return false;
    }
    if (!m_framesWanted || frame.size() != m_frameLength)
        return false;
    return m_ring.Push(frame);
}

// Frames that the user would not want sent: while the connection recovers, or while ink is drawn or erased.
bool CVideoDSCaptureView::MayEncodeNow() const
{
    // A controller that does not exist raises no objection to sending.
    const auto* connection = m_manager.GetConferenceServerConnectionController();
    if (connection && connection->GetStateModel().GetConnectionState() == ConferenceServerState::Recovering)
        return false;
    const auto* annotations = m_manager.GetAnnotationsController();
    return !annotations ||
           !(annotations->IsDrawingInProgress(kAnyDisplay) || annotations->IsEditInProgress(kAnyDisplay));
}

bool CVideoDSCaptureView::DrainFrames()
{
    if (!m_running)
        return false;
    // The meeting, and its compressor, may have ended under a running capture.
    if (!m_compressor.IsSubscribed())
    {
        StopCapture();
        return false;
    }
    // Frames that came before a recovery or a drawing was seen here are dropped too.
    const bool wanted = MayEncodeNow();
    // One answer serves this whole drain and the pushes that follow, until the next drain.
    // Unwanted frames are still taken out of the ring, just not encoded.
    m_framesWanted = wanted;
    m_ring.Drain([this, wanted](std::span<const std::uint8_t> frame) {
        CVideoCompressorController* compressor = m_manager.GetVideoCompressorController();
        if (wanted && compressor->GetModel().IsSharing() && frame.size() == m_bitmap->GetImageSize())
        {
            // The size test above keeps this copy within the bitmap.
            std::memcpy(m_bitmap->GetBits(), frame.data(), frame.size());
            compressor->CompressFrame();
        }
        // Encoding tells the observers, one of which may have stopped the capture.
        return m_running.load();
    });
    return true;
}

} // namespace CorvaneClient
