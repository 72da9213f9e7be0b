// Window positions, the sharing choices, and the repair of a desktop that an interrupted share left changed.
#include "SharedViewCode/storage/ExternalStorageView.h"

#include "SharedViewCode/SharingHelpers.h"
#include "SharedViewCode/storage/StoredValues.h"
#include "controllers/ControllerManager.h"
#include "controllers/sharing/SharingSettingsController.h"
#include "controllers/windows/WindowPositionController.h"
#include "foundation/Desktop.h"
#include "foundation/Log.h"
#include "foundation/StringUtils.h"
#include "registrations/PartnerWindows.h"
#include "registrations/RegistryNames.h"
#include "settings/Registry.h"

#include <algorithm>

namespace CorvaneClient
{
namespace
{
using namespace RegistryValue;

// Shared by ParseWindowPosition and StoreWindowPosition, so what one writes the other can read. A
// change of the format needs the same change to the count below.
constexpr wchar_t kPositionFormat[] = L"%d %d %d %d %d";
constexpr int kPositionNumbers = 5;

// Only the windows in this table have a stored position. Loading walks through it, and storing
// ignores a kind that has no row.
constexpr std::pair<WindowKind, const wchar_t*> kStoredWindows[] = {
    {WindowKind::ConferenceList, RegistryKey::kClientDlg},
    {WindowKind::Conference, RegistryKey::kConferenceWindow},
};

// Spans all monitors. The system gives an origin and a size, so the far edges have to be added up.
// With a 1920-pixel monitor to the left of an equally wide primary one, left is -1920, the width
// is 3840 and right is 1920.
CRect GetVirtualScreen()
{
    const int left = GetSystemMetrics(SM_XVIRTUALSCREEN);
    const int top = GetSystemMetrics(SM_YVIRTUALSCREEN);
    return {left, top, left + GetSystemMetrics(SM_CXVIRTUALSCREEN), top + GetSystemMetrics(SM_CYVIRTUALSCREEN)};
}

// Moves a span into the screen and keeps its length if it fits. For a screen from 0 to 1920, 1800
// to 2200 has length 400, so the start is clamped to 1520 and the end becomes 1920. A span from
// -100 to 2500 is too long: it gets length 1919 and runs from 0 to 1919.
void FitIntoSpan(LONG& start, LONG& end, LONG spanStart, LONG spanEnd)
{
    // The numbers come from stored text and may be extreme, so the difference is taken in 64 bits,
    // where it cannot overflow.
    const std::int64_t wanted = std::int64_t{end} - start;
    const LONG room = spanEnd - spanStart;
    const LONG length = wanted > room ? room - 1 : static_cast<LONG>(wanted);
    start = std::clamp(start, spanStart, spanEnd - length);
    end = start + length;
}

// Another client may be presenting right now, and will then put the desktop back itself.
void RepairDesktop()
{
    if (IsAnotherClientRunning())
        return;
    // The mere presence of the value marks an unfinished repair. It is deleted once used, or each
    // later start would undo a wallpaper that the user has chosen since.
    if (StoredValueExists(kDesktopPath))
    {
        SetDesktopWallpaper(ReadStoredString(kDesktopPath));
        DeleteStoredValue(kDesktopPath);
    }
    if (StoredValueExists(kDesktopDraggingMode))
    {
        // The flags save the setting in the user's profile and tell running programs about it.
        SystemParametersInfoW(SPI_SETDRAGFULLWINDOWS, ReadStoredBool(kDesktopDraggingMode), nullptr,
                              SPIF_UPDATEINIFILE | SPIF_SENDCHANGE);
        DeleteStoredValue(kDesktopDraggingMode);
    }
}
} // namespace

std::optional<StoredWindowPosition> ParseWindowPosition(const std::wstring& text, const CRect& screen)
{
    int left, top, right, bottom, maximized;
    // The scan returns how many numbers it converted, so "10 20 300" gives 3 and the whole text is
    // rejected.
    if (std::swscanf(text.c_str(), kPositionFormat, &left, &top, &right, &bottom, &maximized) != kPositionNumbers)
        return std::nullopt;

    CRect rect(left, top, right, bottom);
    // FitIntoSpan expects an end that is not before its start. A reversed rectangle is passed on
    // without fitting.
    if (right >= left && bottom >= top)
    {
        FitIntoSpan(rect.left, rect.right, screen.left, screen.right);
        FitIntoSpan(rect.top, rect.bottom, screen.top, screen.bottom);
    }
    return StoredWindowPosition{rect, maximized != 0};
}

void CExternalStorageView::LoadWindowPositions()
{
    CWindowPositionController& positions = *m_manager.GetWindowPositionController();
    for (const auto& [kind, name] : kStoredWindows)
    {
        // A missing or incomplete text sets nothing, so that window keeps the controller's own
        // placement. The screen is measured now, since monitors may have changed since the
        // position was stored.
        if (const auto position = ParseWindowPosition(ReadStoredString(name), GetVirtualScreen()))
            positions.SetSavedWindowRect(kind, position->rect, position->maximized);
    }
    m_positions.Subscribe(positions.GetSavedModel());
}

void CExternalStorageView::StoreWindowPosition(WindowKind kind)
{
    const auto stored = std::ranges::find(kStoredWindows, kind, [](const auto& row) { return row.first; });
    // The meeting-room client loads positions but does not store them, so its windows leave the
    // stored values untouched.
    if (stored == std::end(kStoredWindows) || IsMeetingRoomClient())
        return;
    const CRect rect = m_positions->GetStoredWindowRect(kind);
    WriteStoredString(stored->second, Format(kPositionFormat, rect.left, rect.top, rect.right, rect.bottom,
                                             m_positions->IsStoredWindowMaximized(kind)));
}

// Follows two steps: the device map names the display driver's registry key, and that key holds
// the level. The negative results tell apart a system or path that does not apply (-1), a missing
// device map entry (-2) and a missing driver key (-3).
int GetHardwareAccelerationLevel()
{
    constexpr int kNotApplicable = -1;
    constexpr int kNoDeviceMap = -2;
    constexpr int kNoDriverKey = -3;
    constexpr std::wstring_view kMachinePrefix = L"\\REGISTRY\\Machine\\";

    if (!IsWindows2000OrLater())
        return kNotApplicable;
    LogDetail(L"Windows 2000 found");

    std::wstring path;
    RegReadString(HKEY_LOCAL_MACHINE, L"HARDWARE\\DEVICEMAP\\VIDEO", L"\\device\\video0", path);
    if (path.empty())
        return kNoDeviceMap;
    // The device map gives a kernel-style path. Cutting off the prefix turns
    // \REGISTRY\Machine\System\X into System\X, which can be opened below HKEY_LOCAL_MACHINE.
    if (!StartsWithNoCase(path, kMachinePrefix))
        return kNotApplicable;
    const std::wstring driverKey = path.substr(kMachinePrefix.size());
    if (!RegKeyExists(HKEY_LOCAL_MACHINE, driverKey))
        return kNoDriverKey;

    DWORD level = 0;
    RegReadDWORD(HKEY_LOCAL_MACHINE, driverKey, L"Acceleration.Level", level);
    LogDetail(L"Hardware acceleration level = %d", level);
    return static_cast<int>(level);
}

void CExternalStorageView::LoadSharingSettings()
{
    // The repair comes before the settings are filled and observed, so a desktop left changed is
    // put right at start-up.
    RepairDesktop();
    CSharingSettingsController& sharing = *m_manager.GetSharingSettingsController();
    sharing.InitSharingSettings({
        .fullColor = ReadStoredBool(kShareFullColor, true),
        .mirrorDriverEnabled = ReadStoredBool(kEnableMirrorDriver, !IsWindowsVistaOrLater()),
        .redrawHooksEnabled = ReadStoredBool(kEnableRedrawHooks, true) && AreRedrawHooksSupported(),
        .accelerationLevel = GetHardwareAccelerationLevel(),
        .removeDesktopOnShare = ReadStoredBool(kRemoveDesktopOnShare),
    });
    m_sharing.Subscribe(&sharing);
}

// Stores three of the five settings. The acceleration level is measured at each start, and the
// removal of the desktop is only read here.
void CExternalStorageView::StoreSharingSettings(SharingSettingsHint hint)
{
    if (hint == SharingSettingsHint::FullColor)
        WriteStoredBool(kShareFullColor, m_sharing->IsFullColorEnabled());
    else if (hint == SharingSettingsHint::MirrorDriver)
        WriteStoredBool(kEnableMirrorDriver, m_sharing->GetMirrorDriverState() != MirrorDriverUse::Disabled);
    else if (hint == SharingSettingsHint::RedrawHooks)
        WriteStoredBool(kEnableRedrawHooks, m_sharing->IsRedrawHooksEnabled());
}

} // namespace CorvaneClient
