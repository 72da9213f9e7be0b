/*
 * Runs a modal dialog in which the user sets a drawing tool's colour, width and transparency. The
 * constructor takes the present values and connects controls and messages, and OnInitDialog then
 * fills, lays out and places the window before it shows those values. While the dialog is open,
 * changes go to the controls and to the sample preview, and the value members take them over in
 * AcceptValues just before the dialog ends. The palette is painted by the dialog itself inside the
 * rectangle of a grid control, so painting, hit testing and the selected index share the same cell
 * arithmetic. A double click on a swatch accepts the dialog, but not until the button is released.
 */
#include "client/conference/ConfigureToolDlg.h"

#include "controllers/ControllerManager.h"
#include "controllers/display/MonitorController.h"
#include "controllers/windows/WindowPositionController.h"
#include "controls/ControlPlacement.h"
#include "controls/ControlSizing.h"
#include "controls/CorvaneAutoHatchedAlert.h"
#include "foundation/WindowHelpers.h"
#include "framework/Format.h"
#include "framework/Gdi.h"
#include "localisation/LocalizedString.h"
#include "registrations/LayoutMetrics.h"
#include "registrations/PenColors.h"
#include "resources/tools/ToolsIds.h"

#include <algorithm>
#include <cwctype>

namespace CorvaneClient
{
namespace
{

// The grid is square: kGridColumns counts the rows as well as the columns, so the palette must
// hold exactly its square or a cell would index past the end.
static_assert(kPenColors.size() == CConfigureToolDlg::kGridColumns * CConfigureToolDlg::kGridColumns,
              "the swatches fill the grid");

constexpr ScaledMetric kMoreButtonMinWidth{101};
constexpr ScaledMetric kRightGroupMinWidth{98};
constexpr ScaledMetric kRightMargin{16};
constexpr ScaledMetric kSwatchInset{1};

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);

constexpr const wchar_t* kPixelsContext = L"context: px for pixels";
// The first entry has to be the smallest width, because OnWidthEditChange selects index 0 when a
// typed width is too low.
constexpr const wchar_t* kWidthTexts[] = {L"1 px",  L"2 px",  L"3 px",  L"5 px",  L"7 px",
                                          L"10 px", L"15 px", L"20 px", L"25 px", L"30 px"};

// The colours that the user mixed in the system's colour dialog, for the rest of the run.
COLORREF g_customColors[16] = {};

std::wstring FormatWidth(int width)
{
    return FormatLocalized({L"%d px", kPixelsContext}, width);
}

// Gives -1 for a colour outside the palette. No cell has that index, so PaintSwatch then marks
// none as selected.
int FindSwatch(COLORREF color)
{
    const auto found = std::ranges::find(kPenColors, color);
    return found == kPenColors.end() ? -1 : static_cast<int>(found - kPenColors.begin());
}

void DrawTwoToneFrame(CDC dc, const CRect& rect, COLORREF topLeft, COLORREF bottomRight)
{
    dc.Draw3dRect(rect, topLeft, bottomRight);
}

} // namespace

CConfigureToolDlg::CConfigureToolDlg(int width, bool transparent, COLORREF color, CWindow parent, int displayIndex)
    : CAutoHatchingDialog(IDD_CONFIGURE_TOOL, parent), m_width(width), m_transparent(transparent), m_parent(parent),
      m_color(color), m_displayIndex(displayIndex)
{
    Bind(IDC_TOOL_SAMPLE, m_sample);
    Bind(IDC_TOOL_COLOR, m_colorSwatch);
    Bind(IDC_TOOL_WIDTH, m_widthList);
    Bind(IDC_TOOL_TRANSPARENT, m_transparentBox);
    Bind(IDC_TOOL_SWATCH_GRID, m_swatchGrid);
    Bind(IDC_TOOL_MORE_COLORS, m_moreColors);
    Bind(IDOK, m_ok);
    Bind(IDCANCEL, m_cancel);
    Bind(IDC_TOOL_COLOR_GROUP, m_colorGroup);
    Bind(IDC_TOOL_WIDTH_GROUP, m_widthGroup);
    Bind(IDC_TOOL_EFFECTS_GROUP, m_effectsGroup);
    Bind(IDC_TOOL_SAMPLE_GROUP, m_sampleGroup);
    OnCommand(IDC_TOOL_TRANSPARENT, BN_CLICKED, &CConfigureToolDlg::OnTransparentClicked);
    OnCommand(IDC_TOOL_WIDTH, CBN_SELCHANGE, &CConfigureToolDlg::OnWidthSelChange);
    OnCommand(IDC_TOOL_WIDTH, CBN_EDITCHANGE, &CConfigureToolDlg::OnWidthEditChange);
    OnCommand(IDC_TOOL_MORE_COLORS, BN_CLICKED, &CConfigureToolDlg::OnMoreColors);
    On<WM_PAINT>(&CConfigureToolDlg::OnPaint);
    On<WM_LBUTTONDOWN>(&CConfigureToolDlg::OnLButtonDown);
    On<WM_LBUTTONDBLCLK>(&CConfigureToolDlg::OnLButtonDblClk);
    On<WM_LBUTTONUP>(&CConfigureToolDlg::OnLButtonUp);
    On<WM_MOVE>(&CConfigureToolDlg::OnMove);
}

