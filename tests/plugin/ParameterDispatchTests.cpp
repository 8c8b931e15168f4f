// How parameter changes travel to the engine: conversions, routes, order and the hand-over
// from other threads to the rendering thread.
#include "KesmarAudioProcessor.h"
#include "MessagePump.h"
#include "ParameterDispatch.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace
{
// Records every engine operation it receives, with its value.
struct RecordingEngine
{
    struct Call
    {
        std::string setter;
        float value;
    };
    std::vector<Call> calls;

#define RECORDING_SETTER(name) \
    void name (float v) noexcept { calls.push_back ({ #name, v }); }

    RECORDING_SETTER (setVco1Coarse) RECORDING_SETTER (setVco1Fine) RECORDING_SETTER (setVco1ModDepth)
    RECORDING_SETTER (setVco1PulseWidth) RECORDING_SETTER (setVco1ModSource) RECORDING_SETTER (setVco1Level)
    RECORDING_SETTER (setVco2Coarse) RECORDING_SETTER (setVco2Fine) RECORDING_SETTER (setVco2ModDepth)
    RECORDING_SETTER (setVco2PulseWidth) RECORDING_SETTER (setVco2ModSource) RECORDING_SETTER (setVco2Level)
    RECORDING_SETTER (setOscSync) RECORDING_SETTER (setSubOscWaveform) RECORDING_SETTER (setSubLevel)
    RECORDING_SETTER (setTranspose) RECORDING_SETTER (setBendRange)
    RECORDING_SETTER (setVcfCutoff) RECORDING_SETTER (setVcfResonance) RECORDING_SETTER (setVcfModDepth)
    RECORDING_SETTER (setVcfLpHp) RECORDING_SETTER (setVcfModSource) RECORDING_SETTER (setVcfBandpass)
    RECORDING_SETTER (setFilterTrack)
    RECORDING_SETTER (setEnv1Attack) RECORDING_SETTER (setEnv1Decay) RECORDING_SETTER (setEnv1Sustain)
    RECORDING_SETTER (setEnv1Velo) RECORDING_SETTER (setEnv2Attack) RECORDING_SETTER (setEnv2Decay)
    RECORDING_SETTER (setEnv2Sustain) RECORDING_SETTER (setEnv2Velo)
    RECORDING_SETTER (setLfoRate) RECORDING_SETTER (setLfoPhase) RECORDING_SETTER (setLfoReset)
    RECORDING_SETTER (setRetrigger) RECORDING_SETTER (setNotePriority) RECORDING_SETTER (setPortamentoOn)
    RECORDING_SETTER (setPortamentoTime)
    RECORDING_SETTER (setDelayOn) RECORDING_SETTER (setDelayTime) RECORDING_SETTER (setDelayMod)
    RECORDING_SETTER (setDelayModSource) RECORDING_SETTER (setDelayFeedback) RECORDING_SETTER (setDelayHighpass)
    RECORDING_SETTER (setDelayLowpass) RECORDING_SETTER (setDelayMix) RECORDING_SETTER (setDelaySync)
    RECORDING_SETTER (setDrive) RECORDING_SETTER (setLimiterOn) RECORDING_SETTER (setMasterVolume)
    RECORDING_SETTER (setPan) RECORDING_SETTER (setDelayPan)
    RECORDING_SETTER (setMidiModSource1) RECORDING_SETTER (setMidiModSource2) RECORDING_SETTER (setMidiModTarget1)
    RECORDING_SETTER (setMidiModTarget2) RECORDING_SETTER (setMidiModDepth1) RECORDING_SETTER (setMidiModDepth2)
    RECORDING_SETTER (setCc1Number) RECORDING_SETTER (setCc2Number)
#undef RECORDING_SETTER
};

int indexOf (const std::string& id)
{
    for (int i = 0; i < Param::count; ++i)
        if (id == parameterRows[(size_t) i].id)
            return i;
    ADD_FAILURE() << "no parameter " << id;
    return -1;
}

// The dispatch as published: parameter ID and the engine operation it reaches, in the order
// in which the IDs are compared (and changes applied).
const std::vector<std::pair<std::string, std::string>> publishedRoutes {
    { "vco1_coarse", "setVco1Coarse" },       { "vco1_fine", "setVco1Fine" },
    { "vco1_modDep", "setVco1ModDepth" },     { "vco1_pw", "setVco1PulseWidth" },
    { "vco1_modSource", "setVco1ModSource" }, { "vcf_vco1", "setVco1Level" },
    { "osc_sync", "setOscSync" },             { "vco2_coarse", "setVco2Coarse" },
    { "vco2_fine", "setVco2Fine" },           { "vco2_modDep", "setVco2ModDepth" },
    { "vco2_pw", "setVco2PulseWidth" },       { "vco2_modSource", "setVco2ModSource" },
    { "vcf_vco2", "setVco2Level" },           { "subosc_waveform", "setSubOscWaveform" },
    { "vcf_sub", "setSubLevel" },             { "vcf_cf", "setVcfCutoff" },
    { "vcf_reso", "setVcfResonance" },        { "vcf_mod", "setVcfModDepth" },
    { "vcf_lphp", "setVcfLpHp" },             { "vcf_modSource", "setVcfModSource" },
    { "vcf_bpSwitch", "setVcfBandpass" },     { "env1_atk", "setEnv1Attack" },
    { "env1_dec", "setEnv1Decay" },           { "env1_sus", "setEnv1Sustain" },
    { "env1_velo", "setEnv1Velo" },           { "env2_atk", "setEnv2Attack" },
    { "env2_dec", "setEnv2Decay" },           { "env2_sus", "setEnv2Sustain" },
    { "env2_velo", "setEnv2Velo" },           { "lfo_rate", "setLfoRate" },
    { "lfo_phase", "setLfoPhase" },           { "delay_time", "setDelayTime" },
    { "delay_mod", "setDelayMod" },           { "delay_fb", "setDelayFeedback" },
    { "delay_hp", "setDelayHighpass" },       { "delay_lp", "setDelayLowpass" },
    { "delay_mix", "setDelayMix" },           { "delay_sync", "setDelaySync" },
    { "delay_onoff", "setDelayOn" },          { "delay_modSource", "setDelayModSource" },
    { "delay_pan", "setDelayPan" },           { "out_pan", "setPan" },
    { "out_drive", "setDrive" },              { "out_vol", "setMasterVolume" },
    { "out_limiter", "setLimiterOn" },        { "bendrange", "setBendRange" },
    { "notepriority", "setNotePriority" },    { "cmode_reTrig", "setRetrigger" },
    { "cmode_filtTrk", "setFilterTrack" },    { "cmode_lfoReset", "setLfoReset" },
    { "midiMod_source1", "setMidiModSource1" }, { "midiMod_source2", "setMidiModSource2" },
    { "midiMod_target1", "setMidiModTarget1" }, { "midiMod_target2", "setMidiModTarget2" },
    { "cc1_menu", "setCc1Number" },           { "cc2_menu", "setCc2Number" },
    { "midiMod_dep1", "setMidiModDepth1" },   { "midiMod_dep2", "setMidiModDepth2" },
    { "transp", "setTranspose" },             { "porta_onoff", "setPortamentoOn" },
    { "porta_time", "setPortamentoTime" },
};

TEST (ParameterDispatch, ConvertsPlainValuesAsTheEngineExpects)
{
    struct Case { const char* id; float plain; float engine; };
    const Case cases[] {
        { "subosc_waveform", 1.0f, 0.0f },  // square
        { "subosc_waveform", 0.0f, 1.0f },  // triangle
        { "subosc_waveform", 0.25f, 0.75f },
        { "notepriority", 0.0f, 0.0f },     // latest
        { "notepriority", 1.0f, 0.5f },     // highest
        { "notepriority", 2.0f, 1.0f },     // lowest
        { "notepriority", 0.5f, 0.5f },     // also highest
        { "notepriority", 1.5f, 1.5f },     // unchanged: latest
        { "transp", 0.0f, 0.0f },
        { "transp", 1.0f, 0.25f },
        { "transp", 2.0f, 0.5f },
        { "transp", 3.0f, 0.75f },
        { "transp", 4.0f, 1.0f },
        { "transp", 3.5f, 1.0f },           // not a step: +24 semitones
        { "transp", 0.5f, 1.0f },
        { "midiMod_source1", 4.99f, 4.0f },
        { "midiMod_source2", 5.0f, 5.0f },
        { "midiMod_source2", 0.7f, 0.0f },
        { "cc1_menu", 63.7f, 63.0f },
        { "cc2_menu", 127.0f, 127.0f },
        { "midiMod_target1", 6.0f, 6.0f / 7.0f },
        { "midiMod_target2", 3.5f, 0.5f },
        { "midiMod_target2", 0.0f, 0.0f },
        { "bendrange", 4.4f, 4.4f },        // the engine adds the 1 semitone itself
        { "vcf_cf", 0.3f, 0.3f },
        { "out_limiter", 1.0f, 1.0f },
    };

    for (const auto& c : cases)
        EXPECT_EQ (ParameterDispatch::toEngineValue (indexOf (c.id), c.plain), c.engine) << c.id << " " << c.plain;
}

TEST (ParameterDispatch, EveryParameterReachesItsOwnEngineOperationOnce)
{
    std::set<std::string> reached;

    for (int i = 0; i < Param::count; ++i)
    {
        const std::string id = parameterRows[(size_t) i].id;
        const float plain = 0.375f * parameterRows[(size_t) i].end;

        ParameterDispatch dispatch;
        RecordingEngine engine;
        dispatch.record (i, plain);
        dispatch.applyTo (engine);

        std::string expectedSetter;
        for (const auto& [routeId, setter] : publishedRoutes)
            if (routeId == id)
                expectedSetter = setter;

        if (expectedSetter.empty())
        {
            EXPECT_TRUE (engine.calls.empty()) << id << " steers randomize only";
            continue;
        }

        ASSERT_EQ (engine.calls.size(), 1u) << id;
        EXPECT_EQ (engine.calls[0].setter, expectedSetter) << id;
        EXPECT_EQ (engine.calls[0].value, ParameterDispatch::toEngineValue (i, plain)) << id;
        reached.insert (engine.calls[0].setter);
    }

    EXPECT_EQ (reached.size(), publishedRoutes.size());
}

TEST (ParameterDispatch, AppliesKeptChangesInTheFixedOrderOnceEach)
{
    ParameterDispatch dispatch;
    for (int i = Param::count - 1; i >= 0; --i)
        dispatch.record (i, 0.1f);

    dispatch.record (Param::outVol, 0.2f); // the latest value of a parameter wins

    RecordingEngine engine;
    dispatch.applyTo (engine);

    ASSERT_EQ (engine.calls.size(), publishedRoutes.size());
    for (size_t k = 0; k < publishedRoutes.size(); ++k)
        EXPECT_EQ (engine.calls[k].setter, publishedRoutes[k].second) << "position " << k;

    EXPECT_EQ (engine.calls[43].setter, "setMasterVolume");
    EXPECT_EQ (engine.calls[43].value, 0.2f);

    engine.calls.clear();
    dispatch.applyTo (engine);
    EXPECT_TRUE (engine.calls.empty()) << "applied changes are forgotten";
}

TEST (ParameterDispatch, IgnoresValuesThatAreNotFinite)
{
    ParameterDispatch dispatch;
    dispatch.record (Param::vcfCf, 0.25f);
    dispatch.record (Param::vcfCf, std::nanf (""));
    dispatch.record (Param::vcfReso, INFINITY);
    dispatch.record (-1, 0.5f);
    dispatch.record (Param::count, 0.5f);

    RecordingEngine engine;
    dispatch.applyTo (engine);
    ASSERT_EQ (engine.calls.size(), 1u);
    EXPECT_EQ (engine.calls[0].setter, "setVcfCutoff");
    EXPECT_EQ (engine.calls[0].value, 0.25f);
}

struct ProcessorDispatchTest : ::testing::Test
{
    juce::ScopedJuceInitialiser_GUI juce;
    KesmarAudioProcessor processor;

    void renderBlock (int numSamples = 64)
    {
        juce::AudioBuffer<float> buffer (2, numSamples);
        juce::MidiBuffer midi;
        processor.processBlock (buffer, midi);
    }
};

TEST_F (ProcessorDispatchTest, ChangesReachTheEngineAtTheStartOfTheNextBlock)
{
    const auto lfoIncrement = [this] { return processor.getEngine().getVoice().getLfo().getIncrement(); };
    const float defaultRateIncrement = lfoIncrement();

    processor.setPlayConfigDetails (0, 2, 44100.0, 64);
    processor.prepareToPlay (44100.0, 64);

    processor.setParameterValue (Param::outLimiter, 0.0f);
    processor.setParameterValue (Param::cc1Menu, 63.7f / 127.0f);
    processor.setParameterValue (Param::cc2Menu, 1.0f);
    processor.setParameterValue (Param::lfoRate, 1.0f);
    EXPECT_TRUE (processor.getEngine().isLimiterOn()) << "nothing is applied between blocks";
    EXPECT_EQ (lfoIncrement(), defaultRateIncrement);
    EXPECT_EQ (processor.getEngine().getCc1Number(), 0);

    renderBlock();
    EXPECT_FALSE (processor.getEngine().isLimiterOn());
    EXPECT_EQ (processor.getEngine().getCc1Number(), 63);
    EXPECT_EQ (processor.getEngine().getCc2Number(), 127);
    EXPECT_GT (lfoIncrement(), defaultRateIncrement);

    // A change of a randomize switch has no engine operation; a host's NaN is not applied.
    processor.setParameterValue (Param::rndOnOffDelay, 0.0f);
    processor.getParameters()[Param::cc1Menu]->setValue (std::nanf (""));
    renderBlock();
    EXPECT_EQ (processor.getEngine().getCc1Number(), 63);
}

// The host hears the limiter's look-ahead (10 ms) as latency, on the message thread, while the
// limiter is on.
TEST_F (ProcessorDispatchTest, ReportsTheLimitersLatencyFromTheMessageThread)
{
    struct LatencyListener final : juce::AudioProcessorListener
    {
        std::vector<bool> onMessageThread;
        void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override {}
        void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails& details) override
        {
            if (details.latencyChanged)
                onMessageThread.push_back (juce::MessageManager::existsAndIsCurrentThread());
        }
    } listener;

    EXPECT_EQ (processor.getLatencySamples(), 441);
    processor.addListener (&listener);
    processor.setPlayConfigDetails (0, 2, 44100.0, 64);
    processor.prepareToPlay (44100.0, 64);

    for (const float limiter : { 0.0f, 1.0f })
    {
        processor.setParameterValue (Param::outLimiter, limiter);
        std::thread ([this] { renderBlock(); }).join();
        pumpMessages (200);
        EXPECT_EQ (processor.getLatencySamples(), limiter > 0.0f ? 441 : 0);
    }
    EXPECT_EQ (listener.onMessageThread, (std::vector<bool> { true, true }));

    processor.prepareToPlay (96000.0, 64); // the look-ahead follows the rate
    EXPECT_EQ (processor.getLatencySamples(), 960);
    processor.removeListener (&listener);
}

// Another thread changes every parameter while blocks render; run under ThreadSanitizer
// (-DKESMAR_SANITIZE=thread) this shows that only the rendering thread touches the engine.
TEST_F (ProcessorDispatchTest, ChangesFromAnotherThreadWhileBlocksRender)
{
    processor.setPlayConfigDetails (0, 2, 44100.0, 128);
    processor.prepareToPlay (44100.0, 128);

    std::atomic<bool> rendering { true };
    std::atomic<bool> allFinite { true };
    std::thread audio ([&] {
        juce::AudioBuffer<float> buffer (2, 128);
        juce::MidiBuffer midi;
        for (int block = 0; rendering.load(); ++block)
        {
            midi.clear();
            if (block % 8 == 0)
                midi.addEvent (juce::MidiMessage::noteOn (1, 48 + block % 24, (juce::uint8) 100), 3);
            if (block % 8 == 5)
                midi.addEvent (juce::MidiMessage::allNotesOff (1), 0);
            processor.processBlock (buffer, midi);
            for (int c = 0; c < 2; ++c)
                for (int s = 0; s < 128; ++s)
                    if (! std::isfinite (buffer.getSample (c, s)))
                        allFinite = false;
        }
    });

    juce::Random random (7);
    std::array<float, Param::count> last {};
    for (int round = 0; round < 200; ++round)
    {
        for (int i = 0; i < Param::count; ++i)
        {
            last[(size_t) i] = random.nextFloat();
            processor.setParameterValue (i, last[(size_t) i]);
        }
        if (round % 50 == 0)
            processor.randomizeOrReset (round % 100 == 0);
    }
    for (int i = 0; i < Param::count; ++i)
        processor.setParameterValue (i, last[(size_t) i]);

    rendering = false;
    audio.join();
    EXPECT_TRUE (allFinite.load());

    // The last value of every parameter is in force after the next block: none was lost.
    renderBlock (128);
    const float cc1 = processor.getValueTreeState().getRawParameterValue ("cc1_menu")->load();
    EXPECT_EQ (processor.getEngine().getCc1Number(), (int) std::trunc (cc1));
    EXPECT_EQ (processor.getEngine().isLimiterOn(), last[Param::outLimiter] > 0.0f);
}
} // namespace
