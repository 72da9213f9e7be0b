// Graphics contexts that draw off the screen. They differ from their base only in how they begin and end.
#pragma once

#include "framework/Gdi.h"
#include "graphics/GraphicsContext.h"

// Draws into a 32-bit ARGB bitmap of its own, which starts transparent.
class QDDoubleBufferingGraphicsContext : public QDGraphicsContext
{
public:
    QDDoubleBufferingGraphicsContext(int width, int height);

    // A copy of the buffer over opaque black; null on failure.
    CBitmap GetBufferHBITMAP() const;

private:
    explicit QDDoubleBufferingGraphicsContext(std::shared_ptr<QDBitmap> buffer);

    std::shared_ptr<QDBitmap> m_buffer;
};

// Stands in for a rectangle of a device context on which GDI+ cannot draw, as one with a right-to-left layout.
// Its (0, 0) is the rectangle's corner. The drawing reaches the target when the object is destroyed.
class CSafeQDGraphicsAndHDCTranslator : public QDDoubleBufferingGraphicsContext
{
public:
    // Without a background the drawing starts from the target's pixels.
    CSafeQDGraphicsAndHDCTranslator(const CRect& targetRect, HDC targetDC,
                                    std::optional<COLORREF> background = std::nullopt);
    ~CSafeQDGraphicsAndHDCTranslator() override;

private:
    HDC m_targetDC;
    CRect m_targetRect;
};

// A memory device context that holds a bitmap in the screen's format.
class CScreenCompatibleSurface
{
protected:
    CScreenCompatibleSurface(int width, int height);

    CAutoCompatibleDC m_memoryDC;

private:
    CBitmap m_bitmap;
    CAutoSelectObject m_selection;
};

// Draws into a bitmap in the screen's format, which starts white. The surface is the first base, so that it outlives
// the graphics over it.
class QDBitmapGraphicsContext : private CScreenCompatibleSurface, public QDGraphicsContext
{
public:
    QDBitmapGraphicsContext(int width, int height);
};
