#include "server/roles/Annotations.h"

#include "foundation/Log.h"
#include "server/transport/TransportServer.h"

namespace CorvaneServer
{

namespace
{

// A page of thousands of strokes stays well below; a newcomer is not sent more than this for all displays together.
constexpr std::size_t kMaxPageBytes = 16 * 1024 * 1024;

} // namespace

CAnnotations::CAnnotations(CRoom& room) : CTopic(room)
{
    room.messages.On(this, &CAnnotations::OnAnnotation);
    room.messages.On(this, &CAnnotations::OnErase);
    room.messages.On(this, &CAnnotations::OnPointer);
    room.messages.On(this, &CAnnotations::OnPenColor);
    room.messages.On(this, &CAnnotations::OnRectangles);
    room.messages.On(this, &CAnnotations::OnAutoCapture);
}

void CAnnotations::Welcome(ClientId newcomer)
{
    for (const auto& [displayId, page] : m_pages)
        for (const Bytes& message : page.messages)
            m_room.transport.Push(newcomer, message);
}

void CAnnotations::OnAnnotation(const Participant& sender, CAnnotationMessage& annotation)
{
    annotation.senderId = sender.userId;
    if (Relay(sender.userId, annotation))
        Keep(annotation, annotation.displayId);
}

void CAnnotations::OnErase(const Participant& sender, const CEraseMessage& erase)
{
    if (Relay(sender.userId, erase))
        Keep(erase, erase.displayId);
}

// A pointer may be taken away even after the right to annotate has been.
void CAnnotations::OnPointer(const Participant& sender, CPointerMessage& pointer)
{
    if (pointer.remove)
        return m_room.SendToOthers(sender.userId, pointer);
    pointer.userId = sender.userId;
    Relay(sender.userId, pointer);
}

void CAnnotations::OnPenColor(Participant& sender, CChangePenColorMessage& change)
{
    sender.participantValue1 = change.color;
    change.userId = sender.userId;
    m_room.SendToAll(change);
}

void CAnnotations::OnRectangles(const Participant& sender, const CDrawableRectangleMessage& rectangles)
{
    m_room.SendToOthers(sender.userId, rectangles);
}

void CAnnotations::OnAutoCapture(const Participant& sender, const CDoAutoCaptureMessage& request)
{
    if (sender.userId == m_room.presenterId)
        m_room.Send(request.recipientId, request);
}

bool CAnnotations::Relay(ClientId sender, const CConferenceMessage& drawing) const
{
    if (!m_room.May(sender, &Permissions::annotate))
        return false;
    m_room.SendToOthers(sender, drawing);
    return true;
}

std::size_t CAnnotations::GetKeptBytes() const
{
    std::size_t bytes = 0;
    for (const auto& [displayId, page] : m_pages)
        bytes += page.bytes;
    return bytes;
}

void CAnnotations::Keep(const CConferenceMessage& drawing, int displayId)
{
    const auto found = m_pages.find(displayId);
    if (found == m_pages.end() || found->second.tooLarge)
        return;
    Page& page = found->second;
    Bytes bytes = drawing.Encode();
    if (GetKeptBytes() + bytes.size() > kMaxPageBytes)
    {
        LogWarning(L"The ink of the displays is more than %u bytes: newcomers will not see that of display %d",
                   kMaxPageBytes, displayId);
        page = {{}, 0, true};
        return;
    }
    page.bytes += bytes.size();
    page.messages.push_back(std::move(bytes));
}

} // namespace CorvaneServer
