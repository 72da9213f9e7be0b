/*
 * Turns the server's messages about sharing into the viewer's host info, bitmaps and decoders. The
 * description of a display is checked before anything is changed, then stored, and then a bitmap
 * of its size is created and given to the decoder as its target. Presenter 0 means that nobody
 * shares, and takes all of this down again.
 */
#include "controllers/sharing/HostInfoClientController.h"

#include "controllers/ControllerManager.h"
#include "controllers/participants/ParticipantListController.h"
#include "controllers/server/PostMessageToServerController.h"
#include "controllers/sharing/DesktopBitmapController.h"
#include "controllers/sharing/ImageDecompressorController.h"
#include "foundation/Log.h"
#include "models/display/MonitorData.h"
#include "protocol/SharingMessages.h"

namespace CorvaneClient
{
namespace
{

constexpr int kMaxPictureSide = 16384;
constexpr int kMaxPixelCount = 8192 * 8192;
constexpr int kMaxBitsPerPixel = 32;

bool CheckShare(const DisplayShare& share)
{
    const auto within = [](int value, int limit) { return value >= 0 && value <= limit; };
    const CSize size = share.rect.Size();
    // The sides are checked before they are multiplied, so the product is at most 16384 x 16384,
    // which fits an int. A picture of 16384 x 4096 just meets the pixel limit; one more row is
    // refused.
    if (within(share.displayId, CMonitorData::kMaxMonitors - 1) && within(share.bitsPerPixel, kMaxBitsPerPixel) &&
        within(size.cx, kMaxPictureSide) && within(size.cy, kMaxPictureSide) && size.cx * size.cy <= kMaxPixelCount)
        return true;
    LogError(L"Ignoring shared display %d of %d x %d pixels at %d bits", share.displayId, size.cx, size.cy,
             share.bitsPerPixel);
    return false;
}

} // namespace

void CHostInfoClientController::HandleHostInfo(std::uint32_t presenterId, const DisplayShare& share)
{
    // When sharing ends there is no display to check, so a stop is not refused for its share data.
    if (presenterId != 0 && !CheckShare(share))
        return;
    // A secure desktop is one presenter's: a notice of it that was never taken back would hide every later share.
    if (presenterId != GetPresenterId() && IsShowingSecureDesktop())
        SetShowingSecureDesktop(false);
    SetHostInfo(presenterId, share, true);
    SetHostRecovering(false);
    if (presenterId != 0)
    {
        PrepareBitmap(share);
        return;
    }
    // Decoders are reset before the bitmaps that they were given as targets are deleted.
    m_manager.GetImageDecompressorController()->ResetDecoders(kAllDisplays);
    m_manager.GetDesktopBitmapController()->DeleteAllBitmaps();
}

// Only the end of a pause has work to do: the one display gets a fresh decoder and bitmap. A
// refused share leaves the current picture untouched.
void CHostInfoClientController::HandleSharingPause(bool paused, const DisplayShare& share)
{
    if (paused || !CheckShare(share))
        return;
    m_manager.GetImageDecompressorController()->ResetDecoders(share.displayId);
    SetHostInfo(GetPresenterId(), share, true);
    PrepareBitmap(share);
}

void CHostInfoClientController::PrepareBitmap(const DisplayShare& share)
{
    CDesktopBitmapController& bitmaps = *m_manager.GetDesktopBitmapController();
    // The bitmap has to be created first, because the decoder's target is looked up by display
    // right after.
    bitmaps.CreateBitmap(share.rect.Size(), share.bitsPerPixel, share.displayId);
    m_manager.GetImageDecompressorController()->SetTargetBitmap(bitmaps.GetModel().GetBitmap(share.displayId),
                                                                share.displayId);
}

// Until the pending host starts, the window waits for that person's desktop: one who is not in the meeting never would.
void CHostInfoClientController::HandleSharingPendingHostMessage(const CSharingPendingHostMessage& message)
{
    const CParticipantListController* participants = m_manager.GetParticipantListController(false);
    // An id of 0 skips the test and is stored as the pending host. Without a participant list,
    // nobody counts as present.
    if (message.userId != 0 && (!participants || participants->GetModel().FindParticipant(message.userId).id == 0))
        return LogError(L"Ignoring participant %u, who is not in the meeting, as the next presenter", message.userId);
    SetPendingHost(message.userId, kNoDisplay);
}

void CHostInfoClientController::CancelSharingRequest()
{
    // The local request is cleared at once, without waiting for the server to reply.
    ClearSharingRequest();
    m_manager.GetPostMessageToServerController()->PostMessageToServer(
        CSharingRequestMessage(m_manager.GetMyUserId(), true));
}

} // namespace CorvaneClient
