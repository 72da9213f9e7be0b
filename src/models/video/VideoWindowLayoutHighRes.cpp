/*
 * Keeps the streams of a video window as one ordered list, whose entries carry a thumbnail flag,
 * along with the window's maximized state and aspect ratio. Observers hear of a stream once the
 * list is up to date, and every change of place goes through MoveBehind. Removing or moving an id
 * that is not listed does nothing, and asking for it gives a default entry.
 */
#include "models/video/VideoWindowLayoutHighRes.h"

namespace CorvaneClient
{

VideoLayoutStreams::const_iterator CVideoWindowLayoutHighRes::Find(std::uint32_t streamId) const
{
    return std::ranges::find(m_streams, streamId, &CVideoLayoutMetrics::streamId);
}

bool CVideoWindowLayoutHighRes::HasStream(std::uint32_t streamId) const
{
    return Find(streamId) != m_streams.end();
}

CVideoLayoutMetrics CVideoWindowLayoutHighRes::GetStream(std::uint32_t streamId) const
{
    return HasStream(streamId) ? *Find(streamId) : CVideoLayoutMetrics();
}

int CVideoWindowLayoutHighRes::GetTileCount() const
{
    return static_cast<int>(std::ranges::count_if(m_streams, [this](const auto& stream) { return IsShown(stream); }));
}

std::vector<std::uint32_t> CVideoWindowLayoutHighRes::GetThumbnailIds() const
{
    std::vector<std::uint32_t> ids;
    for (const CVideoLayoutMetrics& stream : m_streams)
    {
        if (stream.thumbnail)
            ids.push_back(stream.streamId);
    }
    return ids;
}

CVideoLayoutMetrics CVideoWindowLayoutHighRes::GetFirstShownStream() const
{
    const auto first = std::ranges::find_if(m_streams, [this](const auto& stream) { return IsShown(stream); });
    return first == m_streams.end() ? CVideoLayoutMetrics() : *first;
}

CVideoLayoutMetrics CVideoWindowLayoutHighRes::GetShownStreamBefore(int index) const
{
    // The index itself is excluded, and one past the end is cut down: with four streams, 9 starts
    // the search at 3. Zero or less finds nothing.
    for (int i = std::min(index, GetStreamCount()) - 1; i >= 0; --i)
    {
        if (IsShown(m_streams[i]))
            return m_streams[i];
    }
    return {};
}

CRect CVideoWindowLayoutHighRes::ClientFromWindow(CRect rect) const
{
    rect.DeflateRect(m_margins.left, m_margins.top, m_margins.right, m_margins.bottom);
    return rect;
}

CRect CVideoWindowLayoutHighRes::WindowFromClient(CRect rect) const
{
    rect.InflateRect(m_margins.left, m_margins.top, m_margins.right, m_margins.bottom);
    return rect;
}

void CVideoWindowLayoutHighRes::AddStream(const CVideoLayoutMetrics& stream)
{
    m_streams.push_back(stream);
    NotifyObservers(Hint::StreamAdded, {stream.streamId});
}

void CVideoWindowLayoutHighRes::RemoveStream(std::uint32_t streamId)
{
    if (!HasStream(streamId))
        return;
    m_streams.erase(Find(streamId));
    NotifyObservers(Hint::StreamRemoved, {streamId});
}

void CVideoWindowLayoutHighRes::SetThumbnail(std::uint32_t streamId, bool thumbnail)
{
    if (!HasStream(streamId))
        return;
    // Goes to the last place, whatever the flag was.
    MoveBehind(streamId, GetStreamCount() - 1, thumbnail);
    NotifyObservers(Hint::Thumbnail, {streamId});
}

void CVideoWindowLayoutHighRes::MoveStream(std::uint32_t streamId, VideoDropKind kind, int index)
{
    if (!HasStream(streamId) || kind == VideoDropKind::Outside)
        return;

    const bool wasThumbnail = IsThumbnail(streamId);
    // Only when expanded does the drop decide the flag; otherwise the stream keeps its own, and
    // only a tile position has an effect.
    const bool thumbnail = m_expanded ? kind == VideoDropKind::ThumbnailBand : wasThumbnail;
    if (kind == VideoDropKind::TilePosition)
    {
        MoveBehind(streamId, index, thumbnail);
        if (thumbnail != wasThumbnail)
            NotifyObservers(Hint::Thumbnail, {streamId});
    }
    else if (thumbnail != wasThumbnail)
    {
        SetThumbnail(streamId, thumbnail);
    }
}

// The id must be listed. The index counts places before the removal, which shifts later streams
// down by one: of A B C D, A behind index 2 goes to position 2, giving B C A D, and D behind index
// 0 goes to position 1, giving A D B C. An index of -1 means the front.
void CVideoWindowLayoutHighRes::MoveBehind(std::uint32_t streamId, int index, bool thumbnail)
{
    const auto former = Find(streamId);
    const int position = index >= former - m_streams.cbegin() ? index : index + 1;
    // Copied first, since the erase invalidates the iterator.
    CVideoLayoutMetrics stream = *former;
    stream.thumbnail = thumbnail;
    m_streams.erase(former);
    m_streams.insert(m_streams.begin() + std::clamp(position, 0, GetStreamCount()), stream);
}

void CVideoWindowLayoutHighRes::SetMaximized(bool maximized, bool notify)
{
    const bool wasMaximized = std::exchange(m_maximized, maximized);
    // With notify set, only false after false is silent; setting true again is announced too.
    if (notify && (maximized || wasMaximized))
        NotifyObservers(Hint::Maximized);
}

void CVideoWindowLayoutHighRes::SetWindowRect(const CRect& rect)
{
    NotifyObservers(Hint::WindowRect, {.windowRect = rect});
    // An empty rect keeps the former ratio, which avoids dividing by a height of zero; 1280 x 720
    // gives about 1.78.
    if (!rect.IsRectEmpty())
        m_aspectRatio = static_cast<double>(rect.Width()) / rect.Height();
}

} // namespace CorvaneClient
