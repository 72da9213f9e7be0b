// Path text: taking it apart, putting it together and cleaning it. Only CFilePath::Exists touches the file system.
#pragma once

#include <string>
#include <vector>

// The form in which paths are stored and returned: nothing before the drive, backslashes only, and one trailing
// backslash removed (so a drive's root becomes "C:").
std::wstring NormalizePath(std::wstring path);
// Drops a long-path or URL prefix that stands before a drive letter.
void StripBeforeDrive(std::wstring& path);

// The text after the last backslash.
std::wstring GetFileNameFromPath(const std::wstring& path);
// The last component as the shell sees it: slashes and a drive's colon separate too.
std::wstring GetFileNamePart(const std::wstring& path);
std::wstring GetFileNameWithoutExtension(const std::wstring& path);
// Extensions include their dot.
std::wstring GetFileExtension(const std::wstring& path);
void ReplaceExtension(std::wstring& path, const std::wstring& extension);
// Empty for a bare name.
std::wstring GetParentFolder(const std::wstring& path);
bool RemoveLastPathComponent(std::wstring& path);
void AppendPathComponent(std::wstring& path, const std::wstring& component);

// These look for forbidden characters only. They do not make a name from outside safe to use: it may still hold
// separators or "..".
bool IsValidPath(const std::wstring& text);
bool IsValidFileName(const std::wstring& text);
void RemoveInvalidPathChars(std::wstring& path);
void RemoveInvalidFileNameChars(std::wstring& text);
// Removes the separators as well.
std::wstring RemoveReservedNameChars(std::wstring text);
// Cleans the path's file name, and supplies the default where nothing, or only an extension, is left.
void EnsureFileName(std::wstring& path, const std::wstring& defaultName);

int CompareFileNames(const std::wstring& left, const std::wstring& right);
void SortPathsByFileName(std::vector<std::wstring>& paths);

// Converts a URL of the form file://C:/folder/name; false, with the path unchanged, when there is none in the text.
bool FileUrlToPath(std::wstring& path, const std::wstring& text);

// A path in normal form.
class CFilePath
{
public:
    CFilePath() = default;
    CFilePath(const std::wstring& text) : m_text(NormalizePath(text)) {}
    CFilePath(const wchar_t* text) : m_text(NormalizePath(text)) {}

    const std::wstring& GetText() const { return m_text; }
    operator const std::wstring&() const { return m_text; }

    bool Exists() const;
    bool IsValid() const { return IsValidPath(m_text); }
    // Ignores case; does not normalise the other text.
    bool IsSamePath(const std::wstring& other) const;
    [[nodiscard]] CFilePath Append(const std::wstring& name) const { return m_text + L'\\' + name; }

private:
    std::wstring m_text;
};
