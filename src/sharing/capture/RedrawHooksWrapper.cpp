#include "sharing/capture/RedrawHooksWrapper.h"

#include "controllers/ControllerManager.h"
#include "controllers/remotecontrol/RemoteControlController.h"
#include "foundation/Log.h"
#include "foundation/PublisherSignature.h"

#include <cstring>

namespace CorvaneClient
{
namespace
{

constexpr char kInstallHooksName[] = "?InstallHooks@@YAHHHHH@Z";
constexpr char kUninstallHooksName[] = "?UninstallHooks@@YAXXZ";
constexpr char kGetNextUpdateName[] = "?GetNextUpdate@@YAHPAPAEPAH@Z";

constexpr std::size_t kRecordSize = 17; // left, top, right, bottom and a byte that the client does not read
constexpr int kRecordMargin = 1;        // a change that touches a display from outside still reaches it

template <class Function>
Function Bind(HMODULE library, const char* name)
{
    return reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(library, name)));
}

std::int32_t ReadInt32(const std::uint8_t* bytes)
{
    std::int32_t value;
    std::memcpy(&value, bytes, sizeof value);
    return value;
}

} // namespace

CRedrawHooksWrapper::~CRedrawHooksWrapper() = default;

bool CRedrawHooksWrapper::LoadRedrawHooksDLL(const std::wstring& path)
{
    LogTrace(L"LoadRedrawHooksDLL");
    if (m_loaded)
        return true;
    if (!m_library)
    {
        if (VerifyPublisherSignature(path))
            m_library.Reset(LoadLibraryW(path.c_str()));
        LogTrace(L"m_hRedrawHooks = %d for path %s", reinterpret_cast<std::intptr_t>(m_library.Get()), path);
    }
    if (!m_library)
    {
        LogError(L"Error calling LoadLibrary to load redrawhooks.dll");
        return false;
    }

    RedrawHooksExports exports;
    exports.installHooks = Bind<RedrawHooksExports::Install>(m_library.Get(), kInstallHooksName);
    exports.uninstallHooks = Bind<RedrawHooksExports::Uninstall>(m_library.Get(), kUninstallHooksName);
    exports.getNextUpdate = Bind<RedrawHooksExports::NextUpdate>(m_library.Get(), kGetNextUpdateName);
    if (!exports.installHooks || !exports.uninstallHooks || !exports.getNextUpdate)
    {
        LogError(L"Error getting function pointers to redrawhooks.dll");
        return false;
    }
    LogTrace(L"loaded it successfully");
    m_exports = exports;
    m_loaded = true;
    return true;
}

bool CRedrawHooksWrapper::AddDisplay(const CRect& display)
{
    m_displays.push_back({display, CRegion()});
    if (!m_connected && m_loaded)
    {
        LogTrace(L"Calling Redrawhooks::connect");
        m_connected = m_exports.installHooks(0, 0, 0, 0);
        LogTrace(L"and connected successfully");
    }
    return m_connected != 0;
}

void CRedrawHooksWrapper::RemoveDisplay(const CRect& display)
{
    if (const auto found = std::ranges::find(m_displays, display, &Display::rect); found != m_displays.end())
        m_displays.erase(found);
    if (!m_displays.empty() || !m_connected)
        return;

    // The remote-control hooks of this process stop while the library's hooks go.
    CRemoteControlController* remoteControl =
        g_pControllerManager ? g_pControllerManager->GetRemoteControlController(false) : nullptr;
    if (remoteControl)
        remoteControl->NotifyRedrawHooksChanging();
    m_exports.uninstallHooks();
    if (remoteControl)
        remoteControl->NotifyRedrawHooksChanged();
    m_connected = 0;
}

bool CRedrawHooksWrapper::GetUpdates(CRegion& region, const CRect& display)
{
    if (!m_loaded || !m_connected)
        return false;

    std::uint8_t* records = nullptr;
    int count = 0;
    const bool handedOver = m_exports.getNextUpdate(&records, &count) != 0;
    if (handedOver)
    {
        const CGlobalMemory block(static_cast<HGLOBAL>(records)); // GMEM_FIXED: the pointer is the handle
        if (records && count > 0)
            Distribute({records, static_cast<std::size_t>(count) * kRecordSize});
    }

    const auto found = std::ranges::find(m_displays, display, &Display::rect);
    if (found != m_displays.end())
    {
        region.Union(found->changes);
        found->changes.SetEmpty();
    }
    return handedOver || found != m_displays.end();
}

void CRedrawHooksWrapper::Distribute(std::span<const std::uint8_t> records)
{
    for (std::size_t offset = 0; offset + kRecordSize <= records.size(); offset += kRecordSize)
    {
        const std::uint8_t* record = records.data() + offset;
        CRect changed(ReadInt32(record), ReadInt32(record + 4), ReadInt32(record + 8), ReadInt32(record + 12));
        changed.InflateRect(kRecordMargin, kRecordMargin);
        for (Display& entry : m_displays)
        {
            if (const CRect part = changed & entry.rect; !part.IsRectEmpty())
                entry.changes.AddRect(part);
        }
    }
}

} // namespace CorvaneClient
