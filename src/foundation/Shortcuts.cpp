#include "foundation/Shortcuts.h"

#include "foundation/Files.h"
#include "foundation/ModulePaths.h"
#include "foundation/StringUtils.h"
#include "foundation/Url.h"
#include "framework/Com.h"

#include <intshcut.h>
#include <shlobj.h>

namespace
{
HRESULT SaveObject(IUnknown* object, const std::wstring& path)
{
    CComPtr<IPersistFile> file;
    const HRESULT result = object->QueryInterface(IID_IPersistFile, file.PutVoid());
    return FAILED(result) ? result : file->Save(path.c_str(), TRUE);
}

// Null when the file is missing or cannot be read.
template <class Interface>
CComPtr<Interface> LoadObject(REFCLSID classId, REFIID interfaceId, const std::wstring& path)
{
    CComPtr<Interface> object;
    if (!FileExists(path) || FAILED(object.CoCreateInstance(classId, interfaceId)))
        return {};
    const CComPtr<IPersistFile> file = object.template As<IPersistFile>();
    return file && SUCCEEDED(file->Load(path.c_str(), STGM_READ)) ? object : CComPtr<Interface>();
}

// Link is IShellLinkW or, on the Windows 95 family, IShellLinkA.
template <class Link, class Text>
HRESULT WriteLink(const std::wstring& shortcutPath, const Text& target, const Text& description, int showCommand)
{
    CComPtr<Link> link;
    if (const HRESULT result = link.CoCreateInstance(CLSID_ShellLink); FAILED(result))
        return result;
    link->SetPath(target.c_str());
    link->SetShowCmd(showCommand);
    if (!description.empty())
        link->SetDescription(description.c_str());
    return SaveObject(link, shortcutPath);
}

HRESULT WriteLinkForSystem(const std::wstring& shortcutPath, const std::wstring& target,
                           const std::wstring& description, int showCommand)
{
    if (IsWindowsNTFamily())
        return WriteLink<IShellLinkW>(shortcutPath, target, description, showCommand);
    return WriteLink<IShellLinkA>(shortcutPath, WideToAnsi(target), WideToAnsi(description), showCommand);
}

template <class Link, class Char>
std::basic_string<Char> ReadLinkTarget(const std::wstring& shortcutPath)
{
    const CComPtr<Link> link = LoadObject<Link>(CLSID_ShellLink, __uuidof(Link), shortcutPath);
    Char target[MAX_PATH] = {};
    if (!link || FAILED(link->GetPath(target, MAX_PATH, nullptr, SLGP_UNCPRIORITY)))
        return {};
    return target;
}
} // namespace

HRESULT CreateShellLink(const std::wstring& shortcutPath, const std::wstring& targetPath)
{
    return WriteLinkForSystem(shortcutPath, targetPath, {}, SW_SHOW);
}

HRESULT CreateShortcut(const std::wstring& targetPath, const std::wstring& shortcutPath,
                       const std::wstring& description)
{
    return WriteLinkForSystem(shortcutPath, targetPath, description, SW_SHOWNORMAL);
}

std::wstring ResolveShellLink(const std::wstring& shortcutPath)
{
    return NormalizePath(IsWindowsNTFamily() ? ReadLinkTarget<IShellLinkW, wchar_t>(shortcutPath)
                                             : AnsiToWide(ReadLinkTarget<IShellLinkA, char>(shortcutPath)));
}

HRESULT CreateUrlShortcut(const std::wstring& url, const std::wstring& shortcutPath)
{
    if (shortcutPath.empty() || IsDirectory(shortcutPath))
        return E_INVALIDARG;
    if (FileExists(shortcutPath))
        return S_OK;

    std::wstring address = url;
    NormalizeUrl(address);

    CComPtr<IUniformResourceLocatorW> shortcut;
    if (const HRESULT result = shortcut.CoCreateInstance(CLSID_InternetShortcut, IID_IUniformResourceLocatorW);
        FAILED(result))
        return result;
    shortcut->SetURL(address.c_str(), IURL_SETURL_FL_USE_DEFAULT_PROTOCOL);
    return SaveObject(shortcut, shortcutPath);
}

std::wstring ResolveUrlShortcut(const std::wstring& shortcutPath)
{
    const auto shortcut =
        LoadObject<IUniformResourceLocatorW>(CLSID_InternetShortcut, IID_IUniformResourceLocatorW, shortcutPath);
    CTaskMemory<wchar_t> url;
    return shortcut && SUCCEEDED(shortcut->GetURL(url.Put())) && url ? url.Get() : L"";
}
