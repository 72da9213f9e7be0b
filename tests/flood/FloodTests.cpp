// Ten thousand well-formed messages of every type that the meeting's server may send or relay, through the real
// dispatch of the conference server's view, to real controllers and windows on this thread's message loop, in the
// meeting with the chat open, viewing a shared desktop with the acetate up, and presenting; and of every type that the
// master server pushes, through the master server view, to the meeting list before joining. After each burst the client
// must hold the bounds that it holds for whatever others send: it grew by less than 100 MB, no turn of its message loop
// took a second, the next post from another shows and what its user types reaches the server within five seconds of the
// burst's end, no window of it stands past the screen, and its log gained a few lines a second of each kind, not a
// line a message. Each burst prints what it cost a message; CORVANE_FLOOD_COUNT sets the messages of a burst and
// CORVANE_FLOOD_TYPES, a list of type ids, floods only those.
#include "support/flood/FloodedClient.h"
#include "support/flood/FloodedMeetingList.h"

#include <gtest/gtest.h>

#include <cstdio>

using namespace CorvaneClient;
using namespace CorvaneClient::Floods;

namespace
{

// The kinds whose lines are still written at every message, by work that is mended apart from the rest of the log:
// they are left out of the bound of the log only, and the run names each.
struct LogLeftOut
{
    MessageType type;
    const char* why;
};
constexpr LogLeftOut kLogLeftOut[] = {
    {MessageType::VideoStart,
     "\"Ignoring video stream...\" at each stream announced, which the webcam's own work mends"},
};

const LogLeftOut* FindLogLeftOut(const std::vector<MessageType>& types)
{
    for (const LogLeftOut& left : kLogLeftOut)
        if (types.size() == 1 && types.front() == left.type)
            return &left;
    return nullptr;
}

// The four bounds of a burst, the bound of the log, and no window past the screen. A burst that ended the meeting for
// the client has no post after it.
void ExpectBounds(const std::vector<MessageType>& types, const Figures& figures, std::size_t total)
{
    EXPECT_EQ(figures.handled, total) << "still handling the burst after " << kGiveUpSeconds << " s";
    EXPECT_LT(figures.grown, kMostGrowthBytes);
    EXPECT_LT(figures.longestTurn, kMostTurnSeconds) << "a turn of the message loop";
    EXPECT_TRUE(figures.pastTheScreen.empty()) << WideToUtf8(Join(figures.pastTheScreen, L"; "));
    if (const LogLeftOut* left = FindLogLeftOut(types))
        std::printf("%s: left out of the bound of the log, %s\n", Name(types).c_str(), left->why);
    else
        ExpectLogBound(figures.log, total);
    if (figures.meetingOver || figures.handled < total)
        return;
    EXPECT_FALSE(figures.keyboardNowhere) << "the burst left the keyboard's focus nowhere";
    EXPECT_GE(figures.postShown, 0) << "the post after the burst never showed";
    EXPECT_LT(figures.postShown, kBackWithinSeconds);
    EXPECT_GE(figures.typedReached, 0) << "what the user typed never reached the server";
    EXPECT_LT(figures.typedReached, kBackWithinSeconds);
}

// Every type that the view routes, each in a client of its own, so that one type's burst leaves nothing to the next.
void FloodEveryType(Place place)
{
    const std::size_t count = BurstSize();
    std::vector<MessageType> types;
    {
        CFloodedClient probe(place);
        types = probe.client.view->GetTakenTypes();
    }
    ASSERT_FALSE(types.empty());
    for (const MessageType type : types)
    {
        if (!IsChosen(type))
            continue;
        SCOPED_TRACE(Name({type}));
        ASSERT_NE(MakeMessage(type), nullptr) << "a type that the client takes has no class to make it with";
        CFloodedClient flooded(place);
        const Figures figures = flooded.Flood({type}, count);
        Print(place, {type}, count, figures);
        ExpectBounds({type}, figures, count);
    }
}

TEST(Flood, EveryTypeInTheMeetingWithTheChatOpen)
{
    FloodEveryType(Place::Meeting);
}

TEST(Flood, EveryTypeWhileViewingASharedDesktopWithTheAcetateUp)
{
    FloodEveryType(Place::Viewing);
}

// Several kinds at once, as a busy meeting sends them: records, talk spurts, the meeting's name and owner, posts, ink,
// pointers, hands, the server's switches and telephone details, ten thousand in all, in each place.
TEST(Flood, EveryTypeWhilePresenting)
{
    FloodEveryType(Place::Presenting);
}

TEST(Flood, AMixedBurstOfSeveralKindsAtOnce)
{
    const std::vector<MessageType> types = {MessageType::Participant,
                                            MessageType::ChangeTalkState,
                                            MessageType::SetConferenceNamePassword,
                                            MessageType::ChangeOwner,
                                            MessageType::SendChatMessage,
                                            MessageType::Annotation,
                                            MessageType::Pointer,
                                            MessageType::RaiseHand,
                                            MessageType::ChatEnabledOnServer,
                                            MessageType::GenericPhoneConferenceInfo};
    const std::size_t count = BurstSize() / types.size();
    for (const Place place : {Place::Meeting, Place::Viewing, Place::Presenting})
    {
        SCOPED_TRACE(Describe(place));
        CFloodedClient flooded(place);
        const Figures figures = flooded.Flood(types, count);
        Print(place, types, count, figures);
        ExpectBounds(types, figures, count * types.size());
    }
}

// In the meeting list the next post is the server's next list, which must show its meeting, and what the user does
// next is to join it.
TEST(Flood, EveryTypeInTheMeetingListBeforeJoining)
{
    const std::size_t count = BurstSize();
    const std::vector<MessageType> types = CMasterServerView::GetTakenTypes();
    ASSERT_FALSE(types.empty());
    for (const MessageType type : types)
    {
        if (!IsChosen(type))
            continue;
        SCOPED_TRACE(Name({type}));
        ASSERT_NE(MakeMessage(type), nullptr) << "a type that the meeting list takes has no class to make it with";
        CFloodedMeetingList flooded;
        const ListFigures figures = flooded.Flood({type}, count);
        PrintList({type}, count, figures);
        EXPECT_TRUE(figures.listShown) << "the list after the burst did not show within " << kGiveUpSeconds << " s";
        EXPECT_LT(figures.grown, kMostGrowthBytes);
        EXPECT_LT(figures.longestTurn, kMostTurnSeconds) << "a turn of the message loop";
        EXPECT_TRUE(figures.pastTheScreen.empty()) << WideToUtf8(Join(figures.pastTheScreen, L"; "));
        EXPECT_TRUE(figures.typedKept) << "what the user typed in the meeting list, or the keyboard's focus, was lost";
        ExpectLogBound(figures.log, count);
        if (figures.listShown)
        {
            EXPECT_TRUE(figures.joinReached) << "the join that the user clicked after the burst went nowhere";
        }
    }
}

} // namespace
