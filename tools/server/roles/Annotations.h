// What participants draw and point at on the shared desktop. Nothing is kept for newcomers: the presenter's next
// complete picture shows the ink.
#pragma once

#include "protocol/AnnotationMessages.h"
#include "server/roles/Room.h"

namespace CorvaneServer
{

class CAnnotations : public CTopic
{
public:
    explicit CAnnotations(CRoom& room);

private:
    void OnAnnotation(const Participant& sender, CAnnotationMessage& annotation);
    void OnErase(const Participant& sender, const CEraseMessage& erase);
    void OnPointer(const Participant& sender, CPointerMessage& pointer);
    void OnPenColor(Participant& sender, CChangePenColorMessage& change);
    void OnRectangles(const Participant& sender, const CDrawableRectangleMessage& rectangles);
    void OnAutoCapture(const Participant& sender, const CDoAutoCaptureMessage& request);

    void Relay(ClientId sender, const CConferenceMessage& drawing) const;
};

} // namespace CorvaneServer
