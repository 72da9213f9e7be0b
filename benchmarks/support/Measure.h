// Timing for benchmarks. Times depend on the machine, so a target is always a ratio of two figures of one run.
#pragma once

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

/// Keeps the optimiser from dropping the work that made the value.
template <class Value>
void Keep(const Value& value)
{
    asm volatile("" : : "r"(&value) : "memory");
}

/// Seconds for one call of `work`: the median of `rounds` rounds of `calls` calls each.
template <class Work>
double MeasureSeconds(Work&& work, int calls = 1, int rounds = 15)
{
    std::vector<double> times;
    for (int round = 0; round < rounds; ++round)
    {
        const auto start = std::chrono::steady_clock::now();
        for (int call = 0; call < calls; ++call)
            work();
        times.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / calls);
    }
    std::ranges::sort(times);
    return times[times.size() / 2];
}

/// How many times as long one call of `work` takes as one call of `reference`: the median of the ratios of `rounds`
/// rounds of `calls` calls of each, taken in turn, so that a change in the machine's load slows both alike.
template <class Work, class Reference>
double MeasureRatio(Work&& work, Reference&& reference, int calls = 1, int rounds = 31)
{
    std::vector<double> ratios;
    for (int round = 0; round < rounds; ++round)
    {
        const double referenceSeconds = MeasureSeconds(reference, calls, 1);
        ratios.push_back(MeasureSeconds(work, calls, 1) / referenceSeconds);
    }
    std::ranges::sort(ratios);
    return ratios[ratios.size() / 2];
}

inline void ReportAtMost(const char* what, double figure, double target)
{
    std::printf("%-72s %9.3f  (at most %g: %s)\n", what, figure, target, figure <= target ? "met" : "MISSED");
}

inline void ReportAtLeast(const char* what, double figure, double target)
{
    std::printf("%-72s %9.3f  (at least %g: %s)\n", what, figure, target, figure >= target ? "met" : "MISSED");
}
