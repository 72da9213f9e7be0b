// Texts that a server or a peer sends for a window to show.
#include "client/shell/SimpleMessageView.h"
#include "foundation/ShownText.h"
#include "support/hostile/HostileInput.h"

#include <gtest/gtest.h>

using CorvaneClient::WrapLongWords;

namespace
{

std::wstring_view AsText(std::span<const std::uint8_t> bytes)
{
    return {reinterpret_cast<const wchar_t*>(bytes.data()), bytes.size() / sizeof(wchar_t)};
}

TEST(HostileTexts, AMessageBoxTakesTextsWithoutBreaksOrWithOnlyBreaksOfAnyLength)
{
    CHostileReader box("message box", [](auto bytes) {
        std::ignore = BoundShownText(WrapLongWords(AsText(bytes)), kShownMessage, L"a message box's text");
    });
    box.Everything(BytesOf(std::wstring_view(L"Message from the administrator:\n\nThe server restarts at noon.")));
    // Twice what one message of the server can carry.
    for (const std::string_view endless : {std::string_view("x\0", 2), std::string_view("\n\0", 2),
                                           std::string_view("\0\xD8", 2), std::string_view("\x2D\x4E", 2)})
        box.Input(Repeat(endless, 2'000'000), "a text of one endless word");
}

} // namespace
