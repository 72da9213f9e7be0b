#include "controllers/application/HelpMenuTexts.h"

#include "localisation/LocalizedString.h"
#include "registrations/ProductConstants.h"

namespace CorvaneClient
{

std::wstring GetLearnAboutMenuText()
{
    return FormatLocalized({L"Learn About %s", L"where %s = Corvane"}, kProductName);
}

std::wstring GetWhatsInProductMenuText()
{
    return FormatLocalized({L"What's in %s?", L"where %s = Corvane"}, kProductName);
}

} // namespace CorvaneClient
