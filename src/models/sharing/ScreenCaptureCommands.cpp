#include "models/sharing/ScreenCaptureCommands.h"

#include "models/sharing/HostInfo.h"

namespace CorvaneClient
{

CaptureCommand CScreenCaptureCommands::GetCaptureCommand(int displayId) const
{
    return m_hostInfo.GetCaptureCommand(displayId);
}

CaptureScreen CScreenCaptureCommands::GetCaptureScreen(int displayId) const
{
    return m_hostInfo.GetCaptureScreen(displayId);
}

} // namespace CorvaneClient
