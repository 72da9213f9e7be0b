// A dialog template in memory: a copy of a resource, or one built at run time. Rectangles are in dialog units.
#pragma once

#include "framework/Geometry.h"

#include <string>
#include <vector>

// The two styles at the head of a template.
struct DialogStyles
{
    DWORD style = 0;
    DWORD exStyle = 0;
};

// Both take the classic and the extended form of a template.
DialogStyles GetDialogStyles(const void* dialogTemplate);
void SetDialogStyles(void* dialogTemplate, DialogStyles styles);

class CDialogTemplate
{
public:
    CDialogTemplate() = default;

    // With DS_SETFONT in the style the dialog has the font "MS Shell Dlg" 8, else the system font.
    CDialogTemplate(const std::wstring& title, DWORD style, const CRect& rect, DWORD exStyle = 0);

    // Empty when the program has no such dialog resource.
    static CDialogTemplate FromResource(UINT id);

    // Only for a template that the constructor began. WS_CHILD and WS_VISIBLE are added to the style.
    CDialogTemplate& AddControl(const std::wstring& className, int id, const std::wstring& text, DWORD style,
                                const CRect& rect);

    bool IsEmpty() const { return m_words.empty(); }
    DLGTEMPLATE* Get() { return reinterpret_cast<DLGTEMPLATE*>(m_words.data()); }

    // Whether the template places the dialog: by a position other than 0, 0 or by a style.
    bool HasPosition() const;

private:
    void AppendStyles(DialogStyles styles);
    void AppendRect(const CRect& rect);
    void AppendText(const std::wstring& text);

    std::vector<WORD> m_words;
};
