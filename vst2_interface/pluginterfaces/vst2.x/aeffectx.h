// Kesmar's own declarations of the VST 2.4 binary interface: the extended
// opcodes, events, time information, pins and speaker arrangements.
// Only what JUCE's VST 2 wrapper and host use is declared. The values are
// fixed by the binary interface that VST 2 hosts and plug-ins share.
//
// JUCE includes this file inside `namespace Vst2 {}`, so it includes nothing
// but its sibling aeffect.h.

#ifndef KESMAR_VST2_AEFFECTX_H
#define KESMAR_VST2_AEFFECTX_H

#include "aeffect.h"

#pragma pack(push, 8)

// String sizes, including the terminating zero.
enum VstStringConstants
{
    kVstMaxLabelLen = 64,
    kVstMaxShortLabelLen = 8,
    kVstMaxVendorStrLen = 64,
    kVstMaxProductStrLen = 64
};

// Host to plug-in opcodes added by the extended interface (dispatcher).
enum AEffectXOpcodes
{
    // The dispatcher reads these values and those of AEffectOpcodes in aeffect.h as one set, so no
    // value here may repeat one there; 25 follows effSetChunk at 24. Skipped numbers stay unused,
    // and each value is fixed by the interface, so an entry can't be renumbered to close a gap.
    effProcessEvents = 25,
    effCanBeAutomated = 26,
    effString2Parameter = 27,
    effGetProgramNameIndexed = 29,
    effConnectInput = 31,
    effConnectOutput = 32,
    effGetInputProperties = 33,
    effGetOutputProperties = 34,
    effGetPlugCategory = 35,
    effSetSpeakerArrangement = 42,
    effSetBypass = 44,
    effGetEffectName = 45,
    effGetVendorString = 47,
    effGetProductString = 48,
    effGetVendorVersion = 49,
    effVendorSpecific = 50,
    effCanDo = 51,
    effGetTailSize = 52,
    effIdle = 53,
    effKeysRequired = 57,
    effGetVstVersion = 58,
    effGetCurrentMidiProgram = 63,
    effGetSpeakerArrangement = 69,
    effShellGetNextPlugin = 70,
    effStartProcess = 71,
    effStopProcess = 72,
    effSetTotalSampleToProcess = 73,
    effSetProcessPrecision = 77,
    effGetNumMidiInputChannels = 78,
    effGetNumMidiOutputChannels = 79
};

// Plug-in to host opcodes added by the extended interface (audioMasterCallback).
enum AudioMasterOpcodesX
{
    // These share the audioMasterCallback opcode space with AudioMasterOpcodes in aeffect.h, which
    // ends at 4, so any value added here must avoid those.
    audioMasterWantMidi = 6,
    audioMasterGetTime = 7,
    audioMasterProcessEvents = 8,
    audioMasterSetTime = 9,
    audioMasterTempoAt = 10,
    audioMasterGetNumAutomatableParameters = 11,
    audioMasterGetParameterQuantization = 12,
    audioMasterIOChanged = 13,
    audioMasterNeedIdle = 14,
    audioMasterSizeWindow = 15,
    audioMasterGetSampleRate = 16,
    audioMasterGetBlockSize = 17,
    audioMasterGetInputLatency = 18,
    audioMasterGetOutputLatency = 19,
    audioMasterGetPreviousPlug = 20,
    audioMasterGetNextPlug = 21,
    audioMasterWillReplaceOrAccumulate = 22,
    audioMasterGetCurrentProcessLevel = 23,
    audioMasterGetAutomationState = 24,
    audioMasterOfflineStart = 25,
    audioMasterOfflineRead = 26,
    audioMasterOfflineWrite = 27,
    audioMasterOfflineGetCurrentPass = 28,
    audioMasterOfflineGetCurrentMetaPass = 29,
    audioMasterSetOutputSampleRate = 30,
    audioMasterGetOutputSpeakerArrangement = 31,
    audioMasterGetVendorString = 32,
    audioMasterGetProductString = 33,
    audioMasterGetVendorVersion = 34,
    audioMasterVendorSpecific = 35,
    audioMasterSetIcon = 36,
    audioMasterCanDo = 37,
    audioMasterGetLanguage = 38,
    audioMasterOpenWindow = 39,
    audioMasterCloseWindow = 40,
    audioMasterGetDirectory = 41,
    audioMasterUpdateDisplay = 42,
    audioMasterBeginEdit = 43,
    audioMasterEndEdit = 44
};

//------------------------------------------------------------------------------
// Events (effProcessEvents, audioMasterProcessEvents)

enum VstEventTypes
{
    // The type field at the head of each VstEvent selects the struct to read it as: kVstMidiType
    // for VstMidiEvent, kVstSysExType for VstMidiSysexEvent. Check it before casting.
    kVstMidiType = 1,
    kVstSysExType = 6
};

