// Give the webcam views their commands.
#pragma once

#include "controllers/Controller.h"
#include "models/video/VideoCommands.h"

namespace CorvaneClient
{

class CVideoSelectionCommandController : public CController<CVideoSelectionCommand>
{
public:
    // The refresh is left as a request in the model, not carried out here.
    void RefreshDevices() { RequestDeviceRefresh(); }
};

class CVideoCaptureCommandController : public CController<CVideoCaptureCommand>
{
public:
    // Passes the command on as it comes, without comparing it to the previous one.
    void SetCaptureCommand(const WebcamCommand& command) { SetCommand(command); }
};

} // namespace CorvaneClient
