#include "framework/DialogTemplate.h"

#include "framework/WinApp.h"

#include <cstring>

namespace
{
// Where the fields of a template's header lie, in 16-bit words.
struct HeaderLayout
{
    size_t style;
    size_t exStyle;
    size_t controlCount;
    size_t position;
};
constexpr HeaderLayout kClassic{0, 2, 4, 5};
constexpr HeaderLayout kExtended{6, 4, 8, 9};
constexpr WORD kExtendedSignature = 0xFFFF;
constexpr WORD kFontPoints = 8;

const HeaderLayout& GetLayout(const WORD* words)
{
    return words[1] == kExtendedSignature ? kExtended : kClassic;
}
} // namespace

DialogStyles GetDialogStyles(const void* dialogTemplate)
{
    const auto* words = static_cast<const WORD*>(dialogTemplate);
    DialogStyles styles;
    std::memcpy(&styles.style, words + GetLayout(words).style, sizeof styles.style);
    std::memcpy(&styles.exStyle, words + GetLayout(words).exStyle, sizeof styles.exStyle);
    return styles;
}

void SetDialogStyles(void* dialogTemplate, DialogStyles styles)
{
    auto* words = static_cast<WORD*>(dialogTemplate);
    const HeaderLayout& layout = GetLayout(words);
    std::memcpy(words + layout.style, &styles.style, sizeof styles.style);
    std::memcpy(words + layout.exStyle, &styles.exStyle, sizeof styles.exStyle);
}

CDialogTemplate::CDialogTemplate(const std::wstring& title, DWORD style, const CRect& rect, DWORD exStyle)
{
    AppendStyles({style, exStyle});
    m_words.push_back(0); // No controls yet.
    AppendRect(rect);
    m_words.insert(m_words.end(), {0, 0}); // No menu, the standard class.
    AppendText(title);
    if (style & DS_SETFONT)
    {
        m_words.push_back(kFontPoints);
        AppendText(L"MS Shell Dlg");
    }
}

CDialogTemplate CDialogTemplate::FromResource(UINT id)
{
    CDialogTemplate copy;
    const HMODULE module = GetProgramModule();
    if (const HRSRC resource = ::FindResourceW(module, MAKEINTRESOURCEW(id), RT_DIALOG))
    {
        const DWORD bytes = ::SizeofResource(module, resource);
        copy.m_words.resize((bytes + 1) / sizeof(WORD));
        std::memcpy(copy.m_words.data(), ::LockResource(::LoadResource(module, resource)), bytes);
    }
    return copy;
}

CDialogTemplate& CDialogTemplate::AddControl(const std::wstring& className, int id, const std::wstring& text,
                                             DWORD style, const CRect& rect)
{
    m_words.resize(m_words.size() + m_words.size() % 2); // A control starts on a 32-bit boundary.
    AppendStyles({style | WS_CHILD | WS_VISIBLE, 0});
    AppendRect(rect);
    m_words.push_back(static_cast<WORD>(id));
    AppendText(className);
    AppendText(text);
    m_words.push_back(0); // No creation data.
    ++m_words[kClassic.controlCount];
    return *this;
}

bool CDialogTemplate::HasPosition() const
{
    const size_t position = GetLayout(m_words.data()).position;
    return m_words[position] != 0 || m_words[position + 1] != 0 ||
           (GetDialogStyles(m_words.data()).style & (DS_CENTER | DS_CENTERMOUSE | DS_ABSALIGN));
}

void CDialogTemplate::AppendStyles(DialogStyles styles)
{
    m_words.insert(m_words.end(),
                   {LOWORD(styles.style), HIWORD(styles.style), LOWORD(styles.exStyle), HIWORD(styles.exStyle)});
}

void CDialogTemplate::AppendRect(const CRect& rect)
{
    for (const int value : {int(rect.left), int(rect.top), rect.Width(), rect.Height()})
        m_words.push_back(static_cast<WORD>(value));
}

void CDialogTemplate::AppendText(const std::wstring& text)
{
    m_words.insert(m_words.end(), text.begin(), text.end());
    m_words.push_back(0);
}
