#include "sharing/capture/CursorView.h"

#include "controllers/ControllerManager.h"
#include "controllers/annotation/CursorController.h"
#include "foundation/Log.h"
#include "foundation/ScreenSaver.h"
#include "framework/Gdi.h"
#include "models/sharing/HostInfo.h"

#include <optional>
#include <vector>

namespace CorvaneClient
{

namespace
{

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr std::uint32_t kOpaque = 0xFF;

// A 32-bit top-down section of the shape's size, filled with one colour, to draw a cursor into and read back.
class CCursorCanvas
{
public:
    CCursorCanvas(HDC screen, COLORREF background) : m_dc(screen)
    {
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof(info.bmiHeader);
        info.bmiHeader.biWidth = CCursorView::kShapeSide;
        info.bmiHeader.biHeight = -CCursorView::kShapeSide;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        void* bits = nullptr;
        m_bitmap = CBitmap(::CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
        m_bits = static_cast<const std::uint32_t*>(bits);
        if (m_bitmap)
            m_selection.emplace(m_dc, m_bitmap);
        m_dc.FillSolidRect({0, 0, CCursorView::kShapeSide, CCursorView::kShapeSide}, background);
    }

    bool IsValid() const { return m_bits != nullptr; }
    HDC GetDC() const { return m_dc; }

    // As a GDI colour.
    COLORREF At(int x, int y) const
    {
        ::GdiFlush();
        const std::uint32_t pixel = m_bits[y * CCursorView::kShapeSide + x];
        return RGB((pixel >> 16) & 0xFF, (pixel >> 8) & 0xFF, pixel & 0xFF);
    }

private:
    CAutoCompatibleDC m_dc;
    CBitmap m_bitmap;
    const std::uint32_t* m_bits = nullptr;
    std::optional<CAutoSelectObject> m_selection;
};

} // namespace

CCursorView::CCursorView(CControllerManager& manager) : m_manager(manager)
{
    StartTimer(kPositionTimer, kPositionIntervalMs, true);
    StartTimer(kShapeTimer, kShapeIntervalMs, true);
}

CCursorView::~CCursorView()
{
    StopTimer(kPositionTimer);
    StopTimer(kShapeTimer);
}

void CCursorView::OnTimer(int timerId)
{
    // A viewer's own cursor is nobody's business, and would overwrite the presenter's.
    if (m_manager.IsExiting() || IsSecureDesktopActive() || m_manager.GetApplicationState() != AppState::Presenter ||
        !m_manager.GetCursorController(false))
        return;
    if (timerId == kPositionTimer)
        SamplePosition();
    else if (timerId == kShapeTimer)
        SendShape();
}

void CCursorView::SamplePosition()
{
    CURSORINFO info{};
    info.cbSize = sizeof(info);
    if (!::GetCursorInfo(&info))
        return;
    CPoint hotspot;
    ICONINFO icon{};
    if (info.hCursor && ::GetIconInfo(info.hCursor, &icon))
    {
        hotspot = {static_cast<int>(icon.xHotspot), static_cast<int>(icon.yHotspot)};
        CBitmap mask(icon.hbmMask);
        CBitmap colour(icon.hbmColor);
    }
    const CPoint position = info.ptScreenPos;
    const CRect covered(position - CSize(hotspot.x, hotspot.y), CSize(kShapeSide, kShapeSide));

    const CHostInfo* hostInfo = m_manager.GetHostInfo();
    const int displayId = hostInfo ? hostInfo->FindDisplayAt(covered) : kNoDisplay;
    const bool onDisplay = displayId != kNoDisplay;
    CPoint relative = position;
    if (onDisplay)
    {
        const CPoint origin = hostInfo->GetSharedRect(displayId).TopLeft();
        relative = {position.x - origin.x, position.y - origin.y};
    }

    if (onDisplay && !m_onDisplay)
        SendShape();
    // One last report goes out when the cursor leaves the shared displays.
    if (onDisplay || m_onDisplay)
        m_manager.GetCursorController()->SetCursor({relative, onDisplay, displayId}, false);
    m_onDisplay = onDisplay;
}

void CCursorView::SendShape()
{
    CCursorDataMessage record;
    if (GrabCursor(record))
        m_manager.GetCursorController()->HandleCursorDataMessage(record);
}

bool CCursorView::GrabCursor(CCursorDataMessage& record)
{
    CURSORINFO info{};
    info.cbSize = sizeof(info);
    if (!::GetCursorInfo(&info))
    {
        LogError(L"Error grabbing cursor");
        return false;
    }
    if (!(info.flags & CURSOR_SHOWING) || !info.hCursor)
        return false;
    ICONINFO icon{};
    if (!::GetIconInfo(info.hCursor, &icon) || !icon.hbmMask)
    {
        LogError(L"Error grabbing cursor");
        return false;
    }
    const CBitmap maskBitmap(icon.hbmMask);
    const CBitmap colourBitmap(icon.hbmColor);

    // A monochrome cursor's mask holds the AND mask over the XOR mask, and so is twice as high as the cursor.
    const CSize maskSize = GetBitmapSize(maskBitmap);
    const int width = maskSize.cx;
    const int height = colourBitmap ? maskSize.cy : maskSize.cy / 2;
    if (width <= 0 || height <= 0)
    {
        LogError(L"Error grabbing cursor");
        return false;
    }

    // Drawn at 32 by 32, the picture and the mask agree whatever the cursor's own size. On black, a pixel that
    // inverts the screen comes out white with its mask bit set; it is sent as opaque black.
    const CAutoScreenDC screen;
    const CCursorCanvas picture(screen, RGB(0, 0, 0));
    const CCursorCanvas mask(screen, kWhite);
    if (!picture.IsValid() || !mask.IsValid() ||
        !::DrawIconEx(picture.GetDC(), 0, 0, info.hCursor, kShapeSide, kShapeSide, 0, nullptr, DI_NORMAL) ||
        !::DrawIconEx(mask.GetDC(), 0, 0, info.hCursor, kShapeSide, kShapeSide, 0, nullptr, DI_MASK))
    {
        LogError(colourBitmap ? L"Error grabbing color cursor" : L"Error grabbing cursor");
        return false;
    }

    std::vector<std::uint8_t> opacity(static_cast<size_t>(kShapeSide) * kShapeSide);
    std::vector<std::uint32_t> colours(opacity.size());
    for (int y = 0; y < kShapeSide; ++y)
        for (int x = 0; x < kShapeSide; ++x)
        {
            const COLORREF colour = picture.At(x, y);
            const bool transparent = mask.At(x, y) == kWhite;
            const bool white = colour == kWhite;
            const size_t at = static_cast<size_t>(y) * kShapeSide + x;
            opacity[at] = !transparent || white ? kOpaque : 0;
            colours[at] = white && transparent ? RGB(0, 0, 0) : colour;
        }
    const auto scaleHotspot = [](DWORD value, int side) {
        return static_cast<std::uint32_t>(static_cast<int>(value) * kShapeSide / side);
    };
    record = CCursorDataMessage(kShapeSide, kShapeSide, scaleHotspot(icon.xHotspot, width),
                                scaleHotspot(icon.yHotspot, height), opacity, std::move(colours));
    return true;
}

} // namespace CorvaneClient
