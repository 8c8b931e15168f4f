// Kesmar's own declarations of the VST 2.4 binary interface: the plug-in
// descriptor (AEffect), the entry-point callbacks and the core opcodes.
// Only what JUCE's VST 2 wrapper and host use is declared. The values are
// fixed by the binary interface that VST 2 hosts and plug-ins share.
//
// JUCE includes this file inside `namespace Vst2 {}`, so it includes no
// other header and defines its own fixed-width types.

#ifndef KESMAR_VST2_AEFFECT_H
#define KESMAR_VST2_AEFFECT_H

// Callbacks use the C calling convention; only Windows has a choice.
#if defined(_WIN32)
  #define VSTCALLBACK __cdecl
#else
  #define VSTCALLBACK
#endif

// Version reported by effGetVstVersion: 2.4.
#define kVstVersion 2400

#pragma pack(push, 8)

typedef short VstInt16;
typedef int VstInt32;

// Pointer-sized integer: 64 bits on every 64-bit target, including Windows x64.
#if defined(_WIN64) || defined(__LP64__) || defined(__x86_64__) || defined(__aarch64__)
typedef long long VstIntPtr;
#else
typedef int VstIntPtr;
#endif

struct AEffect;

typedef VstIntPtr (VSTCALLBACK* audioMasterCallback)(AEffect* effect, VstInt32 opcode, VstInt32 index,
                                                     VstIntPtr value, void* ptr, float opt);
typedef VstIntPtr (VSTCALLBACK* AEffectDispatcherProc)(AEffect* effect, VstInt32 opcode, VstInt32 index,
                                                       VstIntPtr value, void* ptr, float opt);
typedef void (VSTCALLBACK* AEffectProcessProc)(AEffect* effect, float** inputs, float** outputs,
                                               VstInt32 sampleFrames);
typedef void (VSTCALLBACK* AEffectProcessDoubleProc)(AEffect* effect, double** inputs, double** outputs,
                                                     VstInt32 sampleFrames);
typedef void (VSTCALLBACK* AEffectSetParameterProc)(AEffect* effect, VstInt32 index, float parameter);
typedef float (VSTCALLBACK* AEffectGetParameterProc)(AEffect* effect, VstInt32 index);

// 'VstP', the value of AEffect::magic.
enum { kEffectMagic = 0x56737450 };

// The descriptor a plug-in's entry point returns (192 bytes on 64-bit targets).
struct AEffect
{
    VstInt32 magic;
    AEffectDispatcherProc dispatcher;
    AEffectProcessProc process;  // accumulating process, unused since 2.4
    AEffectSetParameterProc setParameter;
    AEffectGetParameterProc getParameter;
    VstInt32 numPrograms;
    VstInt32 numParams;
    VstInt32 numInputs;
    VstInt32 numOutputs;
    VstInt32 flags;
    VstIntPtr resvd1;  // reserved for the host
    VstIntPtr resvd2;  // reserved for the host
    VstInt32 initialDelay;
    VstInt32 realQualities;
    VstInt32 offQualities;
    float ioRatio;
    void* object;  // the plug-in's own instance
    void* user;
    VstInt32 uniqueID;
    VstInt32 version;
    AEffectProcessProc processReplacing;
    AEffectProcessDoubleProc processDoubleReplacing;
    char future[56];
};

// Bits of AEffect::flags.
enum VstAEffectFlags
{
    effFlagsHasEditor = 1 << 0,
    effFlagsCanReplacing = 1 << 4,
    effFlagsProgramChunks = 1 << 5,
    effFlagsIsSynth = 1 << 8,
    effFlagsNoSoundInStop = 1 << 9,
    effFlagsCanDoubleReplacing = 1 << 12
};

// Host to plug-in opcodes (dispatcher).
enum AEffectOpcodes
{
    effOpen = 0,
    effClose = 1,
    effSetProgram = 2,
    effGetProgram = 3,
    effSetProgramName = 4,
    effGetProgramName = 5,
    effGetParamLabel = 6,
    effGetParamDisplay = 7,
    effGetParamName = 8,
    effSetSampleRate = 10,
    effSetBlockSize = 11,
    effMainsChanged = 12,
    effEditGetRect = 13,
    effEditOpen = 14,
    effEditClose = 15,
    effEditIdle = 19,
    effEditTop = 20,
    effIdentify = 22,
    effGetChunk = 23,
    effSetChunk = 24
};

// Plug-in to host opcodes (audioMasterCallback).
enum AudioMasterOpcodes
{
    audioMasterAutomate = 0,
    audioMasterVersion = 1,
    audioMasterCurrentId = 2,
    audioMasterIdle = 3,
    audioMasterPinConnected = 4
};

#pragma pack(pop)

#endif
