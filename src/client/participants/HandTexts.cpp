/*
 * Looks both texts up anew on each call and returns them by value, so a caller that stores one
 * must ask again after a language change; the context notes tell translators where each text
 * appears.
 */
#include "client/participants/HandTexts.h"

#include "localisation/LocalizedString.h"

namespace CorvaneClient
{

std::wstring RaiseHandText()
{
    return LoadLocalizedString(L"Raise Hand", L"context: This string is used in a menu item, and the matching tooltip, "
                                              L"where clicking it will raise the user's own hand. Removed the 'your' "
                                              L"in English to keep the menu thin.");
}

std::wstring LowerHandText()
{
    return LoadLocalizedString(L"Lower Hand", L"context: This string is used in menu items, and the matching tooltip, "
                                              L"and buttons where clicking it will lower the hand of a user other "
                                              L"than yourself.");
}

} // namespace CorvaneClient
