#include "SharedViewCode/video/DirectShow.h"

#include <cstring>

void FreeMediaTypeContents(AM_MEDIA_TYPE& type)
{
    if (type.cbFormat)
        CoTaskMemFree(type.pbFormat);
    type.cbFormat = 0;
    type.pbFormat = nullptr;
    if (type.pUnk)
        type.pUnk->Release();
    type.pUnk = nullptr;
}

void CMediaType::Adopt(AM_MEDIA_TYPE* type)
{
    Reset();
    m_type = type;
}

bool CMediaType::CopyFrom(const AM_MEDIA_TYPE& type)
{
    Reset();
    auto* copy = static_cast<AM_MEDIA_TYPE*>(CoTaskMemAlloc(sizeof(AM_MEDIA_TYPE)));
    if (!copy)
        return false;
    *copy = type;
    if (type.cbFormat)
    {
        copy->pbFormat = static_cast<BYTE*>(CoTaskMemAlloc(type.cbFormat));
        if (!copy->pbFormat)
        {
            CoTaskMemFree(copy);
            return false;
        }
        std::memcpy(copy->pbFormat, type.pbFormat, type.cbFormat);
    }
    if (copy->pUnk)
        copy->pUnk->AddRef();
    m_type = copy;
    return true;
}

void CMediaType::Reset()
{
    if (!m_type)
        return;
    FreeMediaTypeContents(*m_type);
    CoTaskMemFree(m_type);
    m_type = nullptr;
}

BITMAPINFOHEADER* CMediaType::GetBitmapHeader() const
{
    if (!m_type || !m_type->pbFormat)
        return nullptr;
    if (m_type->formattype == FORMAT_VideoInfo && m_type->cbFormat >= sizeof(VIDEOINFOHEADER))
        return &reinterpret_cast<VIDEOINFOHEADER*>(m_type->pbFormat)->bmiHeader;
    if (m_type->formattype == FORMAT_VideoInfo2 && m_type->cbFormat >= sizeof(VIDEOINFOHEADER2))
        return &reinterpret_cast<VIDEOINFOHEADER2*>(m_type->pbFormat)->bmiHeader;
    return nullptr;
}

REFERENCE_TIME* CMediaType::GetFrameTime() const
{
    if (!GetBitmapHeader())
        return nullptr;
    if (m_type->formattype == FORMAT_VideoInfo)
        return &reinterpret_cast<VIDEOINFOHEADER*>(m_type->pbFormat)->AvgTimePerFrame;
    return &reinterpret_cast<VIDEOINFOHEADER2*>(m_type->pbFormat)->AvgTimePerFrame;
}
