#include "boardsdk/Exceptions.h"

#include "boardsdk/BusLog.h"
#include "framework/Win32.h"

#include "boardsdk/StringUtil.h"

CExceptionBase& CExceptionBase::operator=(const CExceptionBase& other)
{
    m_iErrorCode = other.m_iErrorCode;
    m_eKind = other.m_eKind;
    m_bTextMade = false;
    m_errorText.reset();
    return *this;
}

const std::optional<std::string>& CExceptionBase::GetErrorText() const
{
    if (m_bTextMade)
        return m_errorText;
    m_bTextMade = true;
    if (m_eKind == LibraryError)
    {
        m_errorText = "Unknown error";
        return m_errorText;
    }
    char* text = nullptr;
    const DWORD length =
        ::FormatMessageA(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                         nullptr, static_cast<DWORD>(m_iErrorCode), MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT),
                         reinterpret_cast<char*>(&text), 0, nullptr);
    if (length > 0 && text)
        m_errorText.emplace(text, length);
    if (text)
        ::LocalFree(text);
    return m_errorText;
}

std::optional<std::wstring> CExceptionBase::GetErrorTextW() const
{
    const std::optional<std::string>& text = GetErrorText();
    if (!text)
        return std::nullopt;
    return CStringUtil::AnsiToWide(*text);
}

void CExceptionBase::Print() const
{
    const std::optional<std::string>& text = GetErrorText();
    const char* shown = text ? text->c_str() : "<null>";
    DebugTrace("Exception (Error code = %d) : %s\n", m_iErrorCode, shown);
    LogMessage("Exception (Error code = %d) : %s\n", m_iErrorCode, shown);
}

CSystemException::CSystemException() : CExceptionBase(static_cast<int32_t>(::GetLastError()), SystemError) {}

CSocketException::CSocketException() : CExceptionBase(::WSAGetLastError(), SystemError) {}
