/*
 * Looks up a Macintosh key code in a constant table and gives the Windows virtual-key code beside
 * it, or kUntranslatableKey and a trace line where there is none. The search is linear, so the
 * table's order is free and follows groups of keys. Several Macintosh keys share a Windows code,
 * as 36 and 76 both give VK_RETURN, so the table cannot be read backwards.
 */
#include "models/remotecontrol/MacKeyCodes.h"

#include "foundation/Log.h"
#include "framework/Win32.h"

#include <algorithm>

namespace CorvaneClient
{
namespace
{

struct KeyPair
{
    std::uint8_t mac;
    // A letter or digit literal serves here because its Windows virtual-key code equals its ASCII
    // code, in upper case.
    std::uint8_t windows;
};

// clang-format off
constexpr KeyPair kKeys[] = {
    // Letters and digits
    {0, 'A'}, {1, 'S'}, {2, 'D'}, {3, 'F'}, {4, 'H'}, {5, 'G'}, {6, 'Z'}, {7, 'X'}, {8, 'C'}, {9, 'V'}, {11, 'B'},
    {12, 'Q'}, {13, 'W'}, {14, 'E'}, {15, 'R'}, {16, 'Y'}, {17, 'T'}, {18, '1'}, {19, '2'}, {20, '3'}, {21, '4'},
    {22, '6'}, {23, '5'}, {25, '9'}, {26, '7'}, {28, '8'}, {29, '0'}, {31, 'O'}, {32, 'U'}, {34, 'I'}, {35, 'P'},
    {37, 'L'}, {38, 'J'}, {40, 'K'}, {45, 'N'}, {46, 'M'},

    // Punctuation
    {24, VK_OEM_PLUS}, {27, VK_OEM_MINUS}, {30, VK_OEM_6}, {33, VK_OEM_4}, {39, VK_OEM_7}, {41, VK_OEM_1},
    {42, VK_OEM_5}, {43, VK_OEM_COMMA}, {44, VK_OEM_2}, {47, VK_OEM_PERIOD}, {50, VK_OEM_3},

    // Editing and navigation
    {36, VK_RETURN}, {48, VK_TAB}, {49, VK_SPACE}, {51, VK_BACK}, {53, VK_ESCAPE}, {115, VK_HOME}, {116, VK_PRIOR},
    {117, VK_DELETE}, {119, VK_END}, {121, VK_NEXT}, {123, VK_LEFT}, {124, VK_RIGHT}, {125, VK_DOWN}, {126, VK_UP},

    // Modifiers: both Command and Option become Alt
    {54, VK_RMENU}, {55, VK_LMENU}, {56, VK_LSHIFT}, {57, VK_CAPITAL}, {58, VK_MENU}, {59, VK_LCONTROL},
    {60, VK_RSHIFT}, {61, VK_MENU}, {62, VK_RCONTROL},

    // The keypad
    {65, VK_DECIMAL}, {67, VK_MULTIPLY}, {69, VK_ADD}, {71, VK_OEM_CLEAR}, {75, VK_DIVIDE}, {76, VK_RETURN},
    {78, VK_SUBTRACT}, {81, VK_OEM_PLUS}, {82, VK_NUMPAD0}, {83, VK_NUMPAD1}, {84, VK_NUMPAD2}, {85, VK_NUMPAD3},
    {86, VK_NUMPAD4}, {87, VK_NUMPAD5}, {88, VK_NUMPAD6}, {89, VK_NUMPAD7}, {91, VK_NUMPAD8}, {92, VK_NUMPAD9},

    // Function keys
    {122, VK_F1}, {120, VK_F2}, {99, VK_F3}, {118, VK_F4}, {96, VK_F5}, {97, VK_F6}, {98, VK_F7}, {100, VK_F8},
    {101, VK_F9}, {109, VK_F10}, {103, VK_F11}, {111, VK_F12}, {105, VK_F13}, {106, VK_F16},
};
// clang-format on

} // namespace

std::uint8_t TranslateMacKeyToWindows(std::uint8_t macKey)
{
    // The first match wins, so a second entry for the same code would have no effect. Code 0 finds
    // 'A'; code 10 has no entry and falls through.
    if (const KeyPair* key = std::ranges::find(kKeys, macKey, &KeyPair::mac); key != std::end(kKeys))
        return key->windows;
    LogTrace(L"We could not translate %X to a windows code", macKey);
    return kUntranslatableKey;
}

} // namespace CorvaneClient
