#include "framework/FaceFallback.h"

#include "framework/Gdi.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <mutex>

namespace FaceFallback
{
namespace
{

constexpr wchar_t kSystemLinks[] = L"SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\FontLink\\SystemLink";
constexpr WORD kMissingGlyph = 0xFFFF;
// The choices made for texts are forgotten all at once when there are this many.
constexpr size_t kRememberedTexts = 512;
// A text whose faces change more often than a person's name or sentence does (one made to cost, letter by letter in
// another script) is drawn in the one face that has the most of it: each run is laid out, shaped and measured on its
// own, and a few hundred of them made a cell cost some milliseconds at every measure.
constexpr size_t kMostFaceRuns = 16;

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

int CALLBACK AddInstalledFace(const LOGFONTW* font, const TEXTMETRICW*, DWORD type, LPARAM faces)
{
    // Vertical faces, bitmap faces and faces of symbols draw no script's letters.
    if ((type & TRUETYPE_FONTTYPE) && font->lfFaceName[0] != L'@' && font->lfCharSet != SYMBOL_CHARSET)
        AddFace(*reinterpret_cast<std::vector<std::wstring>*>(faces), font->lfFaceName);
    return TRUE;
}

bool IsAscii(std::wstring_view text)
{
    return std::ranges::all_of(text, [](wchar_t c) { return c < 0x80; });
}

LOGFONTW InFace(LOGFONTW description, const std::wstring& face)
{
    lstrcpynW(description.lfFaceName, face.c_str(), LF_FACESIZE);
    description.lfCharSet = DEFAULT_CHARSET;
    return description;
}

struct SLessLogFont
{
    bool operator()(const LOGFONTW& a, const LOGFONTW& b) const { return std::memcmp(&a, &b, sizeof a) < 0; }
};

// The face for a whole text, and, where it lacks some of the text, the face of each run.
struct SChoice
{
    struct SRun
    {
        size_t count = 0;
        std::optional<std::wstring> face; // nothing: the font's own
    };
    std::optional<std::wstring> face;
    std::vector<SRun> runs;
};

// What is learnt of faces and fonts, for the whole process: drawing happens on several windows' threads.
class CFaceChooser
{
public:
    SChoice Choose(HDC dc, std::wstring_view text)
    {
        const HFONT selected = static_cast<HFONT>(::GetCurrentObject(dc, OBJ_FONT));
        const LOGFONTW description = GetLogFont(selected);
        if (description.lfCharSet == SYMBOL_CHARSET)
            return {};
        // What the selected font lacks is asked of the caller's device context, which holds it already.
        const std::vector<bool> ownLacks = FindMissing(dc, text);
        if (std::ranges::none_of(ownLacks, std::identity()))
            return {};

        const std::lock_guard lock(m_mutex);
        const std::wstring own = GetFaceOf(m_dc, selected);
        std::wstring key = own + L'\n';
        key += text;
        if (const auto known = m_choices.find(key); known != m_choices.end())
            return known->second;
        if (m_choices.size() >= kRememberedTexts)
            m_choices.clear();
        return m_choices[key] = ChooseAnew(description, own, text, ownLacks);
    }

    HFONT FontOf(const LOGFONTW& description, const std::wstring& face)
    {
        const std::lock_guard lock(m_mutex);
        return Font(InFace(description, face));
    }

private:
    SChoice ChooseAnew(const LOGFONTW& description, const std::wstring& own, std::wstring_view text,
                       const std::vector<bool>& ownLacks)
    {
        // The system draws what the faces linked to the font have, whatever the control: those need no other face.
        std::vector<bool> needed = ownLacks;
        for (const std::wstring& name : Linked(own))
        {
            const std::vector<bool> lacking = MissingIn(Font(InFace(description, name)), text);
            for (size_t i = 0; i < text.size(); ++i)
                needed[i] = needed[i] && lacking[i];
        }
        const auto neededCount = std::ranges::count(needed, true);
        if (neededCount == 0)
            return {};
        // What the other face is to draw itself: the font's own characters too, but not those that the links bring.
        std::wstring drawn;
        std::wstring lacking;
        for (size_t i = 0; i < text.size(); ++i)
        {
            if (!ownLacks[i] || needed[i])
                drawn += text[i];
            if (needed[i])
                lacking += text[i];
        }
        std::optional<std::wstring> best;
        std::ptrdiff_t bestCount = 0;
        for (const std::wstring& name : Candidates(description, own))
        {
            const HFONT font = Font(InFace(description, name));
            if (!font)
                continue;
            if (std::ranges::none_of(MissingIn(font, drawn), std::identity()))
                return {name, {}};
            const auto count = neededCount - std::ranges::count(MissingIn(font, lacking), true);
            if (count > bestCount)
            {
                best = name;
                bestCount = count;
            }
        }
        return {best, ChooseRuns(description, own, text, needed)};
    }

