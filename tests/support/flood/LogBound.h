// What a burst of messages may add to the log: a few lines a second of each kind of line that it makes, as
// CLogThrottle writes them, with the first of each whole. A line for each of 10,000 messages is far past both bounds.
#pragma once

#include "support/LogCapture.h"

#include "foundation/StringUtils.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <utility>

constexpr std::size_t kMostLoggedLines = 300;
constexpr std::size_t kMostLoggedBytes = 256 << 10;

// What the log gained while a capture was held: its lines, their bytes as the log file takes them (without the time
// stamp and the place), and the places in the code that wrote many of them, the most first.
struct LogFigures
{
    std::size_t lines = 0;
    std::size_t bytes = 0;
    std::string loudest; // "File.cpp:123, N lines: the first of them; ..."
};

inline LogFigures CountLog(const CLogCapture& log)
{
    LogFigures figures;
    std::map<std::pair<std::string, int>, std::pair<std::size_t, std::wstring>> places;
    for (const CLogCapture::Entry& entry : log.Entries())
    {
        ++figures.lines;
        figures.bytes += WideToUtf8(entry.text).size() + 2; // CR LF
        auto& [lines, first] = places[{entry.file, entry.line}];
        if (lines++ == 0)
            first = entry.text.substr(0, 120);
    }
    std::multimap<std::size_t, std::string, std::greater<>> loud;
    for (const auto& [where, place] : places)
        if (place.first > kMostLoggedLines / 10)
            loud.emplace(place.first, where.first.substr(where.first.find_last_of("\\/") + 1) + ":" +
                                          std::to_string(where.second) + ", " + std::to_string(place.first) +
                                          " lines: " + WideToUtf8(place.second));
    for (const auto& [lines, place] : loud)
        figures.loudest += (figures.loudest.empty() ? "" : "; ") + place;
    return figures;
}

inline void ExpectLogBound(const LogFigures& log, std::size_t messages)
{
    EXPECT_LE(log.lines, kMostLoggedLines) << "log lines for " << messages << " messages; most from " << log.loudest;
    EXPECT_LE(log.bytes, kMostLoggedBytes) << "log bytes for " << messages << " messages; most from " << log.loudest;
}
