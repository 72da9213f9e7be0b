/*
 * Fetches translations from the resource manager and checks translated formats. A translated
 * format is used only if FindPlaceholders gets the same list from it as from the English text;
 * otherwise a warning is logged and the English text is returned.
 */
#include "localisation/LocalizedString.h"

#include "foundation/Log.h"
#include "localisation/ResourceManager.h"

#include <vector>

namespace
{

// Each "%" with its flags, width, precision, size and conversion letter. An escaped "%%" takes no argument.
std::vector<std::wstring_view> FindPlaceholders(std::wstring_view format)
{
    constexpr wchar_t kModifiers[] = L"-+ #0123456789.*hlLwIjzt";
    std::vector<std::wstring_view> placeholders;
    for (size_t start = format.find(L'%'); start != format.npos; start = format.find(L'%'))
    {
        // A space counts as a flag, so "100% sure" yields the placeholder "% s". With no
        // conversion letter left, the placeholder runs to the end of the text.
        const size_t conversion = format.find_first_not_of(kModifiers, start + 1);
        const size_t end = conversion == format.npos ? format.size() : conversion + 1;
        const std::wstring_view placeholder = format.substr(start, end - start);
        if (placeholder != L"%%")
            placeholders.push_back(placeholder);
        // Skipping the whole match keeps the second "%" of "%%" from starting another placeholder.
        format.remove_prefix(end);
    }
    return placeholders;
}

} // namespace

std::wstring LoadLocalizedString(std::wstring_view english, std::wstring_view /*context*/)
{
    return GetResourceManager().GetString(english);
}

std::wstring LoadLocalizedString(unsigned stringId, std::wstring_view /*context*/)
{
    return GetResourceManager().GetString(stringId);
}

std::wstring LoadLocalizedFormat(std::wstring_view english)
{
    std::wstring translation = LoadLocalizedString(english);
    // Order counts: "%s of %d" does not match "%d of %s", which would read the arguments with the
    // wrong types.
    if (FindPlaceholders(translation) == FindPlaceholders(english))
        return translation;

    std::wstring fallback(english);
    LogWarning(L"Ignoring the translation of \"%s\": its placeholders differ", fallback);
    return fallback;
}
