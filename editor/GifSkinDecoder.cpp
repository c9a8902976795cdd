/*
 * Turns the first frame of a GIF in memory into a juce::Image with giflib, and gives a null image
 * at the first thing it can't accept. decode opens the file over a Source, walks the records and
 * gathers FrameSettings from the extensions until an image descriptor hands over to readFrame.
 * giflib and this code share the Source's position: giflib moves it on as it reads, and readFrame
 * uses it to find the LZW data before giflib decodes any. That lets countLzwData measure the cost
 * of a frame before an image is allocated for it.
 */
#include "GifSkinDecoder.h"

#include "SkinImageDecoder.h"

#include <gif_lib.h>

#include <cstring>
#include <vector>

namespace
{
    // The position never passes size, which keeps the subtraction in readFromMemory from wrapping
    // round. The data is borrowed and must outlive the decoding.
    struct Source
    {
        const GifByteType* data;
        size_t size, position;
    };

    int readFromMemory (GifFileType* gif, GifByteType* destination, int length)
    {
        auto& source = *static_cast<Source*> (gif->UserData);
        // Hands over fewer bytes than asked near the end, and none for a negative length. giflib
        // takes a short count as a read error, which is how a file cut short is noticed.
        const auto numBytes = juce::jmin ((size_t) juce::jmax (0, length), source.size - source.position);
        std::memcpy (destination, source.data + source.position, numBytes);
        source.position += numBytes;
        return (int) numBytes;
    }

    // Closes the giflib handle on each way out of decode. The handle is null when giflib couldn't
    // open the data, so it must be checked before use.
    class GifFile
    {
    public:
        explicit GifFile (Source& source)
        {
            int error = 0;
            gif = DGifOpen (&source, readFromMemory, &error);
        }

        ~GifFile()
        {
            int error = 0;

            if (gif != nullptr)
                DGifCloseFile (gif, &error);
        }

        GifFileType* gif;

        JUCE_DECLARE_NON_COPYABLE (GifFile)
    };

    //==============================================================================
    struct LzwDataCounts
    {
        int numClearCodes = 0, numBlocks = 0;
    };

    /*  What the LZW data from the source's position holds, up to its terminator
        or just past a limit. Codes are read as giflib reads them: one bit
        wider than the code size after each clear, one bit wider again as the
        codes made reach each power of two, up to 12 bits; clear codes are counted
        up to the end code.
    */
    LzwDataCounts countLzwData (const Source& source, int codeSize)
    {
        constexpr int maxCodeBits = 12, lastCode = (1 << maxCodeBits) - 1;
        const int clearCode = 1 << codeSize, endCode = clearCode + 1;

        int codeBits = 0, nextCode = 0, numBits = 0;
        juce::uint32 bits = 0;
        bool hasEnded = false;

        const auto restart = [&]
        {
            codeBits = codeSize + 1;
            nextCode = endCode + 1;
        };

        // For a code size of 2, clear is 4, end is 5 and the first free code 6, read three bits at
        // a time. The third code after a clear takes nextCode to 9, past 8, so the fourth is read
        // with four bits.
        restart();
        LzwDataCounts counts;

        // Works on a copy of the position, so giflib still finds the data where it left it.
        for (auto position = source.position; position < source.size && source.data[position] != 0;)
        {
            // Tested once per block, so the counts may end a little over a limit, which is enough
            // for readFrame to refuse the frame. It also bounds the time spent here.
            if (++counts.numBlocks > GifSkinDecoder::maxDataBlocks || counts.numClearCodes > GifSkinDecoder::maxClearCodes)
                break;

            // Keeps a last block that claims more bytes than the file has from being read past the
            // end.
            const auto blockEnd = juce::jmin (source.size, position + 1 + source.data[position]);

            for (++position; position < blockEnd && ! hasEnded; ++position)
            {
                // Codes are packed from the lowest bit up. At most 11 bits are left over from
                // before, so with these 8 there are never more than 19 in the 32-bit buffer.
                bits |= (juce::uint32) source.data[position] << numBits;
                numBits += 8;

                while (numBits >= codeBits && ! hasEnded)
                {
                    const auto code = (int) (bits & ((1u << codeBits) - 1));
                    bits >>= codeBits;
                    numBits -= codeBits;

                    // Counts the code just read before looking at what it is, and sets the width
                    // of the next one. After a clear, restart overrides both. The count stops at
                    // 4097 and the width at 12 bits.
                    if (nextCode <= lastCode + 1 && ++nextCode > (1 << codeBits) && codeBits < maxCodeBits)
                        ++codeBits;

                    if (code == endCode)
                    {
                        hasEnded = true;
                    }
                    else if (code == clearCode)
                    {
                        ++counts.numClearCodes;
                        restart();
                    }
                }
            }

            // Blocks after the end code are skipped but still counted, because giflib reads on to
            // the terminator too.
            position = blockEnd;
        }

        return counts;
    }

    bool isWithinLimit (int width, int height)
    {
        // The product is taken in 64 bits, as two large ints could overflow.
        return width > 0 && height > 0 && (juce::int64) width * height <= SkinImageDecoder::maxPixels;
    }

    struct FrameSettings
    {
        int transparentIndex = -1;
        int numBlocksRead = 0;
    };

