// Records, in memory, an enhanced metafile of what a QDGraphicsContext made over it draws.
#pragma once

#include "graphics/GraphicsTypes.h"

#include <memory>
#include <string>

class QDMetaFile
{
public:
    QDMetaFile(HDC referenceDC, Gdiplus::EmfType type, const std::wstring& description);
    QDMetaFile(HDC referenceDC, const RectF& frame, Gdiplus::MetafileFrameUnit unit, Gdiplus::EmfType type,
               const std::wstring& description);
    QDMetaFile(const QDMetaFile&) = delete;
    QDMetaFile& operator=(const QDMetaFile&) = delete;

    // Hands the recording over, once, after the context is gone; the caller deletes it. Null on failure.
    HENHMETAFILE GetHENHMETAFILE();

    std::shared_ptr<Gdiplus::Metafile> GetGdiMetafile() const { return m_metafile; }

private:
    std::shared_ptr<Gdiplus::Metafile> m_metafile;
};
