#include "PngCheck.h"

#include <png.h>

#include <cstring>
#include <vector>

namespace
{
    struct Source
    {
        const png_byte* data;
        size_t size, position;
    };

    void readFromMemory (png_structp png, png_bytep destination, size_t length)
    {
        auto& source = *static_cast<Source*> (png_get_io_ptr (png));

        // JUCE's own read callback ignores a short read and leaves libpng to decode
        // whatever its buffer held, so running out of bytes must be an error here.
        if (length > source.size - source.position)
            png_error (png, "cut short");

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

    //==============================================================================
    // Each phase runs libpng inside a setjmp of its own and keeps nothing in its
    // frame that has a destructor, so that a jump out of libpng skips none.
    // The transforms are JUCE's, in JUCE's order, so that the checks and the
    // allocations libpng makes for them are the ones JUCE's decode will meet.
    bool readHeader (ReadStructs& structs, Source& source, png_uint_32& width, png_uint_32& height)
    {
        auto* png = structs.png;

        if (setjmp (png_jmpbuf (png)) != 0)
            return false;

        png_set_read_fn (png, &source, readFromMemory);

        // By default libpng only warns of a bad checksum on an ancillary chunk.
        png_set_crc_action (png, PNG_CRC_ERROR_QUIT, PNG_CRC_ERROR_QUIT);

        png_read_info (png, structs.info);

        int bitDepth = 0, colourType = 0;
        png_get_IHDR (png, structs.info, &width, &height, &bitDepth, &colourType, nullptr, nullptr, nullptr);

        if (bitDepth == 16)
            png_set_strip_16 (png);

        if (colourType == PNG_COLOR_TYPE_PALETTE)
            png_set_expand (png);

        if (bitDepth < 8)
            png_set_expand (png);

        if (colourType == PNG_COLOR_TYPE_GRAY || colourType == PNG_COLOR_TYPE_GRAY_ALPHA)
            png_set_gray_to_rgb (png);

        return true;
    }

    bool readImageData (ReadStructs& structs, png_bytep row, png_uint_32 height)
    {
        auto* png = structs.png;

        if (setjmp (png_jmpbuf (png)) != 0)
            return false;

        if (png_get_valid (png, structs.info, PNG_INFO_tRNS) != 0)
            png_set_expand (png);

        png_set_add_alpha (png, 0xff, PNG_FILLER_AFTER);

        const auto numPasses = png_set_interlace_handling (png);
        png_start_read_image (png);

        // From here on libpng's benign errors are about the image data (a bad zlib
        // checksum, data left over, palette indices out of range) and mean damage.
        // Before, they are complaints about colour profiles and the like, which JUCE
        // ignores and which leave the pixels alone.
        png_set_benign_errors (png, 0);

        for (int pass = 0; pass < numPasses; ++pass)
            for (png_uint_32 y = 0; y < height; ++y)
                png_read_row (png, row, nullptr);

        png_read_end (png, structs.info);
        return true;
    }
}

//==============================================================================
bool PngCheck::decodesCompletely (const juce::MemoryBlock& bytes, juce::int64 maxPixels)
{
    ReadStructs structs;

    if (structs.info == nullptr)
        return false;

    Source source { static_cast<const png_byte*> (bytes.getData()), bytes.getSize(), 0 };
    png_uint_32 width = 0, height = 0;

    if (! readHeader (structs, source, width, height))
        return false;

    if ((juce::int64) width * (juce::int64) height > maxPixels)
        return false;

    // As long as each of the rows JUCE decodes into: four bytes a pixel after its transforms.
    std::vector<png_byte> row ((size_t) width * 4);
    return readImageData (structs, row.data(), height);
}
