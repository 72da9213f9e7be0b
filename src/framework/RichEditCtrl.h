// A rich edit control (class "RichEdit20W" in a dialog template). Constructing one loads the control's library.
// Character positions count a line break as one character.
#pragma once

#include "framework/Controls.h"

#include <richedit.h>

class CRichEditCtrl : public CEdit
{
public:
    CRichEditCtrl();

    // The position after the last character.
    int GetEndPosition() const;
    std::wstring GetTextRange(int start, int end) const;

    // For the selection, or for what is inserted at the caret. The size field is filled in here.
    void SetSelectionCharFormat(CHARFORMAT2W format) const { SetCharFormat(SCF_SELECTION, format); }
    CHARFORMAT2W GetSelectionCharFormat() const;
    void SetParaFormat(PARAFORMAT2 format) const;

    // Adds text at the end and leaves the caret there. `effects` holds CFE_BOLD, CFE_ITALIC and CFE_UNDERLINE.
    void AppendText(const std::wstring& text, COLORREF colour, DWORD effects = 0) const;
    void ScrollToEnd() const { Send(WM_VSCROLL, SB_BOTTOM); }
    // The top-left of what shows, in pixels of the whole text. Inserting text scrolls to it; this puts the view back.
    CPoint GetScrollPosition() const;
    void SetScrollPosition(CPoint position) const { Send(EM_SETSCROLLPOS, 0, &position); }

    void SetBackgroundColor(COLORREF colour) const { Send(EM_SETBKGNDCOLOR, FALSE, colour); }

private:
    void SetCharFormat(UINT scope, CHARFORMAT2W format) const;
};
