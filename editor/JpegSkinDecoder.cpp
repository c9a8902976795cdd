#include "JpegSkinDecoder.h"

#include "SkinImageDecoder.h"

#include <csetjmp>
#include <cstdio>
#include <cstring>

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

    struct ProgressMonitor  : public jpeg_progress_mgr
    {
        size_t fewestBytesLeft = 0;
    };

    // libjpeg calls this at least once for every scan it reads, and for every row
    // of blocks in it.
    void stopAtALimit (j_common_ptr decoder)
    {
        auto& info = *reinterpret_cast<j_decompress_ptr> (decoder);
        const auto& monitor = *static_cast<ProgressMonitor*> (info.progress);

        if (info.input_scan_number > JpegSkinDecoder::maxScans || info.src->bytes_in_buffer < monitor.fewestBytesLeft)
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
            progress.progress_monitor = stopAtALimit;
        }

        ~Decoder()
        {
            jpeg_destroy_decompress (&info);
        }

        jpeg_decompress_struct info {};
        ErrorManager errors;
        ProgressMonitor progress;

        JUCE_DECLARE_NON_COPYABLE (Decoder)
    };

    //==============================================================================
    // After a scan's header, its compressed data runs up to the first marker that
    // is not a restart marker; a 0xff byte of the data itself is followed by 0.
    size_t skipScanData (const juce::uint8* data, size_t size, size_t position)
    {
        while (position + 1 < size)
        {
            const auto* next = static_cast<const juce::uint8*> (std::memchr (data + position, 0xff, size - position - 1));

            if (next == nullptr)
                return size;

            position = (size_t) (next - data);
            const auto following = data[position + 1];

            if (following != 0 && (following < 0xd0 || following > 0xd7))
                return position;

            position += 2;
        }

        return size;
    }

    // How many marker segments there are up to the end of the image, counted no
    // further than one past the limit. The walk stops at anything libjpeg will
    // refuse or warn of anyway.
    int countMarkerSegments (const juce::MemoryBlock& bytes)
    {
        constexpr juce::uint8 startOfScan = 0xda, endOfImage = 0xd9;

        const auto* data = static_cast<const juce::uint8*> (bytes.getData());
        const auto size = bytes.getSize();
        int numSegments = 0;

        for (size_t position = 2; position + 4 <= size && data[position] == 0xff;)
        {
            const auto marker = data[position + 1];

            // Any number of 0xff bytes may come before a marker.
            if (marker == 0xff)
            {
                ++position;
                continue;
            }

            if (marker == endOfImage || ++numSegments > JpegSkinDecoder::maxMarkerSegments)
                break;

            // Restart markers, a start of image and the temporary marker have no length.
            if ((marker >= 0xd0 && marker <= 0xd8) || marker == 0x01)
            {
                position += 2;
                continue;
            }

            position += 2 + (((size_t) data[position + 2] << 8) | data[position + 3]);

            if (marker == startOfScan)
                position = skipScanData (data, size, position);
        }

        return numSegments;
    }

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

        // The header has been read up to the first scan's data: what may be read of
        // the scans is counted from here, by the bytes still unread.
        if (jpeg_has_multiple_scans (&info))
        {
            const auto maxScanBytes = (juce::uint64) JpegSkinDecoder::maxScanBytesPerPixel * info.image_width * info.image_height
                                        + JpegSkinDecoder::scanBytesAllowance;
            decoder.progress.fewestBytesLeft = info.src->bytes_in_buffer - (size_t) juce::jmin (maxScanBytes, (juce::uint64) info.src->bytes_in_buffer);
        }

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
    if (countMarkerSegments (bytes) > maxMarkerSegments)
        return {};

    Decoder decoder;

    if (! readHeader (decoder, bytes)
         || (juce::int64) decoder.info.output_width * (juce::int64) decoder.info.output_height > SkinImageDecoder::maxPixels)
        return {};

    juce::Image image (juce::Image::RGB, (int) decoder.info.output_width, (int) decoder.info.output_height, false);
    image.getProperties()->set ("originalImageHadAlpha", false);

    const juce::Image::BitmapData pixels (image, juce::Image::BitmapData::writeOnly);
    return readPixels (decoder, pixels) ? image : juce::Image();
}
