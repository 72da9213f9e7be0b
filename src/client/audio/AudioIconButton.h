// The microphone on the row of a participant who talks or waits to talk, for the meeting's owner and presenter. A
// click grants the microphone to one who waits and closes that of one who talks; the server decides and answers with
// the new talk states. The participant list takes these buttons from a pool and gives them back.
// User-interface thread only.
#pragma once

#include "controls/TextIconButton.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace CorvaneClient
{

class CAudioIconButton : public CTextIconButton
{
public:
    CAudioIconButton();

    void SetIconData(std::uint32_t participantId) { m_participantId = participantId; }
    std::uint32_t GetParticipantId() const { return m_participantId; }

    // Only a different icon is set.
    void SetIcon(HICON icon) override;

    // What a click does.
    virtual void OnIconClicked();

private:
    void OnLButtonUp(UINT keys, CPoint point);

    std::uint32_t m_participantId = 0;
};

// The free buttons, the last one returned first. A button taken is the taker's to use until it is returned; the pool
// keeps every button it made, and deletes those still out when it goes.
class CAudioIconButtonPool
{
public:
    virtual ~CAudioIconButtonPool() = default;

    // A free button, shown as a child of `parent`, or else a new one. Null only when no window could be made.
    CAudioIconButton* TakeButton(CWindow parent);
    // The button keeps its parent.
    void ReturnButton(CAudioIconButton* button, bool hide);
    void DeleteAll();

    size_t GetFreeCount() const { return m_free.size(); }

protected:
    virtual std::unique_ptr<CAudioIconButton> CreateButton(CWindow parent);

private:
    std::vector<std::unique_ptr<CAudioIconButton>> m_buttons;
    std::vector<CAudioIconButton*> m_free;
};

} // namespace CorvaneClient
