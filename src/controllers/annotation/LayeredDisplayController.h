// Keeps a layered display for each annotated window: the layers through which it shows and edits its acetate.
// A change of role destroys them all, so a window asks for its display each time and does not keep it.
#pragma once

#include "annotation/layers/LayeredDisplay.h"
#include "models/participants/ParticipantList.h"

#include <map>

namespace CorvaneClient
{

class CControllerManager;

class CLayeredDisplayController
{
public:
    explicit CLayeredDisplayController(CControllerManager& manager);
    ~CLayeredDisplayController();

    // Null when the window has none and `create` is false.
    CLayeredDisplay* GetLayeredDisplay(int windowKey, bool create);
    // Takes kAllWindows.
    std::vector<CLayeredDisplay*> CollectLayeredDisplays(int windowKey) const;

    // The finished ink stays on the acetate; the windows that showed it are detached.
    void RemoveLayeredDisplay(int windowKey);
    void RemoveAllLayeredDisplays();

private:
    class CEntry;

    void SetEraserMode(bool circleAndTap);
    void OnParticipantListUpdate(ParticipantListHint hint);

    CControllerManager& m_manager;
    std::map<int, std::unique_ptr<CEntry>> m_entries;
    bool m_circleAndTap = true;
    IParticipantListObserver m_participants{this, &CLayeredDisplayController::OnParticipantListUpdate};
};

} // namespace CorvaneClient
