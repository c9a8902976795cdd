#pragma once

#include <juce_graphics/juce_graphics.h>

#include <png.h>
#include <zlib.h>

#include <cstdio>
#include <jpeglib.h>

#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <utility>
#include <vector>

//==============================================================================
/*
    Skin files for the editor's tests, the skin loading benchmark and the skin
    fuzzer's seeds, made from the plug-in's own images: cut short, with a
    checksum or a filter byte spoilt, with a header that lies about the size,
    with far more in them than a picture needs, or written afresh in a form the
    plug-in does not ship (other colour types, interlaced, too large to hold in
    memory, progressive JPEGs, GIFs, named pipes).
*/
namespace SkinFileFixtures
{
    inline juce::MemoryBlock embeddedBytes (const char* data, int size)
    {
        return { data, (size_t) size };
    }

    inline juce::MemoryBlock firstBytes (const juce::MemoryBlock& bytes, size_t count)
    {
        jassert (count <= bytes.getSize());
        return { bytes.getData(), count };
    }

    //==============================================================================
    /** A PNG taken apart into its chunks and put back together with fresh CRCs,
        so that one thing at a time can be spoilt.
    */
    struct PngChunks
    {
        struct Chunk
        {
            juce::String type;
            juce::MemoryBlock data;
        };

        explicit PngChunks (const juce::MemoryBlock& png)
        {
            const auto* bytes = static_cast<const juce::uint8*> (png.getData());

            for (size_t position = 8; position + 12 <= png.getSize();)
            {
                const auto length = juce::ByteOrder::bigEndianInt (bytes + position);
                chunks.push_back ({ juce::String (reinterpret_cast<const char*> (bytes + position + 4), 4),
                                    juce::MemoryBlock (bytes + position + 8, length) });
                position += 12 + length;
            }
        }

        Chunk& find (const juce::String& type)
        {
            for (auto& chunk : chunks)
                if (chunk.type == type)
                    return chunk;

            jassertfalse;    // the PNG has no chunk of this type
            return chunks.front();
        }

        juce::uint32 getWidth()      { return juce::ByteOrder::bigEndianInt (find ("IHDR").data.getData()); }
        juce::uint32 getHeight()     { return juce::ByteOrder::bigEndianInt (find ("IHDR").data.begin() + 4); }

        void setSize (juce::uint32 width, juce::uint32 height)
        {
            auto* header = static_cast<juce::uint8*> (find ("IHDR").data.getData());

            for (int i = 0; i < 4; ++i)
            {
                header[i]     = (juce::uint8) (width >> (24 - 8 * i));
                header[4 + i] = (juce::uint8) (height >> (24 - 8 * i));
            }
        }

        /** The zlib stream of all IDAT chunks, uncompressed: a filter byte, then the row. */
        juce::MemoryBlock inflateImageData()
        {
            juce::MemoryBlock compressed;

            for (auto& chunk : chunks)
                if (chunk.type == "IDAT")
                    compressed.append (chunk.data.getData(), chunk.data.getSize());

            // Eight bytes a pixel is the most any PNG the plug-in ships needs.
            juce::MemoryBlock raw ((size_t) getHeight() * (1 + (size_t) getWidth() * 8));
            auto rawSize = (uLongf) raw.getSize();
            const auto result = uncompress (static_cast<Bytef*> (raw.getData()), &rawSize,
                                            static_cast<const Bytef*> (compressed.getData()), (uLong) compressed.getSize());
            jassert (result == Z_OK);
            juce::ignoreUnused (result);
            raw.setSize (rawSize);
            return raw;
        }

        /** Replaces all IDAT chunks with these, in this order. */
        void setImageDataChunks (const std::vector<juce::MemoryBlock>& parts)
        {
            std::vector<Chunk> rebuilt;

            for (auto& chunk : chunks)
            {
                if (chunk.type != "IDAT")
                    rebuilt.push_back (chunk);
                else if (rebuilt.back().type != "IDAT")
                    for (auto& part : parts)
                        rebuilt.push_back ({ "IDAT", part });
            }

            chunks = rebuilt;
        }

