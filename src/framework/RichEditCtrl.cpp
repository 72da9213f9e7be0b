#include "framework/RichEditCtrl.h"

#include <algorithm>

namespace
{
constexpr UINT kUtf16CodePage = 1200;

// By its full path, since the program is often started from a download folder. It stays loaded.
HMODULE LoadRichEditLibrary()
{
    wchar_t folder[MAX_PATH] = {};
    ::GetSystemDirectoryW(folder, MAX_PATH);
    return ::LoadLibraryW((std::wstring(folder) + L"\\riched20.dll").c_str());
}
} // namespace

CRichEditCtrl::CRichEditCtrl() : CEdit(RICHEDIT_CLASSW)
{
    [[maybe_unused]] static const HMODULE library = LoadRichEditLibrary();
}

int CRichEditCtrl::GetEndPosition() const
{
    const GETTEXTLENGTHEX request{GTL_NUMCHARS | GTL_PRECISE, kUtf16CodePage};
    return Ask(EM_GETTEXTLENGTHEX, &request);
}

CPoint CRichEditCtrl::GetScrollPosition() const
{
    CPoint position;
    Send(EM_GETSCROLLPOS, 0, &position);
    return position;
}

std::wstring CRichEditCtrl::GetTextRange(int start, int end) const
{
    if (start < 0 || end <= start)
        return {};
    std::wstring text(end - start, L'\0');
    TEXTRANGEW range{{start, end}, text.data()};
    text.resize(std::clamp(Ask(EM_GETTEXTRANGE, 0, &range), 0, end - start));
    return text;
}

CHARFORMAT2W CRichEditCtrl::GetSelectionCharFormat() const
{
    CHARFORMAT2W format{};
    format.cbSize = sizeof format;
    Send(EM_GETCHARFORMAT, SCF_SELECTION, &format);
    return format;
}

void CRichEditCtrl::SetCharFormat(UINT scope, CHARFORMAT2W format) const
{
    format.cbSize = sizeof format;
    Send(EM_SETCHARFORMAT, scope, &format);
}

void CRichEditCtrl::SetParaFormat(PARAFORMAT2 format) const
{
    format.cbSize = sizeof format;
    Send(EM_SETPARAFORMAT, 0, &format);
}

void CRichEditCtrl::AppendText(const std::wstring& text, COLORREF colour, DWORD effects) const
{
    CHARFORMAT2W format{};
    format.dwMask = CFM_COLOR | CFM_BOLD | CFM_ITALIC | CFM_UNDERLINE;
    format.dwEffects = effects;
    format.crTextColor = colour;

    const int end = GetEndPosition();
    SetSel(end, end);
    SetSelectionCharFormat(format);
    ReplaceSel(text);
}
