/*
 * Decodes a still picture or the frames of a GIF, composes them on an off-screen surface and
 * copies that surface to the window on WM_PAINT. A load drops what was there, fills the frame list
 * and only then makes the surface. Draw puts the current frame on the surface and, for an
 * animation, starts the player thread, whose posted messages make OnFrameDue remove the current
 * frame, advance and draw the next. The thread reads the frame list, so the list changes only
 * after Stop has joined it.
 */
#include "controls/PictureEx.h"

#include "framework/WinApp.h"

#include <olectl.h>

namespace CorvaneClient
{

namespace
{
constexpr COLORREF kDefaultBackground = RGB(255, 255, 255);
constexpr int kHimetricPerInch = 2540;
// wParam: the player's run. The next frame's turn has come.
constexpr UINT kFrameDueMessage = WM_USER + 1;

// A memory device context that draws on a bitmap.
class CBitmapDC : public CAutoCompatibleDC
{
public:
    explicit CBitmapDC(HBITMAP bitmap) : m_selection(m_dc, bitmap) {}

private:
    CAutoSelectObject m_selection;
};

CBitmap CreateScreenBitmap(CSize size)
{
    // A fresh memory device context would yield a monochrome bitmap, so the screen's serves as the
    // model.
    return CBitmap(CreateCompatibleBitmap(CAutoScreenDC(), size.cx, size.cy));
}

void Copy(HDC target, const CRect& area, HDC source, CPoint from = {})
{
    BitBlt(target, area.left, area.top, area.Width(), area.Height(), source, from.x, from.y, SRCCOPY);
}

// Null when the system cannot read it.
CComPtr<IPicture> DecodePicture(std::span<const uint8_t> data)
{
    const auto size = static_cast<LONG>(data.size());
    CComPtr<IStream> stream;
    CComPtr<IPicture> picture;
    // Writing leaves the stream's position at the end, and OleLoadPicture reads from the current
    // position, hence the seek back.
    if (data.empty() || FAILED(CreateStreamOnHGlobal(nullptr, TRUE, stream.Put())) ||
        FAILED(stream->Write(data.data(), size, nullptr)) || FAILED(stream->Seek({}, STREAM_SEEK_SET, nullptr)) ||
        FAILED(OleLoadPicture(stream, size, FALSE, IID_IPicture, picture.PutVoid())))
        return {};
    return picture;
}

CSize GetHimetricSize(IPicture& picture)
{
    CSize size;
    picture.get_Width(&size.cx);
    picture.get_Height(&size.cy);
    return size;
}

// A picture's own y axis points up.
bool Render(IPicture& picture, HDC dc, const CRect& rect)
{
    // The source starts at its full height and runs by the negative height, which puts its top row
    // at the top of the target.
    const CSize size = GetHimetricSize(picture);
    return SUCCEEDED(
        picture.Render(dc, rect.left, rect.top, rect.Width(), rect.Height(), 0, size.cy, size.cx, -size.cy, nullptr));
}
} // namespace

CPictureEx::CPictureEx() : m_exitEvent(CreateEventW(nullptr, TRUE, FALSE, nullptr))
{
    On<WM_PAINT>(&CPictureEx::OnPaint);
    On<WM_DESTROY>(&CPictureEx::Stop);
    OnMessage(kFrameDueMessage, &CPictureEx::OnFrameDue);
}

CPictureEx::~CPictureEx()
{
    // Destroying a std::thread that is still joinable ends the program.
    Stop();
}

bool CPictureEx::Load(UINT resourceId, const wchar_t* resourceType)
{
    const HMODULE module = GetProgramModule();
    const HRSRC resource = FindResourceW(module, MAKEINTRESOURCEW(resourceId), resourceType);
    const auto* data = static_cast<const uint8_t*>(resource ? LockResource(LoadResource(module, resource)) : nullptr);
    return LoadFromMemory({data, data ? SizeofResource(module, resource) : 0});
}

bool CPictureEx::LoadFromMemory(std::span<const uint8_t> data)
{
    UnLoad();
    if (HasGifSignature(data))
        LoadGif(ParseGif(data));
    else
        LoadStill(data);

    if (!m_frames.empty() && PrepareSurface())
        return true;
    UnLoad();
    return false;
}

void CPictureEx::LoadStill(std::span<const uint8_t> data)
{
    const CComPtr<IPicture> picture = DecodePicture(data);
    if (!picture)
        return;
    const CAutoDC dc(m_hWnd);
    const CSize size = GetHimetricSize(*picture);
    // 2540 HIMETRIC units make an inch: a width of 1270 at 96 dpi gives 48 pixels.
    m_size = {MulDiv(size.cx, GetDeviceCaps(dc, LOGPIXELSX), kHimetricPerInch),
              MulDiv(size.cy, GetDeviceCaps(dc, LOGPIXELSY), kHimetricPerInch)};
    m_frames.push_back({picture, GetBounds()});
}

void CPictureEx::LoadGif(const GifFile& gif)
{
    m_size = gif.size;
    m_backgroundColour = gif.background.value_or(kDefaultBackground);
    for (const GifFrame& frame : gif.frames)
    {
        // A frame that cannot be decoded is left out together with its delay; the others still
        // play.
        if (const CComPtr<IPicture> picture = DecodePicture(frame.file))
            m_frames.push_back({picture, frame.rect, frame.delay, frame.disposal});
    }
}

bool CPictureEx::PrepareSurface()
{
    if (GetBounds().IsRectEmpty())
        return false;
    m_surface = CreateScreenBitmap(m_size);
    if (!m_surface)
        return false;
    // Fills the new bitmap, whose pixels are undefined until then. Before the surface exists the
    // call would do nothing.
    SetBkColor(m_backgroundColour);
    SetSize(m_size);
    return true;
}

void CPictureEx::UnLoad()
{
    Stop();
    m_size = {};
    m_frames.clear();
    m_surface.Reset();
    m_savedArea.Reset();
    m_backgroundColour = kDefaultBackground;
    m_currentFrame = 0;
}

bool CPictureEx::Draw()
{
    if (m_frames.size() == 1)
    {
        Invalidate(false);
        return ShowCurrentFrame();
    }
    if (m_frames.empty() || IsPlaying())
        return false;
    // Without this, a RestorePrevious frame would be saved with its own image already in the area.
    DisposeOfCurrentFrame(); // An earlier run has left it there.
    if (ShowCurrentFrame())
        Invalidate(false);
    // The thread gets its own copies of the run and the index, because the user-interface thread
    // goes on changing m_currentFrame.
    m_player = std::thread(&CPictureEx::KeepTime, this, m_hWnd, ++m_run, m_currentFrame);
    return false;
}

// The player never waits for the window, so it ends at once, even in the middle of a long frame.
void CPictureEx::Stop()
{
    if (!IsPlaying())
        return;
    // Reset before the join, the event could be missed by the player; left set, it would end the
    // next player at its first wait.
    SetEvent(m_exitEvent);
    m_player.join();
    ResetEvent(m_exitEvent);
}

void CPictureEx::SetBkColor(COLORREF colour)
{
    if (!m_surface)
        return;
    m_backgroundColour = colour;
    CBitmapDC(m_surface).FillSolidRect(GetBounds(), colour);
}

void CPictureEx::OnPaint()
{
    // Made even without a surface, because it validates the window; otherwise WM_PAINT would keep
    // coming.
    const CPaintDC dc(m_hWnd);
    if (m_surface)
        Copy(dc, GetBounds(), CBitmapDC(m_surface));
}

void CPictureEx::KeepTime(HWND window, WPARAM run, size_t frame) const
{
    for (;;)
    {
        const auto delay = static_cast<DWORD>(m_frames[frame].delay.count());
        if (WaitForSingleObject(m_exitEvent, delay) != WAIT_TIMEOUT)
            return;
        frame = (frame + 1) % m_frames.size();
        ::PostMessageW(window, kFrameDueMessage, run, 0);
    }
}

// A turn that arrives late is still drawn, so the animation shows every frame in order.
void CPictureEx::OnFrameDue(WPARAM run, LPARAM)
{
    // After Stop and a new Draw, turns of run 3 may still be queued while m_run is 4. After Stop
    // alone the numbers match, so IsPlaying decides.
    if (run != m_run || !IsPlaying())
        return;
    DisposeOfCurrentFrame();
    Advance();
    if (ShowCurrentFrame())
        Invalidate(false);
}

bool CPictureEx::ShowCurrentFrame()
{
    const Frame& frame = m_frames[m_currentFrame];
    const CBitmapDC dc(m_surface);
    if (frame.disposal == GifDisposal::RestorePrevious)
    {
        m_savedArea = CreateScreenBitmap(frame.rect.Size());
        Copy(CBitmapDC(m_savedArea), {CPoint(), frame.rect.Size()}, dc, frame.rect.TopLeft());
    }
    return Render(*frame.picture, dc, frame.rect);
}

void CPictureEx::DisposeOfCurrentFrame()
{
    const Frame& frame = m_frames[m_currentFrame];
    const CBitmapDC dc(m_surface);
    if (frame.disposal == GifDisposal::RestoreBackground)
        dc.FillSolidRect(frame.rect, m_backgroundColour);
    else if (m_savedArea)
        Copy(dc, frame.rect, CBitmapDC(m_savedArea));
    m_savedArea.Reset();
}

void CPictureEx::Advance()
{
    m_currentFrame = (m_currentFrame + 1) % m_frames.size();
    // Of five frames, index 4 is followed by (4 + 1) % 5 = 0, and the new round begins on a
    // cleared surface.
    if (m_currentFrame == 0)
        CBitmapDC(m_surface).FillSolidRect(GetBounds(), m_backgroundColour);
}

} // namespace CorvaneClient
