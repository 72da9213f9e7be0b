/*
 * Builds a message box in code and sizes it to its content when it opens. SetContent stores
 * bounded copies of the texts, and must run before DoModal because OnInitDialog reads them to work
 * out the width, then the wrapped text height, and then to create the controls. Button captions,
 * button controls and command ids are three arrays matched by index. The free functions at the end
 * wrap these steps: the Create ones return a box that is filled but not yet open, and the Do ones
 * also run it and destroy it afterwards.
 */
#include "controls/CorvaneAutoHatchedAlert.h"

#include "foundation/DialogButtons.h"
#include "foundation/MessageBoxes.h"
#include "foundation/ShownText.h"
#include "localisation/GUILang.h"
#include "registrations/LayoutMetrics.h"

namespace CorvaneClient
{

namespace
{
// In the order of AlertButtons: the caption at an index belongs to the id at the same index.
constexpr std::array<int, std::tuple_size_v<AlertButtons>> kButtonIds{IDYES, IDNO, IDCANCEL, IDABORT};

constexpr ScaledMetric kMinimumWidth{330};
constexpr ScaledMetric kMargin{10};
constexpr ScaledMetric kIconSize{32};
constexpr ScaledMetric kTextLeft{52};
constexpr ScaledMetric kTextRightMargin{12};
constexpr ScaledMetric kHeightAroundText{60};
constexpr ScaledMetric kWidthAroundButtons{50};
constexpr ScaledMetric kWidthAroundCaption{30};
constexpr ScaledMetric kButtonWidth{60};
constexpr ScaledMetric kButtonHeight{24};

// The box finds its own size and place when it opens.
CDialogTemplate MakeTemplate(CWindow parent)
{
    return {{},
            WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME,
            {},
            AddRtlLayoutExStyle(parent.IsVisible() ? 0 : WS_EX_TOPMOST)};
}

HWND IfVisible(HWND window)
{
    return IsWindowVisible(window) ? window : nullptr;
}
} // namespace

CCorvaneAutoHatchedAlert::CCorvaneAutoHatchedAlert(CWindow parent) : CAutoHatchingDialog(MakeTemplate(parent), parent)
{
    // Handlers are registered for all four ids, whether or not their buttons exist, so Escape can
    // end a box that has no cancel button.
    for (const int id : kButtonIds)
        OnCommand(id, [this, id] { EndDialog(id); });
}

void CCorvaneAutoHatchedAlert::SetContent(std::wstring caption, std::wstring text, AlertIcon icon, AlertButtons buttons)
{
    // Callers put servers' and peers' texts into both.
    m_caption = BoundShownText(caption, kShownName, L"a message box's caption");
    m_text = BoundShownText(text, kShownMessage, L"a message box's text");
    m_icon = icon;
    m_buttonTexts = std::move(buttons);
}

bool CCorvaneAutoHatchedAlert::OnInitDialog()
{
    if (!CAutoHatchingDialog::OnInitDialog())
        return false;
    SetText(m_caption);

    // DT_EDITCONTROL breaks a word that is longer than a line, such as an address. The width is the window's, and the
    // text keeps its margin from the right edge of the client area, inside the frame.
    const CAutoDC dc(m_hWnd);
    const CAutoSelectObject font(dc, GetDefaultGuiFont());
    const int width = CalculateWidth(dc);
    // The frame takes the same width before and after resizing, so the present window can supply
    // it. If the width is 330 and the frame 6, the client area is 324, and the text gets 260 of it
    // at unscaled metrics.
    const int clientWidth = width - (GetWindowRect().Width() - GetClientRect().Width());
    const int textHeight =
        dc.MeasureText(m_text, clientWidth - kTextLeft - kTextRightMargin, DT_WORDBREAK | DT_EDITCONTROL | DT_NOPREFIX)
            .cy;

    // A text lower than the icon does not shrink the box: at unscaled metrics a height of 16 gives
    // 32 + 60 plus the caption, and a height of 100 gives 160 plus the caption.
    SetSize({width, std::max<int>(textHeight, kIconSize) + kHeightAroundText + GetSystemMetrics(SM_CYCAPTION)});
    CenterWindow();
    CreateButtons();
    CreateIconAndText(clientWidth, textHeight);
    return true;
}

int CCorvaneAutoHatchedAlert::CalculateWidth(CDC dc) const
{
    // Captions 40 and 50 wide need 50 + 70 + 80 = 200 at unscaled metrics, so the minimum of 330
    // applies. Long captions widen the box beyond it.
    int width = kWidthAroundButtons;
    for (const std::wstring& text : m_buttonTexts)
    {
        if (!text.empty())
            width += dc.GetTextExtent(text).cx + kWidthAroundCaption;
    }
    return std::max<int>(width, kMinimumWidth);
}

void CCorvaneAutoHatchedAlert::CreateIconAndText(int clientWidth, int textHeight)
{
    m_iconControl.Create(WS_VISIBLE | SS_ICON, {CPoint(kMargin, kMargin), CSize(kIconSize, kIconSize)}, this);
    // A null module selects the system's own icons. They are shared, so this one must not be
    // destroyed.
    m_iconControl.SetIcon(LoadIconW(nullptr, MAKEINTRESOURCEW(m_icon)));

    // A text lower than the icon is centred beside it: a height of 16 against 32 moves it down by
    // 8. A higher text starts level with the icon.
    const int top = kMargin + std::max(kIconSize - textHeight, 0) / 2;
    // The styles must match the flags used for measuring in OnInitDialog. Otherwise the control
    // could break lines elsewhere and cut off the end, or take an ampersand as a mnemonic.
    m_textControl.Create(m_text, WS_VISIBLE | SS_NOPREFIX | SS_EDITCONTROL,
                         {kTextLeft, top, clientWidth - kTextRightMargin, top + textHeight}, this);
}

void CCorvaneAutoHatchedAlert::CreateButtons()
{
    std::vector<DialogButton> row;
    for (size_t index = 0; index < m_buttons.size(); ++index)
    {
        const std::wstring& text = m_buttonTexts[index];
        if (text.empty())
            continue;
        // The row is still empty until a button has been made, so the first one with a caption
        // starts the group and becomes the default, even if that is not the one for IDYES.
        const DWORD style = WS_VISIBLE | WS_TABSTOP | BS_MULTILINE | (row.empty() ? WS_GROUP | BS_DEFPUSHBUTTON : 0);
        m_buttons[index].Create(text, style, {0, 0, kButtonWidth, kButtonHeight}, this, kButtonIds[index]);
        row.push_back({kButtonIds[index], text});
    }
    LayoutDialogButtons(true, m_hWnd, row, true);
    if (!row.empty())
        SetDefaultButton(row.front().id);
}

AlertPtr CreateAutoHatchedAlert(HWND parent, const std::wstring& caption, const std::wstring& text, AlertIcon icon,
                                const AlertButtons& buttons)
{
    auto alert = std::make_unique<CCorvaneAutoHatchedAlert>(parent);
    alert->SetContent(caption, text, icon, buttons);
    return alert;
}

int DoAutoHatchedAlert(HWND parent, const std::wstring& caption, const std::wstring& text, AlertIcon icon,
                       const AlertButtons& buttons)
{
    // The temporary pointer lives until the end of the statement, so the box outlasts its modal
    // loop.
    return CreateAutoHatchedAlert(parent, caption, text, icon, buttons)->DoModal();
}

AlertPtr CreateQuestionAlert(HWND parent, const std::wstring& caption, const std::wstring& text,
                             const std::wstring& yesButton, const std::wstring& noButton)
{
    // The two captions not given stay empty, so there is no cancel button, yet the box can still
    // end with IDCANCEL. Callers should not take every answer other than IDNO as a yes.
    return CreateAutoHatchedAlert(IfVisible(parent), caption, text, AlertIcon::Question, {yesButton, noButton});
}

int DoQuestionAlert(HWND parent, const std::wstring& caption, const std::wstring& text, const std::wstring& yesButton,
                    const std::wstring& noButton)
{
    return CreateQuestionAlert(parent, caption, text, yesButton, noButton)->DoModal();
}

AlertPtr CreateAlertWithErrorCode(HWND parent, const std::wstring& caption, const std::wstring& text,
                                  const std::wstring& button, HRESULT code, AlertIcon icon)
{
    // The single caption is the first in the array, so its button ends the box with IDYES.
    return CreateAutoHatchedAlert(IfVisible(parent), caption, AppendErrorCode(text, code), icon, {button});
}

void DoAlertWithErrorCode(HWND parent, const std::wstring& caption, const std::wstring& text,
                          const std::wstring& button, HRESULT code, AlertIcon icon)
{
    CreateAlertWithErrorCode(parent, caption, text, button, code, icon)->DoModal();
}

} // namespace CorvaneClient
