// What participants draw and point at on the shared desktop. The presenter's complete picture is of the desktop
// alone, so the ink on each display's acetate is kept, as it was relayed, for those who join while it is shown. Only
// the acetates that the presenter has put up are kept, all of them together within one bound: ink for a display that
// none shows goes to the others and is forgotten.
#pragma once

#include "protocol/AnnotationMessages.h"
#include "server/roles/Room.h"

#include <map>

namespace CorvaneServer
{

class CAnnotations : public CTopic
{
public:
    explicit CAnnotations(CRoom& room);

    // After the acetate type, which the sharing gives first.
    void Welcome(ClientId newcomer) override;
    // The presenter put our acetate up on that display.
    void OpenPage(int displayId) { m_pages.try_emplace(displayId); }
    // The viewers wipe a display's ink whenever its acetate goes, or the sharing ends.
    void ClearPage(int displayId) { m_pages.erase(displayId); }
    void ClearPages() { m_pages.clear(); }

private:
    // The ink of one display, in the order in which it was drawn and erased.
    struct Page
    {
        std::vector<Bytes> messages;
        std::size_t bytes = 0;
        bool tooLarge = false; // kept no more until the acetate goes
    };

    std::size_t GetKeptBytes() const;

    void OnAnnotation(const Participant& sender, CAnnotationMessage& annotation);
    void OnErase(const Participant& sender, const CEraseMessage& erase);
    void OnPointer(const Participant& sender, CPointerMessage& pointer);
    void OnPenColor(Participant& sender, CChangePenColorMessage& change);
    void OnRectangles(const Participant& sender, const CDrawableRectangleMessage& rectangles);
    void OnAutoCapture(const Participant& sender, const CDoAutoCaptureMessage& request);

    bool Relay(ClientId sender, const CConferenceMessage& drawing) const;
    void Keep(const CConferenceMessage& drawing, int displayId);

    std::map<int, Page> m_pages;
};

} // namespace CorvaneServer
