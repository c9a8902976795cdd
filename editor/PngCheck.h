#pragma once

#include <juce_core/juce_core.h>

//==============================================================================
/**
    Proves that a PNG held in memory is whole before juce::PNGImageFormat sees it.

    JUCE's PNG loader cannot survive a libpng error: its error callback returns
    to libpng, which then jumps into a stack frame that has gone. So the bytes are
    first decoded here, with the same library and the same transforms that JUCE
    applies, by handlers that stop safely on the first fault. Bytes that pass
    take JUCE through the very steps that have just run without an error.
*/
namespace PngCheck
{
    /** True when the bytes decode from signature to IEND without an error, a bad
        checksum anywhere or a complaint about the image data, and the header
        declares no more than maxPixels pixels. The limit is applied before any
        image data is read; the pixels themselves go through a single row buffer.
    */
    bool decodesCompletely (const juce::MemoryBlock& bytes, juce::int64 maxPixels);
}
