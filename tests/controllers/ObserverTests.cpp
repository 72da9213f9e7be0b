/*
 * Checks the rules of subscribing and notifying with a small bell model, then with CAudioData
 * under two threads, and last the ranges of input stream ids. The observer tests cover what
 * happens when observers leave, join or are destroyed, or the model itself goes, while a
 * notification is under way. Several record their calls as letters in a string, so that the order
 * is checked as well as the number.
 */
#include "models/InputStreamId.h"
#include "models/Observer.h"
#include "models/audio/AudioData.h"

#include <array>
#include <atomic>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <thread>

namespace CorvaneClient
{

namespace
{

enum class BellHint
{
    // Zero is the hint that an observer gets at once when it subscribes with NotifyNow::Yes.
    Subscribed = 0,
    Rung = 1
};

struct CBell : CObservable<BellHint, int>
{
    // Returns the number of subscriptions left when the walk ends, not the number of calls made;
    // the tests that change the list during a ring depend on the difference.
    std::size_t Ring(int times = 1) { return NotifyObservers(Hint::Rung, times); }
};

struct CListener
{
    void OnBell(BellHint hint, int times) { heard.emplace_back(hint, times); }

    // Declared before the observer, so it exists before a call can arrive and is destroyed after
    // the observer has unsubscribed.
    std::vector<std::pair<BellHint, int>> heard;
    CObserver<CBell> bell{this, &CListener::OnBell};
};

} // namespace

TEST(Observer, GetsHintZeroWithoutDataOnlyWhenItAsksToBeNotifiedNow)
{
    CBell bell;
    CListener eager;
    CListener patient;
    eager.bell.Subscribe(bell, NotifyNow::Yes);
    patient.bell.Subscribe(bell);

    EXPECT_EQ(bell.Ring(3), 2u);
    EXPECT_EQ(eager.heard, (std::vector{std::pair(BellHint::Subscribed, 0), std::pair(BellHint::Rung, 3)}));
    EXPECT_EQ(patient.heard, std::vector{std::pair(BellHint::Rung, 3)});
}

TEST(Observer, IsCalledOncePerSubscriptionAndEndsAllOfThemWhenDestroyed)
{
    CBell bell;
    {
        CListener listener;
        for (int i = 0; i < 3; ++i)
            listener.bell.Subscribe(bell);
        // Takes back one of the three subscriptions, which leaves two calls for the ring.
        listener.bell.Unsubscribe();
        bell.Ring();
        EXPECT_EQ(listener.heard.size(), 2u);
    }
    EXPECT_EQ(bell.Ring(), 0u);
}

TEST(Observer, OutlivesItsModelAndMovesOnToTheNext)
{
    CListener listener;
    auto first = std::make_unique<CBell>();
    listener.bell.Subscribe(*first);
    EXPECT_EQ(listener.bell.GetModel(), first.get());
    first.reset();
    EXPECT_FALSE(listener.bell.IsSubscribed());

    CBell second;
    listener.bell.Subscribe(second);
    EXPECT_EQ(second.Ring(), 1u);
    listener.bell.Unsubscribe();
    EXPECT_EQ(second.Ring(), 0u);
}

TEST(Observer, ListIsWalkedByIndexWhileItChanges)
{
    CBell bell;
    std::string calls;
    CObserver<CBell> late([&] { calls += 'L'; });
    CObserver<CBell> a([&] {
        calls += 'A';
        a.Unsubscribe();
        late.Subscribe(bell);
    });
    CObserver<CBell> b([&] { calls += 'B'; });
    CObserver<CBell> c([&] { calls += 'C'; });
    for (auto* observer : {&a, &b, &c})
        observer->Subscribe(bell);

    // A leaves and L joins during the walk. B moves into A's place and must not be skipped, and L
    // at the end is still reached: four calls, but three subscriptions remain.
    EXPECT_EQ(bell.Ring(), 3u);
    EXPECT_EQ(std::exchange(calls, {}), "ABCL");
    bell.Ring();
    EXPECT_EQ(calls, "BCL");
}

TEST(Observer, LeavingDuringANotificationCostsNoOtherObserverItsCall)
{
    CBell bell;
    std::string calls;
    CObserver<CBell> a([&] {
        calls += 'A';
        a.Unsubscribe();
        bell.Ring();
    });
    CObserver<CBell> b([&] { calls += 'B'; });
    CObserver<CBell> twice([&] {
        calls += 'T';
        twice.Unsubscribe();
    });
    a.Subscribe(bell);
    b.Subscribe(bell);
    twice.Subscribe(bell);
    twice.Subscribe(bell);

    // The inner ring, from inside A's call, reaches B and both of T's subscriptions; the outer ring then goes on to B.
    EXPECT_EQ(bell.Ring(), 1u);
    EXPECT_EQ(std::exchange(calls, {}), "ABTTB");
    bell.Ring();
    EXPECT_EQ(calls, "B");
}

TEST(Observer, MayDestroyTheModelAndOtherObserversDuringANotification)
{
    auto bell = std::make_unique<CBell>();
    auto victim = std::make_unique<CListener>();
    CListener bystander;
    CObserver<CBell> destroyer([&] {
        // The model is destroyed inside its own Ring, so the walk may not touch it after this call
        // returns. The bystander is unsubscribed by that and hears nothing.
        bell.reset();
        victim.reset();
        EXPECT_FALSE(bystander.bell.IsSubscribed());
    });
    destroyer.Subscribe(*bell);
    victim->bell.Subscribe(*bell);
    bystander.bell.Subscribe(*bell);

    bell->Ring();
    EXPECT_TRUE(bystander.heard.empty());
}

// Received packets are relayed on the connection's thread and packets to send on the voice engine's, at the same time,
// while the views' observers come and go. Each round ends with a check on one thread that an observer leaving during
// a notification still costs nobody their call, which fails once two walks have lost count of each other.
TEST(Observer, StaysSoundWhileTwoThreadsNotifyAndOthersComeAndGo)
{
    constexpr int kPackets = 50000;
    const std::array<std::uint8_t, 4> packet{1, 2, 3, 4};
    for (int round = 0; round < 20; ++round)
    {
        CAudioData data;
        // Atomic because the steady observer is called from both threads; the index is the hint's
        // value.
        std::array<std::atomic<int>, 2> heard{};
        CAudioDataObserver steady([&](AudioDataHint hint) { ++heard[static_cast<int>(hint)]; });
        steady.Subscribe(data);
        std::thread received([&] {
            std::array<CAudioDataObserver, 3> passing{CAudioDataObserver([] {}), CAudioDataObserver([] {}),
                                                      CAudioDataObserver([] {})};
            for (int i = 0; i < kPackets; ++i)
            {
                data.SetReceivedPacket(7, packet);
                if (i % 500 == 0)
                {
                    // Every 500 packets one observer joins and the next in the ring leaves: at 0
                    // the first joins, at 500 the second, at 1000 the third joins and the first
                    // leaves. Unsubscribing one that never joined has to do no harm.
                    passing[i / 500 % 3].Subscribe(data);
                    passing[(i / 500 + 1) % 3].Unsubscribe();
                }
            }
        });
        for (int i = 0; i < kPackets; ++i)
            data.SetSentPacket(0, packet);
        // The counts below are final only after the other thread has ended.
        received.join();
        EXPECT_EQ(heard[0], kPackets) << "round " << round;
        EXPECT_EQ(heard[1], kPackets) << "round " << round;

        std::string calls;
        CAudioDataObserver leaving([&] {
            calls += 'A';
            leaving.Unsubscribe();
        });
        CAudioDataObserver staying([&] { calls += 'B'; });
        leaving.Subscribe(data);
        staying.Subscribe(data);
        data.SetReceivedPacket(7, packet);
        ASSERT_EQ(calls, "AB") << "round " << round;
    }
}

TEST(InputStreamId, DividesTheIntegersAmongMouseWindowsAndBoardPointers)
{
    for (const auto& [id, text] : {std::pair(-5, L"IS_BOARDPOINTER"),
                                   {0, L"IS_MOUSE"},
                                   {1, L"IS_CORVANEWINDOW"},
                                   {650, L"IS_CORVANEWINDOW"},
                                   {651, L"IS_BOARDPOINTER"}})
        EXPECT_STREQ(InputStreamIdClassToText(id), text) << id;

    // Each window has ten ids, from index * 10 + 1: ids 1 to 10 are window 0, and 641 to 650
    // window 64, the last. Index 65 would give 651, which is the first board pointer's, so it gets
    // no id.
    EXPECT_EQ(StreamIdToWindowIndex(10), 0);
    EXPECT_EQ(StreamIdToWindowIndex(641), 64);
    EXPECT_EQ(WindowIndexToStreamId(64), 641);
    EXPECT_FALSE(WindowIndexToStreamId(65));
    EXPECT_EQ(BoardPointerIndexToStreamId(0), 651);
    EXPECT_EQ(StreamIdToBoardPointerIndex(-1), -1);
    EXPECT_FALSE(StreamIdToBoardPointerIndex(650));
    EXPECT_FALSE(MouseIndexToStreamId(1));
}

} // namespace CorvaneClient
