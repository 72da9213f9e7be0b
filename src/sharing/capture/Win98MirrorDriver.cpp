#include "sharing/capture/Win98MirrorDriver.h"

#include "foundation/Log.h"
#include "foundation/PublisherSignature.h"
#include "sharing/capture/MirrorDriverNames.h"
#include "sharing/capture/MirrorDriverSystem.h"

#include <algorithm>

namespace CorvaneClient
{
namespace
{

constexpr int kBitsPerByte = 8;

std::wstring GetSystemFolderPath(const wchar_t* file)
{
    wchar_t folder[MAX_PATH] = {};
    GetSystemDirectoryW(folder, MAX_PATH);
    return std::wstring(folder) + L'\\' + file;
}

} // namespace

CWin98MirrorDriver::~CWin98MirrorDriver()
{
    Disconnect();
}

bool CWin98MirrorDriver::GetQuelmMirrorDriverInfo()
{
    if (m_infoFound)
        return true;
    if (!m_exports.hookDdi && !LoadHookLibrary())
        return false;
    m_infoFound = m_exports.hookDdi != nullptr;
    return m_infoFound;
}

bool CWin98MirrorDriver::LoadHookLibrary()
{
    const std::wstring path = GetSystemFolderPath(MirrorDriverNames::kHook32Library);
    if (!VerifyPublisherSignature(path))
        return false;
    m_library.Reset(LoadLibraryW(path.c_str()));
    if (!m_library)
    {
        LogSystemError(L"LoadLibrary", GetLastError());
        return false;
    }
    const struct
    {
        const char* name;
        const wchar_t* failure;
    } entries[] = {{"HookDdi32", L"GetProcAddress(HookDdi32)"},
                   {"UnhookDdi32", L"2GetProcAddress(UnhookDdi32)"},
                   {"GetScreenChanges32", L"GetProcAddress(GetScreenChanges32)"}};
    m_exports.hookDdi = GetExport<ScreenHookExports::Hook>(m_library, entries[0].name);
    m_exports.unhookDdi = GetExport<ScreenHookExports::Unhook>(m_library, entries[1].name);
    m_exports.getScreenChanges = GetExport<ScreenHookExports::GetChanges>(m_library, entries[2].name);
    const bool bound[] = {m_exports.hookDdi != nullptr, m_exports.unhookDdi != nullptr,
                          m_exports.getScreenChanges != nullptr};
    for (std::size_t index = 0; index < std::size(entries); ++index)
    {
        if (!bound[index])
            LogSystemError(entries[index].failure, GetLastError());
    }
    return std::ranges::all_of(bound, std::identity());
}

bool CWin98MirrorDriver::ConnectWithQuelmMirrorDriver()
{
    if (!m_infoFound)
        return false;
    if (m_connected)
        return true;
    if (!SetupBitmap())
        return false;
    m_hook = m_exports.hookDdi();
    if (m_hook < 0)
    {
        LogError(L"CWin98MirrorDriver::OpenMirrorDriver: Failed to set DdiHooks.");
        FreeSurface();
        m_memoryDC.reset();
        return false;
    }
    m_connected = true;
    return true;
}

bool CWin98MirrorDriver::SetupBitmap()
{
    const CAutoScreenDC screen;
    if (!screen)
    {
        LogError(L"CWin98MirrorDriver::SetupBitmap: GetDC(NULL) returned NULL.");
        return false;
    }
    m_width = GetDeviceCaps(screen, HORZRES);
    m_height = GetDeviceCaps(screen, VERTRES);
    m_bytesPerPixel = GetDeviceCaps(screen, BITSPIXEL) / kBitsPerByte;
    m_memoryDC = std::make_unique<CAutoCompatibleDC>(screen);
    if (!*m_memoryDC)
    {
        LogError(L"CWin98MirrorDriver::SetupBitmap: CreateCompatibleDC returned a NULL pointer.");
        m_memoryDC.reset();
        return false;
    }
    SetupBitmapInfo(m_width, m_height, m_bytesPerPixel);
    if (!HasBitmapInfo())
    {
        LogError(L"CWin98MirrorDriver::SetupBitmap: Could not allocate memory for lpBitmapInfo.");
        return false;
    }
    if (!CreateSurface(*m_memoryDC))
    {
        LogError(L"CWin98MirrorDriver::SetupBitmap: CreateDIBSection returned a NULL pointer.");
        FreeSurface();
        m_memoryDC.reset();
        return false;
    }
    return true;
}

void CWin98MirrorDriver::Disconnect()
{
    if (m_connected && m_exports.unhookDdi)
        m_exports.unhookDdi(m_hook);
    m_connected = false;
    m_hook = -1;
    FreeSurface();
    m_memoryDC.reset();
}

bool CWin98MirrorDriver::CaptureRectangleChanges(HBITMAP& bitmap, CRect& rect, bool wholeFrame)
{
    if (!m_infoFound || !m_connected)
        return false;
    if (wholeFrame)
        rect = CRect(0, 0, m_width, m_height);
    else
    {
        if (!m_exports.getScreenChanges || !m_exports.getScreenChanges(m_hook, &m_lastChange))
            return false;
        rect = CRect(std::max<int>(m_lastChange.left, 0), std::max<int>(m_lastChange.top, 0),
                     std::min<int>(m_lastChange.right, m_width), std::min<int>(m_lastChange.bottom, m_height));
    }

    const CAutoScreenDC screen;
    if (!screen)
    {
        LogError(L"CWin98MirrorDriver::CaptureRectangleChangesGetDC(NULL) returned a null pointer.");
        return false;
    }
    // The block runs to the change's right and bottom edges measured from its corner, so it may reach past the change.
    const CAutoSelectObject surface(*m_memoryDC, GetSurface());
    BitBlt(*m_memoryDC, rect.left, rect.top, rect.right, rect.bottom, screen, rect.left, rect.top, SRCCOPY);
    bitmap = GetSurface();
    return true;
}

} // namespace CorvaneClient
