// A stroke travels while it is drawn, as pieces of its UTF-8 element, whose last attribute is the list of its points:
//
//     <polyline stroke="#ff0000" points="1.0,2.0  |  3.0,4.0 5.0,6.0  |  7.0,8.0 "/>
#pragma once

#include <algorithm>
#include <string_view>

namespace CorvaneClient
{

constexpr std::string_view kPointsAttribute = "points=\"";
constexpr std::string_view kClosingMark = "\"/>";

// The value of the points attribute, as far as it goes, as a part of `element`. Without one it is empty, at the end.
constexpr std::string_view PointsTextOf(std::string_view element)
{
    const std::size_t attribute = element.find(kPointsAttribute);
    element.remove_prefix(attribute == element.npos ? element.size() : attribute + kPointsAttribute.size());
    return element.substr(0, element.find('"'));
}

} // namespace CorvaneClient
