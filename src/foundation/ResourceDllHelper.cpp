/*
 * Turns a language into the path of its strings and passes the folder above that path to the
 * resource manager.
 */
#include "foundation/ResourceDllHelper.h"

#include "foundation/Log.h"
#include "foundation/Paths.h"
#include "localisation/LocaleNames.h"
#include "localisation/ResourceManager.h"

std::wstring GetResourceFilePath(LANGID language, const std::wstring& baseFolder)
{
    std::wstring path = baseFolder + GetLocaleNameFromLcid(language);
    LogTrace(L"GetResourceFilePath %s", path);
    return path;
}

void InitResourceManagerFromResourceDll(LANGID language, const std::wstring& baseFolder)
{
    std::wstring languagesFolder = GetResourceFilePath(language, baseFolder);
    // Cuts the locale name off again: C:\app\en_US becomes C:\app, without the trailing backslash.
    RemoveLastPathComponent(languagesFolder);
    SetResourceManagerLanguage(language, languagesFolder, L"Localizable");
}
