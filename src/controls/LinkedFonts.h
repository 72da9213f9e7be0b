// Windows draws a character that a font lacks with a font that the system links to it (the registry's SystemLink
// list). Rich edit controls do that on their own only where they bind fonts themselves; this gives a control's text
// its linked fonts explicitly.
#pragma once

#include "framework/Gdi.h"

#include <optional>
#include <string>
#include <vector>

class CRichEditCtrl;

namespace CorvaneClient
{

// Puts text into a rich edit control in its font and, where that font lacks characters, in other faces that have
// them. What it learns of the font and of the faces is kept for the next text.
class CLinkedFonts
{
public:
    // The font stays the caller's and must outlive this. It is the font in which the control shows the text.
    explicit CLinkedFonts(HFONT font);

    // As EM_REPLACESEL with an empty selection, in the selection's character and paragraph format. A character that
    // the font lacks takes the first face that has it: those linked to the font, the system's message font and those
    // linked to it, then the other faces installed. One that no face has stays in the font. However often the text
    // changes face, it goes in at once, so that the control lays its paragraph out once.
    void ReplaceSel(const CRichEditCtrl& edit, const std::wstring& text);

    // For a control that draws all its text in one font: the face in which to draw `text`, as
    // FaceFallback::FindFaceForText chooses it for the font.
    std::optional<std::wstring> FindFaceFor(const std::wstring& text);

private:
    struct SFace
    {
        std::wstring name;
        CFont font;       // made when first tried
        BYTE charset = 0; // known once the font is made
        bool madeOnce = false;
    };
    static constexpr int kOwnFont = -1;

    std::vector<SFace>& Faces();
    // For each character, the index of the face that it takes, or kOwnFont.
    std::vector<int> ChooseFaces(const std::wstring& text);
    void JoinRuns(const std::wstring& text, std::vector<int>& faces);
    HFONT FontOf(SFace& face);
    std::string MakeRtf(const std::wstring& text, const std::vector<int>& faces);

    HFONT m_font;
    LOGFONTW m_description;
    CAutoCompatibleDC m_dc;
    // Read at the first text that the font lacks.
    std::optional<std::vector<SFace>> m_faces;
};

} // namespace CorvaneClient