CConfigureToolDlg::~CConfigureToolDlg()
{
    StopTimer(DoubleClickTimer);
}

// Reads the leading digits and stops at the first other character, so "15 px" gives 15, while
// empty text or text that starts with a letter gives 0. The cap at 1000 in each step keeps a long
// run of digits from overflowing: "99999" goes 9, 99, 999, 1000, 1000. Callers that need a valid
// width must check the range themselves.
int CConfigureToolDlg::ParseWidth(const std::wstring& text)
{
    int width = 0;
    for (const wchar_t digit : text)
    {
        if (!std::iswdigit(digit))
            break;
        width = std::min(width * 10 + (digit - L'0'), 1000);
    }
    return width;
}

bool CConfigureToolDlg::OnInitDialog()
{
    if (!CAutoHatchingDialog::OnInitDialog())
        return false;
    // Layout changes the dialog's size, so it has to come before the placing, which works with the
    // final size.
    UpdateTextsAndLayout();
    PlaceDialog();

    // White is shown as not transparent whatever was passed in, the same rule that
    // ApplyTransparentBoxForColor keeps for later clicks.
    const bool white = m_color == kWhite;
    m_transparentBox.Enable(!white);
    m_transparentBox.SetCheck(!white && m_transparent);
    m_sample.SetValues(m_width, !white && m_transparent, m_color);
    m_colorSwatch.SetColor(m_color);
    m_colorSwatch.SetBorder(true);
    m_selectedSwatch = FindSwatch(m_color);
    return true;
}

void CConfigureToolDlg::PlaceDialog()
{
    // Both the controller and the index are checked, since the pointer may be null and the index
    // is whatever the caller passed. If either check fails, the dialog is centred instead.
    const CMonitorController* monitors = g_pControllerManager->GetMonitorController(false);
    if (monitors && monitors->GetModel().IsValidMonitorIndex(m_displayIndex))
        FitWindowIntoRect(monitors->GetModel().GetMonitorRect(m_displayIndex), *this);
    else
        CenterDialogOnVardelMonitor(this);
}

void CConfigureToolDlg::UpdateTextsAndLayout()
{
    FillWidthList();
    SetTexts();
    LayOut();
}

void CConfigureToolDlg::FillWidthList()
{
    m_widthList.ResetContent();
    for (const wchar_t* text : kWidthTexts)
        m_widthList.AddString(LoadLocalizedString(text, kPixelsContext));
    // The edit field can hold a width that the list lacks. A width of 4 shows as "4 px" with no
    // entry selected, while 5 also selects the "5 px" entry. The exact match depends on the
    // formatted text and the list entry being translated alike.
    const std::wstring present = FormatWidth(m_width);
    m_widthList.SetText(present);
    if (const int index = m_widthList.FindStringExact(present); index >= 0)
        m_widthList.SetCurSel(index);
}

void CConfigureToolDlg::SetTexts()
{
    m_colorGroup.SetText(LoadLocalizedString(L"Color"));
    m_widthGroup.SetText(LoadLocalizedString(L"Width"));
    m_effectsGroup.SetText(LoadLocalizedString(L"Effects"));
    m_sampleGroup.SetText(LoadLocalizedString(L"Sample"));
    m_ok.SetText(LoadLocalizedString(L"OK"));
    m_cancel.SetText(LoadLocalizedString(L"Cancel"));
    m_moreColors.SetText(LoadLocalizedString(L"&More..."));
    m_swatchGrid.SetText(LoadLocalizedString(L"&Select Color"));
    m_transparentBox.SetText(LoadLocalizedString(L"&Transparent"));
    SetText(
        LoadLocalizedString(L"Configure Tool Settings", L"context: title of dialog for customizing pen attributes"));
}

