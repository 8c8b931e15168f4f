#pragma once

// The binary interface of a VST 2 plug-in as a host sees it, declared here on its own so that
// this host shares nothing with the plug-in's build: a wrong value in either shows as a failure.
#include <cstddef>
#include <cstdint>

namespace vst2abi
{
struct Effect;

using HostCallback = std::intptr_t (*) (Effect*, std::int32_t opcode, std::int32_t index, std::intptr_t value,
                                        void* ptr, float opt);
using Dispatcher = std::intptr_t (*) (Effect*, std::int32_t opcode, std::int32_t index, std::intptr_t value, void* ptr,
                                      float opt);
using ProcessFloat = void (*) (Effect*, float** inputs, float** outputs, std::int32_t frames);
using ProcessDouble = void (*) (Effect*, double** inputs, double** outputs, std::int32_t frames);
using SetParameter = void (*) (Effect*, std::int32_t index, float value);
using GetParameter = float (*) (Effect*, std::int32_t index);
using EntryPoint = Effect* (*) (HostCallback);

inline constexpr std::int32_t effectMagic = 0x56737450; // 'VstP'

struct Effect
{
    std::int32_t magic;
    Dispatcher dispatcher;
    ProcessFloat oldProcess;
    SetParameter setParameter;
    GetParameter getParameter;
    std::int32_t numPrograms, numParams, numInputs, numOutputs, flags;
    std::intptr_t reserved1, reserved2;
    std::int32_t initialDelay, realQualities, offQualities;
    float ioRatio;
    void* object;
    void* user;
    std::int32_t uniqueId, version;
    ProcessFloat processReplacing;
    ProcessDouble processDoubleReplacing;
    char future[56];
};

static_assert (offsetof (Effect, dispatcher) == 8);
static_assert (offsetof (Effect, numPrograms) == 40);
static_assert (offsetof (Effect, initialDelay) == 80);
static_assert (offsetof (Effect, object) == 96);
static_assert (offsetof (Effect, processReplacing) == 120);
static_assert (sizeof (Effect) == 192);

// What the host asks of the plug-in (the dispatcher's opcodes).
enum Opcode : std::int32_t
{
    opOpen = 0,
    opClose = 1,
    opGetParamDisplay = 7,
    opSetSampleRate = 10,
    opSetBlockSize = 11,
    opMainsChanged = 12,
    opEditIdle = 19,
    opGetChunk = 23,
    opSetChunk = 24,
    opProcessEvents = 25,
    opString2Parameter = 27,
    opSetBypass = 44,
};

// What the plug-in asks of the host (the host callback's opcodes).
enum HostOpcode : std::int32_t
{
    hostVersion = 1,
    hostProcessEvents = 8,
};

inline constexpr std::int32_t midiType = 1;
inline constexpr std::int32_t sysexType = 6;

struct Event
{
    std::int32_t type, byteSize, deltaFrames, flags;
    char data[16];
};

struct MidiEvent
{
    std::int32_t type, byteSize, deltaFrames, flags, noteLength, noteOffset;
    char midiData[4];
    char detune, noteOffVelocity, reserved1, reserved2;
};

struct SysexEvent
{
    std::int32_t type, byteSize, deltaFrames, flags, dumpBytes;
    std::intptr_t reserved1;
    char* dump;
    std::intptr_t reserved2;
};

static_assert (sizeof (Event) == 32 && sizeof (MidiEvent) == 32);
static_assert (offsetof (SysexEvent, dump) == 32 && sizeof (SysexEvent) == 48);

/** The list handed to opProcessEvents: a count, then that many event pointers. */
struct Events
{
    std::int32_t numEvents;
    std::intptr_t reserved;
    Event* events[2];
};

static_assert (offsetof (Events, events) == 16);
} // namespace vst2abi
