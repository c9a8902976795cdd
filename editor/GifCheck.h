#pragma once

#include <juce_core/juce_core.h>

//==============================================================================
/**
    Reads the sizes in a GIF held in memory before juce::GIFImageFormat sees it.

    JUCE decodes GIFs with its own code, which makes its image as large as the
    first frame says, whatever the file goes on to hold. This follows JUCE's own
    walk through the file to that frame, so the size it checks is the one JUCE
    would allocate.
*/
namespace GifCheck
{
    /** False when the logical screen or the frame that JUCE would decode declares
        more than maxPixels pixels; true otherwise, broken files included, which
        JUCE decodes as it always has.
    */
    bool staysWithin (const juce::MemoryBlock& bytes, juce::int64 maxPixels);
}
