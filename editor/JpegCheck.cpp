#include "JpegCheck.h"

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
}

//==============================================================================
bool JpegCheck::decodesCompletely (const juce::MemoryBlock& bytes, juce::int64 maxPixels)
{
    jpeg_decompress_struct decoder {};
    ErrorManager errors;
    decoder.err = jpeg_std_error (&errors);
    errors.error_exit = stop;
    errors.emit_message = stopOnWarning;
    errors.output_message = discardMessage;

    // Nothing with a destructor lives in this frame, so the jump skips none.
    if (setjmp (errors.jump) != 0)
    {
        jpeg_destroy_decompress (&decoder);
        return false;
    }

    jpeg_create_decompress (&decoder);

    // libjpeg's memory source warns of the end of the data where JUCE's suspends,
    // so a file that JUCE would read past the end of stops here.
    jpeg_mem_src (&decoder, static_cast<const unsigned char*> (bytes.getData()), (unsigned long) bytes.getSize());
    jpeg_read_header (&decoder, TRUE);

    const auto withinLimit = (juce::int64) decoder.image_width * (juce::int64) decoder.image_height <= maxPixels;

    if (withinLimit)
    {
        // JUCE's calls, in JUCE's order: the colour conversion it asks for is one
        // that libjpeg may refuse, and the row buffer is the size of JUCE's.
        jpeg_calc_output_dimensions (&decoder);
        decoder.out_color_space = JCS_RGB;

        auto row = (*decoder.mem->alloc_sarray) ((j_common_ptr) &decoder, JPOOL_IMAGE,
                                                 decoder.output_width * 3, 1);
        jpeg_start_decompress (&decoder);

        while (decoder.output_scanline < decoder.output_height)
            jpeg_read_scanlines (&decoder, row, 1);

        jpeg_finish_decompress (&decoder);
    }

    jpeg_destroy_decompress (&decoder);
    return withinLimit;
}
