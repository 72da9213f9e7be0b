#include "settings/Version.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

TEST(Version, WritesTheRevisionBeforeTheBuildButComparesItLast)
{
    EXPECT_EQ(CVersion(4, 6, 0, 206).ToString(), L"4.6.206.0");
    EXPECT_EQ(CVersion(L"4.6.206.0"), CVersion(4, 6, 0, 206));
    EXPECT_GT(CVersion(L"4.6.206.1"), CVersion(L"4.6.207.0"));
    EXPECT_EQ(CVersion(L"1.1"), CVersion(1, 1, 0, 0));
}

TEST(Version, KeepsWhatParsedAndLogsWhyTheRestDidNot)
{
    const std::tuple<const wchar_t*, const wchar_t*, const wchar_t*> cases[] = {
        {L"1..2.3.4.5", L"1.2.3.4", nullptr},
        {L"12abc.b. 4.+5", L"12.0.4.5", nullptr},
        {L"1.1", L"1.1.0.0", L"is either empty"},
        {L"", L"0.0.0.0", L"is either empty"},
        {L"4.-1.7.7", L"4.0.0.0", L"'4.-1.7.7' is invalid."},
    };
    for (const auto& [text, parsed, reason] : cases)
    {
        const CLogCapture log;
        const CVersion version(text);
        EXPECT_EQ(version.ToString(), parsed);
        EXPECT_EQ(version.IsValid(), !reason) << text;
        EXPECT_EQ(log.Entries().size(), reason ? 2u : 0u) << text;
        EXPECT_TRUE(!reason || log.Contains(reason)) << text;
    }
}
