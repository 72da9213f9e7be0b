#include "foundation/DialogButtons.h"

#include "framework/Gdi.h"
#include "framework/Window.h"
#include "registrations/LayoutMetrics.h"

namespace
{
// In pixels of a 96-dpi screen.
constexpr ScaledMetric kSmallestButtonWidth{60};
constexpr ScaledMetric kSmallestButtonHeight{24};
constexpr ScaledMetric kCaptionPadding{16};
constexpr int kLongestCaption = 1000;

int MeasureCaption(HWND dialog, const std::wstring& caption)
{
    NONCLIENTMETRICSW metrics{sizeof metrics};
    SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
    const CFont font(CreateFontIndirectW(&metrics.lfMessageFont));
    const CAutoDC dc(dialog);
    const CAutoSelectObject selection(dc, font.Get());
    return dc.MeasureText(caption, kLongestCaption, DT_WORDBREAK | DT_NOPREFIX).cx;
}

struct PlacedButton
{
    CWindow control;
    CRect rect; // From the row's top-left corner.
};

std::vector<PlacedButton> FormRow(CWindow dialog, std::span<const DialogButton> buttons, bool keepSize)
{
    std::vector<PlacedButton> row;
    int left = 0;
    for (const DialogButton& button : buttons)
    {
        if (button.id == 0)
            continue;
        const CWindow control = dialog.GetDlgItem(button.id);
        control.SetText(button.caption);
        CSize size = keepSize ? control.GetWindowRect().Size() : CSize(kSmallestButtonWidth, kSmallestButtonHeight);
        size.cx = std::max<LONG>(size.cx, MeasureCaption(dialog, button.caption) + kCaptionPadding);
        row.push_back({control, CRect(CPoint(left, 0), size)});
        left += size.cx + size.cy / 2;
    }
    return row;
}
} // namespace

int LayoutDialogButtons(bool center, HWND dialog, std::span<const DialogButton> buttons, bool keepSize)
{
    const std::vector<PlacedButton> row = FormRow(dialog, buttons, keepSize);
    if (row.empty())
        return 0;

    // The row is two margins high and has one margin below it.
    const int margin = row.front().rect.Height() / 2;
    const CRect client = CWindow(dialog).GetClientRect();
    const int spareWidth = client.Width() - row.back().rect.right;
    const CPoint origin(center ? spareWidth / 2 : spareWidth - margin, client.bottom - 3 * margin);

    int neededWidth = margin;
    for (const auto& [control, rect] : row)
    {
        control.ModifyStyle(0, BS_CENTER);
        control.MoveWindow(rect + origin, false);
        neededWidth += rect.Width() + margin;
    }
    return neededWidth;
}
