#include "EnginePatches.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#if defined(__x86_64__) || defined(__SSE2__)
 #include <xmmintrin.h>
 #define KESMAR_HAS_MXCSR 1
#else
 #define KESMAR_HAS_MXCSR 0
#endif

// A released note's tail must not sink into denormal numbers, which would make the silence cost
// many times a sounding block. The processor's status register records every operation that
// read a denormal operand, so a clean flag after the tail proves that no state the engine keeps,
// and no value on the way to the output, was denormal there.
namespace
{
using kesmar_patches::Performance;

#if KESMAR_HAS_MXCSR
constexpr unsigned denormalOperandFlag = 0x0002;
constexpr unsigned exceptionFlags = 0x003f;
constexpr unsigned flushModes = 0x8040; // flush-to-zero and denormals-are-zero

/** Denormals as the plain hardware treats them, with the exception flags cleared; restores the
    previous modes. */
struct PlainDenormals
{
    unsigned saved = _mm_getcsr();
    PlainDenormals() { _mm_setcsr (saved & ~(flushModes | exceptionFlags)); }
    ~PlainDenormals() { _mm_setcsr (saved); }

    static void clearFlags() { _mm_setcsr (_mm_getcsr() & ~exceptionFlags); }
    static bool readDenormal() { return (_mm_getcsr() & denormalOperandFlag) != 0; }
};
#endif

struct Tail
{
    const char* name;
    Performance performance;
    std::vector<std::pair<const char*, float>> settings;
};
} // namespace

TEST (SilentTail, NoStateTurnsDenormalAfterANoteIsReleased)
{
#if ! KESMAR_HAS_MXCSR
    GTEST_SKIP() << "reads the x86 status register";
#else
    PlainDenormals plain;

    // Short releases so that the tails are long; the delay and the filter ring out on their own.
    const Tail tails[] {
        { "default with delay", Performance::defaultHeld, { { "delay_onoff", 1.0f }, { "env1_dec", 0.0f } } },
        { "everything on", Performance::everythingOn, { { "env1_dec", 0.0f }, { "env2_dec", 0.0f } } },
        { "sources off: filter and delay decay from the last sound",
          Performance::defaultHeld,
          { { "vcf_reso", 1.0f },
            { "delay_onoff", 1.0f },
            { "delay_fb", 0.7f },
            { "delay_time", 0.0f },
            { "delay_lp", 0.3f },
            { "out_drive", 0.6f },
            { "vcf_vco1", 0.5f },
            { "vcf_vco2", 0.5f },
            { "vcf_sub", 0.5f } } },
        { "limiter off, filter high-pass",
          Performance::defaultHeld,
          { { "out_limiter", 0.0f }, { "vcf_lphp", 1.0f }, { "delay_onoff", 1.0f }, { "env1_dec", 0.0f } } },
    };

    for (const float rate : { 44100.0f, 96000.0f })
    {
        for (const auto& tail : tails)
        {
            constexpr int blockSize = 256;
            auto engine = kesmar_patches::makeEngine (tail.performance, rate, blockSize);
            std::vector<float> left (blockSize), right (blockSize);

            // A second of sound (the sources-off case is switched off only then), the release,
            // ten seconds for every decay to reach its floor, then five seconds watched.
            const int second = (int) rate / blockSize;
            int block = 0;
            for (; block < second; ++block)
            {
                kesmar_patches::beforeBlock (*engine, tail.performance, block);
                engine->renderBlock (left.data(), right.data(), blockSize);
            }
            for (const auto& [id, value] : tail.settings)
                kesmar_patches::set (*engine, id, value);
            for (int note = 0; note < 128; ++note)
                engine->noteOff ((juce::uint8) note);
            for (int b = 0; b < 10 * second; ++b)
                engine->renderBlock (left.data(), right.data(), blockSize);

            PlainDenormals::clearFlags();
            int denormalOutputs = 0;
            for (int b = 0; b < 5 * second; ++b)
            {
                engine->renderBlock (left.data(), right.data(), blockSize);
                for (int i = 0; i < blockSize; ++i)
                    denormalOutputs += (std::fpclassify (left[(size_t) i]) == FP_SUBNORMAL)
                                       + (std::fpclassify (right[(size_t) i]) == FP_SUBNORMAL);
            }
            const bool readDenormal = PlainDenormals::readDenormal();

            EXPECT_FALSE (readDenormal) << tail.name << " at " << rate << " Hz";
            EXPECT_EQ (denormalOutputs, 0) << tail.name << " at " << rate << " Hz";
        }
    }
#endif
}
