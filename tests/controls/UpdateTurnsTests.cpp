#include "controls/UpdateTurns.h"

#include "support/Waiting.h"

#include <gtest/gtest.h>

namespace CorvaneClient
{
namespace
{

// A clock that moves by `step` milliseconds each time it is read, as a busy machine's clock may between two reads.
class CSteppingClock : public ISystemFunctions
{
public:
    DWORD GetTickCount() const override
    {
        const DWORD now = m_now;
        m_now += step;
        return now;
    }
    COleDateTime Now() const override { return COleDateTime::Now(); }
    void Set(DWORD now) { m_now = now; }

    DWORD step = 0;

private:
    mutable DWORD m_now = MAXDWORD - 999; // across the counter's wrap
};

} // namespace

// A change noted after the turn's prompt updates waits for the turn's end. A clock that passes the turn's end while
// the change is being put off must not put it off for weeks.
TEST(UpdateTurns, AChangePutOffToTheTurnsEndShowsThenWhenTheClockTicksMeanwhile)
{
    CSteppingClock clock;
    int updates = 0;
    CUpdateTurns turns([] {}, [&] { ++updates; }, clock);
    const DWORD turnStart = clock.GetTickCount();
    for (int i = 0; i < CUpdateTurns::kPromptUpdates; ++i)
    {
        turns.Note();
        turns.OnPosted();
    }
    ASSERT_EQ(updates, CUpdateTurns::kPromptUpdates);

    clock.Set(turnStart + CUpdateTurns::kTurnMs - 1);
    clock.step = 2;
    turns.Note();
    turns.OnPosted();
    EXPECT_EQ(updates, CUpdateTurns::kPromptUpdates);
    EXPECT_TRUE(WaitUntil([&] { return updates == CUpdateTurns::kPromptUpdates + 1; }, std::chrono::seconds(5)));
}

} // namespace CorvaneClient
