// Pointer moves and video frames pass through notifications, so these must not touch the heap.
#include "models/meeting/ControlSettings.h"
#include "support/hostile/AllocationMeter.h"
#include "support/Measure.h"

#include <deque>

using namespace CorvaneClient;

int main()
{
    constexpr int kObservers = 8;
    constexpr int kNotifications = 100000;

    CControlSettings model;
    int calls = 0;
    std::deque<IControlSettingsObserver> observers;
    for (int i = 0; i < kObservers; ++i)
        observers.emplace_back([&calls] { ++calls; }).Subscribe(model);

    const CAllocationMeter meter;
    for (int i = 0; i < kNotifications; ++i)
        model.SetChatAllowed(!model.IsPublicChatAllowed(), true);
    ReportAtMost("allocations in 100,000 notifications of 8 observers", static_cast<double>(meter.GetCount()), 0);
    return calls == kObservers * kNotifications ? 0 : 1;
}
