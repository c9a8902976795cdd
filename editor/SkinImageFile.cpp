#include "SkinImageFile.h"

#include "GifCheck.h"
#include "JpegCheck.h"
#include "PngCheck.h"

namespace
{
    bool isSafeToDecode (juce::ImageFileFormat& format, const juce::MemoryBlock& bytes)
    {
        if (dynamic_cast<juce::PNGImageFormat*> (&format) != nullptr)
            return PngCheck::decodesCompletely (bytes, SkinImageFile::maxPixels);

        if (dynamic_cast<juce::JPEGImageFormat*> (&format) != nullptr)
            return JpegCheck::decodesCompletely (bytes, SkinImageFile::maxPixels);

        if (dynamic_cast<juce::GIFImageFormat*> (&format) != nullptr)
            return GifCheck::staysWithin (bytes, SkinImageFile::maxPixels);

        return false;
    }

    // The checked bytes themselves go to JUCE, so a file that changes on disk
    // after the check cannot slip past it.
    juce::Image decode (const juce::MemoryBlock& bytes)
    {
        juce::MemoryInputStream in (bytes, false);
        auto* format = juce::ImageFileFormat::findImageFormatForStream (in);

        if (format == nullptr || ! isSafeToDecode (*format, bytes))
            return {};

        return format->decodeImage (in);
    }
}

//==============================================================================
SkinImageFile::SkinImageFile (const juce::File& f)
    : file (f)
{
}

juce::Image SkinImageFile::load() const
{
    const auto hashCode = file.hashCode64();
    auto image = juce::ImageCache::getFromHashCode (hashCode);

    if (image.isNull())
    {
        juce::FileInputStream in (file);
        juce::MemoryBlock bytes;

        // Reading stops one byte past the limit, so a file that grows after its
        // size was asked cannot be read whole either.
        if (in.openedOk() && in.getTotalLength() <= maxBytes
             && in.readIntoMemoryBlock (bytes, maxBytes + 1) <= (size_t) maxBytes)
            image = decode (bytes);

        juce::ImageCache::addImageToCache (image, hashCode);
    }

    return image;
}
