#pragma once

#include <juce_graphics/juce_graphics.h>

//==============================================================================
/**
    Turns the bytes of a skins-folder file into a picture, whatever they hold.

    The format is recognised by content, as JUCE does, whatever the file's name:
    PNG, then JPEG, then GIF. Each is decoded here, once, with the system's
    libpng, libjpeg and giflib, straight into the juce::Image the editor shows,
    with the pixels JUCE's own decoders give a sound file. JUCE's decoders never
    see these bytes: they crash or hang on damaged files.

    Every limit below is read or counted before the memory or time it guards is
    spent, so no content can take the editor much longer to open or the host
    much more memory than the largest picture allowed.
*/
namespace SkinImageDecoder
{
    /** The picture, or a null image when no format recognises the bytes, they do
        not decode completely, or the picture goes past a limit.
    */
    juce::Image decode (const juce::MemoryBlock& bytes);

    //==============================================================================
    /** The most pixels a picture may have, read from its header before any
        pixel memory is allocated.

        2^23 pixels (32 MiB as ARGB) is 7 times the largest embedded image, the
        70 x 16870 knob strip, so that strip drawn at 2.6 times its scale still
        fits, and over 100 times the 150 x 525 panel; the costliest picture at
        the limit, a progressive JPEG of noise, decodes in about 0.6 s.
    */
    constexpr juce::int64 maxPixels = (juce::int64) 1 << 23;

    //==============================================================================
    /** Stores a colour in one pixel as JUCE's decoders do: premultiplied in an
        image with alpha, the alpha dropped in one without (where the platform
        gives an image with alpha for an RGB one, as macOS does, it is opaque).
    */
    inline void storePixel (juce::uint8* destination, bool imageHasAlpha,
                            juce::uint8 alpha, juce::uint8 red, juce::uint8 green, juce::uint8 blue) noexcept
    {
        if (imageHasAlpha)
        {
            auto* pixel = reinterpret_cast<juce::PixelARGB*> (destination);
            pixel->setARGB (alpha, red, green, blue);
            pixel->premultiply();
        }
        else
        {
            reinterpret_cast<juce::PixelRGB*> (destination)->setARGB (alpha, red, green, blue);
        }
    }
}
