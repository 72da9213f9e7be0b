#include "settings/ProtectedPassword.h"

#include "foundation/Log.h"
#include "framework/Win32.h"

#include <wincrypt.h>

namespace
{
const std::wstring_view kProtectedPrefix = L"{DPAPI}";

// A buffer that the data-protection service allocates.
struct OutputBlob : DATA_BLOB
{
    OutputBlob() : DATA_BLOB{} {}
    OutputBlob(const OutputBlob&) = delete;
    OutputBlob& operator=(const OutputBlob&) = delete;
    ~OutputBlob()
    {
        SecureZeroMemory(pbData, cbData);
        LocalFree(pbData);
    }
};

std::wstring ToBase64(const DATA_BLOB& blob)
{
    DWORD length = 0;
    CryptBinaryToStringW(blob.pbData, blob.cbData, CRYPT_STRING_BASE64, nullptr, &length);
    std::wstring text(length, L'\0');
    CryptBinaryToStringW(blob.pbData, blob.cbData, CRYPT_STRING_BASE64, text.data(), &length);
    // Windows XP cannot be asked to leave the line breaks out.
    std::erase_if(text, [](wchar_t c) { return c == L'\r' || c == L'\n' || c == L'\0'; });
    return text;
}

std::vector<BYTE> FromBase64(const std::wstring& text)
{
    std::vector<BYTE> bytes(text.size());
    DWORD size = bytes.size();
    const bool decoded =
        CryptStringToBinaryW(text.c_str(), text.size(), CRYPT_STRING_BASE64, bytes.data(), &size, nullptr, nullptr);
    bytes.resize(decoded && !text.empty() ? size : 0);
    return bytes;
}
} // namespace

std::wstring ProtectPassword(const std::wstring& password)
{
    if (password.empty())
        return {};

    DATA_BLOB plain{static_cast<DWORD>(password.size() * sizeof(wchar_t)),
                    reinterpret_cast<BYTE*>(const_cast<wchar_t*>(password.data()))};
    OutputBlob encrypted;
    if (!CryptProtectData(&plain, L"", nullptr, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN, &encrypted))
    {
        LogError(L"A password could not be protected and is not stored, error %u", GetLastError());
        return {};
    }
    return std::wstring(kProtectedPrefix) + ToBase64(encrypted);
}

std::wstring UnprotectPassword(const std::wstring& stored)
{
    if (!stored.starts_with(kProtectedPrefix))
        return stored;

    std::vector<BYTE> bytes = FromBase64(stored.substr(kProtectedPrefix.size()));
    DATA_BLOB encrypted{static_cast<DWORD>(bytes.size()), bytes.data()};
    OutputBlob plain;
    if (bytes.empty() ||
        !CryptUnprotectData(&encrypted, nullptr, nullptr, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN, &plain))
    {
        LogWarning(L"A stored password is damaged or belongs to another user");
        return {};
    }
    return {reinterpret_cast<const wchar_t*>(plain.pbData), plain.cbData / sizeof(wchar_t)};
}
