#include "settings/Version.h"

#include "foundation/Log.h"
#include "foundation/StringUtils.h"

#include <cwchar>

CVersion::CVersion(const std::wstring& text)
{
    m_valid = Parse(text);
    if (!m_valid)
        LogError(L"The registry entry '%s' does not match the expected format of '#.#.#.#'.", text);
}

bool CVersion::Parse(const std::wstring& text)
{
    const std::vector<std::wstring> pieces = Tokenize(text, L".");
    auto piece = pieces.begin();
    for (const Field field : {Major, Minor, Revision, Build})
    {
        if (piece == pieces.end())
        {
            LogError(L"The registry entry '%s' is either empty or does not match the expected format of '#.#.#.#'.",
                     text);
            return false;
        }
        const int number = std::wcstol((piece++)->c_str(), nullptr, 10);
        if (number < 0)
        {
            LogError(L"Part of the version number '%s' is invalid.", text);
            return false;
        }
        m_parts[field] = number;
    }
    return true;
}

std::wstring CVersion::ToString() const
{
    return Format(L"%d.%d.%d.%d", GetMajor(), GetMinor(), GetRevision(), GetBuild());
}
