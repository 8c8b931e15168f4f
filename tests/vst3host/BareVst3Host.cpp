/*
 * Implements the host-side objects of a bare VST3 host: an event list, per-parameter change
 * queues, a byte stream in memory, stereo audio helpers, and Instance, which opens the plug-in
 * library, makes its first audio-effect component, queries its audio processor and, when asked,
 * initialises it and makes and connects its edit controller. A caller makes an Instance, checks
 * valid(), then calls setup, activate(true) and process block by block. getState and setState pass
 * the component's bytes through a MemoryStream. The destructor disconnects and releases the
 * connection points first, then the controller, the processor and the component.
 */
#include "BareVst3Host.h"

#include <dlfcn.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace bare_vst3
{
using namespace Steinberg;

Vst::Event EventList::noteOn (int pitch, float velocity, int sampleOffset)
{
    Vst::Event e {};
    e.type = Vst::Event::kNoteOnEvent;
    e.sampleOffset = sampleOffset;
    e.noteOn.pitch = (int16) pitch;
    e.noteOn.velocity = velocity;
    // -1 is VST3's value for no note ID; noteOff uses the same, so the plug-in has only the pitch
    // to pair the two events.
    e.noteOn.noteId = -1;
    return e;
}

Vst::Event EventList::noteOff (int pitch, int sampleOffset)
{
    Vst::Event e {};
    e.type = Vst::Event::kNoteOffEvent;
    e.sampleOffset = sampleOffset;
    e.noteOff.pitch = (int16) pitch;
    e.noteOff.noteId = -1;
    return e;
}

tresult PLUGIN_API EventList::getEvent (int32 index, Vst::Event& e)
{
    // An index outside [0, count) is refused and leaves e unchanged.
    if (index < 0 || index >= getEventCount())
        return kInvalidArgument;
    e = events[(size_t) index];
    return kResultOk;
}

tresult PLUGIN_API EventList::addEvent (Vst::Event& e)
{
    // Events are kept in the order they are added and are not sorted by sampleOffset.
    events.push_back (e);
    return kResultOk;
}

void ParameterChanges::add (Vst::ParamID id, int sampleOffset, double value)
{
    // There is one queue per parameter ID, found by linear search: add(5, 0, 0.1) then add(5, 256,
    // 0.9) gives one queue holding two points, in the order they were added.
    auto found = std::find_if (queues.begin(), queues.end(), [id] (const auto& queue) { return queue->id == id; });
    if (found == queues.end())
    {
        queues.push_back (std::make_unique<Queue>());
        queues.back()->id = id;
        // The iterator is taken again because push_back may have invalidated the old one.
        found = queues.end() - 1;
    }
    (*found)->points.emplace_back (sampleOffset, value);
}

Vst::IParamValueQueue* PLUGIN_API ParameterChanges::getParameterData (int32 index)
{
    // An out-of-range index gives nullptr rather than an error code.
    return index >= 0 && index < getParameterCount() ? queues[(size_t) index].get() : nullptr;
}

// Always returns nullptr, so the plug-in cannot add a queue to this object.
Vst::IParamValueQueue* PLUGIN_API ParameterChanges::addParameterData (const Vst::ParamID&, int32&) { return nullptr; }

tresult PLUGIN_API ParameterChanges::Queue::getPoint (int32 index, int32& offset, Vst::ParamValue& value)
{
    if (index < 0 || index >= getPointCount())
        return kInvalidArgument;
    offset = points[(size_t) index].first;
    value = points[(size_t) index].second;
    return kResultTrue;
}

tresult PLUGIN_API MemoryStream::read (void* buffer, int32 numBytes, int32* numBytesRead)
{
    // Reads are clamped to what lies after position, which is zero once a seek has gone past the
    // end; a negative request reads nothing. For example, with 10 bytes and position 8, asking for
    // 5 copies 2 and leaves position at 10.
    const auto available = std::max<int64> (0, (int64) bytes.size() - position);
    const auto count = (int32) std::min<int64> (std::max (0, numBytes), available);
    if (count > 0)
        std::memcpy (buffer, bytes.data() + position, (size_t) count);
    position += count;
    if (numBytesRead != nullptr)
        *numBytesRead = count;
    // A short read still returns kResultOk; only numBytesRead tells how much was read.
    return kResultOk;
}

tresult PLUGIN_API MemoryStream::write (void* buffer, int32 numBytes, int32* numBytesWritten)
{
    if (numBytes < 0)
        return kInvalidArgument;
    // Writing past the end grows the buffer, and resize fills any gap with zeros: with 4 bytes,
    // position 6 and 2 bytes written, the size becomes 8 and bytes 4 and 5 are zero.
    if ((int64) bytes.size() < position + numBytes)
        bytes.resize ((size_t) (position + numBytes));
    std::memcpy (bytes.data() + position, buffer, (size_t) numBytes);
    position += numBytes;
    if (numBytesWritten != nullptr)
        *numBytesWritten = numBytes;
    return kResultOk;
}

tresult PLUGIN_API MemoryStream::seek (int64 pos, int32 mode, int64* result)
{
    // kIBSeekSet counts from 0, kIBSeekCur from position, and any other mode from the end.
    const auto base = mode == kIBSeekSet ? 0 : mode == kIBSeekCur ? position : (int64) bytes.size();
    // A target below zero is refused and position is left as it was; a target beyond the end is
    // accepted.
    if (base + pos < 0)
        return kInvalidArgument;
    position = base + pos;
    if (result != nullptr)
        *result = position;
    return kResultOk;
}

tresult PLUGIN_API MemoryStream::tell (int64* pos)
{
    if (pos == nullptr)
        return kInvalidArgument;
    *pos = position;
    return kResultOk;
}

float Audio::peak (int start, int length) const
{
    // A negative length means up to the end, and start is clamped at 0.
    const int end = length < 0 ? size() : std::min (size(), start + length);
    float most = 0.0f;
    for (int i = std::max (0, start); i < end; ++i)
        most = std::max ({ most, std::abs (left[(size_t) i]), std::abs (right[(size_t) i]) });
    return most;
}

int Audio::firstNonZero() const
{
    // The comparison is exact, so even a denormal value counts as sound.
    for (int i = 0; i < size(); ++i)
        if (left[(size_t) i] != 0.0f || right[(size_t) i] != 0.0f)
            return i;
    return -1;
}

float Audio::largestStep (int start, int length) const
{
    float most = 0.0f;
    // Starts at sample 1 at the earliest, because each step needs the sample before it: start 0
    // with length 3 compares 1 with 0 and 2 with 1.
    for (int i = std::max (1, start); i < std::min (size(), start + length); ++i)
        for (const auto* channel : { &left, &right })
            most = std::max (most, std::abs ((*channel)[(size_t) i] - (*channel)[(size_t) i - 1]));
    return most;
}

Audio silence (int numSamples)
{
    return { std::vector<float> ((size_t) numSamples), std::vector<float> ((size_t) numSamples) };
}

namespace
{
/** The plug-in's factory; the library stays open for the rest of the process, as the plug-in's
    own threads may outlive any one instance. */
IPluginFactory* factoryOf (const std::string& libraryPath, std::string& failure)
{
    // RTLD_NOW resolves every symbol at open, so a library with a missing symbol fails here rather
    // than later in a call. There is no dlclose.
    void* library = dlopen (libraryPath.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr)
    {
        failure = dlerror();
        return nullptr;
    }
    using Entry = bool (*) (void*);
    using GetFactory = IPluginFactory* (*) ();
    auto entry = reinterpret_cast<Entry> (dlsym (library, "ModuleEntry"));
    auto getFactory = reinterpret_cast<GetFactory> (dlsym (library, "GetPluginFactory"));
    // ModuleEntry is called once per process, however many Instances are made; if it fails,
    // entered stays false and the next Instance tries again.
    static bool entered = false;
    if (entry == nullptr || getFactory == nullptr || (! entered && ! entry (library)))
    {
        failure = "no VST3 entry points";
        return nullptr;
    }
    entered = true;
    return getFactory();
}

template <typename Interface>
Interface* queried (FUnknown* object)
{
    void* result = nullptr;
    // A successful queryInterface hands back a counted reference, which the destructor releases.
    if (object == nullptr || object->queryInterface (Interface::iid, &result) != kResultOk)
        return nullptr;
    return static_cast<Interface*> (result);
}
} // namespace

Instance::Instance (const std::string& libraryPath, bool initialise)
{
    factory = factoryOf (libraryPath, failure);
    if (factory == nullptr)
        return;

    // The loop stops at the first class of the audio-effect category whose createInstance
    // succeeds; classes of any other category are skipped.
    for (int32 i = 0; i < factory->countClasses() && component == nullptr; ++i)
    {
        PClassInfo info;
        if (factory->getClassInfo (i, &info) != kResultOk || std::strcmp (info.category, kVstAudioEffectClass) != 0)
            continue;
        void* made = nullptr;
        if (factory->createInstance (info.cid, Vst::IComponent::iid, &made) == kResultOk)
            component = static_cast<Vst::IComponent*> (made);
    }
    if (component == nullptr)
    {
        failure = "no audio effect class";
        return;
    }
    // processor may stay null; valid() checks for this.
    processor = queried<Vst::IAudioProcessor> (component);
    if (! initialise)
        return;

    // No host context is passed to initialize.
    initialised = component->initialize (nullptr) == kResultOk;
    TUID controllerId;
    void* made = nullptr;
    if (component->getControllerClassId (controllerId) == kResultOk
        && factory->createInstance (controllerId, Vst::IEditController::iid, &made) == kResultOk)
    {
        controller = static_cast<Vst::IEditController*> (made);
        controller->initialize (nullptr);
        componentPoint = queried<Vst::IConnectionPoint> (component);
        controllerPoint = queried<Vst::IConnectionPoint> (controller);
        // The connection is made both ways, and only when both objects answer IConnectionPoint.
        if (componentPoint != nullptr && controllerPoint != nullptr)
        {
            componentPoint->connect (controllerPoint);
            controllerPoint->connect (componentPoint);
        }
    }
    // Only this text is set, so valid() can still be true when the controller did not start.
    if (! initialised || controller == nullptr)
        failure = "the component or its controller did not start";
}

Instance::~Instance()
{
    if (componentPoint != nullptr && controllerPoint != nullptr)
    {
        componentPoint->disconnect (controllerPoint);
        controllerPoint->disconnect (componentPoint);
    }
    for (auto* point : { componentPoint, controllerPoint })
        if (point != nullptr)
            point->release();
    if (controller != nullptr)
    {
        controller->terminate();
        controller->release();
    }
    if (processor != nullptr)
        processor->release();
    if (component != nullptr)
    {
        if (initialised)
            component->terminate();
        component->release();
    }
}

tresult Instance::setup (double sampleRate, int maxBlock)
{
    // The fields are in ProcessSetup's order: process mode, sample size, largest block, sample
    // rate.
    Vst::ProcessSetup setup { Vst::kRealtime, Vst::kSample32, maxBlock, sampleRate };
    return processor->setupProcessing (setup);
}

tresult Instance::activate (bool active)
{
    if (active)
    {
        // The event input and the audio output are switched on only when activating; deactivating
        // leaves them switched on.
        component->activateBus (Vst::kEvent, Vst::kInput, 0, true);
        component->activateBus (Vst::kAudio, Vst::kOutput, 0, true);
    }
    const auto result = component->setActive (active);
    // setProcessing's result is ignored; the result of setActive is returned.
    processor->setProcessing (active);
    return result;
}

tresult Instance::process (Audio& out, int at, int numSamples, EventList* events, ParameterChanges* changes)
{
    // The channels point into out at offset at, so out must hold at least at + numSamples samples
    // per channel.
    float* channels[] { out.left.data() + at, out.right.data() + at };
    Vst::AudioBusBuffers output;
    output.numChannels = 2;
    output.channelBuffers32 = channels;
    Vst::ProcessData data;
    data.processMode = Vst::kRealtime;
    data.symbolicSampleSize = Vst::kSample32;
    data.numSamples = numSamples;
    data.numOutputs = 1;
    data.outputs = &output;
    data.inputEvents = events;
    data.inputParameterChanges = changes;
    return processor->process (data);
}

tresult Instance::processWithoutBuses (int numSamples, EventList* events)
{
    // Outputs and inputs keep ProcessData's defaults, so the plug-in gets a call with no buses.
    Vst::ProcessData data;
    data.symbolicSampleSize = Vst::kSample32;
    data.numSamples = numSamples;
    data.inputEvents = events;
    return processor->process (data);
}

long long Instance::parameterId (const std::u16string& title) const
{
    if (controller == nullptr)
        return -1;
    for (int32 i = 0; i < controller->getParameterCount(); ++i)
    {
        Vst::ParameterInfo info {};
        if (controller->getParameterInfo (i, info) != kResultOk)
            continue;
        // "bypass" is matched by the kIsBypass flag, not by title; any other title is compared
        // with the info's UTF-16 title.
        if (title == u"bypass" ? (info.flags & Vst::ParameterInfo::kIsBypass) != 0
                               : std::u16string (reinterpret_cast<const char16_t*> (info.title)) == title)
            return info.id;
    }
    return -1;
}

std::vector<char> Instance::getState()
{
    MemoryStream stream;
    // A failure gives an empty vector, which cannot be told apart from an empty state.
    if (component->getState (&stream) != kResultOk)
        return {};
    return stream.bytes;
}

tresult Instance::setState (const std::vector<char>& state)
{
    MemoryStream stream;
    // The new stream's position is 0, so the component reads the state from its first byte.
    stream.bytes = state;
    return component->setState (&stream);
}
} // namespace bare_vst3