// Common head of every event; byteSize counts the bytes after byteSize.
struct VstEvent
{
    VstInt32 type;
    VstInt32 byteSize;
    VstInt32 deltaFrames;  // sample offset within the block
    VstInt32 flags;
    // The 16 padding bytes make the head 32 bytes, the same size as VstMidiEvent (six VstInt32
    // fields and four bytes of MIDI data plus four chars), so by the rule above byteSize is 32 - 8
    // = 24.
    char data[16];
};

// Its first four fields match VstEvent in type and order, so a VstEvent pointer can be read as
// this struct once its type has been checked.
struct VstMidiEvent
{
    VstInt32 type;  // kVstMidiType
    VstInt32 byteSize;
    VstInt32 deltaFrames;
    VstInt32 flags;
    VstInt32 noteLength;
    VstInt32 noteOffset;
    char midiData[4];  // up to 3 MIDI bytes, the fourth is zero
    char detune;
    char noteOffVelocity;
    char reserved1;
    char reserved2;
};

// The two VstIntPtr fields and the pointer change size with the target. On 64-bit targets the
// struct is 48 bytes, with 4 padding bytes after dumpBytes; on 32-bit targets it is 32 bytes.
struct VstMidiSysexEvent
{
    VstInt32 type;  // kVstSysExType
    VstInt32 byteSize;
    VstInt32 deltaFrames;
    VstInt32 flags;
    VstInt32 dumpBytes;
    VstIntPtr resvd1;
    char* sysexDump;
    VstIntPtr resvd2;
};

// A block of events; the array really holds numEvents pointers.
struct VstEvents
{
    VstInt32 numEvents;
    VstIntPtr reserved;
    // A block of n events needs sizeof (VstEvents) + (n - 2) * sizeof (VstEvent*) bytes. On 64-bit
    // targets sizeof is 32 (numEvents, 4 padding bytes, reserved, two pointers), so 10 events need
    // 32 + 8 * 8 = 96 bytes.
    VstEvent* events[2];
};

//------------------------------------------------------------------------------
// Editor rectangle (effEditGetRect)

struct ERect
{
    // The order top, left, bottom, right is part of the layout, so a width is right - left and a
    // height is bottom - top.
    VstInt16 top;
    VstInt16 left;
    VstInt16 bottom;
    VstInt16 right;
};

//------------------------------------------------------------------------------
// Time information (audioMasterGetTime)

enum VstTimeInfoFlags
{
    // Each value is one bit, and they are combined with | into VstTimeInfo::flags. Bits 4 and 5
    // are not assigned here.
    kVstTransportChanged = 1 << 0,
    kVstTransportPlaying = 1 << 1,
    kVstTransportCycleActive = 1 << 2,
    kVstTransportRecording = 1 << 3,
    kVstAutomationWriting = 1 << 6,
    kVstAutomationReading = 1 << 7,
    kVstNanosValid = 1 << 8,
    kVstPpqPosValid = 1 << 9,
    kVstTempoValid = 1 << 10,
    kVstBarsValid = 1 << 11,
    kVstCyclePosValid = 1 << 12,
    kVstTimeSigValid = 1 << 13,
    kVstSmpteValid = 1 << 14,
    kVstClockValid = 1 << 15
};

enum VstSmpteFrameRate
{
    // Values 8 and 9 are skipped, so a frame rate can't be computed as an index into these values.
    kVstSmpte24fps = 0,
    kVstSmpte25fps = 1,
    kVstSmpte2997fps = 2,
    kVstSmpte30fps = 3,
    kVstSmpte2997dfps = 4,
    kVstSmpte30dfps = 5,
    kVstSmpteFilm16mm = 6,
    kVstSmpteFilm35mm = 7,
    kVstSmpte239fps = 10,
    kVstSmpte249fps = 11,
    kVstSmpte599fps = 12,
    kVstSmpte60fps = 13
};

struct VstTimeInfo
{
    // Eight doubles take 64 bytes and six VstInt32 fields take 24, giving 88 bytes with no
    // padding, since 88 is a multiple of 8.
    double samplePos;
    double sampleRate;
    double nanoSeconds;
    double ppqPos;
    double tempo;
    double barStartPos;
    double cycleStartPos;
    double cycleEndPos;
    VstInt32 timeSigNumerator;
    VstInt32 timeSigDenominator;
    VstInt32 smpteOffset;
    // This and flags are VstInt32 rather than the enum types, so their size stays 4 bytes whatever
    // size a compiler picks for an enum.
    VstInt32 smpteFrameRate;  // VstSmpteFrameRate
    VstInt32 samplesToNextClock;
    VstInt32 flags;  // VstTimeInfoFlags
};

//------------------------------------------------------------------------------
// Plug-in category (effGetPlugCategory)

