// Feeds arbitrary bytes to the skin file decoder, as a user's skins folder may
// hold anything under a skin's name, and checks what must hold of each image.

#include <editor/SkinImageDecoder.h>

#include <cstdio>
#include <cstdlib>

namespace
{
    void check (bool condition, const char* what)
    {
        if (! condition)
        {
            std::fprintf (stderr, "skin decoder invariant broken: %s\n", what);
            std::abort();
        }
    }
}

// libFuzzer's entry point, which it declares only in its own sources.
extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size);

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    const juce::MemoryBlock bytes (data, size);
    const auto image = SkinImageDecoder::decode (bytes);

    if (image.isNull())
        return 0;

    check (image.getWidth() > 0 && image.getHeight() > 0, "an image has pixels");
    check ((juce::int64) image.getWidth() * image.getHeight() <= SkinImageDecoder::maxPixels, "an image is within the pixel limit");
    check (image.getFormat() == juce::Image::ARGB || image.getFormat() == juce::Image::RGB, "an image is ARGB or RGB");

    return 0;
}
