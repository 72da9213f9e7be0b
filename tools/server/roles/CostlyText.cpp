#include "server/roles/CostlyText.h"

#include <map>

namespace CorvaneServer
{

std::optional<std::wstring> MakeCostlyText(std::wstring_view shape, std::size_t length)
{
    static const std::map<std::wstring_view, std::wstring_view> kUnits = {
        {L"plain", L"lorem ipsum dolor sit amet "},
        {L"unbroken", L"x"},
        {L"scripts", L"a\u4f60\u0645\u05e9\u0416"},
        {L"cjk", L"\u4f60\u597d\u4e16\u754c\u674e\u5c0f\u9f8d"},
        {L"rtl", L"\u0645\u0631\u062d\u0628\u0627 \u05e9\u05dc\u05d5\u05dd "},
        {L"broken", L"a\xD800"
                    L"b\xDC00"
                    L"c\x01\xDBFF"},
    };
    const auto unit = kUnits.find(shape);
    if (unit == kUnits.end())
        return std::nullopt;
    std::wstring text;
    text.reserve(length + unit->second.size());
    while (text.size() < length)
        text += unit->second;
    text.resize(length);
    return text;
}

} // namespace CorvaneServer