// The colour column keeps its place and takes the width of its button; the other column and the buttons follow it.
void CConfigureToolDlg::LayOut()
{
    // The controls are sized to their texts first, because the column widths below are measured
    // from them.
    SizeButtonToTextWithMinWidth(m_moreColors, kMoreButtonMinWidth);
    SizeButtonToText(m_cancel);
    SizeButtonToText(m_ok);
    SizeWindowToTextWidth(m_transparentBox);

    const auto rectOf = [this](CWindow control) { return GetWindowRectInParent(control, *this); };
    const int buttonWidth = rectOf(m_moreColors).Width();
    CRect colorGroup = rectOf(m_colorGroup);
    CRect grid = rectOf(m_swatchGrid);
    CRect swatch = rectOf(m_colorSwatch);
    const int groupLeft = colorGroup.left;
    // The gap between a group's edge and its content, measured once and reused for both columns.
    // With the group at 10, the grid at 20 and a button 101 wide, the inset is 10, the grid ends
    // at 121 and the group at 131.
    const int inset = grid.left - groupLeft;

    grid.right = grid.left + buttonWidth;
    swatch.right = swatch.left + buttonWidth;
    colorGroup.right = grid.right + inset;
    m_swatchGrid.MoveWindow(grid);
    m_colorSwatch.MoveWindow(swatch);
    m_colorGroup.MoveWindow(colorGroup);

    // Continuing those numbers, the second column starts at 131 + 20 = 151 and its content at 161.
    // A check box 70 wide needs 90 with its insets, so a minimum of 98 wins and the column ends at
    // 249.
    const int columnLeft = colorGroup.right + 2 * groupLeft;
    const int contentLeft = columnLeft + inset;
    CRect check = rectOf(m_transparentBox);
    check.MoveToX(contentLeft);
    m_transparentBox.MoveWindow(check);

    const int columnRight = columnLeft + std::max(kRightGroupMinWidth.Pixels(), check.Width() + 2 * inset);
    for (CWindow group : {CWindow(m_widthGroup), CWindow(m_effectsGroup)})
    {
        CRect rect = rectOf(group);
        rect.left = columnLeft;
        rect.right = columnRight;
        group.MoveWindow(rect);
    }
    CRect sampleGroup = rectOf(m_sampleGroup);
    CRect sample = rectOf(m_sample);
    // The sample keeps its own left margin and gets the same one on the right, as it need not
    // match the inset of the other groups.
    const int sampleMargin = sample.left - sampleGroup.left;
    sampleGroup.right = columnRight;
    sample.right = columnRight - sampleMargin;
    m_sampleGroup.MoveWindow(sampleGroup);
    m_sample.MoveWindow(sample);

    CRect combo = rectOf(m_widthList);
    combo.left = contentLeft;
    combo.right = columnRight - inset;
    m_widthList.MoveWindow(combo);

    // The buttons are placed from the right: Cancel ends at the column's edge, and OK is then set
    // to the left of it, so Cancel must be moved first.
    CRect cancel = rectOf(m_cancel);
    cancel.MoveToX(columnRight - cancel.Width());
    m_cancel.MoveWindow(cancel);
    CRect ok = rectOf(m_ok);
    ok.MoveToX(cancel.left - kRightMargin / 2 - ok.Width());
    m_ok.MoveWindow(ok);

    // The client area's width, with the frame's own width on top.
    const CRect window = GetWindowRect();
    const int frame = window.Width() - GetClientRect().Width();
    SetSize({columnRight + kRightMargin + frame, window.Height()});
    // The swatches are drawn on the dialog's own surface and not by a control, so they must be
    // painted again once the grid has moved.
    Invalidate();
}

// The width is parsed from the combo box text and not from the selection, so typed widths count
// too. The controls are read before EndDialog, while they still exist.
void CConfigureToolDlg::AcceptValues()
{
    m_transparent = m_transparentBox.IsChecked();
    m_color = m_colorSwatch.GetColor();
    m_width = ParseWidth(m_widthList.GetText());
    EndDialog(IDOK);
}

