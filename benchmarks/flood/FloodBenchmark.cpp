// What a burst of each type that the meeting's server may send costs the receiving client, a message at a time: ten
// thousand of each (CORVANE_FLOOD_COUNT), through the conference server view to the real windows, in the meeting with
// the chat open. A line for each type, then the dearest type beside the cost of one post after a burst of posts.
// CORVANE_FLOOD_TYPES, a list of type ids, measures only those.
#include "support/flood/FloodedClient.h"

#include <algorithm>

using namespace CorvaneClient;
using namespace CorvaneClient::Floods;

int main()
{
    const std::size_t count = BurstSize();
    std::vector<MessageType> types;
    {
        CFloodedClient probe(Place::Meeting);
        types = probe.client.view->GetTakenTypes();
    }
    std::pair<double, MessageType> dearest{0, MessageType::BaseTypeInvalid};
    double post = 0;
    for (const MessageType type : types)
    {
        if (!IsChosen(type))
            continue;
        CFloodedClient flooded(Place::Meeting);
        const Figures figures = flooded.Flood({type}, count);
        Print(Place::Meeting, {type}, count, figures);
        const double each = figures.handled ? figures.seconds / static_cast<double>(figures.handled) : 0;
        dearest = std::max(dearest, std::pair(each, type));
        if (type == MessageType::SendChatMessage)
            post = each;
    }
    std::printf("the dearest type, %s: %.1f us a message; a post: %.1f us a message\n", Name({dearest.second}).c_str(),
                dearest.first * 1e6, post * 1e6);
    return 0;
}
