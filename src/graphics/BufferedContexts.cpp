/*
 * Provides drawing surfaces in memory and moves their pixels to and from GDI. One family draws
 * into an ARGB bitmap, which the translator fills from its target or with a colour and copies back
 * in its destructor; the other draws through a memory device context.
 */
#include "graphics/BufferedContexts.h"

#include "graphics/Bitmap.h"
#include "graphics/Brush.h"

QDDoubleBufferingGraphicsContext::QDDoubleBufferingGraphicsContext(int width, int height)
    : QDDoubleBufferingGraphicsContext(std::make_shared<QDBitmap>(width, height))
{
}

// The base is initialised first and copies the pointer, so the move into m_buffer must come
// second. Both then share one bitmap.
QDDoubleBufferingGraphicsContext::QDDoubleBufferingGraphicsContext(std::shared_ptr<QDBitmap> buffer)
    : QDGraphicsContext(buffer), m_buffer(std::move(buffer))
{
}

CBitmap QDDoubleBufferingGraphicsContext::GetBufferHBITMAP() const
{
    CBitmap bitmap;
    m_buffer->GetHBITMAP(kOpaqueBlack, *bitmap.Put());
    return bitmap;
}

CSafeQDGraphicsAndHDCTranslator::CSafeQDGraphicsAndHDCTranslator(const CRect& targetRect, HDC targetDC,
                                                                 std::optional<COLORREF> background)
    : QDDoubleBufferingGraphicsContext(targetRect.Width(), targetRect.Height()), m_targetDC(targetDC),
      m_targetRect(targetRect)
{
    if (background)
    {
        const QDSolidBrush brush(OpaqueArgbFromColorRef(*background));
        FillRectangle(&brush, 0, 0, targetRect.Width(), targetRect.Height());
        return;
    }
    // GDI+ refuses drawing on the buffer until this device context is released.
    const HDC bufferDC = GetHDC();
    BitBlt(bufferDC, 0, 0, targetRect.Width(), targetRect.Height(), targetDC, targetRect.left, targetRect.top, SRCCOPY);
    ReleaseHDC(bufferDC);
}

CSafeQDGraphicsAndHDCTranslator::~CSafeQDGraphicsAndHDCTranslator()
{
    // The base class is still whole here, so the buffer can be read. The target device context
    // must also still be valid.
    const CBitmap pixels = GetBufferHBITMAP();
    if (!pixels)
        return;
    const CAutoCompatibleDC source;
    // Destruction runs in reverse order: the selection ends before the device context and the
    // bitmap go.
    const CAutoSelectObject selection(source, pixels);
    BitBlt(m_targetDC, m_targetRect.left, m_targetRect.top, m_targetRect.Width(), m_targetRect.Height(), source, 0, 0,
           SRCCOPY);
}

// The bitmap is made for the screen because a new memory device context holds a monochrome bitmap,
// and one made to match it would be monochrome too.
CScreenCompatibleSurface::CScreenCompatibleSurface(int width, int height)
    : m_bitmap(CreateCompatibleBitmap(CAutoScreenDC(), width, height)), m_selection(m_memoryDC, m_bitmap)
{
}

QDBitmapGraphicsContext::QDBitmapGraphicsContext(int width, int height)
    : CScreenCompatibleSurface(width, height), QDGraphicsContext(m_memoryDC.Handle())
{
    const QDSolidBrush white(kOpaqueWhite);
    FillRectangle(&white, 0, 0, width, height);
}
