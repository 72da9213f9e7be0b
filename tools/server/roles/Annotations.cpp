#include "server/roles/Annotations.h"

namespace CorvaneServer
{

CAnnotations::CAnnotations(CRoom& room) : CTopic(room)
{
    room.messages.On(this, &CAnnotations::OnAnnotation);
    room.messages.On(this, &CAnnotations::OnErase);
    room.messages.On(this, &CAnnotations::OnPointer);
    room.messages.On(this, &CAnnotations::OnPenColor);
    room.messages.On(this, &CAnnotations::OnRectangles);
    room.messages.On(this, &CAnnotations::OnAutoCapture);
}

void CAnnotations::OnAnnotation(const Participant& sender, CAnnotationMessage& annotation)
{
    annotation.senderId = sender.userId;
    Relay(sender.userId, annotation);
}

void CAnnotations::OnErase(const Participant& sender, const CEraseMessage& erase)
{
    Relay(sender.userId, erase);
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

void CAnnotations::Relay(ClientId sender, const CConferenceMessage& drawing) const
{
    if (m_room.May(sender, &Permissions::annotate))
        m_room.SendToOthers(sender, drawing);
}

} // namespace CorvaneServer
