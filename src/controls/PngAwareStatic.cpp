/*
 * Loads the image at the first paint that needs it and draws it over the parent's background; with
 * no image, painting is left to the standard control.
 */
#include "controls/PngAwareStatic.h"

#include "controls/ControlDrawing.h"
#include "controls/ScreenArt.h"
#include "graphics/Bitmap.h"
#include "graphics/Startup.h"

namespace CorvaneClient
{

CPngAwareStatic::CPngAwareStatic()
{
    On<WM_PAINT>(&CPngAwareStatic::OnPaint);
}

void CPngAwareStatic::SetImageId(UINT id)
{
    m_imageId = id;
    m_image.reset();
    Invalidate();
}

void CPngAwareStatic::SetImageSize(CSize size)
{
    m_imageSize = size;
    Invalidate();
}

void CPngAwareStatic::OnPaint()
{
    // While the graphics layer is not running, the id is kept and a later paint tries again. A
    // load that fails clears the id, so it is not repeated at each paint.
    if (m_imageId != 0 && !m_image && QDStarted())
    {
        ScreenArt art = LoadScreenArt(m_imageId);
        m_image = std::move(art.bitmap);
        m_designSize = art.designSize;
        if (!m_image)
            m_imageId = 0;
    }
    if (!m_image)
    {
        Default();
        return;
    }

    const CPaintDC dc(m_hWnd);
    FillWithParentBackground(this, dc);
    const bool own = m_imageSize.cx <= 0 || m_imageSize.cy <= 0;
    const CSize size = own ? m_designSize : m_imageSize;
    DrawScaledImage(dc, {CPoint(), size}, m_image);
}

} // namespace CorvaneClient
