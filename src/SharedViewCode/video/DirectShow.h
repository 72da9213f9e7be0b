// The DirectShow headers, without the string functions that would replace the product's own.
#pragma once

#include "framework/Win32.h"

#ifndef NO_DSHOW_STRSAFE
#define NO_DSHOW_STRSAFE
#endif
// dshow.h would bring windowsx.h, whose macros rename the framework's functions.
#define _INC_WINDOWSX
#include <dshow.h>
#include <dvdmedia.h>
#include <qedit.h>

EXTERN_C const CLSID CLSID_SampleGrabber;

#include "framework/Com.h"

// An owner of a media type that DirectShow handed out or that we copied: its format block and its object go with it.
class CMediaType
{
public:
    CMediaType() = default;
    CMediaType(const CMediaType&) = delete;
    CMediaType& operator=(const CMediaType&) = delete;
    ~CMediaType() { Reset(); }

    // Takes over a type allocated with CoTaskMemAlloc, as IAMStreamConfig::GetStreamCaps gives it.
    void Adopt(AM_MEDIA_TYPE* type);
    // A deep copy; false, leaving this empty, when memory runs out.
    bool CopyFrom(const AM_MEDIA_TYPE& type);
    void Reset();

    bool IsEmpty() const { return !m_type; }
    AM_MEDIA_TYPE* Get() const { return m_type; }
    AM_MEDIA_TYPE* operator->() const { return m_type; }

    // The picture header inside a VideoInfo or VideoInfo2 format block; null for any other format.
    BITMAPINFOHEADER* GetBitmapHeader() const;
    // The frame time in its format block, in 100 ns units; null as above.
    REFERENCE_TIME* GetFrameTime() const;

private:
    AM_MEDIA_TYPE* m_type = nullptr;
};

// Frees what a media type refers to, but not the structure itself.
void FreeMediaTypeContents(AM_MEDIA_TYPE& type);
