// A static control that shows a PNG resource at its own size. Without one that loads, it shows its icon or text.
#pragma once

#include "framework/Controls.h"

class QDBitmap;

namespace CorvaneClient
{

class CPngAwareStatic : public CStatic
{
public:
    CPngAwareStatic();

    // 0 for none.
    void SetImageId(UINT id);
    // Drawn at that size instead of its own, as for an icon that follows the screen's resolution. Empty for its own.
    // On a screen of more than 96 dpi the image's rendering at twice the size is drawn, where the program has one.
    void SetImageSize(CSize size);

private:
    void OnPaint();

    UINT m_imageId = 0;
    CSize m_imageSize;
    std::shared_ptr<QDBitmap> m_image;
    // The image's own size, which a rendering at twice the size is drawn at too.
    CSize m_designSize;
};

} // namespace CorvaneClient