void CConfigureToolDlg::OnTransparentClicked()
{
    m_sample.SetTransparent(m_transparentBox.IsChecked());
}

void CConfigureToolDlg::OnWidthSelChange()
{
    // When this notification arrives, the edit field still holds the old text, so the width is
    // taken from the selected list entry.
    m_sample.SetWidth(ParseWidth(m_widthList.GetItemText(m_widthList.GetCurSel())));
}

// Runs on each edit of the text, so a valid width reaches the sample at once. An emptied field
// parses as 0 and is treated as too low.
void CConfigureToolDlg::OnWidthEditChange()
{
    const int width = ParseWidth(m_widthList.GetText());
    if (width >= kMinimumWidth && width <= kMaximumWidth)
        return m_sample.SetWidth(width);

    // The range is written out in the message, so a change to kMinimumWidth or kMaximumWidth needs
    // a new text here as well.
    DoAutoHatchedAlert(*this, LoadLocalizedString(L"Invalid Width"),
                       LoadLocalizedString(L"Please enter a width between 1 and 32."), AlertIcon::Warning,
                       {LoadLocalizedString(L"OK")});
    if (width < kMinimumWidth)
    {
        m_sample.SetWidth(kMinimumWidth);
        m_widthList.SetCurSel(0);
    }
    else
    {
        // The maximum is written as text because the list ends at 30 px and has no entry for the
        // 32 that the message names.
        m_widthList.SetText(FormatWidth(kMaximumWidth));
        m_sample.SetWidth(kMaximumWidth);
    }
}

void CConfigureToolDlg::OnMoreColors()
{
    CHOOSECOLORW choice{};
    choice.lStructSize = sizeof(choice);
    choice.hwndOwner = *this;
    choice.rgbResult = m_colorSwatch.GetColor();
    // The system dialog reads and writes all 16 entries of this array, which is why it must
    // outlive the call and keep that size.
    choice.lpCustColors = g_customColors;
    choice.Flags = CC_FULLOPEN | CC_RGBINIT;
    // Zero means that the user cancelled or the dialog failed; either way the present colour
    // stays.
    if (!::ChooseColorW(&choice))
        return;
    m_sample.SetColor(choice.rgbResult);
    m_colorSwatch.SetColor(choice.rgbResult);
    // A mixed colour that is not in the palette gives -1, so the repaint removes the mark from the
    // old swatch.
    m_selectedSwatch = FindSwatch(choice.rgbResult);
    RepaintGrid();
}

// The result is in the dialog's client coordinates, so it can be compared directly with mouse
// points and used for painting.
CRect CConfigureToolDlg::GetSwatchGridRect() const
{
    return GetWindowRectInParent(m_swatchGrid, *this);
}

// The last column and the last row take what the division leaves over.
CRect CConfigureToolDlg::GetSwatchCell(int index) const
{
    const CRect grid = GetSwatchGridRect();
    const int cellWidth = grid.Width() / kGridColumns;
    const int cellHeight = grid.Height() / kGridColumns;
    const int column = index % kGridColumns;
    const int row = index / kGridColumns;
    CRect cell(grid.left + column * cellWidth, grid.top + row * cellHeight, grid.left + (column + 1) * cellWidth,
               grid.top + (row + 1) * cellHeight);
    if (column == kGridColumns - 1)
        cell.right = grid.right;
    if (row == kGridColumns - 1)
        cell.bottom = grid.bottom;
    return cell;
}

// Expects a point inside the grid. Plain division would go wrong in the leftover strip: with 4
// columns in 83 pixels a cell is 20 wide, and offset 81 would give column 4. Here whatever lies
// past the earlier cells falls to the last one, column 3, which matches GetSwatchCell.
int CConfigureToolDlg::HitTestSwatch(CPoint point) const
{
    const CRect grid = GetSwatchGridRect();
    const auto band = [](int offset, int size) {
        for (int cell = 1; cell < kGridColumns; ++cell)
            if (offset < cell * size)
                return cell - 1;
        return kGridColumns - 1;
    };
    const int column = band(point.x - grid.left, grid.Width() / kGridColumns);
    const int row = band(point.y - grid.top, grid.Height() / kGridColumns);
    return row * kGridColumns + column;
}

void CConfigureToolDlg::OnPaint()
{
    CPaintDC dc(*this);
    for (int index = 0; index < static_cast<int>(kPenColors.size()); ++index)
        PaintSwatch(dc, index, GetSwatchCell(index));
}

