#pragma once

#include <juce_graphics/juce_graphics.h>

//==============================================================================
/**
    Decodes the first frame of a GIF held in memory with giflib, into the image
    JUCE's own GIF decoder would make of it: as large as the frame, wherever it
    lies on the logical screen, with alpha when a transparent colour was named
    before it, that colour clear.

    Unlike JUCE's decoder, it stops safely at the first fault: a frame of no
    pixels, LZW data that ends early or refers to codes it has not made, or a
    pixel with no colour in the frame's palette. Nothing after the first frame
    is read.
*/
namespace GifSkinDecoder
{
    /** The first frame, or a null image when it does not decode completely, the
        logical screen or the frame has more than SkinImageDecoder::maxPixels
        pixels, its data holds more than maxClearCodes clear codes, or the file
        has more than maxDataBlocks data blocks up to the end of the frame.
    */
    juce::Image decode (const juce::MemoryBlock& bytes);

    /** The most clear codes a frame's data may hold. giflib empties its whole
        table of 4096 codes for each, some 0.5 us, so the three bits of one cost
        as much as thirty pixels, and a file of little else would stall the
        editor for minutes. Encoders that never compress send one every 2 to 254
        pixels, LZW encoders one every 4000 or so codes; at the limit they take a
        quarter of a second.
    */
    constexpr int maxClearCodes = 1 << 19;

    /** The most data sub-blocks the file may hold up to the end of its first
        frame, in its extensions and its LZW data together. giflib takes some
        20 ns over each, whatever it holds; encoders fill them to 255 bytes, so
        even a file at the byte limit has only half this many.
    */
    constexpr int maxDataBlocks = 1 << 20;
}
