/*
 * Keeps the received video streams in a list and carries their frames from decoding to the
 * observers. Each lookup copies shared pointers out under the mutex, and decoding and notifying
 * then run on the copies without the lock. A decoded frame raises a signal, upon which
 * AnnounceFrames turns each stream's news into notifications. Replacing and removing a stream both
 * go through EraseStream.
 */
#include "models/video/VideoDecompressor.h"

#include "foundation/Log.h"
#include "foundation/OSBitmap.h"
#include "models/video/DecodedVideoStream.h"

namespace CorvaneClient
{

CVideoDecompressor::CVideoDecompressor(const ISystemFunctions& clock)
    : m_ignoredTrace(clock, kMostIgnoredLinesPerSecond), m_budget(std::make_shared<CPictureBudget>(kMostPictureBytes))
{
}

CVideoDecompressor::~CVideoDecompressor()
{
    RemoveStream(kAllVideoStreams);
    LogTrace(L"~CVideoDecompressor");
}

CVideoDecompressor::StreamPtr CVideoDecompressor::FindStream(std::uint32_t streamId) const
{
    const std::lock_guard lock(m_mutex);
    const auto stream = std::ranges::find(m_streams, streamId, &CDecodedVideoStream::GetId);
    return stream == m_streams.end() ? nullptr : *stream;
}

// Gives a copy, so that callers may erase streams while they walk it. An unknown id gives an empty
// list, and the callers' loops do nothing.
std::vector<CVideoDecompressor::StreamPtr> CVideoDecompressor::SelectStreams(std::uint32_t streamId) const
{
    const std::lock_guard lock(m_mutex);
    std::vector<StreamPtr> streams = m_streams;
    if (streamId != kAllVideoStreams)
        std::erase_if(streams, [&](const StreamPtr& stream) { return stream->GetId() != streamId; });
    return streams;
}

bool CVideoDecompressor::EraseStream(std::uint32_t streamId)
{
    // Must come before the erase: once the last decoder goes, the library may be unloaded and no
    // longer be found. Both callers still hold the stream, so it is not destroyed under the lock.
    KeepCodecLibrary();
    const std::lock_guard lock(m_mutex);
    return std::erase_if(m_streams, [&](const StreamPtr& stream) { return stream->GetId() == streamId; }) > 0;
}

std::vector<std::uint32_t> CVideoDecompressor::GetStreamIds() const
{
    std::vector<std::uint32_t> ids;
    for (const StreamPtr& stream : SelectStreams(kAllVideoStreams))
        ids.push_back(stream->GetId());
    return ids;
}

std::shared_ptr<COSBitmap> CVideoDecompressor::GetStreamBitmap(std::uint32_t streamId) const
{
    const StreamPtr stream = FindStream(streamId);
    return stream ? stream->GetBitmap() : std::make_shared<COSBitmap>();
}

void CVideoDecompressor::KeepCodecLibrary()
{
    // Only a library that a decoder has loaded, and so checked, is held.
    HMODULE library = nullptr;
    // Flags of 0 add a reference to a module that is already loaded; the call never loads one. If
    // it fails, the next erase tries again.
    if (!m_codecLibrary && !m_libraryPath.empty() && GetModuleHandleExW(0, m_libraryPath.c_str(), &library))
        m_codecLibrary.Reset(library);
}

bool CVideoDecompressor::AddStream(std::uint32_t streamId, const BITMAPINFOHEADER& format, VideoCodecType codecType,
                                   const std::wstring& libraryPath)
{
    if (UsesCodecLibrary(codecType))
        m_libraryPath = libraryPath;
    const StreamPtr old = FindStream(streamId);
    // A replacement passes even when 25 streams are kept, since it does not raise the count.
    if (!old && SelectStreams(kAllVideoStreams).size() >= kMostStreams)
    {
        m_ignoredTrace.Log(LogLevel::Error, L"Ignoring video stream %u: %u streams are kept already.", streamId,
                           static_cast<unsigned>(kMostStreams));
        return false;
    }
    bool overBudget = false;
    StreamPtr stream = CDecodedVideoStream::Create(streamId, format, codecType, libraryPath, m_budget,
                                                   old ? old->GetBudgetBytes() : 0, overBudget);
    if (!stream)
    {
        if (overBudget)
            m_ignoredTrace.Log(LogLevel::Error,
                               L"Ignoring video stream %u of %d x %d: the streams' pictures hold %u bytes.", streamId,
                               format.biWidth, format.biHeight, static_cast<unsigned>(m_budget->GetUsed()));
        else
            m_ignoredTrace.Log(LogLevel::Error, L"Ignoring video stream %u of %d x %d x %d.", streamId, format.biWidth,
                               format.biHeight, format.biBitCount);
        if (old)
            RemoveStream(streamId);
        return false;
    }

    const bool replaced = EraseStream(streamId);
    {
        // EraseStream locks the mutex itself, and one thread cannot lock it twice. The block ends
        // before the notification for the same reason: an observer may ask for the bitmap.
        const std::lock_guard lock(m_mutex);
        m_streams.push_back(std::move(stream));
    }
    NotifyObservers(replaced ? Hint::StreamReplaced : Hint::StreamAdded, streamId);
    return true;
}

void CVideoDecompressor::RemoveStream(std::uint32_t streamId)
{
    for (const StreamPtr& stream : SelectStreams(streamId))
    {
        NotifyObservers(Hint::StreamRemoved, stream->GetId());
        EraseStream(stream->GetId());
    }
}

void CVideoDecompressor::SetStreamInSync(std::uint32_t streamId, bool inSync)
{
    for (const StreamPtr& stream : SelectStreams(streamId))
        stream->SetInSync(inSync);
}

void CVideoDecompressor::DecodeFrame(std::uint32_t streamId, std::span<const std::uint8_t> frame)
{
    // The pointer keeps the stream alive if it is removed from the list during the decoding.
    if (const StreamPtr stream = FindStream(streamId); stream && stream->Decode(frame))
        m_framesDecoded.Raise();
}

void CVideoDecompressor::AnnounceFrames()
{
    for (const StreamPtr& stream : SelectStreams(kAllVideoStreams))
    {
        // The signal does not say which stream raised it, so all are asked. A new bitmap is
        // announced before the frame in it, so that observers can fetch it first.
        const CDecodedVideoStream::News news = stream->TakeNews();
        if (news.bitmapReplaced)
            NotifyObservers(Hint::StreamReplaced, stream->GetId());
        if (news.frameDecoded)
            NotifyObservers(Hint::FrameDecoded, stream->GetId());
    }
}

} // namespace CorvaneClient
