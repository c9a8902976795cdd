/*
 * Picks a decoder from the leading bytes and hands it the whole block. The first match is final:
 * what that decoder refuses is not offered to the next.
 */
#include "SkinImageDecoder.h"

#include "GifSkinDecoder.h"
#include "JpegSkinDecoder.h"
#include "PngSkinDecoder.h"

namespace
{
    // The first bytes each of JUCE's image formats recognises, tried in JUCE's order.
    bool startsLikePng (const juce::uint8* data, size_t size)
    {
        // Byte 0 is not compared; if it is wrong, libpng refuses the signature later, in
        // PngSkinDecoder.
        return size >= 4 && data[1] == 'P' && data[2] == 'N' && data[3] == 'G';
    }

    bool startsLikeJpeg (const juce::uint8* data, size_t size)
    {
        return size >= 24 && data[0] == 0xff && data[1] == 0xd8 && data[2] == 0xff;
    }

    bool startsLikeGif (const juce::uint8* data, size_t size)
    {
        // The size is tested first, so an empty block's data is never read.
        return size >= 4 && data[0] == 'G' && data[1] == 'I' && data[2] == 'F';
    }
}

juce::Image SkinImageDecoder::decode (const juce::MemoryBlock& bytes)
{
    const auto* data = static_cast<const juce::uint8*> (bytes.getData());
    const auto size = bytes.getSize();

    if (startsLikePng (data, size))
        return PngSkinDecoder::decode (bytes);

    if (startsLikeJpeg (data, size))
        return JpegSkinDecoder::decode (bytes);

    if (startsLikeGif (data, size))
        return GifSkinDecoder::decode (bytes);

    return {};
}
