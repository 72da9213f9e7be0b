// A mirror display driver and the machine around it, as the back ends see them through their seam: a display device
// list, display settings, the driver's escapes over a frame of its own, and the registry values that attach it.
#pragma once

#include "sharing/capture/MirrorDriverSystem.h"
#include "sharing/capture/WinMirrorDriver.h"

#include <cstring>
#include <deque>
#include <map>
#include <vector>

namespace CorvaneClient
{

// Public fields work both ways: a test sets some of them to shape the machine (screen, installed,
// multipleClients, changes) and reads others to see what the back end did (escapes, values,
// settingsApplied, openDCs). Calls are answered at once from these fields and nothing reaches the
// real display or registry.
class CFakeMirrorDriver : public IMirrorDriverSystem
{
public:
    static constexpr int kWidth = 64;
    static constexpr int kHeight = 48;
    static constexpr int kBytesPerPixel = 4;
    // Handed out by the connect escape. The back end has to send it back when it maps the frame,
    // which mappedFor records.
    static constexpr std::int32_t kAssignedClientId = 77;
    static constexpr wchar_t kAdapterKey[] =
        L"\\Registry\\Machine\\System\\CurrentControlSet\\Control\\Video\\{1234-ABCD}\\0000";

    // Room for the header and 64 * 48 * 4 = 12288 bytes of pixels.
    CFakeMirrorDriver() : frame(MirrorDriverEscape::kFrameHeaderSize + kWidth * kHeight * kBytesPerPixel) {}

    // The driver draws a pixel into its frame (screen coordinates, top-down).
    void Paint(int x, int y, std::uint32_t colour) { std::memcpy(FramePixel(x, y), &colour, sizeof colour); }
    // Rows are stored bottom-up after the header, so screen row y is row kHeight - 1 - y of the
    // frame. Pixel (5, 5) is at (42 * 64 + 5) * 4 = 10772 bytes past the header. Coordinates must
    // lie on the 64 by 48 screen, as there is no range check.
    std::uint8_t* FramePixel(int x, int y)
    {
        return frame.data() + MirrorDriverEscape::kFrameHeaderSize + ((kHeight - 1 - y) * kWidth + x) * kBytesPerPixel;
    }

    // Returns the value of the first key, in sorted order, that begins with keyStart, so a test
    // need not spell out the subkey.
    DWORD AttachValue(const std::wstring& keyStart) const
    {
        for (const auto& [key, value] : values)
        {
            if (key.starts_with(keyStart))
                return value;
        }
        // Stands for "never written", which differs from both 0 for detached and 1 for attached.
        return ~DWORD{0};
    }

