// The two commands that the webcam views carry out, during the notification.
#pragma once

#include "models/Observer.h"
#include "models/video/VideoFrame.h"

namespace CorvaneClient
{

// Tells the video device manager to enumerate the webcams again.
class CVideoSelectionCommand : public CObservable<>
{
public:
    void RequestDeviceRefresh() { NotifyObservers(); }
};

using IVideoSelectionCommandModel = const CVideoSelectionCommand;
using IVideoSelectionCommandObserver = CObserver<CVideoSelectionCommand>;

struct WebcamCommand
{
    bool start = false;
    VideoCodecType codecType = VideoCodecType::Library;
};

// Tells the capture view to start or stop capturing from the selected webcam.
class CVideoCaptureCommand : public CObservable<>
{
public:
    WebcamCommand GetCommand() const { return m_command; }

    // Notifies every time.
    void SetCommand(const WebcamCommand& command) { SetAndNotify(m_command, command); }

private:
    WebcamCommand m_command;
};

using IVideoCaptureCommandModel = const CVideoCaptureCommand;
using IVideoCaptureCommandObserver = CObserver<CVideoCaptureCommand>;

} // namespace CorvaneClient
