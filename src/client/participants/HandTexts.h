// The texts of raising and lowering a hand, which the menu, the tab's tooltips and the participant windows share.
// In the current language.
#pragma once

#include <string>

namespace CorvaneClient
{

// Raises the user's own hand.
std::wstring RaiseHandText();
// Lowers a raised hand, the user's own or another's.
std::wstring LowerHandText();

} // namespace CorvaneClient
