#include "controls/LinkedFonts.h"

#include "framework/RichEditCtrl.h"

#include <algorithm>
#include <cstring>
#include <string_view>

namespace CorvaneClient
{
namespace
{

constexpr wchar_t kSystemLinks[] = L"SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\FontLink\\SystemLink";
constexpr WORD kMissingGlyph = 0xFFFF;

void AddFace(std::vector<std::wstring>& faces, std::wstring face)
{
    if (!face.empty() && std::ranges::find(faces, face) == faces.end())
        faces.push_back(std::move(face));
}

// Each entry is "FILE,FACE" and may go on with scaling factors; an entry of a file alone names no face.
std::vector<std::wstring> ParseLinks(const std::vector<wchar_t>& value)
{
    std::vector<std::wstring> faces;
    for (const wchar_t* entry = value.data(); *entry; entry += wcslen(entry) + 1)
    {
        const std::wstring text(entry);
        const size_t comma = text.find(L',');
        if (comma != std::wstring::npos)
            AddFace(faces, text.substr(comma + 1, text.find(L',', comma + 1) - comma - 1));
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

int CALLBACK AddInstalledFace(const LOGFONTW* font, const TEXTMETRICW*, DWORD type, LPARAM faces)
{
    // Vertical faces, bitmap faces and faces of symbols draw no script's letters.
    if ((type & TRUETYPE_FONTTYPE) && font->lfFaceName[0] != L'@' && font->lfCharSet != SYMBOL_CHARSET)
        AddFace(*reinterpret_cast<std::vector<std::wstring>*>(faces), font->lfFaceName);
    return TRUE;
}

// A face's name goes into the text's font table as it is, which takes plain letters only.
bool IsPlainName(const std::wstring& face)
{
    constexpr std::wstring_view kRtfSpecials = L";{}\\";
    return std::ranges::all_of(
        face, [&](wchar_t c) { return c >= 0x20 && c < 0x7F && kRtfSpecials.find(c) == std::wstring_view::npos; });
}

// The faces to try for what `font` lacks: those linked to the face that the system chose for it; the message font's
// face, which is what the dialogs draw with, and those linked to it; then every other face installed. Windows' own
// faces have the scripts that the system reads, right-to-left ones among them; a system that substitutes other faces
// for them may have a script only in some face of its own.
std::vector<std::wstring> GetCandidateFaces(CDC dc, HFONT font)
{
    const std::wstring own = GetFaceOf(dc, font);
    std::vector<std::wstring> faces = GetLinkedFaces(own);
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof(metrics);
    if (::SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0))
    {
        AddFace(faces, metrics.lfMessageFont.lfFaceName);
        for (std::wstring& face : GetLinkedFaces(metrics.lfMessageFont.lfFaceName))
            AddFace(faces, std::move(face));
    }
    LOGFONTW all{};
    all.lfCharSet = DEFAULT_CHARSET;
    ::EnumFontFamiliesExW(dc, &all, &AddInstalledFace, reinterpret_cast<LPARAM>(&faces), 0);
    std::erase_if(faces, [&](const std::wstring& face) { return face == own || !IsPlainName(face); });
    return faces;
}

// Whether each character of `text` lacks a glyph in `font`. Spaces and line breaks need none.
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

// Text as a rich text document: each run in its own entry of the font table, every other character written out by
// its code, so that nothing in the text is read as a control word.
void AppendRtfText(std::string& rtf, const std::wstring& text, size_t first, size_t last)
{
    for (size_t i = first; i < last; ++i)
    {
        const wchar_t c = text[i];
        if (c == L'\r' && i + 1 < last && text[i + 1] == L'\n')
            continue;
        if (c == L'\r' || c == L'\n')
            rtf += "\\par ";
        else if (c == L'\t')
            rtf += "\\tab ";
        else if (c == L'\\' || c == L'{' || c == L'}')
            rtf += {'\\', static_cast<char>(c)};
        else if (c >= 0x20 && c < 0x7F)
            rtf += static_cast<char>(c);
        else if (c >= 0x20)
            rtf += "\\u" + std::to_string(static_cast<std::int16_t>(c)) + "?";
    }
}

struct SRtfReader
{
    const std::string& rtf;
    size_t at = 0;
};

DWORD CALLBACK ReadRtf(DWORD_PTR cookie, BYTE* buffer, LONG wanted, LONG* given)
{
    auto& reader = *reinterpret_cast<SRtfReader*>(cookie);
    const size_t count =
        std::min<size_t>(static_cast<size_t>(std::max<LONG>(wanted, 0)), reader.rtf.size() - reader.at);
    std::memcpy(buffer, reader.rtf.data() + reader.at, count);
    reader.at += count;
    *given = static_cast<LONG>(count);
    return 0;
}

} // namespace

CLinkedFonts::CLinkedFonts(HFONT font) : m_font(font), m_description(GetLogFont(font)) {}

HFONT CLinkedFonts::FontOf(SFace& face)
{
    if (!face.madeOnce)
    {
        face.madeOnce = true;
        LOGFONTW description = m_description;
        lstrcpynW(description.lfFaceName, face.name.c_str(), LF_FACESIZE);
        description.lfCharSet = DEFAULT_CHARSET;
        face.font.Reset(::CreateFontIndirectW(&description));
        if (face.font)
        {
            const CAutoSelectObject selection(m_dc, face.font.Get());
            face.charset = static_cast<BYTE>(::GetTextCharset(m_dc));
        }
    }
    return face.font.Get();
}

std::vector<CLinkedFonts::SFace>& CLinkedFonts::Faces()
{
    if (!m_faces)
    {
        m_faces.emplace();
        for (std::wstring& name : GetCandidateFaces(m_dc, m_font))
            m_faces->push_back({std::move(name)});
    }
    return *m_faces;
}

std::optional<std::wstring> CLinkedFonts::FindFaceWithAll(const std::wstring& text)
{
    // Windows draws what the faces linked to a font have, whatever the control: those characters need no other face.
    const std::vector<bool> ownLacks = FindMissing(m_dc, m_font, text);
    std::vector<bool> needed = ownLacks;
    if (std::ranges::none_of(needed, std::identity()))
        return std::nullopt;
    for (const std::wstring& name : GetLinkedFaces(GetFaceOf(m_dc, m_font)))
    {
        LOGFONTW description = m_description;
        lstrcpynW(description.lfFaceName, name.c_str(), LF_FACESIZE);
        description.lfCharSet = DEFAULT_CHARSET;
        const CFont linked(::CreateFontIndirectW(&description));
        const std::vector<bool> lacking = linked ? FindMissing(m_dc, linked.Get(), text) : needed;
        for (size_t i = 0; i < text.size(); ++i)
            needed[i] = needed[i] && lacking[i];
    }
    if (std::ranges::none_of(needed, std::identity()))
        return std::nullopt;
    // What the other face is to draw itself: the font's own characters too, but not those that the links bring.
    std::wstring drawn;
    for (size_t i = 0; i < text.size(); ++i)
    {
        if (!ownLacks[i] || needed[i])
            drawn += text[i];
    }
    for (SFace& face : Faces())
    {
        if (const HFONT font = FontOf(face);
            font && std::ranges::none_of(FindMissing(m_dc, font, drawn), std::identity()))
            return face.name;
    }
    return std::nullopt;
}

std::vector<int> CLinkedFonts::ChooseFaces(const std::wstring& text)
{
    std::vector<int> chosen(text.size(), kOwnFont);
    std::vector<size_t> lacking;
    const std::vector<bool> missing = FindMissing(m_dc, m_font, text);
    for (size_t i = 0; i < text.size(); ++i)
    {
        if (missing[i])
            lacking.push_back(i);
    }
    if (lacking.empty())
        return chosen;
    Faces();
    // Each face is asked once for all the characters still without one.
    for (size_t index = 0; index < m_faces->size() && !lacking.empty(); ++index)
    {
        const HFONT font = FontOf((*m_faces)[index]);
        if (!font)
            continue;
        std::wstring asked;
        for (const size_t at : lacking)
            asked += text[at];
        const std::vector<bool> still = FindMissing(m_dc, font, asked);
        std::vector<size_t> left;
        for (size_t k = 0; k < lacking.size(); ++k)
        {
            if (still[k])
                left.push_back(lacking[k]);
            else
                chosen[lacking[k]] = static_cast<int>(index);
        }
        lacking = std::move(left);
    }
    return chosen;
}

std::string CLinkedFonts::MakeRtf(const std::wstring& text, const std::vector<int>& faces)
{
    // Entry 0 of the font table is the control's font, entry n the face of index n - 1 of those used.
    std::vector<int> used;
    for (const int face : faces)
    {
        if (face != kOwnFont && std::ranges::find(used, face) == used.end())
            used.push_back(face);
    }
    const auto entry = [&](int face) {
        return face == kOwnFont ? 0 : static_cast<int>(std::ranges::find(used, face) - used.begin()) + 1;
    };
    const auto describe = [](std::string& rtf, int number, const std::wstring& name, BYTE charset) {
        rtf += "{\\f" + std::to_string(number) + "\\fnil\\fcharset" + std::to_string(charset) + " " +
               std::string(name.begin(), name.end()) + ";}";
    };
    std::string rtf = "{\\rtf1\\ansi\\deff0\\uc1{\\fonttbl";
    describe(rtf, 0, m_description.lfFaceName, m_description.lfCharSet);
    for (size_t i = 0; i < used.size(); ++i)
    {
        const SFace& face = (*m_faces)[used[i]];
        describe(rtf, static_cast<int>(i) + 1, face.name, face.charset);
    }
    rtf += "}";
    for (size_t first = 0; first < text.size();)
    {
        size_t last = first;
        while (last < text.size() && faces[last] == faces[first])
            ++last;
        rtf += "\\f" + std::to_string(entry(faces[first])) + " ";
        AppendRtfText(rtf, text, first, last);
        first = last;
    }
    return rtf + "}";
}

void CLinkedFonts::ReplaceSel(const CRichEditCtrl& edit, const std::wstring& text)
{
    const std::vector<int> faces = ChooseFaces(text);
    if (std::ranges::all_of(faces, [](int face) { return face == kOwnFont; }))
        return edit.ReplaceSel(text);

    // The control lays a paragraph out again after every change to it, so a text that changes face at every
    // character would cost the square of its length if each run went in on its own.
    CHARRANGE place{};
    edit.Send(EM_EXGETSEL, 0, &place);
    CHARFORMAT2W format = edit.GetSelectionCharFormat();
    PARAFORMAT2 paragraph{};
    paragraph.cbSize = sizeof(paragraph);
    edit.Send(EM_GETPARAFORMAT, 0, &paragraph);
    const int lengthBefore = edit.GetEndPosition();

    const std::string rtf = MakeRtf(text, faces);
    SRtfReader reader{rtf};
    EDITSTREAM stream{reinterpret_cast<DWORD_PTR>(&reader), 0, &ReadRtf};
    edit.Send(EM_STREAMIN, SF_RTF | SFF_SELECTION, &stream);

    // A document brings its own sizes and colours: the text takes those of the place where it went in.
    const int end = place.cpMin + edit.GetEndPosition() - lengthBefore + (place.cpMax - place.cpMin);
    edit.SetSel(place.cpMin, end);
    format.dwMask &= ~(CFM_FACE | CFM_CHARSET);
    edit.SetSelectionCharFormat(format);
    edit.SetParaFormat(paragraph);
    edit.SetSel(end, end);
}

} // namespace CorvaneClient
