// A line end made from a path, whose unit is the pen's width.
#pragma once

#include "graphics/GraphicsTypes.h"

#include <memory>

class QDGraphicsPath;

class QDCustomLineCap
{
public:
    // Either path may be null; both are copied. `capType` is only kept, for GetCapType.
    QDCustomLineCap(const QDGraphicsPath* fillPath, const QDGraphicsPath* strokePath, int capType,
                    Gdiplus::LineCap baseCap, float baseInset);
    QDCustomLineCap(const QDCustomLineCap&) = delete;
    QDCustomLineCap& operator=(const QDCustomLineCap&) = delete;

    int GetCapType() const { return m_capType; }
    float GetWidthScale() const;
    HRESULT SetWidthScale(float scale);

    std::shared_ptr<Gdiplus::CustomLineCap> GetGdiCap() const { return m_cap; }

private:
    std::shared_ptr<Gdiplus::CustomLineCap> m_cap;
    int m_capType;
};

// The outlined cap for LineCapSquareAnchor, LineCapRoundAnchor, LineCapDiamondAnchor or LineCapArrowAnchor; null for
// any other value.
std::unique_ptr<QDCustomLineCap> CreateAnchorLineCap(int type);
