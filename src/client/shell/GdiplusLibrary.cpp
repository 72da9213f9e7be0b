#include "client/shell/GdiplusLibrary.h"

#include "foundation/LibrarySearch.h"
#include "foundation/Log.h"
#include "foundation/PublisherSignature.h"
#include "foundation/UserFolders.h"
#include "settings/Version.h"

namespace CorvaneClient
{

namespace
{
// GDI+ decodes pictures through the system's imaging component where there is one, which it loads by name at the first
// picture, and whose own imports are then looked for by name: beside the client too, whatever the client did to keep
// its folder out of the search. Loaded first from the system folder, the component takes its imports from there.
constexpr wchar_t kPictureCodecLibrary[] = L"windowscodecs.dll";
} // namespace

HMODULE LoadGdiplusLibrary(const GdiplusSources& sources)
{
    LogTrace(L"about to loadlibrary for gdiplus");
    sources.load(kPictureCodecLibrary);
    HMODULE module = sources.load(kGdiplusLibrary);
    if (!module)
    {
        const std::wstring path = sources.dataFolder() + kGdiplusLibrary;
        LogTrace(L"base load failed; retrying from temp dir %s", path.c_str());
        if (sources.isTrusted(path))
            module = sources.load(path);
        else
        {
            LogError(L"Not loading %s: it is missing, or not signed by the system's maker", path);
            sources.discard(path);
        }
    }
    LogTrace(L"final: %d", static_cast<int>(reinterpret_cast<INT_PTR>(module)));
    return module;
}

GdiplusSources SystemGdiplusSources()
{
    return {.load = [](const std::wstring& nameOrPath) { return LoadSystemLibrary(nameOrPath); },
            .dataFolder =
                [] {
                    std::wstring folder;
                    EnsureVersionDataFolder(folder, kClientVersion);
                    return folder;
                },
            .isTrusted = IsSignedBySystemVendor,
            .discard = [](const std::wstring& path) { DeleteFileW(path.c_str()); }};
}

} // namespace CorvaneClient
