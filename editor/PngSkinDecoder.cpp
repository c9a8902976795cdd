#include "PngSkinDecoder.h"

#include "SkinImageDecoder.h"

#include <png.h>

#include <cstring>
#include <vector>

namespace
{
    //==============================================================================
    struct ChunkLayout
    {
        size_t endOfImageData;
        int numAncillaryChunks = 0;
    };

    // Where the run of IDAT chunks ends, and how many ancillary chunks there are,
    // counted no further than one past the limit. The walk reads only chunk
    // headers, and stops at anything libpng will refuse anyway.
    ChunkLayout findChunkLayout (const png_byte* data, size_t size)
    {
        ChunkLayout layout { size };
        bool inImageData = false;

        for (size_t position = 8; position <= size && size - position >= 12;)
        {
            const auto* type = data + position + 4;
            const auto isImageData = std::memcmp (type, "IDAT", 4) == 0;

            if (inImageData && ! isImageData)
                layout.endOfImageData = juce::jmin (layout.endOfImageData, position);

            inImageData = isImageData;

            // The case of a chunk type's first letter tells whether a decoder may pass it over.
            if ((type[0] & 0x20) != 0 && ++layout.numAncillaryChunks > PngSkinDecoder::maxAncillaryChunks)
                break;

            const auto length = (size_t) png_get_uint_32 (data + position);

            if (length > size - position - 12)
                break;

            position += 12 + length;
        }

        return layout;
    }

    struct Source
    {
        explicit Source (const juce::MemoryBlock& bytes)
            : data (static_cast<const png_byte*> (bytes.getData())),
              size (bytes.getSize()),
              layout (findChunkLayout (data, size))
        {
        }

        const png_byte* data;
        size_t size, position = 0;
        ChunkLayout layout;
        png_uint_32 numRows = 0;
        size_t imageDataAfterLastRow = 0;
    };

    // With interlace handling, libpng counts every row of the picture in each
    // pass, and moves past the last pass once it has decoded the last row.
    bool hasDecodedEveryRow (png_structp png, png_uint_32 numRows)
    {
        return numRows != 0 && (png_get_current_pass_number (png) >= 7 || png_get_current_row_number (png) >= numRows);
    }

    void readFromMemory (png_structp png, png_bytep destination, size_t length)
    {
        auto& source = *static_cast<Source*> (png_get_io_ptr (png));

        // JUCE's own read callback ignores a short read and leaves libpng to decode
        // whatever its buffer held, so running out of bytes must be an error here.
        if (length > source.size - source.position)
            png_error (png, "cut short");

        const auto endOfImageData = source.layout.endOfImageData;

        if (source.position < endOfImageData && hasDecodedEveryRow (png, source.numRows))
        {
            source.imageDataAfterLastRow += juce::jmin (length, endOfImageData - source.position);

            if (source.imageDataAfterLastRow > PngSkinDecoder::maxImageDataAfterLastRow)
                png_error (png, "image data past the last row");
        }

        std::memcpy (destination, source.data + source.position, length);
        source.position += length;
    }

    // libpng requires an error handler never to return; the jump lands in the
    // setjmp of whichever phase below is running.
    [[noreturn]] void stopOnError (png_structp png, png_const_charp)
    {
        png_longjmp (png, 1);
    }

    void ignoreWarning (png_structp, png_const_charp) {}

    class ReadStructs
    {
    public:
        ReadStructs()
            : png (png_create_read_struct (PNG_LIBPNG_VER_STRING, nullptr, stopOnError, ignoreWarning)),
              info (png != nullptr ? png_create_info_struct (png) : nullptr)
        {
        }

        ~ReadStructs()
        {
            png_destroy_read_struct (&png, &info, nullptr);
        }

        png_structp png;
        png_infop info;

        JUCE_DECLARE_NON_COPYABLE (ReadStructs)
    };

    struct Header
    {
        png_uint_32 width = 0, height = 0;
        bool hasAlpha = false;
    };

