#pragma once

#include <juce_graphics/juce_graphics.h>

//==============================================================================
/**
    A picture file from the user's skins folder, loaded so that no damaged or
    oversized file can take the host down.

    The file is read once. Its bytes are recognised by content, as JUCE does,
    whatever the file's extension, and checked; only bytes that pass go on to
    JUCE's own PNG, JPEG or GIF decoder, so the pixels are exactly JUCE's.
    Images are shared through juce::ImageCache under the key that
    juce::ImageCache::getFromFile gives the same file.
*/
class SkinImageFile final
{
public:
    //==============================================================================
    explicit SkinImageFile (const juce::File&);

    /** The file's picture: the image the cache holds for this path if it holds
        one, else the file decoded and cached. A null image when the file cannot
        be read, it has more than maxBytes bytes, no format recognises it, it does
        not decode completely, or it has more than maxPixels pixels; a null image is not cached, so the file
        is read again next time.
    */
    juce::Image load() const;

    //==============================================================================
    /** The most pixels a skin file's picture may have, read from its header
        before any pixel memory is allocated; a larger picture does not decode.

        2^23 pixels (32 MiB as ARGB) is 7 times the largest embedded image, the
        70 x 16870 knob strip, so that strip drawn at 2.5 times the scale still
        fits, and over 100 times the 150 x 525 panel. A picture at the limit is
        decoded twice, once to check it and once by JUCE: the editor then opens
        in about 0.6 s on a desktop machine with the costliest content there is,
        incompressible noise, and in a fraction of that with artwork. At twice
        the limit the noise took over a second.
    */
    static constexpr juce::int64 maxPixels = (juce::int64) 1 << 23;

    /** The most bytes a skin file may have; a larger file is not read at all.

        Twice what a picture within the pixel limit takes even stored without
        compression at 16 bits for each of four channels (128 MiB), so no file
        whose picture could pass is refused for its size, while a file of
        gigabytes (a picture with endless bytes after it, say) neither stalls
        the editor nor takes the host's memory while it is read.
    */
    static constexpr juce::int64 maxBytes = maxPixels * 16;

private:
    //==============================================================================
    juce::File file;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SkinImageFile)
};
