/*
 * Each block is first checked against the display's bitmap, its decoding history and the host,
 * then decoded at once or gathered with others. The decoder's own updates come back through
 * m_frames and pass the changed region on to the desktop bitmap controller.
 */
#include "controllers/sharing/ImageDecompressorController.h"

#include "controllers/ControllerManager.h"
#include "controllers/sharing/DesktopBitmapController.h"
#include "controllers/sharing/HostInfoClientController.h"
#include "foundation/Log.h"
#include "protocol/SharingMessages.h"

namespace CorvaneClient
{

namespace
{

constexpr std::size_t kMostTracedRefusalsPerSecond = 5;

} // namespace

CImageDecompressorController::CImageDecompressorController(CControllerManager& manager)
    : m_manager(manager), m_refusalTrace(manager.GetClock(), kMostTracedRefusalsPerSecond)
{
    m_frames.Subscribe(GetModel());
}

void CImageDecompressorController::HandleSharingData(const CSharingDataMessage& block)
{
    if (!CanDecode(block))
        return;
    if (block.blockCount == 1)
        Decompress(block.data, block.displayId);
    else
        AddSharingData(block);
    // Asked after decoding, since a block of a larger set may not complete a picture yet.
    if (HasDecoded(block.displayId))
        m_manager.GetHostInfoClientController()->SetDisplayHasData(block.displayId);
}

bool CImageDecompressorController::CanDecode(const CSharingDataMessage& block)
{
    if (GetBitmap(block.displayId)->GetWidth() == 0)
    {
        m_refusalTrace.Log(LogLevel::Severe, L"Got sharing data but we don't have a bitmap to decompress into yet");
        return false;
    }
    // Changes build on an earlier picture, so they are dropped until one has been decoded, without
    // a trace line.
    if (block.imageKind == ImageKind::Changes && !HasDecoded(block.displayId))
        return false;
    // The host model may be null, which is refused just like presenter 0.
    if (IHostInfoModel* hostInfo = m_manager.GetHostInfo(); !hostInfo || hostInfo->GetPresenterId() == 0)
    {
        m_refusalTrace.Log(LogLevel::Severe, L"Got sharing data with host ID=0");
        return false;
    }
    return true;
}

void CImageDecompressorController::OnImageDecompressorUpdate(const DisplayNote& note)
{
    m_manager.GetDesktopBitmapController()->HandleBitmapChanged(GetUpdatedRegion(note.displayId), note.displayId);
}

} // namespace CorvaneClient
