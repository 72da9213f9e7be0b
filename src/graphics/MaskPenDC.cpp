/*
 * Borrows a graphics context's device context, sets its raster operation and a solid pen, and
 * undoes both before giving it back.
 */
#include "graphics/MaskPenDC.h"

#include "graphics/GraphicsContext.h"

CMaskPenDC::CMaskPenDC(QDGraphicsContext& context, COLORREF color, int width) : m_context(context)
{
    context.FlushForGdi();
    m_dc = context.GetHDC();
    GdiFlush();
    m_previousRop2 = SetROP2(m_dc, R2_MASKPEN);
    m_pen.emplace(m_dc, PS_SOLID, width, color);
}

CMaskPenDC::~CMaskPenDC()
{
    GdiFlush();
    SetROP2(m_dc, m_previousRop2);
    // The pen was made on this device context and must go while it is still held; the member's own
    // destruction would come after ReleaseHDC.
    m_pen.reset();
    m_context.ReleaseHDC(m_dc);
}
