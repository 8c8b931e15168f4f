// Kesmar's own declaration of the VST 2.4 bank file format (.fxb) in its
// opaque-chunk form, which a VST3 build reads and writes to stay compatible
// with state saved by the VST 2 build. Only what JUCE uses is declared.
//
// All fields are stored big-endian. JUCE includes this file inside
// `namespace Vst2 {}`, so it includes nothing but its sibling aeffect.h.

#ifndef KESMAR_VST2_VSTFXSTORE_H
#define KESMAR_VST2_VSTFXSTORE_H

#include "aeffect.h"

#pragma pack(push, 8)

// A bank of programs; the chunk form ('FBCh') stores the plug-in's state at offset 160.
struct fxBank
{
    VstInt32 chunkMagic;  // 'CcnK'
    VstInt32 byteSize;  // bytes after this field
    VstInt32 fxMagic;  // 'FBCh' for a chunk
    VstInt32 version;
    VstInt32 fxID;  // the plug-in's unique ID
    VstInt32 fxVersion;  // the plug-in's version
    VstInt32 numPrograms;
    char future[128];

    struct  // the chunk form of the content; a list of programs is not declared
    {
        struct
        {
            VstInt32 size;  // bytes in chunk
            char chunk[1];  // really size bytes
        } data;
    } content;
};

#pragma pack(pop)

#endif
