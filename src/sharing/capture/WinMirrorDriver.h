// The mirror display driver on Windows 2000 and later. Connecting attaches the driver's display device to the desktop,
// registers this process as one of its clients and maps its frame; the changed rectangles that it reports are copied
// from that frame into the surface. Several clients may share the driver; the last one detaches it.
// User-interface thread; the lock keeps connect, disconnect and the change queries apart.
#pragma once

#include "sharing/capture/MirrorDriverScreenCapture.h"

#include <cstdint>
#include <mutex>

namespace CorvaneClient
{

class IMirrorDriverSystem;

namespace MirrorDriverEscape
{
inline constexpr int kConnect = 0x10004;
inline constexpr int kIsLastClient = 0x1000A;
inline constexpr int kMapFrame = 0x10002;
inline constexpr int kNextChange = 0x10005;
inline constexpr int kRelease = 0x10003;
// Asked through QUERYESCSUPPORT: only drivers that serve several clients support it.
inline constexpr std::uint32_t kMultipleClientsProbe = 0x1000D;

// Every escape carries it; the driver checks its signature.
struct Request
{
    std::uint32_t size = sizeof(Request);
    std::uint32_t signature = 0;
    std::uint32_t clientId = 0; // the process id until the driver assigns one
};
static_assert(sizeof(Request) == 12);
inline constexpr std::uint32_t kRequestSignature = 0x43514D44;

struct SurfaceDescription
{
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::int32_t bytesPerPixel = 0;
    std::int32_t reserved[2] = {};
    std::int32_t clientId = 0;
};
static_assert(sizeof(SurfaceDescription) == 24);

// The shared frame begins with a bitmap file header and an information header.
inline constexpr std::size_t kFrameHeaderSize = 54;
} // namespace MirrorDriverEscape

class CWinMirrorDriver : public CMirrorDriverScreenCapture
{
public:
    // Rectangles at least this wide are copied as whole rows.
    static constexpr int kWholeRowsWidth = 1000;

    // The system outlives the driver.
    explicit CWinMirrorDriver(IMirrorDriverSystem& system);
    ~CWinMirrorDriver() override;

    bool GetQuelmMirrorDriverInfo() override;
    bool ConnectWithQuelmMirrorDriver() override;
    void Disconnect() override;
    void ReleaseWithoutDetaching() override;
    bool CaptureRectangleChanges(HBITMAP& bitmap, CRect& rect, bool wholeFrame) override;
    CSize GetSurfaceSize() const override;
    void Refresh() override;

    // Whether the driver's display device exists.
    bool EnumerateDisplayDevices();

private:
    // DEVMODEW with room for the one byte of driver data that the driver is told of.
    struct ModeRecord
    {
        DEVMODEW mode;
        BYTE driverExtra[1];
    };

    bool IsSupportedSystem() const;
    void ReadDeviceNames();

    // Connecting
    bool Attach();
    void Detach();
    bool SetAttachToDesktop(bool attach);
    bool ActivateSettings();
    bool RegisterClient();
    bool IsMultipleClientsCapable();
    bool MapFrame();
    bool CreateSurfaceFromFrame();
    void UndoConnect();

    // Escapes
    int SendEscape(int code, std::span<std::uint8_t> output);
    template <class Answer>
    bool Ask(int code, Answer& answer);
    void ReleaseClient();

    void CopyWholeFrame();
    void CopyChangedRows(const CRect& rect);
    int GetFrameStride() const;
    int GetSurfaceStride() const;
    bool HasScreenModeChanged() const;

    IMirrorDriverSystem& m_system;
    ModeRecord m_mode{};
    DEVMODEW m_displaySettings{}; // what attaching applies
    DISPLAY_DEVICEW m_device{};
    std::wstring m_deviceSubKey;
    std::wstring m_deviceName;
    HDC m_driverDC = nullptr;
    MirrorDriverEscape::SurfaceDescription m_surface;
    MirrorDriverEscape::Request m_request;
    std::uint8_t* m_frame = nullptr;
    std::uint8_t* m_framePixels = nullptr;
    bool m_registered = false; // the driver counts this client
    std::recursive_mutex m_lock;
};

} // namespace CorvaneClient
