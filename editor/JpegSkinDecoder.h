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
        picture has more than SkinImageDecoder::maxPixels pixels, the file has more
        than maxMarkerSegments marker segments, the picture comes in more than
        maxScans scans, or its scans hold more than maxScanBytesPerPixel bytes for
        each of its pixels.
    */
    juce::Image decode (const juce::MemoryBlock& bytes);

    /** The most scans a picture may come in. Each scan of a progressive JPEG is
        another pass over the whole picture, which a file may repeat without end;
        libjpeg's own progression for a colour picture has 10. A scan at the pixel
        limit takes about a millisecond even when it holds next to nothing.
    */
    constexpr int maxScans = 100;

    /** The most compressed data, in bytes for each pixel and beyond a first
        scanBytesAllowance, that a picture of more than one scan may hold from its
        first scan on. libjpeg's progressive JPEG of noise at quality 100, the most
        a picture needs, holds 2.9 bytes a pixel; a file may send the same scans
        again and again, each decoded anew at some 20 ns a byte, and this keeps
        any file at the pixel limit to about 0.5 to 0.7 s. A picture of one scan
        cannot repeat it.
    */
    constexpr int maxScanBytesPerPixel = 3;

    /** Room for the tables between scans, which a tiny picture needs more of
        than its pixels allow.
    */
    constexpr int scanBytesAllowance = 1 << 16;

    /** The most marker segments (tables, comments, application data, scan
        headers) a file may have. libjpeg takes some 20 ns over each, even one it
        skips, and a file within the byte limit has room for 30 million empty
        comments; real files have a few dozen.
    */
    constexpr int maxMarkerSegments = 1 << 12;
}