        void insertBeforeImageData (const Chunk& chunk, size_t count = 1)
        {
            const auto imageData = std::find_if (chunks.begin(), chunks.end(), [] (const Chunk& c) { return c.type == "IDAT"; });
            chunks.insert (imageData, count, chunk);
        }

        static juce::MemoryBlock compressImageData (const juce::MemoryBlock& raw)
        {
            juce::MemoryBlock stream (compressBound ((uLong) raw.getSize()));
            auto streamSize = (uLongf) stream.getSize();
            compress (static_cast<Bytef*> (stream.getData()), &streamSize,
                      static_cast<const Bytef*> (raw.getData()), (uLong) raw.getSize());
            stream.setSize (streamSize);
            return stream;
        }

        /** The PNG with every CRC correct, except that of badCrcChunk if one is named. */
        juce::MemoryBlock toBytes (const juce::String& badCrcChunk = {}) const
        {
            juce::MemoryOutputStream out;
            out.write ("\x89PNG\r\n\x1a\n", 8);

            for (auto& chunk : chunks)
            {
                juce::MemoryBlock typeAndData (chunk.type.toRawUTF8(), 4);
                typeAndData.append (chunk.data.getData(), chunk.data.getSize());

                auto crc = (juce::uint32) crc32 (0, static_cast<const Bytef*> (typeAndData.getData()), (uInt) typeAndData.getSize());

                if (chunk.type == badCrcChunk)
                    crc ^= 0x01000000;

                out.writeIntBigEndian ((int) chunk.data.getSize());
                out.write (typeAndData.getData(), typeAndData.getSize());
                out.writeIntBigEndian ((int) crc);
            }

            return out.getMemoryBlock();
        }

        std::vector<Chunk> chunks;
    };

    inline juce::MemoryBlock withBadCrc (const juce::MemoryBlock& png, const juce::String& chunkType)
    {
        return PngChunks (png).toBytes (chunkType);
    }

    /** Row `row`'s filter byte set to a value no PNG filter has. */
    inline juce::MemoryBlock withBadFilterByte (const juce::MemoryBlock& png, int row)
    {
        PngChunks chunks (png);
        auto raw = chunks.inflateImageData();
        const auto rowBytes = raw.getSize() / chunks.getHeight();
        raw[(size_t) row * rowBytes] = 9;
        chunks.setImageDataChunks ({ PngChunks::compressImageData (raw) });
        return chunks.toBytes();
    }

    /** The zlib stream's own checksum, its last four bytes, spoilt and put in an IDAT
        chunk of its own, as it lands now and then from encoders that split their
        data at a fixed size. libpng then checks it only after the last row.
    */
    inline juce::MemoryBlock withBadZlibChecksum (const juce::MemoryBlock& png)
    {
        PngChunks chunks (png);
        auto stream = PngChunks::compressImageData (chunks.inflateImageData());
        const auto checksumStart = stream.getSize() - 4;
        stream[checksumStart] = (char) (stream[checksumStart] ^ 0x55);
        chunks.setImageDataChunks ({ juce::MemoryBlock (stream.getData(), checksumStart),
                                     juce::MemoryBlock (stream.begin() + checksumStart, 4) });
        return chunks.toBytes();
    }

    /** The image data as it is, under a header that declares another size. */
    inline juce::MemoryBlock withDeclaredSize (const juce::MemoryBlock& png, juce::uint32 width, juce::uint32 height)
    {
        PngChunks chunks (png);
        chunks.setSize (width, height);
        return chunks.toBytes();
    }

