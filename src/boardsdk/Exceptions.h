// The errors of the board bus. The bus throws them inside its threads and operations, and every thread body and public
// operation that meets one prints it and reports failure; none leaves the library.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

class CExceptionBase
{
public:
    enum Kind : int32_t
    {
        LibraryError = 0,
        SystemError = 1,
    };

    CExceptionBase(int32_t code, Kind kind) : m_iErrorCode(code), m_eKind(kind) {}
    // A copy keeps code and kind; its text is made again when asked for.
    CExceptionBase(const CExceptionBase& other) : m_iErrorCode(other.m_iErrorCode), m_eKind(other.m_eKind) {}
    CExceptionBase& operator=(const CExceptionBase& other);
    virtual ~CExceptionBase() = default;

    // Hands "Exception (Error code = %d) : %s\n" to the bus log, with "<null>" for a code that has no text.
    virtual void Print() const;

    int32_t GetErrorCode() const { return m_iErrorCode; }
    Kind GetErrorKind() const { return m_eKind; }
    // "Unknown error" for a library error; the system's text in the user's language for a system error, or none.
    const std::optional<std::string>& GetErrorText() const;
    std::optional<std::wstring> GetErrorTextW() const;

private:
    int32_t m_iErrorCode;
    Kind m_eKind;
    mutable bool m_bTextMade = false;
    mutable std::optional<std::string> m_errorText;
};

// An error of the library's own; its code is always 0 here.
class CSocketLibException : public CExceptionBase
{
public:
    explicit CSocketLibException(int32_t code = 0) : CExceptionBase(code, LibraryError) {}
};

// The calling thread's last system error.
class CSystemException : public CExceptionBase
{
public:
    CSystemException();
    explicit CSystemException(int32_t code) : CExceptionBase(code, SystemError) {}
};

// The calling thread's last socket error.
class CSocketException : public CExceptionBase
{
public:
    CSocketException();
    explicit CSocketException(int32_t code) : CExceptionBase(code, SystemError) {}
};
