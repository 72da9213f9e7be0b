// Windows draws a character that a font lacks with a font that the system links to it (the registry's SystemLink
// list). Rich edit controls do that on their own only where they bind fonts themselves; this gives a control's text
// its linked fonts explicitly.
#pragma once

#include "framework/Gdi.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

class CRichEditCtrl;

namespace CorvaneClient
{

// Puts text into a rich edit control in its font and, where that font lacks characters, in the faces linked to it.
// What it learns of the font and of the faces is kept for the next text.
class CLinkedFonts
{
public:
    // The font stays the caller's and must outlive this. It is the font in which the control shows the text.
    explicit CLinkedFonts(HFONT font);

    // As EM_REPLACESEL with an empty selection, in the selection's character format. Each run of characters that the
    // font lacks takes the first face linked to it, or to the system's message font, that has the whole run; a run
    // that no linked face has stays in the font.
    void ReplaceSel(const CRichEditCtrl& edit, const std::wstring& text);

private:
    HFONT CandidateFont(size_t index);
    // The first linked face that has all of `run`, with its character set.
    std::optional<std::pair<std::wstring, BYTE>> FindFace(const std::wstring& run);

    HFONT m_font;
    LOGFONTW m_description;
    CAutoCompatibleDC m_dc;
    // Read at the first text that the font lacks.
    std::optional<std::vector<std::wstring>> m_faces;
    std::vector<CFont> m_candidates;
};

} // namespace CorvaneClient
