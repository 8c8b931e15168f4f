#pragma once

// A VST3 host on Steinberg's interface headers alone, as hosts outside JUCE are written: it opens
// the built plug-in's library, takes its factory, makes the component, its audio processor and
// its edit controller, and calls them as a host does. No JUCE code is involved on this side.
#include <pluginterfaces/base/ibstream.h>
#include <pluginterfaces/base/ipluginbase.h>
#include <pluginterfaces/vst/ivstaudioprocessor.h>
#include <pluginterfaces/vst/ivstcomponent.h>
#include <pluginterfaces/vst/ivsteditcontroller.h>
#include <pluginterfaces/vst/ivstevents.h>
#include <pluginterfaces/vst/ivstmessage.h>
#include <pluginterfaces/vst/ivstparameterchanges.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace bare_vst3
{
/** A host's object handed to the plug-in: it answers only its own interfaces, and the host owns
    it (reference counts are not kept). */
template <typename... Interfaces>
struct HostOwned : Interfaces...
{
    Steinberg::tresult PLUGIN_API queryInterface (const Steinberg::TUID iid, void** object) override
    {
        *object = nullptr;
        ((Steinberg::FUnknownPrivate::iidEqual (iid, Interfaces::iid) ? (*object = static_cast<Interfaces*> (this))
                                                                      : nullptr),
         ...);
        return *object != nullptr ? Steinberg::kResultOk : Steinberg::kNoInterface;
    }
    Steinberg::uint32 PLUGIN_API addRef() override { return 1; }
    Steinberg::uint32 PLUGIN_API release() override { return 1; }
};

/** The events of one process call, in order. */
class EventList final : public HostOwned<Steinberg::Vst::IEventList>
{
public:
    EventList() = default;
    explicit EventList (std::vector<Steinberg::Vst::Event> list) : events (std::move (list)) {}

    static Steinberg::Vst::Event noteOn (int pitch, float velocity, int sampleOffset);
    static Steinberg::Vst::Event noteOff (int pitch, int sampleOffset);

    Steinberg::int32 PLUGIN_API getEventCount() override { return (Steinberg::int32) events.size(); }
    Steinberg::tresult PLUGIN_API getEvent (Steinberg::int32 index, Steinberg::Vst::Event& e) override;
    Steinberg::tresult PLUGIN_API addEvent (Steinberg::Vst::Event& e) override;

    std::vector<Steinberg::Vst::Event> events;
};

/** The parameter changes of one process call: for each parameter, its points (offset, value). */
class ParameterChanges final : public HostOwned<Steinberg::Vst::IParameterChanges>
{
public:
    void add (Steinberg::Vst::ParamID id, int sampleOffset, double value);

    Steinberg::int32 PLUGIN_API getParameterCount() override { return (Steinberg::int32) queues.size(); }
    Steinberg::Vst::IParamValueQueue* PLUGIN_API getParameterData (Steinberg::int32 index) override;
    Steinberg::Vst::IParamValueQueue* PLUGIN_API addParameterData (const Steinberg::Vst::ParamID&,
                                                                   Steinberg::int32&) override;

private:
    struct Queue final : HostOwned<Steinberg::Vst::IParamValueQueue>
    {
        Steinberg::Vst::ParamID id = 0;
        std::vector<std::pair<int, double>> points;

        Steinberg::Vst::ParamID PLUGIN_API getParameterId() override { return id; }
        Steinberg::int32 PLUGIN_API getPointCount() override { return (Steinberg::int32) points.size(); }
        Steinberg::tresult PLUGIN_API getPoint (Steinberg::int32 index, Steinberg::int32& offset,
                                                Steinberg::Vst::ParamValue& value) override;
        Steinberg::tresult PLUGIN_API addPoint (Steinberg::int32, Steinberg::Vst::ParamValue,
                                                Steinberg::int32&) override
        {
            return Steinberg::kResultFalse;
        }
    };
    std::vector<std::unique_ptr<Queue>> queues;
};

/** A stream in memory, for a component's state. */
class MemoryStream final : public HostOwned<Steinberg::IBStream>
{
public:
    Steinberg::tresult PLUGIN_API read (void* buffer, Steinberg::int32 numBytes,
                                        Steinberg::int32* numBytesRead) override;
    Steinberg::tresult PLUGIN_API write (void* buffer, Steinberg::int32 numBytes,
                                         Steinberg::int32* numBytesWritten) override;
    Steinberg::tresult PLUGIN_API seek (Steinberg::int64 pos, Steinberg::int32 mode, Steinberg::int64* result) override;
    Steinberg::tresult PLUGIN_API tell (Steinberg::int64* pos) override;

    std::vector<char> bytes;
    Steinberg::int64 position = 0;
};

/** Two channels of float audio. */
struct Audio
{
    std::vector<float> left, right;

    int size() const { return (int) left.size(); }
    float peak (int start = 0, int length = -1) const;
    /** The first sample from which either channel is not zero; -1 for silence. */
    int firstNonZero() const;
    /** The largest sample-to-sample step of either channel within [start, start + length). */
    float largestStep (int start, int length) const;
};

/** One instance of the plug-in: its component, audio processor and edit controller, connected to
    each other. */
class Instance
{
public:
    /** Opens the library (once per process) and makes an instance; valid() tells whether it
        worked. With initialise false the component is made and nothing else is called. */
    explicit Instance (const std::string& libraryPath, bool initialise = true);
    ~Instance();
    Instance (const Instance&) = delete;
    Instance& operator= (const Instance&) = delete;

    bool valid() const { return component != nullptr && processor != nullptr; }
    const std::string& error() const { return failure; }

    /** setupProcessing with 32-bit samples, real time. */
    Steinberg::tresult setup (double sampleRate, int maxBlock);
    Steinberg::tresult activate (bool active);

    /** One process call of numSamples with the output bus; it writes into out from position at. */
    Steinberg::tresult process (Audio& out, int at, int numSamples, EventList* events = nullptr,
                                ParameterChanges* changes = nullptr);
    /** One process call of numSamples with no buses at all. */
    Steinberg::tresult processWithoutBuses (int numSamples, EventList* events = nullptr);

    /** The controller's parameter whose info has this title, or the bypass with "bypass"; the
        ID, or -1 when there is none. */
    long long parameterId (const std::u16string& title) const;

    std::vector<char> getState();
    Steinberg::tresult setState (const std::vector<char>& state);
    Steinberg::uint32 latency() { return processor->getLatencySamples(); }

private:
    std::string failure;
    Steinberg::IPluginFactory* factory = nullptr;
    Steinberg::Vst::IComponent* component = nullptr;
    Steinberg::Vst::IAudioProcessor* processor = nullptr;
    Steinberg::Vst::IEditController* controller = nullptr;
    Steinberg::Vst::IConnectionPoint* componentPoint = nullptr;
    Steinberg::Vst::IConnectionPoint* controllerPoint = nullptr;
    bool initialised = false;
};

/** Two channels of numSamples zeros. */
Audio silence (int numSamples);
} // namespace bare_vst3