    //==============================================================================
    // Each phase runs libpng inside a setjmp of its own and keeps nothing in its
    // frame that has a destructor, so that a jump out of libpng skips none.
    bool readHeader (ReadStructs& structs, Source& source, Header& header)
    {
        auto* png = structs.png;

        if (setjmp (png_jmpbuf (png)) != 0)
            return false;

        png_set_read_fn (png, &source, readFromMemory);

        // By default libpng only warns of a bad checksum on an ancillary chunk.
        png_set_crc_action (png, PNG_CRC_ERROR_QUIT, PNG_CRC_ERROR_QUIT);

        // Every chunk but the header, palette, transparency, image data and end is
        // skipped over: JUCE asks libpng for no transform that they would change.
        png_set_keep_unknown_chunks (png, PNG_HANDLE_CHUNK_NEVER, nullptr, -1);

        png_read_info (png, structs.info);

        int bitDepth = 0, colourType = 0;
        png_get_IHDR (png, structs.info, &header.width, &header.height, &bitDepth, &colourType, nullptr, nullptr, nullptr);

        // JUCE's transforms, in JUCE's order.
        if (bitDepth == 16)
            png_set_strip_16 (png);

        if (colourType == PNG_COLOR_TYPE_PALETTE)
            png_set_expand (png);

        if (bitDepth < 8)
            png_set_expand (png);

        if (colourType == PNG_COLOR_TYPE_GRAY || colourType == PNG_COLOR_TYPE_GRAY_ALPHA)
            png_set_gray_to_rgb (png);

        int numTransparent = 0;
        png_get_tRNS (png, structs.info, nullptr, &numTransparent, nullptr);
        header.hasAlpha = (colourType & PNG_COLOR_MASK_ALPHA) != 0 || numTransparent != 0;
        return true;
    }

    void copyRow (const png_byte* source, const juce::Image::BitmapData& pixels, int y)
    {
        auto* destination = pixels.getLinePointer (y);
        const auto hasAlpha = pixels.pixelFormat == juce::Image::ARGB;

        for (int x = 0; x < pixels.width; ++x, source += 4, destination += pixels.pixelStride)
            SkinImageDecoder::storePixel (destination, hasAlpha, source[3], source[0], source[1], source[2]);
    }

    // An interlaced picture is only whole after its last pass, so each row keeps
    // its own buffer until then; otherwise one row buffer serves every row.
    bool readImageData (ReadStructs& structs, Source& source, const Header& header,
                        png_bytep rows, const juce::Image::BitmapData& pixels)
    {
        auto* png = structs.png;

        if (setjmp (png_jmpbuf (png)) != 0)
            return false;

        if (png_get_valid (png, structs.info, PNG_INFO_tRNS) != 0)
            png_set_expand (png);

        png_set_add_alpha (png, 0xff, PNG_FILLER_AFTER);

        const auto numPasses = png_set_interlace_handling (png);
        png_start_read_image (png);
        source.numRows = header.height;

        // From here on libpng's benign errors are about the image data (a bad zlib
        // checksum, data left over, palette indices out of range) and mean damage.
        // Before, they are complaints about the chunks around the picture (one
        // longer than libpng likes, say), which JUCE ignores and which leave the
        // pixels alone.
        png_set_benign_errors (png, 0);

        const auto rowBytes = (size_t) header.width * 4;

        for (int pass = 0; pass < numPasses; ++pass)
        {
            for (png_uint_32 y = 0; y < header.height; ++y)
            {
                auto* row = rows + (numPasses > 1 ? y * rowBytes : 0);
                png_read_row (png, row, nullptr);

                if (pass == numPasses - 1)
                    copyRow (row, pixels, (int) y);
            }
        }

        png_read_end (png, structs.info);
        return true;
    }
}

//==============================================================================
juce::Image PngSkinDecoder::decode (const juce::MemoryBlock& bytes)
{
    ReadStructs structs;

    if (structs.info == nullptr)
        return {};

    Source source (bytes);
    Header header;

    if (source.layout.numAncillaryChunks > maxAncillaryChunks
         || ! readHeader (structs, source, header)
         || (juce::int64) header.width * (juce::int64) header.height > SkinImageDecoder::maxPixels)
        return {};

    juce::Image image (header.hasAlpha ? juce::Image::ARGB : juce::Image::RGB,
                       (int) header.width, (int) header.height, header.hasAlpha);
    image.getProperties()->set ("originalImageHadAlpha", image.hasAlphaChannel());

    const auto interlaced = png_get_interlace_type (structs.png, structs.info) != PNG_INTERLACE_NONE;
    std::vector<png_byte> rows ((size_t) header.width * 4 * (interlaced ? header.height : 1));

    const juce::Image::BitmapData pixels (image, juce::Image::BitmapData::writeOnly);
    return readImageData (structs, source, header, rows.data(), pixels) ? image : juce::Image();
}
