#include "GifCheck.h"

namespace
{
    bool sizeStaysWithin (const juce::uint8* widthAndHeight, juce::int64 maxPixels)
    {
        const auto width  = (juce::int64) juce::ByteOrder::littleEndianShort (widthAndHeight);
        const auto height = (juce::int64) juce::ByteOrder::littleEndianShort (widthAndHeight + 2);
        return width * height <= maxPixels;
    }

    // The size of the data sub-block read, 0 for the terminator, -1 when the bytes
    // run out: JUCE's own reading of a block.
    int skipDataBlock (juce::InputStream& in)
    {
        juce::uint8 size;

        if (in.read (&size, 1) != 1)
            return -1;

        juce::uint8 block[255];
        return (size == 0 || in.read (block, size) == size) ? size : -1;
    }

    // Whether JUCE's loader goes on looking for a frame after this extension.
    bool skipExtension (juce::InputStream& in)
    {
        juce::uint8 type;

        if (in.read (&type, 1) != 1)
            return false;

        constexpr juce::uint8 graphicControl = 0xf9;

        if (type == graphicControl && skipDataBlock (in) < 0)
            return true;

        int size;

        do
        {
            size = skipDataBlock (in);
        }
        while (size > 0);

        return size == 0;
    }
}

//==============================================================================
bool GifCheck::staysWithin (const juce::MemoryBlock& bytes, juce::int64 maxPixels)
{
    juce::MemoryInputStream in (bytes, false);

    // Signature, logical screen width and height, flags, background, aspect ratio.
    juce::uint8 header[13];

    if (in.read (header, sizeof (header)) != (int) sizeof (header))
        return true;

    if (! sizeStaysWithin (header + 6, maxPixels))
        return false;

    const auto flags = header[10];
    const auto hasGlobalPalette = (flags & 0x80) != 0;

    if (hasGlobalPalette)
        in.skipNextBytes (3 * (2 << (flags & 7)));

    for (;;)
    {
        juce::uint8 introducer;

        if (in.read (&introducer, 1) != 1 || introducer == ';')
            return true;

        if (introducer == '!')
        {
            if (! skipExtension (in))
                return true;

            continue;
        }

        // JUCE passes over any other byte until it meets an image descriptor.
        if (introducer != ',')
            continue;

        // Left and top, then the frame's width and height, then its flags.
        juce::uint8 descriptor[9];
        return in.read (descriptor, sizeof (descriptor)) != (int) sizeof (descriptor)
                || sizeStaysWithin (descriptor + 4, maxPixels);
    }
}
