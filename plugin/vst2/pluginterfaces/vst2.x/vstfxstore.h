// The bank header that a VST3 build writes in front of its state so that
// hosts can hand a VST 2.4 project's chunk to it and back. FST has no such
// structure; this one is written from the layout hosts read: 160 bytes of
// big-endian 32-bit fields, then the opaque chunk.
//
// The framework includes this inside its own namespace, so it relies on no
// other header.
#pragma once

struct fxBank
{
    int chunkMagic;        // "CcnK"
    int byteSize;          // bytes that follow this field
    int fxMagic;           // "FBCh": a bank holding one opaque chunk
    int version;
    int fxID;              // the plug-in's unique ID
    int fxVersion;         // the plug-in's version code
    int numPrograms;
    int currentProgram;
    char future[124];      // reserved, zero

    union
    {
        struct
        {
            int size;      // bytes in the chunk
            char chunk[1]; // the chunk itself, of that many bytes
        } data;
    } content;
};

static_assert (sizeof (int) == 4, "the bank header's fields are 32 bits wide");
static_assert (__builtin_offsetof (fxBank, content) == 156, "the bank header's fields end at 156 bytes");
static_assert (__builtin_offsetof (fxBank, content.data.chunk) == 160, "the chunk follows the 160-byte bank header");
