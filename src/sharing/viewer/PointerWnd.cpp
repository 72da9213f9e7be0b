#include "sharing/viewer/PointerWnd.h"

#include "controllers/ControllerManager.h"
#include "controllers/annotation/PointerDataController.h"
#include "controllers/participants/ParticipantListController.h"
#include "foundation/Log.h"
#include "framework/Gdi.h"
#include "framework/WinApp.h"
#include "models/sharing/HostInfo.h"
#include "registrations/LayoutMetrics.h"
#include "resources/viewer/ViewerIds.h"
#include "sharing/viewer/PointerDrawing.h"

#include <algorithm>

namespace CorvaneClient
{

namespace
{

// Large enough for the arrow and the longest label.
constexpr CSize kShapeCanvas{300, 72};
constexpr COLORREF kOutside = RGB(255, 0, 255);
constexpr DWORD kPointerExStyle = WS_EX_TOPMOST | WS_EX_TOOLWINDOW;
constexpr DWORD kPointerStyle = WS_POPUP;
constexpr UINT kPlaceAndShow = SWP_NOACTIVATE | SWP_NOOWNERZORDER | SWP_SHOWWINDOW;

std::wstring GetOwnerName(std::uint32_t ownerId)
{
    const CParticipantListController* participants = g_pControllerManager->GetParticipantListController(false);
    return participants ? participants->GetModel().FindParticipant(ownerId).shownName : std::wstring();
}

// A canvas whose pixels can be read without a call for each.
class CShapeCanvas
{
public:
    CShapeCanvas()
    {
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof(info.bmiHeader);
        info.bmiHeader.biWidth = kShapeCanvas.cx;
        info.bmiHeader.biHeight = -kShapeCanvas.cy; // top-down
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        void* bits = nullptr;
        m_bitmap = CBitmap(::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
        m_pixels = static_cast<const DWORD*>(bits);
        m_selection.emplace(m_dc, m_bitmap);
    }

    bool IsValid() const { return m_pixels != nullptr; }
    HDC GetDC() const { return m_dc; }

    void Clear() const
    {
        m_dc.FillSolidRect(CRect(CPoint(), kShapeCanvas), kOutside);
        ::GdiFlush();
    }

    // As a COLORREF, so that it compares with the colours that were drawn.
    COLORREF At(int x, int y) const
    {
        const DWORD pixel = m_pixels[y * kShapeCanvas.cx + x];
        return RGB((pixel >> 16) & 0xFF, (pixel >> 8) & 0xFF, pixel & 0xFF);
    }

private:
    CAutoCompatibleDC m_dc;
    CBitmap m_bitmap;
    const DWORD* m_pixels = nullptr;
    std::optional<CAutoSelectObject> m_selection;
};

} // namespace

CPointerWnd::CPointerWnd(std::uint32_t ownerId, int displayId) : m_key{ownerId, displayId}
{
    On<WM_CREATE>(&CPointerWnd::OnCreate);
    On<WM_DESTROY>(&CPointerWnd::OnDestroy);
    On<WM_PAINT>(&CPointerWnd::OnPaint);
    On<WM_ERASEBKGND>([] { return true; });
    // A pointer stays until it is removed.
    On<WM_CLOSE>([] {});
    On<WM_LBUTTONDOWN>([this](UINT, CPoint point) { OnLButtonDown(point); });
    On<WM_MOUSEMOVE>([this](UINT, CPoint point) { OnMouseMove(point); });
    On<WM_LBUTTONUP>([this](UINT, CPoint point) { OnLButtonUp(point); });
    On<WM_CAPTURECHANGED>(&CPointerWnd::OnCaptureChanged);
    On<WM_LBUTTONDBLCLK>([this] { OnLButtonDblClk(); });
}

CPointerWnd::~CPointerWnd()
{
    m_pointerData.Unsubscribe();
}

bool CPointerWnd::Create()
{
    if (!CreateEx(kPointerExStyle, RegisterWindowClass(kClassName, CS_DBLCLKS, nullptr, nullptr), kTitle, kPointerStyle,
                  {}, nullptr))
        return false;
    // At once, so that no notice falls between the window and its subscription; from inside the notice that made
    // the window, the model calls it with that notice too.
    if (!g_pControllerManager->IsExiting())
        m_pointerData.Subscribe(g_pControllerManager->GetPointerDataController());
    UpdatePosition();
    return true;
}

int CPointerWnd::OnCreate()
{
    if (Default() == -1)
    {
        LogError(L"Error: CPointerWnd::OnCreate Failed");
        return -1;
    }
    BuildRegions();
    return 0;
}

void CPointerWnd::OnDestroy()
{
    m_pointerData.Unsubscribe();
    if (HasCapture())
        ::ReleaseCapture();
}

const CRegion& CPointerWnd::GetShapeRegion(PointerDirection direction) const
{
    return m_regions[GetPointerIconIndex(direction)];
}

// The window takes the shape of the arrow and its label as DrawPointer draws them: for each row, from the first pixel
// that differs from the row's background to the last that differs from what lies behind it.
void CPointerWnd::BuildRegions()
{
    const CShapeCanvas canvas;
    if (!canvas.IsValid())
        return LogError(L"CPointerWnd: no canvas for the pointer's shape");
    const std::wstring name = GetOwnerName(m_key.ownerId);
    const int side = LayoutMetrics::kPointerSize;
    m_shapeSize = {};
    for (size_t index = 0; index < m_regions.size(); ++index)
    {
        canvas.Clear();
        DrawPointer(canvas.GetDC(), {}, {static_cast<PointerDirection>(index)}, name);
        ::GdiFlush();
        const COLORREF key = canvas.At(0, 0);
        CRegion& region = m_regions[index];
        region.SetEmpty();
        for (int y = 0; y < kShapeCanvas.cy; ++y)
        {
            const COLORREF rowColour = y < side ? key : canvas.At(0, y);
            int first = -1;
            for (int x = 0; x < kShapeCanvas.cx && first < 0; ++x)
                if (canvas.At(x, y) != rowColour)
                    first = x;
            int last = -1;
            for (int x = kShapeCanvas.cx - 1; x >= 0 && last < 0; --x)
            {
                const COLORREF behind = x < side && y < side ? key : kOutside;
                if (canvas.At(x, y) != behind)
                    last = x;
            }
            if (first < 0 || last < first)
                continue;
            region.AddRect(first, y, last + 1, y + 1);
            m_shapeSize.cx = std::max<LONG>(m_shapeSize.cx, last);
            m_shapeSize.cy = y;
        }
    }
}

void CPointerWnd::ApplyRegion(PointerDirection direction)
{
    // The window owns the region it is given.
    const CRegion copy = GetShapeRegion(direction);
    HRGN handle = ::CreateRectRgn(0, 0, 0, 0);
    ::CombineRgn(handle, copy.GetHandle(), nullptr, RGN_COPY);
    if (!::SetWindowRgn(Handle(), handle, TRUE))
        ::DeleteObject(handle);
}

std::optional<CPointerInfo> CPointerWnd::FindPointer() const
{
    if (!m_pointerData.IsSubscribed())
        return std::nullopt;
    return m_pointerData->FindPointer(m_key.ownerId, m_key.displayId);
}

CRect CPointerWnd::GetDisplayRect() const
{
    const IHostInfoModel* hostInfo = g_pControllerManager->GetHostInfo();
    return hostInfo ? hostInfo->GetSharedRect(m_key.displayId) : CRect();
}

CRect CPointerWnd::GetPlacement(const CPointerInfo& pointer) const
{
    CRect placement(pointer.position, m_shapeSize + CSize(1, 1));
    placement.OffsetRect(GetDisplayRect().TopLeft());
    return placement;
}

void CPointerWnd::UpdatePosition()
{
    if (!IsWindow())
        return;
    const std::optional<CPointerInfo> pointer = FindPointer();
    if (!pointer)
    {
        ShowWindow(SW_HIDE);
        return;
    }
    ApplyRegion(pointer->direction);
    // Placed and shown in one step: the window never shows where it does not belong.
    SetWindowPos(HWND_TOPMOST, GetPlacement(*pointer), kPlaceAndShow);
    Invalidate(true);
}

void CPointerWnd::OnPaint()
{
    const std::optional<CPointerInfo> pointer = FindPointer();
    if (!pointer)
    {
        Default();
        return;
    }
    if (!m_regionApplied)
    {
        ApplyRegion(pointer->direction);
        m_regionApplied = true;
    }
    const CPaintDC dc(Handle());
    DrawPointer(dc, GetClientRect().TopLeft(), GetPointerLook(*pointer), GetOwnerName(m_key.ownerId));
}

CPoint CPointerWnd::ToDisplay(CPoint client) const
{
    return client + (GetWindowRect().TopLeft() - GetDisplayRect().TopLeft());
}

CPoint CPointerWnd::ClampToDisplay(CPoint point) const
{
    const CSize display = GetDisplayRect().Size();
    return {std::clamp<LONG>(point.x, 0, std::max<LONG>(display.cx, 0)),
            std::clamp<LONG>(point.y, 0, std::max<LONG>(display.cy, 0))};
}

bool CPointerWnd::IsOwnedLocally() const
{
    return m_key.ownerId == g_pControllerManager->GetMyUserId();
}

void CPointerWnd::OnLButtonDown(CPoint point)
{
    CPointerDataController* pointers = g_pControllerManager->GetPointerDataController(false);
    if (!pointers || !IsOwnedLocally())
        return;
    pointers->MoveLocalPointer(ToDisplay(point), m_key.displayId);
    SetCapture();
}

void CPointerWnd::OnMouseMove(CPoint point)
{
    const std::optional<CPointerInfo> pointer = FindPointer();
    if (!pointer)
        return;
    ::SetCursor(IsOwnedLocally() ? ::LoadCursorW(nullptr, IDC_ARROW)
                                 : ::LoadCursorW(GetProgramModule(), MAKEINTRESOURCEW(IDC_CURSOR_OTHERS_POINTER)));
    if (pointer->dragMode != PointerDragMode::None)
        g_pControllerManager->GetPointerDataController()->DragPointer(ClampToDisplay(ToDisplay(point)));
}

void CPointerWnd::OnLButtonUp(CPoint point)
{
    const std::optional<CPointerInfo> pointer = FindPointer();
    if (!pointer || pointer->dragMode == PointerDragMode::None)
        return;
    CPointerDataController& pointers = *g_pControllerManager->GetPointerDataController();
    pointers.DragPointer(ClampToDisplay(ToDisplay(point)));
    pointers.ReleasePointer();
    if (HasCapture())
        ::ReleaseCapture();
}

// A window that takes the mouse, a dialog that opens say, takes the button's release with it: the pointer is let go
// where it is, so that it does not follow a mouse that only hovers.
void CPointerWnd::OnCaptureChanged(HWND gainer)
{
    const std::optional<CPointerInfo> pointer = FindPointer();
    if (gainer == Handle() || !pointer || pointer->dragMode == PointerDragMode::None)
        return;
    if (CPointerDataController* pointers = g_pControllerManager->GetPointerDataController(false))
        pointers->ReleasePointer();
}

void CPointerWnd::OnLButtonDblClk()
{
    if (CPointerDataController* pointers = g_pControllerManager->GetPointerDataController(false))
        pointers->RemovePointer(m_key.ownerId, m_key.displayId);
}

// A pointer that comes back under the same key shows again; one that goes hides before its window is destroyed.
bool CPointerWnd::Concerns(const PointerKey& key) const
{
    return key.ownerId == m_key.ownerId && SelectsDisplay(key.displayId, m_key.displayId);
}

} // namespace CorvaneClient
