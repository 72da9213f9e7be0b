// Keeps the graphics layer running for the whole of a suite that includes this header.
#pragma once

#include "graphics/Startup.h"

#include <gtest/gtest.h>

class CGraphicsEnvironment : public testing::Environment
{
    void SetUp() override { ASSERT_EQ(QDStartup(m_token), S_OK); }
    void TearDown() override
    {
        EXPECT_TRUE(QDStarted());
        QDShutdown(m_token);
        EXPECT_FALSE(QDStarted());
    }

    ULONG_PTR m_token = 0;
};
inline const auto* const g_graphicsEnvironment =
    testing::AddGlobalTestEnvironment(std::make_unique<CGraphicsEnvironment>().release());
