#include "support/LayoutCheck.h"

#include "foundation/StringUtils.h"
#include "framework/Format.h"
#include "framework/Gdi.h"

namespace
{
constexpr int kButtonFrame = 4;
constexpr int kGroupBoxIndent = 12;
constexpr int kCheckMarkGap = 3;

bool IsOfClass(CWindow window, const wchar_t* name)
{
    return lstrcmpiW(window.GetWindowClass().c_str(), name) == 0;
}

bool IsGroupBox(CWindow window)
{
    return IsOfClass(window, L"Button") && (window.GetStyle() & BS_TYPEMASK) == BS_GROUPBOX;
}

bool IsLabel(CWindow window)
{
    const DWORD type = window.GetStyle() & SS_TYPEMASK;
    return IsOfClass(window, L"Static") && (type <= SS_RIGHT || type == SS_SIMPLE || type == SS_LEFTNOWORDWRAP);
}

bool IsBackdrop(CWindow window)
{
    return IsGroupBox(window) || IsOfClass(window, L"SysTabControl32") ||
           (IsOfClass(window, L"Static") && window.GetText().empty());
}

// The room for a control's text, and how the text is laid out in it.
struct TextBox
{
    CSize room;
    UINT format;
};

TextBox GetLabelBox(CWindow label)
{
    const DWORD style = label.GetStyle();
    const bool wraps = (style & SS_TYPEMASK) <= SS_RIGHT && !(style & SS_CENTERIMAGE);
    return {label.GetClientRect().Size(), UINT(wraps ? DT_WORDBREAK : 0) | (style & SS_NOPREFIX ? DT_NOPREFIX : 0) |
                                              (style & SS_EDITCONTROL ? DT_EDITCONTROL : 0)};
}

int GetButtonTextInset(CWindow button)
{
    if (IsGroupBox(button))
        return kGroupBoxIndent;
    const DWORD type = button.GetStyle() & BS_TYPEMASK;
    const bool push = type <= BS_DEFPUSHBUTTON || type == BS_OWNERDRAW || (button.GetStyle() & BS_PUSHLIKE);
    return push ? kButtonFrame : GetSystemMetrics(SM_CXMENUCHECK) + kCheckMarkGap;
}

// None for a control that scrolls, shortens or does not show its text.
std::optional<TextBox> GetTextBox(CWindow control)
{
    const DWORD style = control.GetStyle();
    if (IsLabel(control) && !(style & SS_ELLIPSISMASK))
        return GetLabelBox(control);
    if (!IsOfClass(control, L"Button") || (style & (BS_ICON | BS_BITMAP)))
        return std::nullopt;

    // An owner-drawn button too narrow for any caption shows only its picture.
    const CSize size = control.GetClientRect().Size();
    if ((style & BS_TYPEMASK) == BS_OWNERDRAW && size.cx < 2 * size.cy)
        return std::nullopt;
    return TextBox{size - CSize(GetButtonTextInset(control), 0),
                   UINT(style & BS_MULTILINE ? DT_WORDBREAK : DT_SINGLELINE)};
}

class CLayoutCheck
{
public:
    explicit CLayoutCheck(const std::vector<int>& ignoredIds) : m_ignoredIds(ignoredIds) {}

    void CheckWindow(CWindow window)
    {
        if (window.GetText().find(L"NOTSET") != std::wstring::npos)
            Report(window, "has no text of its own");
        if (IsOfClass(window, L"ComboBox") || IsOfClass(window, L"SysListView32") ||
            IsOfClass(window, L"SysTabControl32"))
            return;

        const std::vector<CWindow> children = GetShownChildren(window);
        for (auto child = children.begin(); child != children.end(); ++child)
        {
            CheckInsideParent(*child, window);
            CheckTextFits(*child);
            std::for_each(child + 1, children.end(), [&](CWindow sibling) { CheckApart(*child, sibling); });
            CheckWindow(*child);
        }
    }

    std::vector<std::string> TakeFaults() { return std::move(m_faults); }

private:
    std::vector<CWindow> GetShownChildren(CWindow parent) const
    {
        std::vector<CWindow> children;
        for (CWindow child = GetWindow(parent, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        {
            if ((child.GetStyle() & WS_VISIBLE) && std::ranges::count(m_ignoredIds, child.GetId()) == 0)
                children.push_back(child);
        }
        return children;
    }

    void CheckInsideParent(CWindow child, CWindow parent)
    {
        const bool scrolls = parent.GetStyle() & (WS_HSCROLL | WS_VSCROLL);
        if (!scrolls && !parent.GetClientRect().Contains(child.GetRectInParent()))
            Report(child, "reaches out of its parent");
    }

    void CheckTextFits(CWindow control)
    {
        const std::wstring text = control.GetText();
        const std::optional<TextBox> box = GetTextBox(control);
        if (!box || text.empty())
            return;

        const CAutoDC dc(control);
        const CAutoSelectObject font(dc, control.GetFont());
        const CSize needed = dc.MeasureText(text, box->room.cx, box->format);
        if (needed.cx > box->room.cx || needed.cy > box->room.cy)
            Report(control, FormatNarrow("clips its text, which needs %d by %d", needed.cx, needed.cy));
    }

    void CheckApart(CWindow first, CWindow second)
    {
        const auto liesBehind = [](CWindow back, CWindow front) {
            return IsBackdrop(back) && back.GetWindowRect().Contains(front.GetWindowRect());
        };
        if (first.GetWindowRect().Intersects(second.GetWindowRect()) && !liesBehind(first, second) &&
            !liesBehind(second, first))
            Report(first, "overlaps " + Describe(second));
    }

    static std::string Describe(CWindow window)
    {
        const CRect rect = window.GetRectInParent();
        return WideToUtf8(Format(L"%s %d \"%s\" (%d, %d, %d, %d)", window.GetWindowClass(), window.GetId(),
                                 window.GetText(), rect.left, rect.top, rect.right, rect.bottom));
    }

    void Report(CWindow window, const std::string& fault) { m_faults.push_back(Describe(window) + " " + fault); }

    const std::vector<int>& m_ignoredIds;
    std::vector<std::string> m_faults;
};
} // namespace

std::vector<std::string> FindLayoutFaults(CWindow window, const std::vector<int>& ignoredIds)
{
    CLayoutCheck check(ignoredIds);
    if (!window.IsWindow())
        return {"There is no window"};
    check.CheckWindow(window);
    return check.TakeFaults();
}