// Works inwards ring by ring: an empty margin, the selection frame, two bevel frames and then the
// fill. With an inset of 1, a 20 by 20 cell keeps a 12 by 12 area of colour. The selection ring
// stays reserved in unselected cells, so the swatch does not change size when it is selected.
void CConfigureToolDlg::PaintSwatch(CDC dc, int index, CRect cell) const
{
    cell.DeflateRect(kSwatchInset, kSwatchInset);
    if (index == m_selectedSwatch)
    {
        CBrush black(::CreateSolidBrush(kBlack));
        ::FrameRect(dc, &cell, black);
    }
    cell.DeflateRect(kSwatchInset, kSwatchInset);
    DrawTwoToneFrame(dc, cell, ::GetSysColor(COLOR_BTNSHADOW), ::GetSysColor(COLOR_BTNHIGHLIGHT));
    cell.DeflateRect(kSwatchInset, kSwatchInset);
    DrawTwoToneFrame(dc, cell, kBlack, ::GetSysColor(COLOR_3DLIGHT));
    cell.DeflateRect(kSwatchInset, kSwatchInset);
    CBrush fill(::CreateSolidBrush(kPenColors[index]));
    ::FillRect(dc, &cell, fill);
}

void CConfigureToolDlg::SelectColor(COLORREF color)
{
    m_sample.SetColor(color);
    m_colorSwatch.SetColor(color);
}

// White cannot be see-through: the box goes off and grey for it, and comes back for any other colour.
void CConfigureToolDlg::ApplyTransparentBoxForColor(COLORREF color)
{
    if (color == kWhite)
    {
        m_transparentBox.SetCheck(false);
        m_transparentBox.Enable(false);
        // Setting the check mark from code sends no click notification, so the sample has to be
        // told separately.
        m_sample.SetTransparent(false);
    }
    else
    {
        // Only the box is enabled again; a check mark that was cleared for white stays cleared
        // until the user sets it.
        m_transparentBox.Enable(true);
    }
}

void CConfigureToolDlg::RepaintGrid()
{
    // The background is erased too, because PaintSwatch draws nothing in the selection ring of an
    // unselected cell and the old black frame would otherwise remain.
    InvalidateRect(GetSwatchGridRect(), true);
}

void CConfigureToolDlg::OnLButtonDown(UINT, CPoint point)
{
    if (!GetSwatchGridRect().PtInRect(point))
        return static_cast<void>(Default());
    m_selectedSwatch = HitTestSwatch(point);
    const COLORREF color = kPenColors[m_selectedSwatch];
    SelectColor(color);
    ApplyTransparentBoxForColor(color);
    RepaintGrid();
}

// Windows sends press, release, double click, release, so OnLButtonDown has already run for the
// first press. Accepting is left to the final release; closing here would let that release go to
// whatever window lies underneath.
void CConfigureToolDlg::OnLButtonDblClk(UINT, CPoint point)
{
    if (!GetSwatchGridRect().PtInRect(point))
        return static_cast<void>(Default());
    m_selectedSwatch = HitTestSwatch(point);
    SelectColor(kPenColors[m_selectedSwatch]);
    m_doubleClicked = true;
    RestartTimer(DoubleClickTimer, kDoubleClickReleaseMs, false);
}

void CConfigureToolDlg::OnLButtonUp(UINT, CPoint point)
{
    // Worked out before the flag is reset. A release outside the grid drops the acceptance but
    // keeps the chosen colour.
    const bool accept = m_doubleClicked && GetSwatchGridRect().PtInRect(point);
    StopTimer(DoubleClickTimer);
    m_doubleClicked = false;
    Default();
    if (accept)
        AcceptValues();
}

void CConfigureToolDlg::OnTimer(int timerId)
{
    // If the button is held until the timer fires, the double click lapses and the later release
    // no longer closes the dialog.
    if (timerId == DoubleClickTimer)
        m_doubleClicked = false;
}

void CConfigureToolDlg::OnMove()
{
    // Default handling comes first, then the new rectangle is reported if a position controller
    // exists.
    Default();
    if (CWindowPositionController* positions = g_pControllerManager->GetWindowPositionController(false))
        positions->HandleSetWindowPos(WindowKind::ConfigureTool, GetWindowRect(), IsZoomed());
}

} // namespace CorvaneClient
