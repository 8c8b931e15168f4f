#include "SynthEngine.h"

#include <gtest/gtest.h>

#include <vector>

TEST (SynthEngine, WorkBuffersFollowLargeBlocksOnly)
{
    SynthEngine engine (44100.0f);
    EXPECT_EQ (engine.getWorkBufferLength(), 4048);

    struct Step { int block; int expectedLength; };
    const Step steps[] { { 300, 4048 }, { 1000, 1000 }, { 300, 1000 }, { 512, 1000 }, { 2048, 2048 } };
    for (const auto& step : steps)
    {
        engine.setBlockSize (step.block);
        EXPECT_EQ (engine.getWorkBufferLength(), step.expectedLength) << step.block;
    }
}

TEST (SynthEngine, BlocksBeyondTheReservedMemoryRenderWithoutGrowingIt)
{
    SynthEngine engine (48000.0f);
    const int huge = 10000;
    engine.setBlockSize (huge);
    EXPECT_EQ (engine.getWorkBufferLength(), 4048);

    std::vector<float> left (huge + 1, 7.0f), right (huge + 1, 7.0f);
    engine.renderBlock (left.data(), right.data(), huge);
    for (int i = 0; i < huge; ++i)
        ASSERT_TRUE (std::isfinite (left[(size_t) i]) && left[(size_t) i] != 7.0f) << i;
    EXPECT_EQ (left[(size_t) huge], 7.0f); // nothing written past the block

    engine.prepareBlockCapacity (huge);
    engine.setBlockSize (huge);
    EXPECT_EQ (engine.getWorkBufferLength(), huge);
}

TEST (SynthEngine, ZeroLengthBlockWritesNothing)
{
    SynthEngine engine (44100.0f);
    float left = 3.0f, right = 4.0f;
    engine.renderBlock (&left, &right, 0);
    EXPECT_EQ (left, 3.0f);
    EXPECT_EQ (right, 4.0f);
}
