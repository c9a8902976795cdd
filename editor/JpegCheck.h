#pragma once

#include <juce_core/juce_core.h>

//==============================================================================
/**
    Proves that a JPEG held in memory is whole before juce::JPEGImageFormat sees it.

    JUCE's JPEG loader cannot survive a libjpeg error: its fatal-error handler
    returns, and libjpeg goes on with broken state. So the bytes are first decoded
    here, with the same library and the same calls that JUCE makes, by handlers
    that stop safely on the first fault. Bytes that pass take JUCE through the
    very steps that have just run without an error.
*/
namespace JpegCheck
{
    /** True when the bytes decode to their end-of-image marker without an error
        or a warning of corrupt or missing data, and the header declares no more
        than maxPixels pixels. The limit is applied before libjpeg allocates any
        image buffer; the pixels themselves go through a single row buffer.
    */
    bool decodesCompletely (const juce::MemoryBlock& bytes, juce::int64 maxPixels);
}
