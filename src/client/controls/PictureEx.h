// A static control that shows a still picture, or plays an animated GIF on a thread of its own, which keeps it
// in step with the clock. All calls come from the user-interface thread.
#pragma once

#include "client/controls/GifFile.h"
#include "framework/Com.h"
#include "framework/Controls.h"

#include <mutex>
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

    // The player's thread.
    void AnimationLoop(HWND window);
    bool ShowCurrentFrame();
    void DisposeOfCurrentFrame();
    void Advance();

    CRect GetBounds() const { return {CPoint(), m_size}; }

    // Changed only while there is no player.
    CSize m_size;
    std::vector<Frame> m_frames;
    CHandle m_exitEvent;
    std::thread m_player;

    std::mutex m_surfaceLock; // Guards what follows while there is a player.
    CBitmap m_surface;
    CBitmap m_savedArea; // What the current frame covers, if it is to be restored.
    COLORREF m_backgroundColour = 0;
    size_t m_currentFrame = 0;
};

} // namespace CorvaneClient
