#include "JpegSkinDecoder.h"

#include "SkinImageDecoder.h"

#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>
#include <jerror.h>

namespace
{
    struct ErrorManager  : public jpeg_error_mgr
    {
        std::jmp_buf jump;
    };

    // libjpeg requires its error_exit handler never to return.
    [[noreturn]] void stop (j_common_ptr decoder)
    {
        std::longjmp (static_cast<ErrorManager*> (decoder->err)->jump, 1);
    }

    // A warning (level -1) is libjpeg carrying on over damage: data cut short,
    // a bad Huffman code, bytes where a marker should be. Only two leave the
    // picture whole: a JFIF version it doesn't know, and an unknown Adobe colour
    // transform code.
    void stopOnWarning (j_common_ptr decoder, int level)
    {
        const auto code = decoder->err->msg_code;

        if (level < 0 && code != JWRN_JFIF_MAJOR && code != JWRN_ADOBE_XFORM)
            stop (decoder);
    }

    void discardMessage (j_common_ptr) {}

    // libjpeg calls this at least once for every scan it reads.
    void stopAfterTooManyScans (j_common_ptr decoder)
    {
        if (reinterpret_cast<j_decompress_ptr> (decoder)->input_scan_number > JpegSkinDecoder::maxScans)
            stop (decoder);
    }

    class Decoder
    {
    public:
        Decoder()
        {
            info.err = jpeg_std_error (&errors);
            errors.error_exit = stop;
            errors.emit_message = stopOnWarning;
            errors.output_message = discardMessage;
            progress.progress_monitor = stopAfterTooManyScans;
        }

        ~Decoder()
        {
            jpeg_destroy_decompress (&info);
        }

        jpeg_decompress_struct info {};
        ErrorManager errors;
        jpeg_progress_mgr progress {};

        JUCE_DECLARE_NON_COPYABLE (Decoder)
    };

    //==============================================================================
    // Each phase runs libjpeg inside a setjmp of its own and keeps nothing in its
    // frame that has a destructor, so that a jump out of libjpeg skips none.
    // The calls are JUCE's, in JUCE's order: the colour conversion it asks for is
    // one that libjpeg may refuse, and the row buffer is the size of JUCE's.
    bool readHeader (Decoder& decoder, const juce::MemoryBlock& bytes)
    {
        auto& info = decoder.info;

        if (setjmp (decoder.errors.jump) != 0)
            return false;

        jpeg_create_decompress (&info);
        info.progress = &decoder.progress;

        // libjpeg's memory source warns of the end of the data where JUCE's suspends,
        // so a file that JUCE would read past the end of stops here.
        jpeg_mem_src (&info, static_cast<const unsigned char*> (bytes.getData()), (unsigned long) bytes.getSize());
        jpeg_read_header (&info, TRUE);

        jpeg_calc_output_dimensions (&info);
        info.out_color_space = JCS_RGB;
        return true;
    }

    bool readPixels (Decoder& decoder, const juce::Image::BitmapData& pixels)
    {
        auto& info = decoder.info;

        if (setjmp (decoder.errors.jump) != 0)
            return false;

        auto row = (*info.mem->alloc_sarray) ((j_common_ptr) &info, JPOOL_IMAGE, info.output_width * 3, 1);
        jpeg_start_decompress (&info);

        const auto hasAlpha = pixels.pixelFormat == juce::Image::ARGB;

        while (info.output_scanline < info.output_height)
        {
            auto* destination = pixels.getLinePointer ((int) info.output_scanline);
            jpeg_read_scanlines (&info, row, 1);

            for (const auto* source = row[0]; source < row[0] + info.output_width * 3; source += 3, destination += pixels.pixelStride)
                SkinImageDecoder::storePixel (destination, hasAlpha, 0xff, source[0], source[1], source[2]);
        }

        jpeg_finish_decompress (&info);
        return true;
    }
}

//==============================================================================
juce::Image JpegSkinDecoder::decode (const juce::MemoryBlock& bytes)
{
    Decoder decoder;

    if (! readHeader (decoder, bytes)
         || (juce::int64) decoder.info.output_width * (juce::int64) decoder.info.output_height > SkinImageDecoder::maxPixels)
        return {};

    juce::Image image (juce::Image::RGB, (int) decoder.info.output_width, (int) decoder.info.output_height, false);
    image.getProperties()->set ("originalImageHadAlpha", false);

    const juce::Image::BitmapData pixels (image, juce::Image::BitmapData::writeOnly);
    return readPixels (decoder, pixels) ? image : juce::Image();
}
