// Carries a short text inside an executable without breaking its signature.
//
// The text stands between two "#CVDATA#" delimiters at the end of the file, in the ANSI code page. In a signed file the
// certificate table, which the signature does not cover, grows to include it. So the text is not vouched for by the
// signature: treat it as outside input.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>

class CSignedExecutableHelper
{
public:
    enum class Failure
    {
        None = 0,
        CannotOpenSource = 1,
        CannotCreateDestination = 2,
        NotAnExecutable = 4,
        BadCertificateTable = 5,
        DataNotFound = 6,
        DataNotReadable = 7, // It is too long to be found again, or holds the delimiter.
        InputOutput = 8,
    };

    // The data and its delimiters are looked for in fewer than this many bytes at the end of the file.
    static constexpr int kScanLimit = 10000;

    // A failure leaves the destination created but empty or incomplete.
    bool AppendDataToSignedExecutableFromFile(const std::wstring& sourcePath, const std::wstring& destinationPath,
                                              const std::wstring& data);
    bool AppendDataToSignedExecutableFromStream(std::istream& input, std::ostream& output, const std::wstring& data,
                                                int64_t& bytesWritten);

    // Of several appended texts, these take the last.
    bool ReadAppendedDataFromExecutable(const std::wstring& path, std::wstring& data);
    bool ReadAppendedDataFromStream(std::istream& input, std::wstring& data);
    // Removing overwrites with zeros; the file keeps its length.
    bool RemoveAppendedDataFromExecutable(const std::wstring& path);
    bool RemoveAppendedDataFromStream(std::iostream& stream);

    // Finds the last delimiter that ends before start and begins after the stream's length less scanLimit. The position
    // is that of its first byte, or -1.
    static bool FindCorvaneDataIdentifierWithReverseScan(std::istream& input, int64_t start, int64_t& position,
                                                         std::string_view delimiter, int scanLimit);

    // Stays set after a later success.
    Failure GetLastFailure() const { return m_lastFailure; }

private:
    bool GrowCertificateTable(std::string& image, size_t directoryEntry, size_t growth);
    // These return false.
    bool Fail(Failure failure, const char* reason);
    bool FailOnStream(const char* operation);
    bool ReportFailureOf(const char* operation) const;

    Failure m_lastFailure = Failure::None;
    const char* m_lastReason = "";
};