enum VstPlugCategory
{
    kPlugCategUnknown = 0,
    kPlugCategEffect = 1,
    kPlugCategSynth = 2,
    kPlugCategAnalysis = 3,
    kPlugCategMastering = 4,
    kPlugCategSpacializer = 5,
    kPlugCategRoomFx = 6,
    kPlugSurroundFx = 7,
    kPlugCategRestoration = 8,
    kPlugCategOfflineProcess = 9,
    kPlugCategShell = 10,
    kPlugCategGenerator = 11,
    // This counts categories 0 to 11 and does not name a category.
    kPlugCategMaxCount = 12
};

//------------------------------------------------------------------------------
// Sample precision (effSetProcessPrecision)

enum VstProcessPrecision
{
    kVstProcessPrecision32 = 0,
    kVstProcessPrecision64 = 1
};

//------------------------------------------------------------------------------
// Pins (effGetInputProperties, effGetOutputProperties)

enum VstPinPropertiesFlags
{
    kVstPinIsActive = 1 << 0,
    kVstPinIsStereo = 1 << 1,
    kVstPinUseSpeaker = 1 << 2
};

struct VstPinProperties
{
    // Both arrays take their sizes from VstStringConstants, so changing either constant changes
    // this struct's 128-byte layout: 64 + 4 + 4 + 8 + 48.
    char label[kVstMaxLabelLen];
    VstInt32 flags;  // VstPinPropertiesFlags
    VstInt32 arrangementType;  // VstSpeakerArrangementType
    char shortLabel[kVstMaxShortLabelLen];
    char future[48];
};

//------------------------------------------------------------------------------
// Speaker arrangements (effSetSpeakerArrangement, effGetSpeakerArrangement)

enum VstSpeakerType
{
    // Speaker types start at 1; 0 is not assigned a speaker.
    kSpeakerL = 1,
    kSpeakerR = 2,
    kSpeakerC = 3,
    kSpeakerLfe = 4,
    kSpeakerLs = 5,
    kSpeakerRs = 6,
    kSpeakerLc = 7,
    kSpeakerRc = 8,
    kSpeakerS = 9,
    kSpeakerSl = 10,
    kSpeakerSr = 11,
    kSpeakerTm = 12,
    kSpeakerTfl = 13,
    kSpeakerTfc = 14,
    kSpeakerTfr = 15,
    kSpeakerTrl = 16,
    kSpeakerTrc = 17,
    kSpeakerTrr = 18,
    kSpeakerLfe2 = 19
};

enum VstSpeakerArrangementType
{
    // These two values are negative, and VstSpeakerArrangement::type is a signed VstInt32 so that
    // they can be stored.
    kSpeakerArrUserDefined = -2,
    kSpeakerArrEmpty = -1,
    kSpeakerArrMono = 0,
    kSpeakerArrStereo = 1,
    kSpeakerArrStereoSurround = 2,
    kSpeakerArrStereoCenter = 3,
    kSpeakerArrStereoSide = 4,
    kSpeakerArrStereoCLfe = 5,
    kSpeakerArr30Cine = 6,
    kSpeakerArr30Music = 7,
    kSpeakerArr31Cine = 8,
    kSpeakerArr31Music = 9,
    kSpeakerArr40Cine = 10,
    kSpeakerArr40Music = 11,
    kSpeakerArr41Cine = 12,
    kSpeakerArr41Music = 13,
    kSpeakerArr50 = 14,
    kSpeakerArr51 = 15,
    kSpeakerArr60Cine = 16,
    kSpeakerArr60Music = 17,
    kSpeakerArr61Cine = 18,
    kSpeakerArr61Music = 19,
    kSpeakerArr70Cine = 20,
    kSpeakerArr70Music = 21,
    kSpeakerArr71Cine = 22,
    kSpeakerArr71Music = 23,
    kSpeakerArr80Cine = 24,
    kSpeakerArr80Music = 25,
    kSpeakerArr81Cine = 26,
    kSpeakerArr81Music = 27,
    kSpeakerArr102 = 28
};

// Every field is 4-byte aligned or a char array, so the struct is 112 bytes: 16 + 64 + 4 + 28.
struct VstSpeakerProperties
{
    float azimuth;
    float elevation;
    float radius;
    float reserved;
    char name[64];
    VstInt32 type;  // VstSpeakerType
    char future[28];
};

// Variable length: speakers really holds numChannels entries (at least 8 are allocated).
struct VstSpeakerArrangement
{
    VstInt32 type;  // VstSpeakerArrangementType
    VstInt32 numChannels;
    // With more than 8 channels the arrangement must be allocated larger: 8 header bytes plus 112
    // per speaker, so 10 channels need 8 + 10 * 112 = 1128 bytes, against sizeof's 904.
    VstSpeakerProperties speakers[8];
};

#pragma pack(pop)

#endif
