// A viewer's side of desktop sharing: applies what the server reports about the presenter, prepares the bitmaps and
// decoders for the shared displays, and keeps the local user's request to take over.
#pragma once

#include "controllers/Controller.h"
#include "models/sharing/HostInfo.h"

namespace CorvaneClient
{

class CSharingPendingHostMessage;

class CHostInfoClientController : public CController<CHostInfo>
{
public:
    explicit CHostInfoClientController(CControllerManager& manager) : m_manager(manager) {}

    // A display starts being shared; with presenter 0, all sharing has stopped. Both operations take the peer's values
    // as they come, with the rectangle (0, 0, width, height), and ignore a display that cannot exist.
    void HandleHostInfo(std::uint32_t presenterId, const DisplayShare& share = {});

    // A display resumes, perhaps at another size. A pause changes nothing.
    void HandleSharingPause(bool paused, const DisplayShare& share);

    void HandleSharingPendingHostMessage(const CSharingPendingHostMessage& message);
    void SetDisplayHasData(int displayId) { CHostInfo::SetDisplayHasData(true, displayId); }
    using CHostInfo::RemoveDisplay;
    using CHostInfo::SetHostRecovering;
    using CHostInfo::SetShowingSecureDesktop;

    // The conference-server view sends the request. Cancelling tells the server, clearing does not.
    void RequestToShare() { SetSharingRequestPending(true); }
    void ClearSharingRequest() { SetSharingRequestPending(false); }
    void CancelSharingRequest();

private:
    void PrepareBitmap(const DisplayShare& share);

    CControllerManager& m_manager;
};

} // namespace CorvaneClient
