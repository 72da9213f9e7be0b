#include "sharing/dialogs/MultiMonitorDlg.h"

#include "controllers/ControllerManager.h"
#include "controllers/application/ExitController.h"
#include "controllers/application/OneTouchShareController.h"
#include "controllers/display/MonitorController.h"
#include "controllers/windows/WindowPositionController.h"
#include "controls/ControlSizing.h"
#include "foundation/Log.h"
#include "foundation/StringUtils.h"
#include "framework/Gdi.h"
#include "localisation/LocalizedString.h"
#include "resources/sharing/SharingIds.h"

#include <algorithm>
#include <functional>

namespace CorvaneClient
{
namespace
{
constexpr int kConfirmTimer = 0;
constexpr UINT kConfirmWindowMs = 500;
constexpr UINT kIdentifyMs = 3000;
constexpr UINT_PTR kIdentifyTimer = 0;
constexpr int kMonitorMargin = 10;
constexpr int kSelectionPenWidth = 4;
constexpr int kButtonRightMargin = 16;
constexpr int kButtonGap = 8;
constexpr CRect kFallbackUnion{0, 0, 1024, 768};
constexpr int kIdentifyTextHeight = 400;
// Heights of the numbers in the drawing, by the height of the display's rectangle.
constexpr int kLargeNumber = 72, kMediumNumber = 48, kSmallNumber = 36;
constexpr int kLargeNumberFrom = 81, kMediumNumberFrom = 56;
constexpr int kBrightnessThreshold = 128;

CFont MakeBoldGuiFont(int height)
{
    LOGFONTW font = {};
    ::GetObjectW(::GetStockObject(DEFAULT_GUI_FONT), sizeof(font), &font);
    font.lfHeight = height;
    font.lfWeight = FW_BOLD;
    return CFont(::CreateFontIndirectW(&font));
}

IMonitorModel& Monitors()
{
    return g_pControllerManager->GetMonitorController()->GetModel();
}
} // namespace

CIdentifyWindow::CIdentifyWindow(std::wstring text, std::function<void()> closeAll)
    : m_text(std::move(text)), m_closeAll(std::move(closeAll))
{
    On<WM_CREATE>(&CIdentifyWindow::OnCreate);
    On<WM_PAINT>(&CIdentifyWindow::OnPaint);
    On<WM_TIMER>([this] { m_closeAll(); });
    On<WM_LBUTTONDOWN>([this] { m_closeAll(); });
}

bool CIdentifyWindow::Create(const CRect& display, CWindow parent)
{
    const CPoint centre((display.left + display.right) / 2, (display.top + display.bottom) / 2);
    const CRect rect(centre.x - kSize / 2, centre.y - kSize / 2, centre.x + kSize / 2, centre.y + kSize / 2);
    return CreateEx(WS_EX_TOPMOST, nullptr, L"QCSIdentifyWindow", WS_POPUP | WS_VISIBLE | WS_BORDER, rect, parent);
}

int CIdentifyWindow::OnCreate()
{
    if (Default() == -1)
    {
        LogError(L"Error: CIdentifyWindow::OnCreate Failed");
        return -1;
    }
    SetTimer(kIdentifyTimer, kIdentifyMs);
    return 0;
}

void CIdentifyWindow::OnPaint()
{
    const CPaintDC dc(*this);
    CRect client = GetClientRect();
    ::FillRect(dc.Handle(), &client, ::GetSysColorBrush(COLOR_WINDOW));
    const CFont font = MakeBoldGuiFont(kIdentifyTextHeight);
    const CAutoSelectObject selected(dc.Handle(), font.Get());
    ::SetBkMode(dc.Handle(), TRANSPARENT);
    ::SetTextColor(dc.Handle(), ::GetSysColor(COLOR_WINDOWTEXT));
    ::DrawTextW(dc.Handle(), m_text.c_str(), -1, &client, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}

CMultiMonitorDlg::CMultiMonitorDlg(CWindow parent) : CAutoHatchingDialog(IDD_MULTI_MONITOR, parent)
{
    m_selection = Monitors().GetSharedMonitors();
    if (m_selection.empty())
        m_selection = {0};
    On<WM_PAINT>(&CMultiMonitorDlg::OnPaint);
    On<WM_LBUTTONDOWN>(&CMultiMonitorDlg::OnLButtonDown);
    On<WM_LBUTTONDBLCLK>(&CMultiMonitorDlg::OnLButtonDblClk);
    On<WM_LBUTTONUP>(&CMultiMonitorDlg::OnLButtonUp);
    On<WM_MOVE>(&CMultiMonitorDlg::OnMove);
    OnCommand(IDC_MONITOR_IDENTIFY, &CMultiMonitorDlg::OnIdentify);
}

CMultiMonitorDlg::~CMultiMonitorDlg()
{
    StopTimer(kConfirmTimer);
    m_identifyWindows.clear();
}

std::vector<CRect> CMultiMonitorDlg::ScaleMonitorRects(const CRect& area, const std::vector<CRect>& monitors)
{
    CRect all;
    for (const CRect& monitor : monitors)
        ::UnionRect(&all, &all, &monitor);
    if (all.Width() <= 0 || all.Height() <= 0)
    {
        LogSevere(L"Got null rMax in ScaleMonitorRects: %d,%d-%d,%d", all.left, all.top, all.right, all.bottom);
        all = kFallbackUnion;
    }
    const double scale =
        std::min(static_cast<double>(area.Width()) / all.Width(), static_cast<double>(area.Height()) / all.Height());
    const auto scaled = [scale](int value) { return static_cast<int>(value * scale); };
    const CSize centring(static_cast<int>(area.Width() - all.Width() * scale) / 2,
                         static_cast<int>(area.Height() - all.Height() * scale) / 2);

    std::vector<CRect> rects;
    for (const CRect& monitor : monitors)
    {
        CRect rect(scaled(monitor.left), scaled(monitor.top), scaled(monitor.right), scaled(monitor.bottom));
        rect.OffsetRect(-scaled(all.left) + area.left + centring.cx, -scaled(all.top) + area.top + centring.cy);
        rect.DeflateRect(kMonitorMargin, kMonitorMargin);
        rects.push_back(rect);
    }
    return rects;
}

COLORREF CMultiMonitorDlg::GetNumberColour(COLORREF background)
{
    const double brightness =
        0.265 * GetRValue(background) + 0.67 * GetGValue(background) + 0.065 * GetBValue(background);
    return brightness >= kBrightnessThreshold ? RGB(0, 0, 0) : RGB(255, 255, 255);
}

void CMultiMonitorDlg::ClickMonitor(std::vector<int>& selection, int index, bool control)
{
    if (!control)
    {
        selection = {index};
        return;
    }
    const auto found = std::ranges::find(selection, index);
    if (found == selection.end())
        selection.push_back(index);
    else if (selection.size() > 1)
        selection.erase(found);
}

bool CMultiMonitorDlg::OnInitDialog()
{
    CAutoHatchingDialog::OnInitDialog();
    SetText(LoadLocalizedString(L"Select Sharing Monitor"));
    SetDlgItemText(IDC_MONITOR_INSTRUCTION,
                   LoadLocalizedString(L"To share more than one display at the same time, hold the CTRL key and "
                                       L"select the displays you want to share.",
                                       L"context: 'CTRL' is a specific PC keyboard key; sharing a display makes you "
                                       L"the presenter"));
    SetDlgItemText(IDC_MONITOR_IDENTIFY, LoadLocalizedString(L"&Identify"));
    SetDlgItemText(IDOK, LoadLocalizedString(L"OK"));
    SetDlgItemText(IDCANCEL, LoadLocalizedString(L"Cancel"));
    LayOut();
    return true;
}

void CMultiMonitorDlg::LayOut()
{
    const CWindow ok = GetDlgItem(IDOK);
    const CWindow cancel = GetDlgItem(IDCANCEL);
    for (const CWindow button : {ok, cancel, GetDlgItem(IDC_MONITOR_IDENTIFY)})
        SizeButtonToText(button);
    const CWindow instruction = GetDlgItem(IDC_MONITOR_INSTRUCTION);
    SizeWindowToText(instruction, true);

    const CWindow drawing = GetDlgItem(IDC_MONITOR_DRAWING);
    CRect area = drawing.GetRectInParent();
    area.top = instruction.GetRectInParent().bottom;
    drawing.MoveWindow(area);

    const int windowWidth = GetWindowRect().Width();
    CRect cancelRect = cancel.GetRectInParent();
    cancelRect.OffsetRect(windowWidth - kButtonRightMargin - cancelRect.right, 0);
    cancel.MoveWindow(cancelRect);
    CRect okRect = ok.GetRectInParent();
    okRect.OffsetRect(cancelRect.left - kButtonGap - okRect.right, 0);
    ok.MoveWindow(okRect);
}

CRect CMultiMonitorDlg::GetDrawingArea() const
{
    return GetDlgItem(IDC_MONITOR_DRAWING).GetRectInParent();
}

void CMultiMonitorDlg::OnPaint()
{
    const CPaintDC dc(*this);
    if (m_monitorRects.empty())
    {
        std::vector<CRect> monitors;
        for (int index = 0; index < Monitors().GetMonitorCount(); ++index)
            monitors.push_back(Monitors().GetMonitorRect(index));
        m_monitorRects = ScaleMonitorRects(GetDrawingArea(), monitors);
    }

    const COLORREF desktop = ::GetSysColor(COLOR_DESKTOP);
    const COLORREF number = GetNumberColour(desktop);
    const CPen chosen(::CreatePen(PS_SOLID, kSelectionPenWidth, ::GetSysColor(COLOR_HIGHLIGHT)));
    const CPen notChosen(::CreatePen(PS_SOLID, kSelectionPenWidth, ::GetSysColor(COLOR_BTNFACE)));
    const CPen outline(::CreatePen(PS_SOLID, 1, number));
    const CBrush fill(::CreateSolidBrush(desktop));
    const CAutoSelectObject noBrush(dc.Handle(), NULL_BRUSH);
    ::SetBkMode(dc.Handle(), TRANSPARENT);
    ::SetTextColor(dc.Handle(), number);

    for (size_t i = 0; i < m_monitorRects.size(); ++i)
    {
        CRect rect = m_monitorRects[i];
        ::FillRect(dc.Handle(), &rect, fill.Get());
        {
            const CAutoSelectObject pen(dc.Handle(), outline.Get());
            ::Rectangle(dc.Handle(), rect.left, rect.top, rect.right, rect.bottom);
        }
        CRect ring = rect;
        ring.InflateRect(kSelectionPenWidth, kSelectionPenWidth, kSelectionPenWidth + 1, kSelectionPenWidth + 1);
        const bool selected = std::ranges::find(m_selection, static_cast<int>(i)) != m_selection.end();
        {
            const CAutoSelectObject pen(dc.Handle(), selected ? chosen.Get() : notChosen.Get());
            ::Rectangle(dc.Handle(), ring.left, ring.top, ring.right, ring.bottom);
        }
        const int height = rect.Height() >= kLargeNumberFrom    ? kLargeNumber
                           : rect.Height() >= kMediumNumberFrom ? kMediumNumber
                                                                : kSmallNumber;
        const CFont font = MakeBoldGuiFont(height);
        const CAutoSelectObject selectedFont(dc.Handle(), font.Get());
        const std::wstring text = std::to_wstring(i + 1);
        ::DrawTextW(dc.Handle(), text.c_str(), -1, &ring, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    }
}

int CMultiMonitorDlg::MonitorAt(CPoint point) const
{
    for (size_t i = 0; i < m_monitorRects.size(); ++i)
        if (m_monitorRects[i].PtInRect(point))
            return static_cast<int>(i);
    return -1;
}

void CMultiMonitorDlg::RepaintDrawing() const
{
    CRect area = GetDrawingArea();
    area.InflateRect(kSelectionPenWidth + 1, kSelectionPenWidth + 1);
    InvalidateRect(area);
}

void CMultiMonitorDlg::OnLButtonDown(UINT keys, CPoint point)
{
    const int index = MonitorAt(point);
    if (index < 0)
        return static_cast<void>(Default());
    ClickMonitor(m_selection, index, (keys & MK_CONTROL) != 0);
    RepaintDrawing();
}

void CMultiMonitorDlg::OnLButtonDblClk(UINT, CPoint point)
{
    const int index = MonitorAt(point);
    if (index < 0)
        return static_cast<void>(Default());
    g_pControllerManager->GetMonitorController()->SetSharedMonitor(index);
    RepaintDrawing();
    m_confirmPending = true;
    StartTimer(kConfirmTimer, kConfirmWindowMs, false);
}

// Only a release soon after a double click confirms it.
void CMultiMonitorDlg::OnLButtonUp(UINT, CPoint)
{
    if (m_confirmPending)
        OnOK();
    StopTimer(kConfirmTimer);
    m_confirmPending = false;
    Default();
}

void CMultiMonitorDlg::OnMove()
{
    Default();
    if (CWindowPositionController* const positions = g_pControllerManager->GetWindowPositionController(false))
        positions->HandleSetWindowPos(WindowKind::MonitorChoice, GetWindowRect(), IsZoomed());
}

void CMultiMonitorDlg::OnTimer(int timerId)
{
    if (timerId == kConfirmTimer)
        m_confirmPending = false;
}

// Told apart from a change of the monitors, to which the presenter windows of the displays still shared would answer by
// starting their capture over.
void CMultiMonitorDlg::OnOK()
{
    g_pControllerManager->GetMonitorController()->SetSharedMonitors(m_selection, MonitorHint::SelectionChosen);
    if (!IsWindow())
        return;
    EndDialog(IDOK);
    StopTimer(kConfirmTimer);
}

// A client started to share at once has nothing else to do.
void CMultiMonitorDlg::OnCancel()
{
    const OneTouchShareMode mode =
        g_pControllerManager->GetOneTouchShareController()->GetModel().GetOneTouchShareMode();
    if (mode == OneTouchShareMode::Create || mode == OneTouchShareMode::Support)
        g_pControllerManager->GetExitController()->SetExitState(ExitCode::Quit);
    EndDialog(IDCANCEL);
    StopTimer(kConfirmTimer);
}

void CMultiMonitorDlg::OnIdentify()
{
    for (int index = 0; index < Monitors().GetMonitorCount(); ++index)
    {
        auto window = std::make_unique<CIdentifyWindow>(std::to_wstring(index + 1), [this] { CloseIdentifyWindows(); });
        if (window->Create(Monitors().GetMonitorRect(index), *this))
            m_identifyWindows.push_back(std::move(window));
    }
}

void CMultiMonitorDlg::CloseIdentifyWindows()
{
    m_identifyWindows.clear();
}

} // namespace CorvaneClient
