#include "client/shell/GdiplusLibrary.h"

#include "foundation/LibrarySearch.h"
#include "foundation/Log.h"
#include "foundation/PublisherSignature.h"
#include "foundation/UserFolders.h"
#include "settings/Version.h"

namespace CorvaneClient
{

HMODULE LoadGdiplusLibrary(const GdiplusSources& sources)
{
    LogTrace(L"about to loadlibrary for gdiplus");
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