    WindowsVersion GetWindowsVersion() const override { return version; }
    ScreenMode GetScreenMode() const override { return screen; }
    bool GetCurrentDisplaySettings(DEVMODEW& mode) const override
    {
        mode.dmPelsWidth = screen.width;
        mode.dmPelsHeight = screen.height;
        mode.dmBitsPerPel = screen.bitsPerPixel;
        return true;
    }
    // Lists two devices, and false at index 2 ends the list. Without the driver the second device
    // is still there under another description, so a back end has to compare the text and not just
    // count devices.
    std::optional<bool> EnumDisplayDevice(DWORD index, DISPLAY_DEVICEW& device) const override
    {
        ++enumerations;
        const wchar_t* strings[] = {L"Primary Adapter",
                                    installed ? L"quelm technologies inc. mirror driver" : L"Other"};
        if (index >= std::size(strings))
            return false;
        wcscpy_s(device.DeviceString, strings[index]);
        wcscpy_s(device.DeviceName, L"\\\\.\\DISPLAY2");
        wcscpy_s(device.DeviceKey, kAdapterKey);
        return true;
    }
    // Keeps the flags and the height of each call. A height of 0 marks the empty mode that
    // detaches the device.
    std::optional<LONG> ChangeDisplaySettings(const std::wstring&, DEVMODEW& mode, DWORD flags) override
    {
        settingsApplied.push_back({flags, mode.dmPelsHeight});
        return DISP_CHANGE_SUCCESSFUL;
    }
    HDC CreateDriverDC(const std::wstring&) override
    {
        ++openDCs;
        return kDriverDC;
    }
    void DeleteDriverDC(HDC dc) override
    {
        // Only the handle that CreateDriverDC gave out counts, so deleting another one leaves
        // openDCs above zero.
        if (dc == kDriverDC)
            --openDCs;
    }
    int Escape(HDC, int code, std::span<const std::uint8_t> input, std::span<std::uint8_t> output) override
    {
        MirrorDriverEscape::Request request;
        // Requests differ in length by escape, so no more than the input holds is copied.
        std::memcpy(&request, input.data(), std::min(input.size(), sizeof request));
        escapes.push_back(code);
        switch (code)
        {
        case MirrorDriverEscape::kConnect: {
            // The description is copied whole, so the caller's output must have room for all of
            // it.
            MirrorDriverEscape::SurfaceDescription surface{kWidth, kHeight, kBytesPerPixel, {}, kAssignedClientId};
            std::memcpy(output.data(), &surface, sizeof surface);
            ++clients;
            return 1;
        }
        case MirrorDriverEscape::kIsLastClient:
            // The asking client is still counted, so this must be asked before kRelease: with one
            // other program there are 2 clients and the answer is 0.
            return Answer(output, std::uint32_t(clients == 1 ? 1 : 0));
        case MirrorDriverEscape::kMapFrame:
            mappedFor = request.clientId;
            // Writes the address of the frame, not its pixels. The back end then reads the vector
            // directly, so frame must not be resized while it is mapped.
            return Answer(output, frame.data());
        case MirrorDriverEscape::kNextChange:
            // Changes leave the queue in the order they were added. With none waiting, 0 is
            // returned and the output stays untouched.
            if (changes.empty())
                return 0;
            Answer(output, changes.front());
            changes.pop_front();
            return 1;
        case MirrorDriverEscape::kRelease:
            --clients;
            return 1;
        default: // QUERYESCSUPPORT
            return multipleClients ? 1 : 0;
        }
    }
    void CopyScreenTo(HDC, int, int) override { ++refreshes; }
    LONG WriteMachineValue(const std::wstring& key, const std::wstring&, DWORD value) override
    {
        // The value name is ignored and a later write replaces the earlier one, so a key holds
        // whatever was written to it last.
        values[key] = value;
        return ERROR_SUCCESS;
    }
    bool StartMonitorService() override { return true; }
    std::optional<FileVersion> GetDriverFileVersion() const override { return driverVersion; }

    // Windows XP.
    WindowsVersion version{VER_PLATFORM_WIN32_NT, 5, 1, 2600};
    ScreenMode screen{kWidth, kHeight, kBytesPerPixel * 8};
    bool installed = true;
    bool multipleClients = true;
    // Preset to 1 to play another program that is already connected.
    int clients = 0; // other programs that use the driver count here too
    std::vector<std::uint8_t> frame;
    std::deque<RECT> changes;
    std::vector<std::pair<DWORD, DWORD>> settingsApplied; // flags, height
    std::vector<int> escapes;
    std::map<std::wstring, DWORD> values;
    std::uint32_t mappedFor = 0;
    int openDCs = 0;
    int refreshes = 0;
    mutable int enumerations = 0;
    std::optional<FileVersion> driverVersion;

private:
    static inline const HDC kDriverDC = reinterpret_cast<HDC>(0x5A5A);

    // Copies the raw bytes of value, cut to the size of the output, and returns the 1 that stands
    // for success.
    template <class Value>
    static int Answer(std::span<std::uint8_t> output, const Value& value)
    {
        std::memcpy(output.data(), &value, std::min(output.size(), sizeof value));
        return 1;
    }
};

} // namespace CorvaneClient
