#include "client/controls/LinkedFonts.h"

#include "framework/RichEditCtrl.h"

#include <algorithm>

namespace CorvaneClient
{
namespace
{

constexpr wchar_t kSystemLinks[] = L"SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\FontLink\\SystemLink";
constexpr WORD kMissingGlyph = 0xFFFF;

// Each entry is "FILE,FACE" and may go on with scaling factors; an entry of a file alone names no face.
std::vector<std::wstring> ParseLinks(const std::vector<wchar_t>& value)
{
    std::vector<std::wstring> faces;
    for (const wchar_t* entry = value.data(); *entry; entry += wcslen(entry) + 1)
    {
        const std::wstring text(entry);
        const size_t comma = text.find(L',');
        if (comma == std::wstring::npos)
            continue;
        const std::wstring face = text.substr(comma + 1, text.find(L',', comma + 1) - comma - 1);
        if (!face.empty() && std::ranges::find(faces, face) == faces.end())
            faces.push_back(face);
    }
    return faces;
}

// The faces that the system links to a face, in their order of preference.
std::vector<std::wstring> GetLinkedFaces(const std::wstring& face)
{
    HKEY key = nullptr;
    if (face.empty() || ::RegOpenKeyExW(HKEY_LOCAL_MACHINE, kSystemLinks, 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS)
        return {};
    DWORD type = 0;
    DWORD bytes = 0;
    std::vector<wchar_t> value;
    if (::RegQueryValueExW(key, face.c_str(), nullptr, &type, nullptr, &bytes) == ERROR_SUCCESS && type == REG_MULTI_SZ)
    {
        // Two terminators more, should the stored list lack its own.
        value.assign(bytes / sizeof(wchar_t) + 2, L'\0');
        if (::RegQueryValueExW(key, face.c_str(), nullptr, nullptr, reinterpret_cast<BYTE*>(value.data()), &bytes) !=
            ERROR_SUCCESS)
            value.assign(2, L'\0');
    }
    ::RegCloseKey(key);
    return value.empty() ? std::vector<std::wstring>{} : ParseLinks(value);
}

std::wstring GetFaceOf(CDC dc, HFONT font)
{
    const CAutoSelectObject selection(dc, font);
    wchar_t face[LF_FACESIZE] = {};
    ::GetTextFaceW(dc, LF_FACESIZE, face);
    return face;
}

// The faces to try for what `font` lacks: those linked to the face that the system chose for it, then those linked
// to the message font's, which is what the dialogs draw with.
std::vector<std::wstring> GetCandidateFaces(CDC dc, HFONT font)
{
    std::vector<std::wstring> faces = GetLinkedFaces(GetFaceOf(dc, font));
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof(metrics);
    if (::SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0))
    {
        for (std::wstring& face : GetLinkedFaces(metrics.lfMessageFont.lfFaceName))
            if (std::ranges::find(faces, face) == faces.end())
                faces.push_back(std::move(face));
    }
    return faces;
}

std::vector<bool> FindMissing(CDC dc, HFONT font, const std::wstring& text)
{
    const CAutoSelectObject selection(dc, font);
    std::vector<WORD> glyphs(text.size());
    if (::GetGlyphIndicesW(dc, text.c_str(), static_cast<int>(text.size()), glyphs.data(),
                           GGI_MARK_NONEXISTING_GLYPHS) == GDI_ERROR)
        return std::vector<bool>(text.size(), false);
    std::vector<bool> missing(text.size());
    for (size_t i = 0; i < text.size(); ++i)
        missing[i] = glyphs[i] == kMissingGlyph && !iswspace(text[i]);
    return missing;
}

bool HasAll(CDC dc, HFONT font, const std::wstring& run)
{
    const std::vector<bool> missing = FindMissing(dc, font, run);
    return std::ranges::none_of(missing, [](bool lacking) { return lacking; });
}

// For the text that the selection takes next.
void SetFace(const CRichEditCtrl& edit, const wchar_t* face, BYTE charset)
{
    CHARFORMAT2W format{};
    format.cbSize = sizeof(format);
    format.dwMask = CFM_FACE | CFM_CHARSET;
    lstrcpynW(format.szFaceName, face, LF_FACESIZE);
    format.bCharSet = charset;
    edit.SetSelectionCharFormat(format);
}

} // namespace

CLinkedFonts::CLinkedFonts(HFONT font) : m_font(font), m_description(GetLogFont(font)) {}

HFONT CLinkedFonts::CandidateFont(size_t index)
{
    if (m_candidates.size() <= index)
        m_candidates.resize(index + 1);
    CFont& made = m_candidates[index];
    if (!made)
    {
        LOGFONTW description = m_description;
        lstrcpynW(description.lfFaceName, (*m_faces)[index].c_str(), LF_FACESIZE);
        description.lfCharSet = DEFAULT_CHARSET;
        made.Reset(::CreateFontIndirectW(&description));
    }
    return made.Get();
}

std::optional<std::pair<std::wstring, BYTE>> CLinkedFonts::FindFace(const std::wstring& run)
{
    if (!m_faces)
        m_faces = GetCandidateFaces(m_dc, m_font);
    for (size_t index = 0; index < m_faces->size(); ++index)
    {
        const HFONT candidate = CandidateFont(index);
        if (!candidate || !HasAll(m_dc, candidate, run))
            continue;
        const CAutoSelectObject selection(m_dc, candidate);
        return std::pair((*m_faces)[index], static_cast<BYTE>(::GetTextCharset(m_dc)));
    }
    return std::nullopt;
}

void CLinkedFonts::ReplaceSel(const CRichEditCtrl& edit, const std::wstring& text)
{
    const std::vector<bool> missing = FindMissing(m_dc, m_font, text);
    if (std::ranges::none_of(missing, [](bool lacking) { return lacking; }))
        return edit.ReplaceSel(text);

    for (size_t first = 0; first < text.size();)
    {
        size_t last = first;
        while (last < text.size() && missing[last] == missing[first])
            ++last;
        const std::wstring run = text.substr(first, last - first);
        const auto face = missing[first] ? FindFace(run) : std::nullopt;
        if (face)
            SetFace(edit, face->first.c_str(), face->second);
        edit.ReplaceSel(run);
        if (face)
            SetFace(edit, m_description.lfFaceName, m_description.lfCharSet);
        first = last;
    }
}

} // namespace CorvaneClient
