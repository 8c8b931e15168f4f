#pragma once

// A bare VST 2 host: loads the built plug-in's library, calls its entry point and dispatcher and
// hands it audio and events as a host written without any framework does.
#include "Vst2Abi.h"

#include <atomic>
#include <deque>
#include <string>
#include <vector>

namespace vst2host
{
/** Events for one opProcessEvents call, kept at fixed places: handing them over allocates nothing. */
class EventList
{
public:
    void addMidi (int deltaFrames, unsigned char status, unsigned char data1, unsigned char data2);
    /** The dump as given, a null pointer too; the bytes are not copied. */
    void addSysex (int deltaFrames, const char* dump, int dumpBytes);
    void clear();
    int size() const noexcept { return (int) order.size(); }

    vst2abi::Events* get();

private:
    std::deque<vst2abi::MidiEvent> midi;
    std::deque<vst2abi::SysexEvent> sysex;
    std::vector<vst2abi::Event*> order;
    std::vector<std::intptr_t> list;
};

/** Stereo audio as the plug-in wrote it. */
struct Stereo
{
    std::vector<float> left, right;

    float peak() const;
    /** The largest step between neighbouring samples of either channel, from sample `from` on. */
    float largestStep (std::size_t from = 0, std::size_t to = SIZE_MAX) const;
    bool finite() const;
    /** The peak of the samples from `from` on. */
    float peakFrom (std::size_t from) const;
};

class Plugin
{
public:
    explicit Plugin (const std::string& path);
    ~Plugin();

    bool loaded() const noexcept { return effect != nullptr; }
    vst2abi::Effect& get() noexcept { return *effect; }

    std::intptr_t dispatch (std::int32_t opcode, std::int32_t index = 0, std::intptr_t value = 0, void* ptr = nullptr,
                            float opt = 0.0f);

    /** Sets rate and announced block size, then resumes. */
    void start (float rate, int blockSize);
    void stop();

    void setBypass (bool on) { dispatch (vst2abi::opSetBypass, 0, on ? 1 : 0); }
    void sendEvents (EventList& events) { dispatch (vst2abi::opProcessEvents, 0, 0, events.get()); }
    void process (float* left, float* right, int frames);

    /** Renders `frames` samples in blocks of `blockSize`, appended to `out`; `first` goes with
        the first block. */
    void render (Stereo& out, int frames, int blockSize, EventList* first = nullptr);

    void noteOn (int note, int deltaFrames = 0);
    void noteOff (int note, int deltaFrames = 0);

    /** The plug-in's state, as a host saves it in a project. */
    std::string chunk();

    /** Events the plug-in has sent to the host since it was loaded. */
    std::atomic<int> eventsReceived { 0 };

private:
    static std::intptr_t hostCallback (vst2abi::Effect*, std::int32_t, std::int32_t, std::intptr_t, void*, float);

    void* library = nullptr;
    vst2abi::Effect* effect = nullptr;
    bool running = false;
};
} // namespace vst2host