    // Each character that the font and its links lack takes the first candidate that has it; the others stay in the
    // font, which the system draws with its links. Nothing when no candidate has any of them.
    std::vector<SChoice::SRun> ChooseRuns(const LOGFONTW& description, const std::wstring& own, std::wstring_view text,
                                          const std::vector<bool>& needed)
    {
        std::vector<std::optional<std::wstring>> faces(text.size());
        const size_t neededCount = static_cast<size_t>(std::ranges::count(needed, true));
        ChooseForWords(description, own, text, needed, faces);
        std::vector<size_t> lacking;
        for (size_t i = 0; i < text.size(); ++i)
        {
            if (needed[i] && !faces[i])
                lacking.push_back(i);
        }
        // Each face is asked once for all the characters still without one.
        for (const std::wstring& name : Candidates(description, own))
        {
            if (lacking.empty())
                break;
            const HFONT font = Font(InFace(description, name));
            if (!font)
                continue;
            std::wstring asked;
            for (const size_t at : lacking)
                asked += text[at];
            const std::vector<bool> still = MissingIn(font, asked);
            std::vector<size_t> left;
            for (size_t k = 0; k < lacking.size(); ++k)
            {
                if (still[k])
                    left.push_back(lacking[k]);
                else
                    faces[lacking[k]] = name;
            }
            lacking = std::move(left);
        }
        if (neededCount == 0 || std::ranges::none_of(faces, [](const auto& face) { return face.has_value(); }))
            return {};
        // The two halves of a character beyond the first plane go together.
        for (size_t i = 1; i < text.size(); ++i)
        {
            if (IS_HIGH_SURROGATE(text[i - 1]) && IS_LOW_SURROGATE(text[i]))
                faces[i] = faces[i - 1];
        }
        std::vector<SChoice::SRun> runs;
        for (size_t i = 0; i < text.size(); ++i)
        {
            if (runs.empty() || runs.back().face != faces[i])
                runs.push_back({0, faces[i]});
            ++runs.back().count;
        }
        return runs;
    }

    // A word of characters that are needed takes the first candidate that has it whole, the face in which it would
    // be drawn alone; the characters of a word that no face has whole are left to be chosen one by one.
    void ChooseForWords(const LOGFONTW& description, const std::wstring& own, std::wstring_view text,
                        const std::vector<bool>& needed, std::vector<std::optional<std::wstring>>& faces)
    {
        for (size_t first = 0; first < text.size();)
        {
            if (!needed[first])
            {
                ++first;
                continue;
            }
            size_t end = first;
            while (end < text.size() && needed[end])
                ++end;
            const std::wstring_view word = text.substr(first, end - first);
            for (const std::wstring& name : Candidates(description, own))
            {
                const HFONT font = Font(InFace(description, name));
                if (font && std::ranges::none_of(MissingIn(font, word), std::identity()))
                {
                    std::fill(faces.begin() + static_cast<std::ptrdiff_t>(first),
                              faces.begin() + static_cast<std::ptrdiff_t>(end), name);
                    break;
                }
            }
            first = end;
        }
    }

    std::vector<bool> MissingIn(HFONT font, std::wstring_view text)
    {
        if (!font)
            return std::vector<bool>(text.size(), true);
        const CAutoSelectObject selection(m_dc, font);
        return FindMissing(m_dc, text);
    }

    HFONT Font(const LOGFONTW& description)
    {
        auto& font = m_fonts[description];
        if (!font)
            font.Reset(::CreateFontIndirectW(&description));
        return font.Get();
    }

    const std::vector<std::wstring>& Linked(const std::wstring& own)
    {
        auto found = m_linked.find(own);
        if (found == m_linked.end())
            found = m_linked.emplace(own, GetLinkedFaces(own)).first;
        return found->second;
    }

    const std::vector<std::wstring>& Candidates(const LOGFONTW& description, const std::wstring& own)
    {
        auto found = m_candidates.find(own);
        if (found == m_candidates.end())
            found = m_candidates.emplace(own, GetCandidateFaces(m_dc, Font(description))).first;
        return found->second;
    }