    /** The PNG with numChunks compressed text chunks before its image data, each of
        which inflates to inflatedSize bytes: a few kilobytes on disk for megabytes
        of text.
    */
    inline juce::MemoryBlock withCompressedText (const juce::MemoryBlock& png, int numChunks, size_t inflatedSize)
    {
        juce::MemoryBlock text (inflatedSize, true);
        juce::MemoryBlock chunk ("Comment\0\0", 9);     // keyword, its terminator, compression method 0
        const auto compressed = PngChunks::compressImageData (text);
        chunk.append (compressed.getData(), compressed.getSize());

        PngChunks chunks (png);
        chunks.insertBeforeImageData ({ "zTXt", chunk }, (size_t) numChunks);
        return chunks.toBytes();
    }

    /** The PNG with numChunks empty text chunks before its image data. */
    inline juce::MemoryBlock withEmptyTextChunks (const juce::MemoryBlock& png, int numChunks)
    {
        PngChunks chunks (png);
        chunks.insertBeforeImageData ({ "tEXt", {} }, (size_t) numChunks);
        return chunks.toBytes();
    }

    /** The PNG's signature and header, then a text chunk that declares
        declaredLength bytes and holds three before the file ends.
    */
    inline juce::MemoryBlock withTextChunkCutShort (const juce::MemoryBlock& png, juce::uint32 declaredLength)
    {
        juce::MemoryOutputStream out;
        out.write (png.getData(), 8 + 12 + 13);
        out.writeIntBigEndian ((int) declaredLength);
        out.write ("tEXta\0b", 7);
        return out.getMemoryBlock();
    }

    /** The image data followed, in the same compressed stream, by numExtraBytes
        zeros that make no pixel: a few kilobytes for each megabyte, in IDAT chunks
        of 8 KiB as libpng writes them.
    */
    inline juce::MemoryBlock withDataAfterLastRow (const juce::MemoryBlock& png, size_t numExtraBytes)
    {
        PngChunks chunks (png);
        auto raw = chunks.inflateImageData();

        z_stream stream {};
        deflateInit (&stream, Z_DEFAULT_COMPRESSION);

        juce::MemoryOutputStream compressed;
        juce::HeapBlock<Bytef> output (1 << 16);
        const juce::MemoryBlock zeros (1 << 20, true);

        const auto feed = [&] (const void* data, size_t size, int flush)
        {
            stream.next_in = static_cast<Bytef*> (const_cast<void*> (data));
            stream.avail_in = (uInt) size;

            do
            {
                stream.next_out = output;
                stream.avail_out = 1 << 16;
                deflate (&stream, flush);
                compressed.write (output, (size_t) (1 << 16) - stream.avail_out);
            }
            while (stream.avail_out == 0 || (flush == Z_FINISH && stream.avail_in > 0));
        };

        feed (raw.getData(), raw.getSize(), Z_NO_FLUSH);

        for (size_t done = 0; done < numExtraBytes; done += zeros.getSize())
            feed (zeros.getData(), juce::jmin (zeros.getSize(), numExtraBytes - done), Z_NO_FLUSH);

        feed (nullptr, 0, Z_FINISH);
        deflateEnd (&stream);

        std::vector<juce::MemoryBlock> parts;
        const auto* data = static_cast<const char*> (compressed.getData());

        for (size_t done = 0; done < compressed.getDataSize(); done += 8192)
            parts.emplace_back (data + done, juce::jmin ((size_t) 8192, compressed.getDataSize() - done));

        chunks.setImageDataChunks (parts);
        return chunks.toBytes();
    }

    //==============================================================================
    struct LibpngLayout
    {
        int width, height, bitDepth, colourType;
        bool interlaced = false;
        bool withTransparentIndex = false;   // palette images: a tRNS chunk for index 1
    };

