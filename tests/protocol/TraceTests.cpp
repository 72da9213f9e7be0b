#include "foundation/MessageTrace.h"
#include "protocol/AnnotationMessages.h"
#include "protocol/ConferenceMessageTrace.h"
#include "protocol/SharingMessages.h"

#include <gmock/gmock.h>
#include <oleauto.h>

namespace CorvaneClient
{
namespace
{

using testing::ElementsAre;
using testing::EndsWith;

class ConferenceMessageTrace : public testing::Test
{
protected:
    ConferenceMessageTrace() { SetMessageTraceWindow(m_window); }
    ~ConferenceMessageTrace() override
    {
        SetMessageTraceWindow(nullptr);
        DestroyWindow(m_window);
    }

    static void Send(const CConferenceMessage& message) { TraceSentConferenceMessage(message, message.Encode()); }

    std::vector<std::wstring> TakeLines(TraceChannel channel)
    {
        std::vector<std::wstring> lines;
        const auto id = static_cast<UINT>(channel);
        for (MSG posted; PeekMessageW(&posted, m_window, id, id, PM_REMOVE);)
        {
            lines.emplace_back(reinterpret_cast<BSTR>(posted.wParam));
            SysFreeString(reinterpret_cast<BSTR>(posted.wParam));
        }
        return lines;
    }

    HWND m_window = CreateWindowW(L"STATIC", nullptr, 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
};

TEST_F(ConferenceMessageTrace, NamesAllButCursorMessagesAndShowsWhatIsDrawn)
{
    CEraseMessage erase;
    erase.points = {{1, 2}};

    Send(CCursorDataMessage());
    Send(CCursorLocationMessage());
    Send(CAnnotationMessage(0, L"<pen/>", true, 0));
    Send(erase);
    TraceReceivedConferenceMessage(CSharingStopMessage());

    EXPECT_THAT(TakeLines(TraceChannel::ConferenceMessages),
                ElementsAre(EndsWith(L"SEND - MSG_ANNOTATION"), EndsWith(L"SEND - MSG_ERASE"),
                            EndsWith(L"RCVD - MSG_SHARINGSTOP")));
    EXPECT_THAT(TakeLines(TraceChannel::Annotations),
                ElementsAre(EndsWith(L"SEND - <pen/>"), EndsWith(L"SEND - ERASE 1.000000.2.000000 ")));
}

} // namespace
} // namespace CorvaneClient
