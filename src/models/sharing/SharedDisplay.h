// What the models of desktop sharing have in common: each keeps one record for every shared display.
#pragma once

#include "models/display/DisplayInfo.h"

#include <algorithm>

namespace CorvaneClient
{

// In place of a display id, where an operation says that it takes it.
constexpr int kAllDisplays = -1;

constexpr bool SelectsDisplay(int selection, int displayId)
{
    return selection == kAllDisplays || selection == displayId;
}

// The data of a hint about one display.
struct DisplayNote
{
    int displayId = kNoDisplay;
};

// The record with that `displayId`, or null.
template <class Records>
auto* FindDisplayRecord(Records& records, int displayId)
{
    const auto found = std::ranges::find(records, displayId, &Records::value_type::displayId);
    return found == records.end() ? nullptr : &*found;
}

} // namespace CorvaneClient