    /** Writes a PNG one row at a time with libpng, so that images too large to hold
        in memory can be made; row (y) fills one row of packed samples.
    */
    inline bool writeWithLibpng (const juce::File& file, const LibpngLayout& layout,
                                 const std::function<void (int y, juce::uint8* row)>& fillRow)
    {
        file.getParentDirectory().createDirectory();
        file.deleteFile();
        juce::FileOutputStream out (file);

        if (! out.openedOk())
            return false;

        auto* png = png_create_write_struct (PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
        auto* info = png_create_info_struct (png);
        std::vector<juce::uint8> row;

        if (setjmp (png_jmpbuf (png)) != 0)
        {
            png_destroy_write_struct (&png, &info);
            return false;
        }

        png_set_write_fn (png, &out,
                          [] (png_structp p, png_bytep data, size_t length)
                          {
                              static_cast<juce::OutputStream*> (png_get_io_ptr (p))->write (data, length);
                          },
                          nullptr);

        png_set_IHDR (png, info, (png_uint_32) layout.width, (png_uint_32) layout.height, layout.bitDepth, layout.colourType,
                      layout.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
                      PNG_COMPRESSION_TYPE_BASE, PNG_FILTER_TYPE_BASE);

        if (layout.colourType == PNG_COLOR_TYPE_PALETTE)
        {
            const png_color palette[] = { { 200, 30, 10 }, { 10, 200, 30 }, { 30, 10, 200 }, { 250, 250, 250 } };
            png_set_PLTE (png, info, palette, juce::jmin (4, 1 << layout.bitDepth));

            if (layout.withTransparentIndex)
            {
                const png_byte alphas[] = { 255, 0 };
                png_set_tRNS (png, info, alphas, 2, nullptr);
            }
        }

        png_write_info (png, info);

        const auto numPasses = png_set_interlace_handling (png);
        row.resize (png_get_rowbytes (png, info));

        for (int pass = 0; pass < numPasses; ++pass)
        {
            for (int y = 0; y < layout.height; ++y)
            {
                fillRow (y, row.data());
                png_write_row (png, row.data());
            }
        }

        png_write_end (png, info);
        png_destroy_write_struct (&png, &info);
        return true;
    }

    /** A 1-bit greyscale picture, all black: cheap to write at any size. */
    inline bool writeBlankGreyscale (const juce::File& file, int width, int height)
    {
        return writeWithLibpng (file, { width, height, 1, PNG_COLOR_TYPE_GRAY },
                                [width] (int, juce::uint8* row) { std::fill (row, row + (width + 7) / 8, (juce::uint8) 0); });
    }

    //==============================================================================
    /** LZW codes packed as GIF packs them, least significant bit first, and cut
        into data sub-blocks.
    */
    class GifCodeWriter
    {
    public:
        void write (int code, int numCodeBits)
        {
            bits |= (juce::uint32) code << numBits;
            numBits += numCodeBits;

            for (; numBits >= 8; numBits -= 8, bits >>= 8)
                bytes.writeByte ((char) (bits & 0xff));
        }

        /** The sub-blocks, and the empty block that ends them unless told not to. */
        void writeBlocksTo (juce::MemoryOutputStream& out, bool withTerminator = true)
        {
            if (numBits > 0)
                write (0, 8 - numBits);

            const auto* data = static_cast<const char*> (bytes.getData());

            for (size_t done = 0; done < bytes.getDataSize(); done += 255)
            {
                const auto blockSize = juce::jmin ((size_t) 255, bytes.getDataSize() - done);
                out.writeByte ((char) blockSize);
                out.write (data + done, blockSize);
            }

            if (withTerminator)
                out.writeByte (0);
        }

    private:
        juce::MemoryOutputStream bytes;
        juce::uint32 bits = 0;
        int numBits = 0;
    };

    struct GifFrame
    {
        int left = 0, top = 0, width = 0, height = 0;
        bool interlaced = false;
        std::vector<juce::Colour> palette;     // a palette of the frame's own, if not empty
        std::vector<juce::uint8> indices;      // row by row as shown; fewer than the frame's pixels cuts its data short
        int leadingClearCodes = 0;             // clear codes sent before the first pixel
    };

    struct GifPicture
    {
        int screenWidth = 0, screenHeight = 0;
        std::vector<juce::Colour> palette;     // 2, 4, 8 ... 256 colours
        int transparentIndex = -1;             // named by a graphic control extension before every frame
        std::vector<GifFrame> frames;
    };

    inline int gifPaletteBits (size_t numColours)
    {
        int bits = 1;

        while (((size_t) 1 << bits) < numColours)
            ++bits;

        return bits;
    }

    inline void writeGifPalette (juce::MemoryOutputStream& out, const std::vector<juce::Colour>& palette)
    {
        for (size_t i = 0; i < ((size_t) 1 << gifPaletteBits (palette.size())); ++i)
        {
            const auto colour = i < palette.size() ? palette[i] : juce::Colours::black;
            out.writeByte ((char) colour.getRed());
            out.writeByte ((char) colour.getGreen());
            out.writeByte ((char) colour.getBlue());
        }
    }

    /** The rows of a frame in the order the file holds them. */
    inline std::vector<int> gifRowOrder (int height, bool interlaced)
    {
        std::vector<int> rows;

        if (! interlaced)
        {
            for (int y = 0; y < height; ++y)
                rows.push_back (y);

            return rows;
        }

        const int starts[] = { 0, 4, 2, 1 }, steps[] = { 8, 8, 4, 2 };

        for (int pass = 0; pass < 4; ++pass)
            for (int y = starts[pass]; y < height; y += steps[pass])
                rows.push_back (y);

        return rows;
    }

    /** The picture written as an encoder that never compresses writes it: every
        pixel its own code, and a clear code as often as keeps the codes one bit
        wider than the code size.
    */
    inline juce::MemoryBlock makeGif (const GifPicture& picture)
    {
        juce::MemoryOutputStream out;
        out.write ("GIF89a", 6);
        out.writeShort ((short) picture.screenWidth);
        out.writeShort ((short) picture.screenHeight);
        out.writeByte ((char) (0x80 | (gifPaletteBits (picture.palette.size()) - 1)));
        out.writeByte (0);
        out.writeByte (0);
        writeGifPalette (out, picture.palette);

        for (const auto& frame : picture.frames)
        {
            if (picture.transparentIndex >= 0)
            {
                const char extension[] = { '!', (char) 0xf9, 4, 1, 10, 0, (char) picture.transparentIndex, 0 };
                out.write (extension, sizeof (extension));
            }

            out.writeByte (',');
            out.writeShort ((short) frame.left);
            out.writeShort ((short) frame.top);
            out.writeShort ((short) frame.width);
            out.writeShort ((short) frame.height);

            const auto& palette = frame.palette.empty() ? picture.palette : frame.palette;
            out.writeByte ((char) ((frame.interlaced ? 0x40 : 0)
                                    | (frame.palette.empty() ? 0 : 0x80 | (gifPaletteBits (frame.palette.size()) - 1))));

            if (! frame.palette.empty())
                writeGifPalette (out, frame.palette);

            const auto codeSize = juce::jmax (2, gifPaletteBits (palette.size()));
            const auto clearCode = 1 << codeSize, codeBits = codeSize + 1;
            out.writeByte ((char) codeSize);

            GifCodeWriter codes;

            for (int i = 0; i < frame.leadingClearCodes; ++i)
                codes.write (clearCode, codeBits);

            const auto rows = gifRowOrder (frame.height, frame.interlaced);
            int numWritten = 0;

            for (const auto y : rows)
            {
                for (int x = 0; x < frame.width; ++x)
                {
                    const auto index = (size_t) y * (size_t) frame.width + (size_t) x;

                    if (index >= frame.indices.size())
                        continue;

                    if (numWritten++ % (clearCode - 2) == 0)
                        codes.write (clearCode, codeBits);

                    codes.write (frame.indices[index], codeBits);
                }
            }

            codes.write (clearCode + 1, codeBits);
            codes.writeBlocksTo (out);
        }

        out.writeByte (';');
        return out.getMemoryBlock();
    }

    /** The first frame as a sound decoder shows it. */
    inline juce::Image firstFrameOf (const GifPicture& picture)
    {
        const auto& frame = picture.frames.front();
        const auto& palette = frame.palette.empty() ? picture.palette : frame.palette;
        const auto hasTransparency = picture.transparentIndex >= 0;
        juce::Image image (hasTransparency ? juce::Image::ARGB : juce::Image::RGB, frame.width, frame.height, true);

        for (int y = 0; y < frame.height; ++y)
        {
            for (int x = 0; x < frame.width; ++x)
            {
                const auto index = frame.indices[(size_t) y * (size_t) frame.width + (size_t) x];
                image.setPixelAt (x, y, index == picture.transparentIndex ? juce::Colours::transparentBlack : palette[index]);
            }
        }

        return image;
    }

    /** One frame in four colours, in a pattern of (x + y) % 4; a frame too large to
        code in full may be given only its first pixels.
    */
    inline GifPicture makePatternGif (int screenWidth, int screenHeight, int frameWidth, int frameHeight,
                                      int numPixelsCoded = -1)
    {
        GifPicture picture { screenWidth, screenHeight,
                             { { 200, 30, 10 }, { 10, 200, 30 }, { 30, 10, 200 }, { 250, 250, 250 } },
                             -1, { { 0, 0, frameWidth, frameHeight } } };
        auto& frame = picture.frames.front();

        for (int i = 0; i < (numPixelsCoded < 0 ? frameWidth * frameHeight : numPixelsCoded); ++i)
            frame.indices.push_back ((juce::uint8) ((i % frameWidth + i / frameWidth) % 4));

        return picture;
    }

    /** The GIF with a comment before its first frame, in numBlocks sub-blocks of one byte. */
    inline juce::MemoryBlock withOneByteCommentBlocks (const juce::MemoryBlock& gif, const GifPicture& picture, int numBlocks)
    {
        const auto headerSize = 13 + 3 * ((size_t) 1 << gifPaletteBits (picture.palette.size()));
        juce::MemoryOutputStream out;
        out.write (gif.getData(), headerSize);
        out.write ("!\xfe", 2);

        for (int i = 0; i < numBlocks; ++i)
            out.write ("\x01x", 2);

        out.writeByte (0);
        out.write (gif.begin() + headerSize, gif.getSize() - headerSize);
        return out.getMemoryBlock();
    }

    /** A GIF whose one frame's LZW data is made of these codes, each of the bits given:
        for data no encoder would write.
    */
    inline juce::MemoryBlock makeGifOfCodes (int width, int height, int codeSize,
                                             const std::vector<std::pair<int, int>>& codesAndBits,
                                             bool withTerminator = true)
    {
        const auto picture = makePatternGif (width, height, width, height);
        auto gif = makeGif ({ picture.screenWidth, picture.screenHeight, picture.palette, -1, {} });

        juce::MemoryOutputStream out;
        out.write (gif.getData(), gif.getSize() - 1);     // all but the trailer
        out.writeByte (',');
        out.writeShort (0);
        out.writeShort (0);
        out.writeShort ((short) width);
        out.writeShort ((short) height);
        out.writeByte (0);
        out.writeByte ((char) codeSize);

        GifCodeWriter codes;

        for (const auto& [code, numBits] : codesAndBits)
            codes.write (code, numBits);

        codes.writeBlocksTo (out, withTerminator);

        if (withTerminator)
            out.writeByte (';');

        return out.getMemoryBlock();
    }

    /** GIFs that JUCE's own decoder writes past its buffers for, with headers a
        decoder may take as they are.
    */
    inline juce::MemoryBlock makeGifOfCodeSize (int codeSize)
    {
        const auto clearCode = 1 << codeSize, codeBits = codeSize + 1;
        return makeGifOfCodes (16, 16, codeSize, { { clearCode, codeBits }, { clearCode - 96, codeBits }, { clearCode + 1, codeBits } });
    }

    /** After a clear code and two pixels, code 13 names the entry after next: each
        entry made from then on takes the code before as its prefix, so 12 and 13
        become each other's prefixes, and 12 leads round them for ever.
    */
    inline juce::MemoryBlock makeGifOfCodesInACycle()
    {
        return makeGifOfCodes (16, 16, 3, { { 8, 4 }, { 0, 4 }, { 0, 4 }, { 13, 4 }, { 12, 4 }, { 0, 4 }, { 12, 4 }, { 9, 4 } });
    }

    /** A 16 x 16 frame whose data ends after three pixels. */
    inline juce::MemoryBlock makeGifWhoseDataEndsEarly()
    {
        return makeGifOfCodes (16, 16, 2, { { 4, 3 }, { 0, 3 }, { 1, 3 }, { 2, 3 } });
    }

    inline juce::MemoryBlock makeJpeg (const juce::MemoryBlock& png)
    {
        juce::MemoryOutputStream out;
        juce::JPEGImageFormat().writeImageToStream (juce::ImageFileFormat::loadFrom (png.getData(), png.getSize()), out);
        return out.getMemoryBlock();
    }

    /** JUCE's JPEG with a JFIF version 2 in its APP0 marker, which libjpeg warns of and decodes. */
    inline juce::MemoryBlock withUnknownJfifVersion (juce::MemoryBlock jpeg)
    {
        constexpr size_t majorVersion = 11;    // after SOI, the marker, its length and "JFIF\0"
        jassert (std::memcmp (jpeg.begin() + 6, "JFIF", 4) == 0);
        jpeg[majorVersion] = 2;
        return jpeg;
    }

    /** A JPEG written with libjpeg: RGB or grey samples from fillRow, in the scans
        of the script if one is given, else in libjpeg's own progression.
    */
    inline juce::MemoryBlock encodeJpeg (int width, int height, int numComponents,
                                         const std::function<void (int y, JSAMPLE* row)>& fillRow,
                                         const std::vector<jpeg_scan_info>& scans = {},
                                         bool atFullQuality = false)
    {
        jpeg_compress_struct encoder {};
        jpeg_error_mgr errors {};
        encoder.err = jpeg_std_error (&errors);
        jpeg_create_compress (&encoder);

        unsigned char* data = nullptr;
        unsigned long size = 0;
        jpeg_mem_dest (&encoder, &data, &size);

        encoder.image_width = (JDIMENSION) width;
        encoder.image_height = (JDIMENSION) height;
        encoder.input_components = numComponents;
        encoder.in_color_space = numComponents == 1 ? JCS_GRAYSCALE : JCS_RGB;
        jpeg_set_defaults (&encoder);

        // Quality 100 and colour at full resolution: the most data a picture makes.
        if (atFullQuality)
        {
            jpeg_set_quality (&encoder, 100, TRUE);

            for (int i = 0; i < numComponents; ++i)
                encoder.comp_info[i].h_samp_factor = encoder.comp_info[i].v_samp_factor = 1;
        }

        if (scans.empty())
        {
            jpeg_simple_progression (&encoder);
        }
        else
        {
            encoder.scan_info = scans.data();
            encoder.num_scans = (int) scans.size();
        }

        jpeg_start_compress (&encoder, TRUE);

        std::vector<JSAMPLE> row ((size_t) width * (size_t) numComponents);

        for (int y = 0; y < height; ++y)
        {
            fillRow (y, row.data());
            auto* rowPointer = row.data();
            jpeg_write_scanlines (&encoder, &rowPointer, 1);
        }

        jpeg_finish_compress (&encoder);
        jpeg_destroy_compress (&encoder);

        juce::MemoryBlock jpeg (data, size);
        std::free (data);
        return jpeg;
    }

    /** The picture as a progressive JPEG, which JUCE's writer never makes: libjpeg
        decodes it from several scans through a buffer of the whole image.
    */
    inline juce::MemoryBlock makeProgressiveJpeg (const juce::MemoryBlock& png)
    {
        const auto image = juce::ImageFileFormat::loadFrom (png.getData(), png.getSize());

        return encodeJpeg (image.getWidth(), image.getHeight(), 3, [&image] (int y, JSAMPLE* row)
        {
            for (int x = 0; x < image.getWidth(); ++x, row += 3)
            {
                const auto colour = image.getPixelAt (x, y);
                row[0] = colour.getRed();
                row[1] = colour.getGreen();
                row[2] = colour.getBlue();
            }
        });
    }

    /** Samples that the compression finds nothing in, the same at every call. */
    inline std::function<void (int y, JSAMPLE* row)> noiseRows (int numSamplesPerRow)
    {
        return [numSamplesPerRow] (int y, JSAMPLE* row)
        {
            auto state = (juce::uint32) y * 2654435761u + 1;

            for (int i = 0; i < numSamplesPerRow; ++i)
            {
                state = state * 1664525u + 1013904223u;
                row[i] = (JSAMPLE) (state >> 24);
            }
        };
    }

    /** A grey progressive JPEG whose one scan of every AC coefficient is sent
        numScans - 1 times over: libjpeg accepts the repeats without a warning, and
        each costs a pass over the whole picture. Flat grey makes each scan a few
        bytes; noise makes each as large as a scan can be.
    */
    inline juce::MemoryBlock makeJpegOfRepeatedScans (int width, int height, int numScans, bool ofNoise = false)
    {
        const auto flat = [width] (int, JSAMPLE* row) { std::fill (row, row + width, (JSAMPLE) 128); };
        const auto jpeg = encodeJpeg (width, height, 1, ofNoise ? noiseRows (width) : flat,
                                      { { 1, { 0 }, 0, 0, 0, 0 }, { 1, { 0 }, 1, 63, 0, 0 } });

        // The last scan, from its marker to the end-of-image marker.
        const auto* bytes = static_cast<const juce::uint8*> (jpeg.getData());
        auto lastScan = jpeg.getSize() - 2;

        while (! (bytes[lastScan] == 0xff && bytes[lastScan + 1] == 0xda))
            --lastScan;

        juce::MemoryOutputStream out;
        out.write (bytes, jpeg.getSize() - 2);

        for (int i = 2; i < numScans; ++i)
            out.write (bytes + lastScan, jpeg.getSize() - 2 - lastScan);

        out.write (bytes + jpeg.getSize() - 2, 2);
        return out.getMemoryBlock();
    }

    /** The JPEG with numMarkers of this marker after its start marker: an empty
        comment by default, or any other segment or marker.
    */
    inline juce::MemoryBlock withRepeatedMarker (const juce::MemoryBlock& jpeg, int numMarkers,
                                                 const juce::MemoryBlock& marker = { "\xff\xfe\x00\x02", 4 })
    {
        juce::MemoryOutputStream out;
        out.write (jpeg.getData(), 2);

        for (int i = 0; i < numMarkers; ++i)
            out.write (marker.getData(), marker.getSize());

        out.write (jpeg.begin() + 2, jpeg.getSize() - 2);
        return out.getMemoryBlock();
    }

    inline void writeBytes (const juce::File& file, const juce::MemoryBlock& bytes)
    {
        file.getParentDirectory().createDirectory();
        file.replaceWithData (bytes.getData(), bytes.getSize());
    }

    /** A named pipe where a file is looked for: opening it to read waits until
        something opens it to write.
    */
    inline bool makeNamedPipe (const juce::File& file)
    {
        file.getParentDirectory().createDirectory();
        return mkfifo (file.getFullPathName().toRawUTF8(), 0600) == 0;
    }
}
