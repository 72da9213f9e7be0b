// Shows what the simple-message controller is asked to: a message at once, alerts one after another from the message
// loop. User-interface thread only.
#pragma once

#include "controls/CorvaneAutoHatchedAlert.h"
#include "foundation/LogThrottle.h"
#include "foundation/Timerable.h"
#include "models/application/SimpleMessage.h"

#include <deque>

namespace CorvaneClient
{

class CSimpleMessageView : private CTimerable
{
public:
    CSimpleMessageView();

    // The view must not be destroyed meanwhile.
    bool IsShowingMessage() const { return m_openBoxes > 0; }

private:
    void Update(SimpleMessageHint hint);
    void OnTimer(int timerId) override;
    void ShowSimpleMessage(const SimpleMessageData& message);

    std::deque<SimpleMessageData> m_pending;
    AlertPtr m_currentAlert;
    SimpleMessageData m_current; // the alert on screen, while m_currentAlert is set
    int m_openBoxes = 0;
    CLogThrottle m_dropTrace;
    ISimpleMessageObserver m_message{this, &CSimpleMessageView::Update};
};

// Hyphenates words of more than 40 characters, which would stretch a box.
std::wstring WrapLongWords(std::wstring_view text);

} // namespace CorvaneClient
