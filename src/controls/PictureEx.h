// A static control that shows a still picture, or plays an animated GIF in step with the clock. A thread of its own
// only keeps the time and posts each frame's turn to the window; the pictures and the surface belong to the
// user-interface thread, which draws every frame. All calls come from that thread.
#pragma once

#include "controls/GifFile.h"
#include "framework/Com.h"
#include "framework/Controls.h"

#include <thread>

struct IPicture;

namespace CorvaneClient
{

class CPictureEx : public CStatic
{
public:
    CPictureEx();
    ~CPictureEx() override;

    // Both resize the control to the picture and reset the background colour. A failure leaves the control empty.
    bool Load(UINT resourceId, const wchar_t* resourceType = L"GIF");
    bool LoadFromMemory(std::span<const uint8_t> data);
    void UnLoad();

    // Shows a still picture, or lets an animation go on from where it stopped. True only for a still picture.
    bool Draw();
    void Stop();
    bool IsPlaying() const { return m_player.joinable(); }

    // Clears the picture to this colour. Only after a load.
    void SetBkColor(COLORREF colour);

private:
    struct Frame
    {
        CComPtr<IPicture> picture;
        CRect rect;
        std::chrono::milliseconds delay{};
        GifDisposal disposal = GifDisposal::Unspecified;
    };

    void LoadStill(std::span<const uint8_t> data);
    void LoadGif(const GifFile& gif);
    bool PrepareSurface();
    void OnPaint();
    void OnFrameDue(WPARAM run, LPARAM);

    // The player's thread: it reads only the frames' delays, which do not change while it runs.
    void KeepTime(HWND window, WPARAM run, size_t frame) const;
    bool ShowCurrentFrame();
    void DisposeOfCurrentFrame();
    void Advance();

    CRect GetBounds() const { return {CPoint(), m_size}; }

    // Changed only while there is no player.
    CSize m_size;
    std::vector<Frame> m_frames;
    CHandle m_exitEvent;
    std::thread m_player;
    // Tells the turns that a stopped player posted from those of the current one.
    WPARAM m_run = 0;

    CBitmap m_surface;
    CBitmap m_savedArea; // What the current frame covers, if it is to be restored.
    COLORREF m_backgroundColour = 0;
    size_t m_currentFrame = 0;
};

} // namespace CorvaneClient
