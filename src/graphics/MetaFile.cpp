/*
 * Opens a GDI+ metafile for recording against a reference device context, with or without a frame
 * rectangle, and gives out the handle of the finished recording.
 */
#include "graphics/MetaFile.h"

QDMetaFile::QDMetaFile(HDC referenceDC, Gdiplus::EmfType type, const std::wstring& description)
    : m_metafile(std::make_shared<Gdiplus::Metafile>(referenceDC, type, description.c_str()))
{
}

QDMetaFile::QDMetaFile(HDC referenceDC, const RectF& frame, Gdiplus::MetafileFrameUnit unit, Gdiplus::EmfType type,
                       const std::wstring& description)
    : m_metafile(std::make_shared<Gdiplus::Metafile>(referenceDC, frame, unit, type, description.c_str()))
{
}

HENHMETAFILE QDMetaFile::GetHENHMETAFILE()
{
    return m_metafile->GetHENHMETAFILE();
}
