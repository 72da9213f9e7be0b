// Samples the presenter's mouse cursor for the viewers: its position on the shared displays ten times a second, and
// its shape four times a second, as a 32 by 32 record. Both go to the cursor controller, which sends them on.
// Runs itself on the user-interface thread from construction to destruction.
#pragma once

#include "foundation/Timerable.h"
#include "protocol/SharingMessages.h"

namespace CorvaneClient
{

class CControllerManager;

class CCursorView : public CTimerable
{
public:
    static constexpr int kPositionTimer = 0;
    static constexpr int kShapeTimer = 1;
    static constexpr UINT kPositionIntervalMs = 100;
    static constexpr UINT kShapeIntervalMs = 250;
    static constexpr int kShapeSide = 32;

    explicit CCursorView(CControllerManager& manager);
    ~CCursorView() override;

    // The current cursor, scaled to 32 by 32 when it is of another size. False when it is hidden or cannot be read.
    static bool GrabCursor(CCursorDataMessage& record);

    void OnTimer(int timerId) override;

private:
    void SamplePosition();
    void SendShape();

    CControllerManager& m_manager;
    bool m_onDisplay = false;
};

} // namespace CorvaneClient
