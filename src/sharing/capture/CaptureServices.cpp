#include "sharing/capture/CaptureServices.h"

#include "foundation/Desktop.h"
#include "foundation/ScreenSaver.h"
#include "foundation/UserFolders.h"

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

bool CCaptureMachine::IsUserAdministrator() const
{
    return ::IsUserAdministrator();
}

} // namespace CorvaneClient
