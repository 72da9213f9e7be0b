#include "controls/LinkedFonts.h"

#include "framework/FaceFallback.h"
#include "framework/RichEditCtrl.h"

#include <algorithm>
#include <cstring>
#include <string_view>

namespace CorvaneClient
{
namespace
{

using FaceFallback::GetCandidateFaces;

// A face's name goes into the text's font table as it is, which takes plain letters only.
bool IsPlainName(const std::wstring& face)
{
    constexpr std::wstring_view kRtfSpecials = L";{}\\";
    return std::ranges::all_of(
        face, [&](wchar_t c) { return c >= 0x20 && c < 0x7F && kRtfSpecials.find(c) == std::wstring_view::npos; });
}

// The faces to try for what the font lacks, of those whose names the font table takes.
std::vector<std::wstring> GetTableFaces(CDC dc, HFONT font)
{
    std::vector<std::wstring> faces = GetCandidateFaces(dc, font);
    std::erase_if(faces, [](const std::wstring& face) { return !IsPlainName(face); });
    return faces;
}

std::vector<bool> FindMissing(CDC dc, HFONT font, const std::wstring& text)
{
    const CAutoSelectObject selection(dc, font);
    return FaceFallback::FindMissing(dc, text);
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
        for (std::wstring& name : GetTableFaces(m_dc, m_font))
            m_faces->push_back({std::move(name)});
    }
    return *m_faces;
}

std::optional<std::wstring> CLinkedFonts::FindFaceFor(const std::wstring& text)
{
    const CAutoSelectObject selection(m_dc, m_font);
    return FaceFallback::FindFaceForText(m_dc, text);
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
    JoinRuns(text, chosen);
    return chosen;
}

// The control orders its runs of text left to right, and the words of a right-to-left script in the order of the
// system's bidirectional analysis only within a run: so the spaces, marks and digits between two characters of one
// face take that face too, as long as it has them, and the words between them stay in one run.
void CLinkedFonts::JoinRuns(const std::wstring& text, std::vector<int>& faces)
{
    std::vector<WORD> types(text.size());
    if (text.empty() || !::GetStringTypeW(CT_CTYPE2, text.c_str(), static_cast<int>(text.size()), types.data()))
        return;
    const auto joins = [&](size_t at) {
        return types[at] != C2_LEFTTORIGHT && types[at] != C2_RIGHTTOLEFT && types[at] != C2_BLOCKSEPARATOR;
    };
    for (size_t first = 1; first < text.size(); ++first)
    {
        if (faces[first] != kOwnFont || faces[first - 1] == kOwnFont)
            continue;
        size_t end = first;
        while (end < text.size() && faces[end] == kOwnFont && joins(end))
            ++end;
        if (end == text.size() || faces[end] != faces[first - 1])
        {
            first = end;
            continue;
        }
        const int face = faces[first - 1];
        const std::vector<bool> missing = FindMissing(m_dc, FontOf((*m_faces)[face]), text.substr(first, end - first));
        if (std::ranges::none_of(missing, std::identity{}))
            std::fill(faces.begin() + first, faces.begin() + end, face);
        first = end;
    }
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