    // The transparent colour of a graphic control extension; any earlier one
    // stays in force when it names none, as in JUCE's decoder.
    bool readExtension (GifFileType* gif, FrameSettings& settings)
    {
        int type = 0;
        GifByteType* block = nullptr;

        if (DGifGetExtension (gif, &type, &block) == GIF_ERROR)
            return false;

        // block[0] is the block's length and its data starts at block[1], with the flags. The
        // index is the fourth data byte, hence the test for a length of at least 4.
        if (type == GRAPHICS_EXT_FUNC_CODE && block != nullptr && block[0] >= 4 && (block[1] & 1) != 0)
            settings.transparentIndex = block[4];

        // Reads on to the terminator, where giflib sets block to null. The count carries over from
        // one extension to the next, so many short ones reach the limit as well.
        for (; block != nullptr; ++settings.numBlocksRead)
            if (settings.numBlocksRead >= GifSkinDecoder::maxDataBlocks || DGifGetExtensionNext (gif, &block) == GIF_ERROR)
                return false;

        return true;
    }

    // The rows of an interlaced frame come every 8th from 0, every 8th from 4,
    // every 4th from 2 and every 2nd from 1.
    int rowOfLine (int line, int height, bool interlaced)
    {
        if (! interlaced)
            return line;

        constexpr int starts[] = { 0, 4, 2, 1 }, steps[] = { 8, 8, 4, 2 };

        for (int pass = 0; pass < 4; ++pass)
        {
            const auto rowsInPass = (height - starts[pass] + steps[pass] - 1) / steps[pass];

            if (line < rowsInPass)
                return starts[pass] + line * steps[pass];

            line -= rowsInPass;
        }

        return -1;
    }

    juce::Image readFrame (GifFileType* gif, const Source& source, const FrameSettings& settings)
    {
        const auto& frame = gif->Image;
        // The frame's own palette goes before the file's; a frame with neither is refused below.
        const auto* palette = frame.ColorMap != nullptr ? frame.ColorMap : gif->SColorMap;

        if (! isWithinLimit (frame.Width, frame.Height) || palette == nullptr)
            return {};

        // giflib has read the frame's descriptor, its palette and its LZW code size,
        // and refused a code size over 8.
        const auto counts = countLzwData (source, source.data[source.position - 1]);

        // The blocks of the extensions and of the pixel data share one limit. Refusing here comes
        // before both the allocation and giflib's decoding.
        if (counts.numClearCodes > GifSkinDecoder::maxClearCodes
             || settings.numBlocksRead + counts.numBlocks > GifSkinDecoder::maxDataBlocks)
            return {};

        const auto transparentIndex = settings.transparentIndex;
        const auto hasTransparency = transparentIndex >= 0;
        juce::Image image (hasTransparency ? juce::Image::ARGB : juce::Image::RGB, frame.Width, frame.Height, hasTransparency);
        image.getProperties()->set ("originalImageHadAlpha", hasTransparency);

        const juce::Image::BitmapData pixels (image, juce::Image::BitmapData::writeOnly);
        // Asks the bitmap for its format, since a native image may not have the one requested.
        const auto hasAlpha = pixels.pixelFormat == juce::Image::ARGB;
        std::vector<GifPixelType> line ((size_t) frame.Width);

        for (int i = 0; i < frame.Height; ++i)
        {
            if (DGifGetLine (gif, line.data(), frame.Width) == GIF_ERROR)
                return {};

            auto* destination = pixels.getLinePointer (rowOfLine (i, frame.Height, frame.Interlace));

            for (const auto index : line)
            {
                // Comes before the test for transparency, so a pixel outside the palette fails the
                // frame even when its index is the transparent one.
                if (index >= palette->ColorCount)
                    return {};

                const auto& colour = palette->Colors[index];

                if (index == transparentIndex)
                    SkinImageDecoder::storePixel (destination, hasAlpha, 0, 0, 0, 0);
                else
                    SkinImageDecoder::storePixel (destination, hasAlpha, 0xff, colour.Red, colour.Green, colour.Blue);

                destination += pixels.pixelStride;
            }
        }

        return image;
    }
}

//==============================================================================
juce::Image GifSkinDecoder::decode (const juce::MemoryBlock& bytes)
{
    // JUCE's decoder knows these two versions and no other.
    if (bytes.getSize() < 6 || (std::memcmp (bytes.getData(), "GIF87a", 6) != 0 && std::memcmp (bytes.getData(), "GIF89a", 6) != 0))
        return {};

    // Declared before the GifFile, so it is destroyed after it: giflib keeps a pointer to it until
    // the handle is closed.
    Source source { static_cast<const GifByteType*> (bytes.getData()), bytes.getSize(), 0 };
    GifFile file (source);
    auto* gif = file.gif;

    if (gif == nullptr || ! isWithinLimit (gif->SWidth, gif->SHeight))
        return {};

    FrameSettings settings;

    for (;;)
    {
        GifRecordType record;

        if (DGifGetRecordType (gif, &record) == GIF_ERROR)
            return {};

        if (record == IMAGE_DESC_RECORD_TYPE)
            return DGifGetImageDesc (gif) == GIF_ERROR ? juce::Image() : readFrame (gif, source, settings);

        // The trailer or an unknown record before any frame ends up here, and so does an extension
        // that is broken or goes over the block limit.
        if (record != EXTENSION_RECORD_TYPE || ! readExtension (gif, settings))
            return {};
    }
}
