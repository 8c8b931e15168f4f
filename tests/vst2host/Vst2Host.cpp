/*
 * Implements the bare host. Plugin opens the library, checks the effect's magic, stores itself in
 * the effect's user field and sends opOpen. start and stop bracket processing with opMainsChanged.
 * render cuts a span into blocks written straight into a Stereo's vectors. EventList lays its
 * events out in the word layout opProcessEvents expects, and hostCallback counts the events the
 * plug-in sends back.
 */
#include "Vst2Host.h"

#include <dlfcn.h>

#include <algorithm>
#include <cmath>

namespace vst2host
{
// Events live in deques because emplace_back there never moves earlier elements, so the pointers
// kept in order stay valid as more are added.
void EventList::addMidi (int deltaFrames, unsigned char status, unsigned char data1, unsigned char data2)
{
    vst2abi::MidiEvent e {};
    e.type = vst2abi::midiType;
    e.byteSize = sizeof (e);
    e.deltaFrames = deltaFrames;
    e.midiData[0] = (char) status;
    e.midiData[1] = (char) data1;
    e.midiData[2] = (char) data2;
    order.push_back (reinterpret_cast<vst2abi::Event*> (&midi.emplace_back (e)));
}

void EventList::addSysex (int deltaFrames, const char* dump, int dumpBytes)
{
    vst2abi::SysexEvent e {};
    e.type = vst2abi::sysexType;
    e.byteSize = sizeof (e);
    e.deltaFrames = deltaFrames;
    e.dumpBytes = dumpBytes;
    // The ABI field is a non-const char*; only the pointer is stored, so the caller keeps the
    // bytes alive until the list is sent.
    e.dump = const_cast<char*> (dump);
    order.push_back (reinterpret_cast<vst2abi::Event*> (&sysex.emplace_back (e)));
}

// All three are cleared together so order never points into removed deque elements.
void EventList::clear()
{
    midi.clear();
    sysex.clear();
    order.clear();
}

// Builds the list in a vector of words: the count, a reserved word, then the pointers at byte
// offset 16. It keeps at least two pointer slots to match the declared events[2]; for example, 0
// events give 4 words and 5 events give 7. The returned pointer stays valid only until the next
// get.
vst2abi::Events* EventList::get()
{
    // The count and a reserved word, then the pointers.
    list.assign (2 + std::max<std::size_t> (order.size(), 2), 0);
    list[0] = (std::intptr_t) order.size();
    for (std::size_t i = 0; i < order.size(); ++i)
        list[2 + i] = reinterpret_cast<std::intptr_t> (order[i]);
    auto* events = reinterpret_cast<vst2abi::Events*> (list.data());
    events->numEvents = (std::int32_t) order.size();
    return events;
}

float Stereo::peak() const { return peakFrom (0); }

float Stereo::peakFrom (std::size_t from) const
{
    float peak = 0.0f;
    for (const auto* channel : { &left, &right })
        for (std::size_t i = from; i < channel->size(); ++i)
            peak = std::max (peak, std::abs ((*channel)[i]));
    return peak;
}

float Stereo::largestStep (std::size_t from, std::size_t to) const
{
    float step = 0.0f;
    for (const auto* channel : { &left, &right })
        for (std::size_t i = std::max<std::size_t> (from, 1); i < std::min (to, channel->size()); ++i)
            step = std::max (step, std::abs ((*channel)[i] - (*channel)[i - 1]));
    return step;
}

bool Stereo::finite() const
{
    for (const auto* channel : { &left, &right })
        for (const float x : *channel)
            if (! std::isfinite (x))
                return false;
    return true;
}

Plugin::Plugin (const std::string& path)
{
    // Never unloaded: a plug-in library may keep threads of its own until the process ends.
    library = dlopen (path.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
    if (library == nullptr)
        return;
    auto entry = reinterpret_cast<vst2abi::EntryPoint> (dlsym (library, "VSTPluginMain"));
    if (entry == nullptr)
        return;
    auto* created = entry (&hostCallback);
    if (created == nullptr || created->magic != vst2abi::effectMagic)
        return;
    effect = created;
    // Lets the static hostCallback find this Plugin.
    effect->user = this;
    dispatch (vst2abi::opOpen);
}

Plugin::~Plugin()
{
    if (effect == nullptr)
        return;
    // Suspends before closing if the plug-in is still resumed.
    stop();
    dispatch (vst2abi::opClose);
}

std::intptr_t Plugin::dispatch (std::int32_t opcode, std::int32_t index, std::intptr_t value, void* ptr, float opt)
{
    // Needs a loaded effect; callers check loaded() first.
    return effect->dispatcher (effect, opcode, index, value, ptr, opt);
}

void Plugin::start (float rate, int blockSize)
{
    // Suspends first, so the rate and block size change only while the plug-in is stopped. The
    // rate travels in opt, the block size in value.
    stop();
    dispatch (vst2abi::opSetSampleRate, 0, 0, nullptr, rate);
    dispatch (vst2abi::opSetBlockSize, 0, blockSize);
    dispatch (vst2abi::opMainsChanged, 0, 1);
    running = true;
}

void Plugin::stop()
{
    // Sends a suspend only after a resume, so a repeated stop sends nothing.
    if (running)
        dispatch (vst2abi::opMainsChanged, 0, 0);
    running = false;
}

void Plugin::process (float* left, float* right, int frames)
{
    float* outputs[] { left, right };
    effect->processReplacing (effect, nullptr, outputs, frames);
}

void Plugin::render (Stereo& out, int frames, int blockSize, EventList* first)
{
    const auto start = out.left.size();
    out.left.resize (start + (std::size_t) frames);
    out.right.resize (start + (std::size_t) frames);
    // blockSize must be above zero. For 1000 frames in blocks of 512, the blocks are 512 and 488.
    // With 0 frames nothing is processed and first is not sent.
    for (int done = 0; done < frames; done += blockSize)
    {
        if (done == 0 && first != nullptr)
            sendEvents (*first);
        process (out.left.data() + start + done, out.right.data() + start + done, std::min (blockSize, frames - done));
    }
}

void Plugin::noteOn (int note, int deltaFrames)
{
    EventList events;
    events.addMidi (deltaFrames, 0x90, (unsigned char) note, 100);
    sendEvents (events);
}

void Plugin::noteOff (int note, int deltaFrames)
{
    EventList events;
    events.addMidi (deltaFrames, 0x80, (unsigned char) note, 0);
    sendEvents (events);
}

std::string Plugin::chunk()
{
    void* data = nullptr;
    // The plug-in sets data to its own buffer and returns the size; the bytes are copied out. A
    // size of zero or a null pointer gives an empty string.
    const auto size = dispatch (vst2abi::opGetChunk, 0, 0, &data);
    return size > 0 && data != nullptr ? std::string (static_cast<const char*> (data), (std::size_t) size)
                                       : std::string();
}

std::intptr_t Plugin::hostCallback (vst2abi::Effect* effect, std::int32_t opcode, std::int32_t, std::intptr_t,
                                    void* ptr, float)
{
    if (opcode == vst2abi::hostVersion)
        return 2400;
    // Counts only once user holds the Plugin; every other opcode, and the version query's 2400
    // aside, answers 0.
    if (opcode == vst2abi::hostProcessEvents && effect != nullptr && effect->user != nullptr && ptr != nullptr)
        static_cast<Plugin*> (effect->user)->eventsReceived += static_cast<vst2abi::Events*> (ptr)->numEvents;
    return 0;
}
} // namespace vst2host
