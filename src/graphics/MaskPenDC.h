// A graphics context's device context, set up for the object's lifetime to AND a colour with the pixels below.
// Internal to the graphics layer.
#pragma once

#include "framework/Gdi.h"

#include <optional>

class QDGraphicsContext;

class CMaskPenDC : public CDC
{
public:
    // `width` is in device pixels.
    CMaskPenDC(QDGraphicsContext& context, COLORREF color, int width);
    ~CMaskPenDC();
    CMaskPenDC(const CMaskPenDC&) = delete;
    CMaskPenDC& operator=(const CMaskPenDC&) = delete;

private:
    QDGraphicsContext& m_context;
    int m_previousRop2 = 0;
    std::optional<CAutoPen> m_pen;
};
