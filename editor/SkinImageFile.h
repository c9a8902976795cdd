#pragma once

#include <juce_graphics/juce_graphics.h>

//==============================================================================
/**
    A picture file from the user's skins folder, loaded so that no file, of any
    kind or content, can take the host down or keep it waiting.

    Only a regular file is read, and only once; its bytes go to
    SkinImageDecoder, never to JUCE's own decoders. Images are shared through
    juce::ImageCache under the key that juce::ImageCache::getFromFile gives the
    same file.
*/
class SkinImageFile final
{
public:
    //==============================================================================
    explicit SkinImageFile (const juce::File&);

    /** The file's picture: the image the cache holds for this path if it holds
        one, else the file decoded and cached. A null image when the file is not
        a regular file (a named pipe, say, which would wait for a writer), cannot
        be read, has more than maxBytes bytes, or does not decode; a null image is
        not cached, so the file is read again next time.
    */
    juce::Image load() const;

    //==============================================================================
    /** The most bytes a skin file may have; a larger file is not read at all.

        Twice what a picture within the pixel limit takes even stored without
        compression at 16 bits for each of four channels (128 MiB), so no file
        whose picture could pass is refused for its size, while a file of
        gigabytes (a picture with endless bytes after it, say) neither stalls
        the editor nor takes the host's memory while it is read.
    */
    static constexpr juce::int64 maxBytes = (juce::int64) 128 << 20;

private:
    //==============================================================================
    juce::MemoryBlock readBytes() const;

    juce::File file;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SkinImageFile)
};