    std::mutex m_mutex;
    CAutoCompatibleDC m_dc;
    std::map<LOGFONTW, CFont, SLessLogFont> m_fonts;
    std::map<std::wstring, std::vector<std::wstring>> m_linked;     // by the face that the system chose
    std::map<std::wstring, std::vector<std::wstring>> m_candidates; // the same
    std::map<std::wstring, SChoice> m_choices;                      // by that face and the text
};

CFaceChooser& Chooser()
{
    static CFaceChooser chooser;
    return chooser;
}

} // namespace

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

std::wstring GetFaceOf(HDC dc, HFONT font)
{
    const CAutoSelectObject selection(dc, font);
    wchar_t face[LF_FACESIZE] = {};
    ::GetTextFaceW(dc, LF_FACESIZE, face);
    return face;
}

// Windows' own faces have the scripts that the system reads, right-to-left ones among them; a system that
// substitutes other faces for them may have a script only in some face of its own.
std::vector<std::wstring> GetCandidateFaces(HDC dc, HFONT font)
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
    std::erase(faces, own);
    return faces;
}

std::vector<bool> FindMissing(HDC dc, std::wstring_view text)
{
    std::vector<WORD> glyphs(text.size());
    if (text.empty() || ::GetGlyphIndicesW(dc, text.data(), static_cast<int>(text.size()), glyphs.data(),
                                           GGI_MARK_NONEXISTING_GLYPHS) == GDI_ERROR)
        return std::vector<bool>(text.size(), false);
    std::vector<bool> missing(text.size());
    for (size_t i = 0; i < text.size(); ++i)
        missing[i] = glyphs[i] == kMissingGlyph && !iswspace(text[i]);
    return missing;
}

std::optional<std::wstring> FindFaceForText(HDC dc, std::wstring_view text)
{
    // Every face that draws letters has these.
    if (IsAscii(text))
        return std::nullopt;
    return Chooser().Choose(dc, text).face;
}

namespace
{

// The font selected into `dc`, described again in `face`, sized as FindFontForText says.
HFONT FontInFace(HDC dc, const std::wstring& face, int mostLineHeight)
{
    LOGFONTW description = GetLogFont(static_cast<HFONT>(::GetCurrentObject(dc, OBJ_FONT)));
    TEXTMETRICW own{};
    const bool measured = ::GetTextMetricsW(dc, &own);
    // A font asked for by its cell's height would have letters as small as another face's line is tall, and the
    // faces of scripts with marks above and below their letters have tall lines: so the face is asked for the
    // letters' height of the font.
    if (description.lfHeight > 0 && measured)
        description.lfHeight = -(own.tmHeight - own.tmInternalLeading);
    const HFONT font = Chooser().FontOf(description, face);
    if (mostLineHeight <= 0 || !measured || own.tmHeight > mostLineHeight)
        return font;
    // Where the font's own line fits and the other face's line does not, that face's line is made as tall as the
    // room: its tails below the line and its marks above would otherwise be cut off.
    TEXTMETRICW other{};
    {
        const CAutoSelectObject selection(dc, font);
        if (!::GetTextMetricsW(dc, &other) || other.tmHeight <= mostLineHeight)
            return font;
    }
    description.lfHeight = mostLineHeight;
    return Chooser().FontOf(description, face);
}

} // namespace

HFONT FindFontForText(HDC dc, std::wstring_view text, int mostLineHeight)
{
    const std::optional<std::wstring> face = FindFaceForText(dc, text);
    return face ? FontInFace(dc, *face, mostLineHeight) : nullptr;
}

SFontsForText FindFontsForText(HDC dc, std::wstring_view text, int mostLineHeight)
{
    if (IsAscii(text))
        return {};
    const SChoice choice = Chooser().Choose(dc, text);
    SFontsForText fonts;
    if (choice.face)
        fonts.font = FontInFace(dc, *choice.face, mostLineHeight);
    if (choice.runs.size() > kMostFaceRuns)
        return fonts;
    size_t first = 0;
    for (const SChoice::SRun& run : choice.runs)
    {
        fonts.runs.push_back({first, run.count, run.face ? FontInFace(dc, *run.face, mostLineHeight) : nullptr});
        first += run.count;
    }
    return fonts;
}

} // namespace FaceFallback
