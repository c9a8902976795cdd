#pragma once

#include <juce_graphics/juce_graphics.h>

//==============================================================================
/**
    Decodes a PNG held in memory with libpng, by JUCE's transforms in JUCE's
    order, into the image JUCE's own PNG decoder would make of it.

    Unlike JUCE's decoder, it stops safely at the first fault: running out of
    bytes, a bad checksum on any chunk, or any complaint about the image data.
    Nothing but the pixels and their transparency is read: text, colour
    profiles and every other ancillary chunk are passed over unread beyond
    their checksums, so no chunk's declared length is ever allocated.
*/
namespace PngSkinDecoder
{
    /** The picture, or a null image when the bytes do not decode completely, the
        header declares more than SkinImageDecoder::maxPixels pixels, or there are
        more than maxAncillaryChunks chunks besides the picture's own.
    */
    juce::Image decode (const juce::MemoryBlock& bytes);

    /** How many bytes of image data may still be read once the last row has
        been decoded. A sound file only has the end of its compressed stream
        left there, a few bytes; more is data that makes no pixel, which libpng
        would otherwise inflate to the end, however far it goes, before calling
        it damage.
    */
    constexpr size_t maxImageDataAfterLastRow = 4096;

    /** The most ancillary chunks (text, colour profile, animation frames and the
        like, and the transparency chunk) a file may have. libpng takes some 50 ns
        over each, even to pass it over, and a file within the byte limit has room
        for ten million empty ones; real files carry a handful, an animated PNG two
        for each frame.
    */
    constexpr int maxAncillaryChunks = 1 << 16;
}
