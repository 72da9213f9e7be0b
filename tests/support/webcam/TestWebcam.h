// A webcam for machines that have none: a DirectShow source filter of the video-input category, registered for this
// process only, which films a moving pattern. The pattern's upper half is red and its lower half blue, with a green
// bar that moves to the right by kBarStep pixels a frame.
#pragma once

#include "SharedViewCode/video/DirectShow.h"

#include <string>
#include <vector>

namespace CorvaneTests
{

enum class WebcamFault
{
    None,
    RefuseConnection, // as when another program holds the webcam
    FailToRun
};

struct TestWebcamSettings
{
    std::wstring friendlyName = L"Test Webcam";
    std::wstring devicePath = L"\\\\?\\usb#vid_1234&pid_0001#1#{65e8773d-8f56-11d0-a3b9-00a0c9223196}\\global";
    std::vector<SIZE> sizes{{160, 120}, {320, 240}, {352, 288}, {640, 480}};
    int framesPerSecond = 30;
    WebcamFault fault = WebcamFault::None;
};

inline constexpr int kBarStep = 4;
inline constexpr int kBarWidth = 16;
inline constexpr BYTE kPatternLevel = 200;

// Fills a bottom-up BGR24 picture with frame number `frame` of the pattern.
void PaintPattern(BYTE* pixels, int width, int height, unsigned frame);

// Lists the webcam among this machine's video inputs, and makes its filter for this process, until destroyed.
// User-interface thread, on which it keeps COM initialised meanwhile.
class CTestWebcam
{
public:
    explicit CTestWebcam(TestWebcamSettings settings = {});
    ~CTestWebcam();
    CTestWebcam(const CTestWebcam&) = delete;
    CTestWebcam& operator=(const CTestWebcam&) = delete;

    // Frames delivered so far, by every filter that this webcam made.
    unsigned GetFramesDelivered() const;
    bool IsStreaming() const;

private:
    std::wstring GetInstanceKey() const;

    // First, so that the class object is registered with COM initialised, and revoked before it is uninitialised.
    const CComApartment m_apartment;
    CLSID m_classId{};
    DWORD m_cookie = 0;
    CComPtr<IClassFactory> m_factory;
};

} // namespace CorvaneTests
