// Captures the selected webcam through a DirectShow graph and feeds its frames to the video compressor. It starts and
// stops as the capture command says, and it tells the compressor whether there is any webcam at all.
//
// Threads: everything runs on the user-interface thread except the sample grabber's callback, which DirectShow's
// streaming thread calls; the callback paces and rescales each frame and hands it over through a ring and a posted
// message. The application creates the view once and calls EnterMeeting at the start of every meeting.
#pragma once

#include "SharedViewCode/video/DirectShow.h"
#include "SharedViewCode/video/FramePacer.h"
#include "SharedViewCode/video/MultimediaProcessor.h"
#include "SharedViewCode/video/VideoFrameRing.h"
#include "framework/Wnd.h"
#include "models/video/VideoCommands.h"
#include "models/video/VideoCompressor.h"

#include <atomic>

class COSBitmap;

namespace CorvaneClient
{

class CControllerManager;
class CVideoDSCaptureView;

// Receives "DirectShowFrameReady" on the user-interface thread.
class CDirectShowWatcherWnd : public CWnd
{
public:
    explicit CDirectShowWatcherWnd(CVideoDSCaptureView& owner);

private:
    CVideoDSCaptureView& m_owner;
};

class CVideoDSCaptureView
{
public:
    // What a start came to; the failures have an alert each.
    enum class StartResult
    {
        Started = 0,
        GraphFailed = 1,
        RunFailed = 4,
        RenderFailed = 5
    };

    explicit CVideoDSCaptureView(CControllerManager& manager);
    ~CVideoDSCaptureView();
    CVideoDSCaptureView(const CVideoDSCaptureView&) = delete;
    CVideoDSCaptureView& operator=(const CVideoDSCaptureView&) = delete;

    // The commands and the compressor belong to the meeting: this subscribes to the new meeting's, and reports the
    // webcams to its compressor.
    void EnterMeeting();

    // Shows the alert when the start fails, and leaves the view stopped.
    void StartCapture(VideoCodecType codecType);
    StartResult InitVideoCapture(VideoCodecType codecType);
    void StopCapture();
    bool IsRunning() const { return m_running; }

    // Encodes the frames that are waiting. False when not running.
    bool DrainFrames();

    // Producer side, on the streaming thread: false when the frame is refused.
    bool PushFrame(std::span<const std::uint8_t> frame);

    // The pixel size that capture delivers, after any rescaling; for tests.
    CSize GetNativeSize() const { return m_nativeSize; }
    bool IsRescaling() const { return m_rescale; }

private:
    class CSampleGrabberCB : public ISampleGrabberCB
    {
    public:
        explicit CSampleGrabberCB(CVideoDSCaptureView& view) : m_view(view) {}

        // It lives as long as the view, and counts no references.
        STDMETHODIMP QueryInterface(REFIID interfaceId, void** object) override;
        STDMETHODIMP_(ULONG) AddRef() override { return 2; }
        STDMETHODIMP_(ULONG) Release() override { return 1; }
        STDMETHODIMP SampleCB(double, IMediaSample*) override { return S_OK; }
        STDMETHODIMP BufferCB(double sampleTime, BYTE* buffer, long bufferLength) override;

    private:
        CVideoDSCaptureView& m_view;
    };

    bool RunGraph(IMediaControl& control);
    void OnVideoCaptureCommandUpdate();
    void OnVideoCompressorUpdate(VideoCompressorHint hint);
    void OnFrame(const BYTE* buffer, long bufferLength);
    bool MayEncodeNow() const;

    // VideoCaptureGraph.cpp
    HRESULT BuildCaptureGraph(int width, int height, int frameRate);
    void ReleaseGraph();
    bool EnumerateVideoDevices();
    void ClearVideoDevices() { m_devices.clear(); }
    CComPtr<IMoniker> FindDeviceMoniker(const std::wstring& path) const;
    bool SelectCaptureSize(IAMStreamConfig& config, int width, int height);
    bool SetCaptureFormat(IAMStreamConfig& config, int width, int height, int frameRate);
    HRESULT ConnectGrabber(int frameRate);
    void SetSourceFormat(int width, int height);
    void CreateScaledBitmap(int width, int height);
    void DeleteScaledBitmap();

    struct VideoInputStorage
    {
        std::wstring devicePath;
        CComPtr<IMoniker> moniker;
    };

    CControllerManager& m_manager;

    CFramePacer m_pacer;
    std::unique_ptr<CDirectShowWatcherWnd> m_watcher;
    std::atomic<HWND> m_postingTarget{nullptr};
    std::atomic<bool> m_running{false};
    // Whether frames may be sent: not while the connection recovers or ink is drawn. The streaming thread, which must
    // not read the models, drops frames by it; each drain reads the models again.
    std::atomic<bool> m_framesWanted{true};
    CVideoFrameRing m_ring;
    std::shared_ptr<COSBitmap> m_bitmap;
    CMultimediaProcessor m_processor;
    std::vector<VideoInputStorage> m_devices;

    CComPtr<IMoniker> m_moniker;
    CComPtr<IBaseFilter> m_source;
    CComPtr<IGraphBuilder> m_graph;
    CComPtr<IAMStreamConfig> m_streamConfig;
    CComPtr<ICaptureGraphBuilder2> m_builder;
    CComPtr<ISampleGrabber> m_grabber;
    CComPtr<IBaseFilter> m_grabberFilter;
    CMediaType m_format;
    bool m_renderFailed = false;

    // Rescaling, from the webcam's size to the one asked for.
    std::vector<BYTE> m_sourceHeader;
    std::vector<BYTE> m_destinationHeader;
    HDC m_scaleDC = nullptr;
    HBITMAP m_scaleBitmap = nullptr;
    HGDIOBJ m_replacedObject = nullptr;
    BYTE* m_scaledPixels = nullptr;
    CSize m_nativeSize;
    CSize m_requestedSize;
    bool m_rescale = false;
    // What one frame of the webcam, and one handed on, must hold: rows padded to 4 bytes.
    std::size_t m_sampleLength = 0;
    std::size_t m_frameLength = 0;

    CSampleGrabberCB m_callback{*this};

    IVideoCaptureCommandObserver m_command{this, &CVideoDSCaptureView::OnVideoCaptureCommandUpdate};
    IVideoCompressorObserver m_compressor{this, &CVideoDSCaptureView::OnVideoCompressorUpdate};
};

} // namespace CorvaneClient
