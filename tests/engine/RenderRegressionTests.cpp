/*
 * Renders fixed performances through the engine, hashes the exact bit pattern of every output
 * sample, and compares each hash with a stored one. renderHash builds an engine for the largest
 * block size and walks the block sizes in turn. For each block it resizes only when the size
 * changes, applies that block's events through beforeBlock, renders, and folds left then right
 * into an FNV-1a hash. The test checks every case before reporting, so one failing run yields the
 * complete table of new hashes.
 */
#include "EnginePatches.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <iomanip>
#include <iostream>
#include <sstream>
#include <vector>

// A lock on the sound: fixed performances rendered and hashed to the bit, the hashes taken from
// the engine before any work on its speed. Speed work must keep every hash; a deliberate change
// of the sound is the only reason to write new ones (the failure message prints them).
namespace
{
using kesmar_patches::Performance;

struct RenderCase
{
    Performance performance;
    float sampleRate;
    std::vector<int> blockSizes; // used in turn
    // Total blocks rendered, so the length in samples depends on which sizes the cycle visits.
    int numBlocks;
    std::uint64_t expectedHash;
};

/** FNV-1a over the bit patterns of both channels, block by block. */
struct Fnv1a
{
    // The 64-bit FNV-1a offset basis; value holds the running hash across all add calls.
    std::uint64_t value = 0xcbf29ce484222325ull;

    void add (const float* samples, int numSamples)
    {
        for (int i = 0; i < numSamples; ++i)
        {
            std::uint32_t bits;
            // Copying the bits rather than the value means 0.0 and -0.0, or different NaN
            // payloads, hash differently.
            std::memcpy (&bits, samples + i, sizeof bits);
            // Bytes are taken low first by shifting, so the hash does not depend on the host's
            // byte order.
            for (int byte = 0; byte < 4; ++byte)
            {
                value ^= (bits >> (8 * byte)) & 0xffu;
                value *= 0x100000001b3ull;
            }
        }
    }
};

/** Renders as the processor does: the block-size change first, then the block's events. */
std::uint64_t renderHash (const RenderCase& c)
{
    // Engine and buffers are sized for the largest block so every size in the cycle fits.
    const int largest = *std::max_element (c.blockSizes.begin(), c.blockSizes.end());
    auto engine = kesmar_patches::makeEngine (c.performance, c.sampleRate, largest);
    std::vector<float> left ((size_t) largest), right ((size_t) largest);
    Fnv1a hash;
    int lastSize = -1;

    for (int block = 0; block < c.numBlocks; ++block)
    {
        // Block sizes repeat by index; 200 blocks over the six varying sizes cycle 33 times and
        // then use 1 and 100.
        const int size = c.blockSizes[(size_t) block % c.blockSizes.size()];
        // lastSize starts at -1, so the first block always sets the size, even with a single size.
        if (size != lastSize)
            engine->setBlockSize (size);
        lastSize = size;

        kesmar_patches::beforeBlock (*engine, c.performance, block);
        engine->renderBlock (left.data(), right.data(), size);
        // Left is hashed before right in each block, so swapped channels would change the hash.
        hash.add (left.data(), size);
        hash.add (right.data(), size);
    }
    return hash.value;
}

std::string hex (std::uint64_t value)
{
    std::ostringstream s;
    // Zero-padded to 16 digits with the ull suffix, matching how the expected values are written
    // in the cases.
    s << "0x" << std::hex << std::setw (16) << std::setfill ('0') << value << "ull";
    return s.str();
}
} // namespace

TEST (RenderRegression, EveryPerformanceRendersAsBefore)
{
    const std::vector<int> varying { 1, 100, 1024, 37, 4096, 512 };
    // Whole blocks in three seconds, rounded down: 132300 samples at 44.1 kHz give 258 blocks of
    // 512.
    const auto seconds = [] (float rate, int block) { return (int) (3.0f * rate) / block; };
    const int fourRounds = 4 * (int) kesmar_patches::parameters().size();

    const RenderCase cases[] {
        { Performance::defaultHeld, 44100.0f, { 32 }, seconds (44100.0f, 32), 0x437a9ababb5f59e9ull },
        { Performance::defaultHeld, 44100.0f, { 512 }, seconds (44100.0f, 512), 0x3f65028fea121791ull },
        { Performance::defaultHeld, 96000.0f, { 32 }, seconds (96000.0f, 32), 0x2193809cfa442d15ull },
        { Performance::defaultHeld, 96000.0f, { 512 }, seconds (96000.0f, 512), 0x94d2ab685ba896bdull },
        { Performance::defaultHeld, 44100.0f, varying, 200, 0x94101a1866bd90c9ull },
        { Performance::everythingOn, 44100.0f, { 32 }, seconds (44100.0f, 32), 0x15ca02f9aa2be3aaull },
        { Performance::everythingOn, 44100.0f, { 512 }, seconds (44100.0f, 512), 0x48b010744d208ed9ull },
        { Performance::everythingOn, 96000.0f, { 32 }, seconds (96000.0f, 32), 0x6565719e70a57ae7ull },
        { Performance::everythingOn, 96000.0f, { 512 }, seconds (96000.0f, 512), 0xb0b7a5bf3885fc4dull },
        { Performance::everythingOn, 96000.0f, varying, 200, 0xabd7138ab3705b34ull },
        { Performance::automation, 44100.0f, { 256 }, fourRounds, 0xa428c69a86fcff27ull },
        { Performance::automation, 96000.0f, varying, fourRounds, 0xd2e4cc64aa214047ull },
    };

    std::string table;
    bool allMatch = true;
    for (const auto& c : cases)
    {
        const auto hash = renderHash (c);
        table += hex (hash) + "\n";
        if (hash != c.expectedHash)
        {
            allMatch = false;
            ADD_FAILURE() << kesmar_patches::nameOf (c.performance) << " at " << c.sampleRate << " Hz, blocks of "
                          << c.blockSizes.front() << (c.blockSizes.size() > 1 ? " and more" : "") << ": hash "
                          << hex (hash) << ", expected " << hex (c.expectedHash);
        }
    }
    if (! allMatch)
        std::cout << "Hashes of this build, in the order of the cases:\n" << table;
}
