// The translated help items that the menus of the meeting list and of the conference window share.
#pragma once

#include <string>

namespace CorvaneClient
{

std::wstring GetLearnAboutMenuText();
std::wstring GetWhatsInProductMenuText();

} // namespace CorvaneClient
