#include "sharing/capture/CaptureServices.h"

#include "foundation/Desktop.h"
#include "foundation/ScreenSaver.h"

namespace CorvaneClient
{

bool CCaptureMachine::IsSecureDesktopActive() const
{
    return ::IsSecureDesktopActive();
}

bool CCaptureMachine::IsRemoteDesktopSession() const
{
    return IsRemoteDesktopDisplayPresent();
}

} // namespace CorvaneClient
