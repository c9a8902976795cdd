#pragma once

#include <juce_graphics/juce_graphics.h>

//==============================================================================
/**
    Decodes a JPEG held in memory with libjpeg, by JUCE's calls in JUCE's
    order, into the image JUCE's own JPEG decoder would make of it.

    Unlike JUCE's decoder, it stops at the first sign of damage: libjpeg's
    errors, and every warning but the two that leave a picture whole. No
    marker is kept, so comments and application data are skipped unread.
*/
namespace JpegSkinDecoder
{
    /** The picture, or a null image when the bytes do not decode completely, the
        picture has more than SkinImageDecoder::maxPixels pixels, or it comes in
        more than maxScans scans.
    */
    juce::Image decode (const juce::MemoryBlock& bytes);

    /** The most scans a picture may come in. Each scan of a progressive JPEG is
        another pass over the whole picture, which a file may repeat without end;
        encoders use 10 or so for a colour picture. At the pixel limit a scan takes
        up to 5 ms, so the limit keeps the costliest file well under a second.
    */
    constexpr int maxScans = 100;
}
