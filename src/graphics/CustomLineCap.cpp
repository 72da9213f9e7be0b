/*
 * Builds line ends from paths and gives them to GDI+. CreateAnchorLineCap draws a shape one unit
 * across, centred on the origin, wraps it as an outlined cap and then sets its scale against the
 * pen's width.
 */
#include "graphics/CustomLineCap.h"

#include "graphics/GraphicsPath.h"

#include <array>

namespace
{
constexpr float kHalf = 0.5f;
constexpr float kArrowWidthScale = 1.0f;
// With a pen 8 wide, the square's path measures 10 across, while the arrow's at scale 1 measures
// 8.
constexpr float kAnchorWidthScale = 1.25f;

Gdiplus::GraphicsPath* GdiPathOf(const QDGraphicsPath* path)
{
    return path ? path->GetGdiPath().get() : nullptr;
}

// The shapes span -0.5 to 0.5 on both axes. The arrow has its base at y = -0.5 and its tip at (0,
// 0.5). An unknown type adds nothing and fails.
HRESULT AddAnchorShape(QDGraphicsPath& path, int type)
{
    switch (type)
    {
    case Gdiplus::LineCapSquareAnchor:
        return path.AddRectangle({-kHalf, -kHalf, 1, 1});
    case Gdiplus::LineCapRoundAnchor:
        return path.AddEllipse(-kHalf, -kHalf, 1, 1);
    case Gdiplus::LineCapDiamondAnchor:
        return path.AddPolygon(std::to_array<PointF>({{0, -kHalf}, {-kHalf, 0}, {0, kHalf}, {kHalf, 0}}));
    case Gdiplus::LineCapArrowAnchor:
        return path.AddPolygon(std::to_array<PointF>({{-kHalf, -kHalf}, {0, kHalf}, {kHalf, -kHalf}}));
    default:
        return E_INVALIDARG;
    }
}
} // namespace

QDCustomLineCap::QDCustomLineCap(const QDGraphicsPath* fillPath, const QDGraphicsPath* strokePath, int capType,
                                 Gdiplus::LineCap baseCap, float baseInset)
    : m_cap(std::make_shared<Gdiplus::CustomLineCap>(GdiPathOf(fillPath), GdiPathOf(strokePath), baseCap, baseInset)),
      m_capType(capType)
{
}

float QDCustomLineCap::GetWidthScale() const
{
    return m_cap->GetWidthScale();
}

HRESULT QDCustomLineCap::SetWidthScale(float scale)
{
    return ResultFromStatus(m_cap->SetWidthScale(scale));
}

std::unique_ptr<QDCustomLineCap> CreateAnchorLineCap(int type)
{
    QDGraphicsPath shape;
    if (FAILED(AddAnchorShape(shape, type)))
        return nullptr;
    // The shape goes in as the stroke path, with no fill path, so the cap is an outline. It may
    // die on return because the cap has its own copy.
    auto cap = std::make_unique<QDCustomLineCap>(nullptr, &shape, type, Gdiplus::LineCapFlat, 0.0f);
    cap->SetWidthScale(type == Gdiplus::LineCapArrowAnchor ? kArrowWidthScale : kAnchorWidthScale);
    return cap;
}
