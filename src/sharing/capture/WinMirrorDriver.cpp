#include "sharing/capture/WinMirrorDriver.h"

#include "foundation/Log.h"
#include "sharing/capture/MirrorDriverNames.h"
#include "sharing/capture/MirrorDriverSystem.h"

#include <algorithm>
#include <cstring>
#include <cwctype>

namespace CorvaneClient
{
namespace
{

namespace Escape = MirrorDriverEscape;
constexpr int kMinimumBitsPerPixel = 8;
constexpr wchar_t kDeviceKeyMarker[] = L"\\DEVICE";
constexpr wchar_t kDefaultDeviceSubKey[] = L"DEVICE0";
constexpr int kQueryEscapeSupport = QUERYESCSUPPORT;
constexpr int kSurfaceAlignment = 4; // DIB rows end on a DWORD

std::span<const std::uint8_t> BytesOf(const auto& record)
{
    return {reinterpret_cast<const std::uint8_t*>(&record), sizeof record};
}

std::span<std::uint8_t> WritableBytesOf(auto& record)
{
    return {reinterpret_cast<std::uint8_t*>(&record), sizeof record};
}

} // namespace

CWinMirrorDriver::CWinMirrorDriver(IMirrorDriverSystem& system) : m_system(system)
{
    m_request.signature = Escape::kRequestSignature;
    m_mode.mode.dmSize = sizeof(DEVMODEW);
}

CWinMirrorDriver::~CWinMirrorDriver()
{
    Disconnect();
}

bool CWinMirrorDriver::IsSupportedSystem() const
{
    if (!IsWindows2000OrLater(m_system.GetWindowsVersion()))
        return false;
    if (m_system.GetScreenMode().bitsPerPixel < kMinimumBitsPerPixel)
    {
        LogError(L"Could not handle the 16-colors display.");
        return false;
    }
    return true;
}

bool CWinMirrorDriver::EnumerateDisplayDevices()
{
    if (!IsWindows2000OrLater(m_system.GetWindowsVersion()))
    {
        LogTrace(L"Mirror driver not installed: only works for Windows NT 4.0 or later");
        return false;
    }
    if (m_system.GetScreenMode().bitsPerPixel < kMinimumBitsPerPixel)
    {
        LogTrace(L"Mirror driver not installed: only supports higher than 8 bit system color depth");
        return false;
    }
    if (!m_system.GetCurrentDisplaySettings(m_mode.mode))
    {
        LogError(L"CWinMirrorDriver::EnumerateDisplayDevices: -- Cannot get the display settings");
        return false;
    }
    m_mode.mode.dmFields = DM_BITSPERPEL | DM_PELSWIDTH | DM_PELSHEIGHT;
    if (IsWindowsXPOrLater(m_system.GetWindowsVersion()))
        m_mode.mode.dmFields |= DM_POSITION;
    LogDetail(L"CWinMirrorDriver::EnumerateDisplayDevices -- Get the display settings successfully");
    std::ranges::fill(m_mode.mode.dmDeviceName, L'\0');
    m_displaySettings = m_mode.mode;

    for (DWORD index = 0;; ++index)
    {
        DISPLAY_DEVICEW device{};
        const std::optional<bool> more = m_system.EnumDisplayDevice(index, device);
        if (!more)
        {
            LogError(L"CWinMirrorDriver::EnumerateDisplayDevices -- pEnumDisplayDevice == NULL!");
            return false;
        }
        if (!*more)
            return false;
        if (_wcsicmp(device.DeviceString, MirrorDriverNames::kDeviceString) == 0)
        {
            m_device = device;
            return true;
        }
    }
}

bool CWinMirrorDriver::GetQuelmMirrorDriverInfo()
{
    if (m_infoFound)
        return true;
    if (!EnumerateDisplayDevices())
    {
        LogError(L"CWinMirrorDriver::GetQuelmMirrorDriverInfo:-- Cannot find quelm mirror driver");
        return false;
    }
    ReadDeviceNames();
    if (!m_system.StartMonitorService())
        return false;
    m_infoFound = true;
    return true;
}

void CWinMirrorDriver::ReadDeviceNames()
{
    std::wstring key = m_device.DeviceKey;
    std::ranges::transform(key, key.begin(), [](wchar_t c) { return static_cast<wchar_t>(std::towupper(c)); });
    std::ranges::copy(key, m_device.DeviceKey);
    const std::size_t marker = key.find(kDeviceKeyMarker);
    m_deviceSubKey = marker == key.npos ? kDefaultDeviceSubKey : key.substr(marker + 1);
    m_deviceName = m_device.DeviceName;
}

// ---- Connecting

bool CWinMirrorDriver::ConnectWithQuelmMirrorDriver()
{
    const std::scoped_lock lock(m_lock);
    if (!IsSupportedSystem() || !GetQuelmMirrorDriverInfo())
        return false;
    if (m_connected)
        return true;

    if (!Attach())
        return false;
    m_driverDC = m_system.CreateDriverDC(m_deviceName);
    if (!m_driverDC)
    {
        LogError(L"CWinMirrorDriver::ConnectWithQuelmMirrorDriver: -- Mirror Driver did not load properly.");
        Detach();
        return false;
    }
    if (!RegisterClient() || !IsMultipleClientsCapable() || !MapFrame() || !CreateSurfaceFromFrame())
    {
        UndoConnect();
        return false;
    }
    m_connected = true;
    return true;
}

bool CWinMirrorDriver::Attach()
{
    m_mode.mode = m_displaySettings;
    if (!SetAttachToDesktop(true))
        return false;
    if (ActivateSettings())
        return true;
    LogError(L"CWinMirrorDriver::ConnectWithQuelmMirrorDriver: -- Couldn't change the display settings while loading "
             L"the mirror driver");
    Detach();
    return false;
}

// With an empty mode the driver's device leaves the desktop.
void CWinMirrorDriver::Detach()
{
    SetAttachToDesktop(false);
    m_mode.mode.dmFields = 0;
    m_mode.mode.dmPelsHeight = 0;
    ActivateSettings();
}

bool CWinMirrorDriver::SetAttachToDesktop(bool attach)
{
    const std::wstring key = m_device.DeviceKey;
    const std::size_t brace = key.find(L'{');
    std::vector<std::pair<std::wstring, std::wstring>> places{{MirrorDriverNames::kServicesKey, m_deviceSubKey}};
    if (brace != key.npos)
        places.emplace_back(MirrorDriverNames::kVideoKey, key.substr(brace));

    for (const auto& [root, subKey] : places)
    {
        const LONG error =
            m_system.WriteMachineValue(root + L'\\' + subKey, MirrorDriverNames::kAttachValue, attach ? 1 : 0);
        if (error != ERROR_SUCCESS)
        {
            LogError(L"CWinMirrorDriver::SetAttachToDesktop: -- Couldn't access the registry key %s\\%s. Error = 0x%X.",
                     root, subKey, error);
            return false;
        }
    }
    return true;
}

bool CWinMirrorDriver::ActivateSettings()
{
    m_mode.mode.dmDriverExtra = sizeof m_mode.driverExtra;
    for (const DWORD flags : {static_cast<DWORD>(CDS_UPDATEREGISTRY), DWORD{0}})
    {
        const std::optional<LONG> result = m_system.ChangeDisplaySettings(m_deviceName, m_mode.mode, flags);
        if (!result)
            return false;
        if (*result != DISP_CHANGE_SUCCESSFUL)
        {
            LogError(L"CWinMirrorDriver::ActivateSettings: lRetVal = %d.", *result);
            return false;
        }
    }
    return true;
}

bool CWinMirrorDriver::RegisterClient()
{
    m_surface = {};
    m_request.clientId = GetCurrentProcessId();
    m_registered = Ask(Escape::kConnect, m_surface);
    if (m_registered)
        return true;
    LogError(L"CWinMirrorDriver::ConnectWithQuelmMirrorDriver: Did not receive a valid set of surface properties from "
             L"the mirror driver.");
    return false;
}

// An old driver serves one client only, and refuses a second.
bool CWinMirrorDriver::IsMultipleClientsCapable()
{
    std::uint32_t onlyClient = 0;
    Ask(Escape::kIsLastClient, onlyClient);
    if (onlyClient == 1)
        return true;
    const std::uint32_t probe = Escape::kMultipleClientsProbe;
    if (m_system.Escape(m_driverDC, kQueryEscapeSupport, BytesOf(probe), {}) > 0)
        return true;
    LogError(L"CWinMirrorDriver::ConnectWithQuelmMirrorDriver: This old driver version does not support multiple "
             L"clients.");
    return false;
}

bool CWinMirrorDriver::MapFrame()
{
    m_request.clientId = static_cast<std::uint32_t>(m_surface.clientId);
    std::uint8_t* address = nullptr;
    Ask(Escape::kMapFrame, address);
    if (!address)
    {
        LogError(L"CWinMirrorDriver::ConnectWithQuelmMirrorDriver: -- Didn't receive valid pointer from mirror driver");
        return false;
    }
    m_frame = address;
    m_framePixels = address + Escape::kFrameHeaderSize;
    return true;
}

// The first connect fills the surface with a complete frame.
bool CWinMirrorDriver::CreateSurfaceFromFrame()
{
    if (HasBitmapInfo())
        return true;
    SetupBitmapInfo(m_surface.width, m_surface.height, m_surface.bytesPerPixel);
    if (!CreateSurface(nullptr))
    {
        LogSystemError(L"CreateDIBSection", GetLastError());
        FreeSurface();
        return false;
    }
    Refresh();
    GdiFlush();
    CopyWholeFrame();
    return true;
}

// The driver counts this client from its registration on, whether or not its frame was mapped.
void CWinMirrorDriver::UndoConnect()
{
    if (m_registered)
        ReleaseClient();
    m_frame = m_framePixels = nullptr;
    m_system.DeleteDriverDC(std::exchange(m_driverDC, nullptr));
    FreeSurface();
    Detach();
}

// ---- Disconnecting

void CWinMirrorDriver::Disconnect()
{
    const std::scoped_lock lock(m_lock);
    if (!m_connected || !m_infoFound)
        return;
    if (HasScreenModeChanged())
        m_infoFound = false; // looked up again at the next connect

    std::uint32_t lastClient = 0;
    if (m_driverDC)
    {
        Ask(Escape::kIsLastClient, lastClient);
        ReleaseClient();
        m_system.DeleteDriverDC(std::exchange(m_driverDC, nullptr));
    }
    m_connected = false;
    if (lastClient == 1)
        Detach();
    else
        LogDetail(L"This is not the last app using the driver. Aborting disconnect.");
    FreeSurface();
    m_frame = m_framePixels = nullptr;
}

void CWinMirrorDriver::ReleaseWithoutDetaching()
{
    const std::scoped_lock lock(m_lock);
    if (m_driverDC)
    {
        ReleaseClient();
        m_system.DeleteDriverDC(std::exchange(m_driverDC, nullptr));
    }
    m_connected = false;
    FreeSurface();
    m_frame = m_framePixels = nullptr;
}

bool CWinMirrorDriver::HasScreenModeChanged() const
{
    if (!HasBitmapInfo())
        return false;
    const ScreenMode screen = m_system.GetScreenMode();
    const BITMAPINFOHEADER& header = GetHeader();
    return screen.width != header.biWidth || screen.height != header.biHeight ||
           screen.bitsPerPixel != header.biBitCount;
}

// ---- Escapes

int CWinMirrorDriver::SendEscape(int code, std::span<std::uint8_t> output)
{
    return m_system.Escape(m_driverDC, code, BytesOf(m_request), output);
}

template <class Answer>
bool CWinMirrorDriver::Ask(int code, Answer& answer)
{
    return SendEscape(code, WritableBytesOf(answer)) > 0;
}

void CWinMirrorDriver::ReleaseClient()
{
    SendEscape(Escape::kRelease, {});
    m_registered = false;
}

// ---- Changes

bool CWinMirrorDriver::CaptureRectangleChanges(HBITMAP& bitmap, CRect& rect, bool wholeFrame)
{
    const std::scoped_lock lock(m_lock);
    if (!m_driverDC || !m_connected || !m_framePixels || !GetSurfaceBits())
        return false;

    const CRect screen(0, 0, m_surface.width, m_surface.height);
    if (wholeFrame)
    {
        CopyWholeFrame();
        rect = screen;
    }
    else
    {
        RECT changed{};
        if (!Ask(Escape::kNextChange, changed))
            return false;
        rect = CRect(changed) & screen;
        if (rect != CRect(changed))
            LogError(L"CWinMirrorDriver::CaptureRectangleChanges -- The driver gives us the screen range is out of the "
                     L"bound of screen");
        if (!rect.IsRectEmpty())
            CopyChangedRows(rect);
    }
    bitmap = GetSurface();
    return true;
}

int CWinMirrorDriver::GetFrameStride() const
{
    return m_surface.width * m_surface.bytesPerPixel;
}

int CWinMirrorDriver::GetSurfaceStride() const
{
    return (GetFrameStride() + kSurfaceAlignment - 1) / kSurfaceAlignment * kSurfaceAlignment;
}

void CWinMirrorDriver::CopyWholeFrame()
{
    if (GetFrameStride() == GetSurfaceStride())
        return static_cast<void>(std::memcpy(GetSurfaceBits(), m_framePixels, GetHeader().biSizeImage));
    CopyChangedRows({0, 0, m_surface.width, m_surface.height});
}

// From the row above the rectangle, which the driver may have touched as well, down to its last row. Both buffers
// are bottom-up.
void CWinMirrorDriver::CopyChangedRows(const CRect& rect)
{
    const int firstRow = std::max<int>(rect.top - 1, 0);
    const int rows = rect.bottom - firstRow;
    const int bottomRow = m_surface.height - rect.bottom; // in buffer order
    const int frameStride = GetFrameStride();
    const int surfaceStride = GetSurfaceStride();
    const bool wholeRows = rect.Width() >= kWholeRowsWidth;
    const int offset = wholeRows ? 0 : rect.left * m_surface.bytesPerPixel;
    const int length = wholeRows ? frameStride : rect.Width() * m_surface.bytesPerPixel;

    auto* surface = static_cast<std::uint8_t*>(GetSurfaceBits());
    if (wholeRows && frameStride == surfaceStride)
    {
        std::memcpy(surface + bottomRow * surfaceStride, m_framePixels + bottomRow * frameStride, rows * frameStride);
        return;
    }
    for (int row = bottomRow; row < bottomRow + rows; ++row)
        std::memcpy(surface + row * surfaceStride + offset, m_framePixels + row * frameStride + offset, length);
}

CSize CWinMirrorDriver::GetSurfaceSize() const
{
    return {m_surface.width, m_surface.height};
}

void CWinMirrorDriver::Refresh()
{
    if (m_driverDC && HasBitmapInfo())
        m_system.CopyScreenTo(m_driverDC, GetHeader().biWidth, GetHeader().biHeight);
}

} // namespace CorvaneClient
