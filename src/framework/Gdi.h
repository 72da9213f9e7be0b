// Scoped owners of GDI objects and device contexts, and scoped selections into a device context.
// All convert to their handle; drawing is done with the Windows API and the few helpers of CDC.
#pragma once

#include "framework/Geometry.h"
#include "framework/Handles.h"

#include <string_view>

using CPen = CScopedHandle<HPEN, ::DeleteObject>;
using CBrush = CScopedHandle<HBRUSH, ::DeleteObject>;
using CFont = CScopedHandle<HFONT, ::DeleteObject>;
using CBitmap = CScopedHandle<HBITMAP, ::DeleteObject>;
using CRgn = CScopedHandle<HRGN, ::DeleteObject>;
using CPalette = CScopedHandle<HPALETTE, ::DeleteObject>;

// Stock objects; nobody deletes them.
HFONT GetDefaultGuiFont();
HBRUSH GetStockBrushHandle(int stockIndex);

// The description of a font, or of the default GUI font when it is null.
LOGFONTW GetLogFont(HFONT font);

// 0 by 0 for a null bitmap.
CSize GetBitmapSize(HBITMAP bitmap);

// A device context that somebody else owns.
class CDC
{
public:
    CDC(HDC dc = nullptr) : m_dc(dc) {}

    HDC Handle() const { return m_dc; }
    operator HDC() const { return m_dc; }

    // Neither changes the device context's colours.
    void FillSolidRect(const CRect& rect, COLORREF colour) const;
    void Draw3dRect(const CRect& rect, COLORREF topLeft, COLORREF bottomRight) const;

    // With the selected pen; the end point is not drawn.
    void DrawLine(CPoint from, CPoint to) const;

    // With the selected font, or, for a text of which the font and the faces that the system links to it lack some
    // characters, with that font in a face that has them (FaceFallback.h); where no one face has them all, run by
    // run, each run in a face that has its characters (TextRuns.h). `format` holds DT_ flags.
    int DrawText(std::wstring_view text, CRect rect, UINT format) const;
    CSize GetTextExtent(std::wstring_view text) const;
    CSize MeasureText(std::wstring_view text, int width, UINT format) const;

protected:
    HDC m_dc;
};

// The device context of a window's client area, or of the screen when the window is null.
class CAutoDC : public CDC
{
public:
    explicit CAutoDC(HWND window) : CDC(::GetDC(window)), m_window(window) {}
    CAutoDC(const CAutoDC&) = delete;
    CAutoDC& operator=(const CAutoDC&) = delete;
    ~CAutoDC() { ::ReleaseDC(m_window, m_dc); }

protected:
    CAutoDC(HWND window, HDC dc) : CDC(dc), m_window(window) {}

private:
    HWND m_window;
};

class CAutoScreenDC : public CAutoDC
{
public:
    CAutoScreenDC() : CAutoDC(nullptr) {}
};

// The device context of a whole window, frame included.
class CWindowDC : public CAutoDC
{
public:
    explicit CWindowDC(HWND window) : CAutoDC(window, ::GetWindowDC(window)) {}
};

// A memory device context compatible with the given one, or with the screen.
class CAutoCompatibleDC : public CDC
{
public:
    explicit CAutoCompatibleDC(HDC reference = nullptr) : CDC(::CreateCompatibleDC(reference)) {}
    CAutoCompatibleDC(const CAutoCompatibleDC&) = delete;
    CAutoCompatibleDC& operator=(const CAutoCompatibleDC&) = delete;
    ~CAutoCompatibleDC() { ::DeleteDC(m_dc); }
};

// The device context for answering WM_PAINT.
class CPaintDC : public CDC
{
public:
    explicit CPaintDC(HWND window) : m_window(window) { m_dc = ::BeginPaint(window, &m_paint); }
    CPaintDC(const CPaintDC&) = delete;
    CPaintDC& operator=(const CPaintDC&) = delete;
    ~CPaintDC() { ::EndPaint(m_window, &m_paint); }

    CRect GetPaintRect() const { return m_paint.rcPaint; }

private:
    HWND m_window;
    PAINTSTRUCT m_paint{};
};

// Selects an object, or a stock object by its index, and selects the previous one back in the end.
// With a null device context or object nothing happens.
class CAutoSelectObject
{
public:
    CAutoSelectObject(HDC dc, HGDIOBJ object)
        : m_dc(dc), m_previous(dc && object ? ::SelectObject(dc, object) : nullptr)
    {
    }
    CAutoSelectObject(HDC dc, int stockIndex) : CAutoSelectObject(dc, ::GetStockObject(stockIndex)) {}
    CAutoSelectObject(const CAutoSelectObject&) = delete;
    CAutoSelectObject& operator=(const CAutoSelectObject&) = delete;
    ~CAutoSelectObject()
    {
        if (m_previous)
            ::SelectObject(m_dc, m_previous);
    }

private:
    HDC m_dc;
    HGDIOBJ m_previous;
};

// Creates a pen and keeps it selected.
class CAutoPen
{
public:
    CAutoPen(HDC dc, int style, int width, COLORREF colour)
        : m_pen(::CreatePen(style, width, colour)), m_selection(dc, m_pen)
    {
    }

private:
    CPen m_pen; // Declared first, so that it is deleted only after it has been deselected.
    CAutoSelectObject m_selection;
};

// Creates a solid brush and keeps it selected.
class CAutoBrush
{
public:
    CAutoBrush(HDC dc, COLORREF colour) : m_brush(::CreateSolidBrush(colour)), m_selection(dc, m_brush) {}

private:
    CBrush m_brush;
    CAutoSelectObject m_selection;
};

// Restores everything about a device context: selections, colours, modes and clipping.
class CAutoSaveDC
{
public:
    explicit CAutoSaveDC(HDC dc) : m_dc(dc), m_state(::SaveDC(dc)) {}
    CAutoSaveDC(const CAutoSaveDC&) = delete;
    CAutoSaveDC& operator=(const CAutoSaveDC&) = delete;
    ~CAutoSaveDC() { ::RestoreDC(m_dc, m_state); }

private:
    HDC m_dc;
    int m_state;
};

// Paints without flicker: takes drawing in the target's coordinates and copies `area` to the target in the end.
class CBufferedDC : public CAutoCompatibleDC
{
public:
    CBufferedDC(HDC target, const CRect& area);
    ~CBufferedDC();

private:
    HDC m_target;
    CRect m_area;
    CBitmap m_bitmap;
    CAutoSelectObject m_selection;
};

// Shows the hourglass.
class CWaitCursor
{
public:
    CWaitCursor() : m_previous(::SetCursor(::LoadCursorW(nullptr, IDC_WAIT))) {}
    CWaitCursor(const CWaitCursor&) = delete;
    CWaitCursor& operator=(const CWaitCursor&) = delete;
    ~CWaitCursor() { ::SetCursor(m_previous); }

private:
    HCURSOR m_previous;
};
