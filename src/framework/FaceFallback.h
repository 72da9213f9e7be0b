// Windows draws a character that a font lacks in a face that the system links to that font, in every control and in
// every text that a program draws. A system whose faces lack some scripts, and whose links do not reach a face that
// has them, draws boxes there: these find the face that has the characters. CDC draws and measures all its text
// through them.
#pragma once

#include "framework/Win32.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace FaceFallback
{

// The faces that the system links to a face, in their order of preference.
std::vector<std::wstring> GetLinkedFaces(const std::wstring& face);

// The face that the system chose for a font, which may be another than the one that the font asks for.
std::wstring GetFaceOf(HDC dc, HFONT font);

// The faces to try for what `font` lacks: those linked to the face that the system chose for it; the message font's
// face, which is what the dialogs draw with, and those linked to it; then every other face installed.
std::vector<std::wstring> GetCandidateFaces(HDC dc, HFONT font);

// Whether each character of `text` lacks a glyph in the font selected into `dc`. Spaces and line breaks need none.
std::vector<bool> FindMissing(HDC dc, std::wstring_view text);

// For the font selected into `dc`: the face in which to draw all of `text`, when that font and the faces linked to
// it lack some of its characters. It is the first candidate that has every character that the face is to draw, or,
// when none has them all, the one that has the most of those lacking. Nothing when the font needs no help, when it
// is a font of symbols, or when no face has any of what it lacks.
std::optional<std::wstring> FindFaceForText(HDC dc, std::wstring_view text);

// The font selected into `dc`, described again in the face that FindFaceForText chooses; null when it chooses none.
// The font is kept for the rest of the process: there are as many as the program has fonts, times the faces that
// the texts need. Given `mostLineHeight` (pixels), a face whose line is taller than that, where the font's own line
// is not, is made smaller to fit: for a single line drawn into a fixed room, such as a list's row.
HFONT FindFontForText(HDC dc, std::wstring_view text, int mostLineHeight = 0);

// A piece of a text that one font draws.
struct SFaceRun
{
    size_t first = 0;
    size_t count = 0;
    HFONT font = nullptr; // null: the font selected into the device context
};

// How to draw `text` in the font selected into `dc`. `font` is FindFontForText's. Where no one face has every
// character that the font and the faces linked to it lack, `runs` cut the whole text into pieces, each drawn in the
// font, or in the first candidate face that has its characters; otherwise there are none. The fonts are kept, and
// sized, as FindFontForText's are.
struct SFontsForText
{
    HFONT font = nullptr;
    std::vector<SFaceRun> runs;
};
SFontsForText FindFontsForText(HDC dc, std::wstring_view text, int mostLineHeight = 0);

} // namespace FaceFallback
