#pragma once

#include <juce_graphics/juce_graphics.h>

#include <gtest/gtest.h>

#include <png.h>
#include <zlib.h>

#include <cstdio>
#include <jpeglib.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <vector>

//==============================================================================
/*
    Skin files for the editor's tests, made from the plug-in's own images: cut
    short, with a checksum or a filter byte spoilt, with a header that lies about
    the size, or written afresh with libpng in a form the plug-in does not ship
    (other colour types, interlaced, too large to hold in memory, a progressive
    JPEG).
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

            ADD_FAILURE() << "no " << type << " chunk";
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
            png_set_PLTE (png, info, palette, 4);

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
    /** A GIF with a global palette of four colours and one frame, in LZW codes that
        a clear code keeps at three bits. Its pixels are the palette index
        (x + y) % 4; screen and frame sizes may differ, to tell which one is checked,
        and a frame too large to code in full may be given only its first pixels.
    */
    inline juce::MemoryBlock makeGif (int screenWidth, int screenHeight, int frameWidth, int frameHeight,
                                      int numPixelsCoded = -1)
    {
        if (numPixelsCoded < 0)
            numPixelsCoded = frameWidth * frameHeight;

        juce::MemoryOutputStream out;
        out.write ("GIF89a", 6);
        out.writeShort ((short) screenWidth);
        out.writeShort ((short) screenHeight);
        out.writeByte ((char) 0x81);              // a global palette of 2 << 1 colours
        out.writeByte (0);
        out.writeByte (0);

        const juce::uint8 palette[] = { 200, 30, 10,   10, 200, 30,   30, 10, 200,   250, 250, 250 };
        out.write (palette, sizeof (palette));

        out.writeByte (',');
        out.writeShort (0);
        out.writeShort (0);
        out.writeShort ((short) frameWidth);
        out.writeShort ((short) frameHeight);
        out.writeByte (0);

        constexpr int minimumCodeSize = 2, clearCode = 4, endCode = 5, codeBits = 3;
        out.writeByte ((char) minimumCodeSize);

        juce::MemoryOutputStream codes;
        juce::uint32 bits = 0;
        int numBits = 0;

        const auto emit = [&] (int code)
        {
            bits |= (juce::uint32) code << numBits;
            numBits += codeBits;

            for (; numBits >= 8; numBits -= 8, bits >>= 8)
                codes.writeByte ((char) (bits & 0xff));
        };

        // A clear code after every two pixels keeps the decoder's table, and so the
        // code size, from growing.
        for (int i = 0; i < numPixelsCoded; ++i)
        {
            if (i % 2 == 0)
                emit (clearCode);

            emit ((i % frameWidth + i / frameWidth) % 4);
        }

        emit (endCode);

        if (numBits > 0)
            codes.writeByte ((char) (bits & 0xff));

        const auto* data = static_cast<const char*> (codes.getData());

        for (size_t done = 0; done < codes.getDataSize(); done += 255)
        {
            const auto blockSize = juce::jmin ((size_t) 255, codes.getDataSize() - done);
            out.writeByte ((char) blockSize);
            out.write (data + done, blockSize);
        }

        out.writeByte (0);
        out.writeByte (';');
        return out.getMemoryBlock();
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

    /** The picture as a progressive JPEG, which JUCE's writer never makes: libjpeg
        decodes it from several scans through a buffer of the whole image.
    */
    inline juce::MemoryBlock makeProgressiveJpeg (const juce::MemoryBlock& png)
    {
        const auto image = juce::ImageFileFormat::loadFrom (png.getData(), png.getSize());

        jpeg_compress_struct encoder {};
        jpeg_error_mgr errors {};
        encoder.err = jpeg_std_error (&errors);
        jpeg_create_compress (&encoder);

        unsigned char* data = nullptr;
        unsigned long size = 0;
        jpeg_mem_dest (&encoder, &data, &size);

        encoder.image_width = (JDIMENSION) image.getWidth();
        encoder.image_height = (JDIMENSION) image.getHeight();
        encoder.input_components = 3;
        encoder.in_color_space = JCS_RGB;
        jpeg_set_defaults (&encoder);
        jpeg_simple_progression (&encoder);
        jpeg_start_compress (&encoder, TRUE);

        std::vector<JSAMPLE> row ((size_t) image.getWidth() * 3);

        for (int y = 0; y < image.getHeight(); ++y)
        {
            for (int x = 0; x < image.getWidth(); ++x)
            {
                const auto colour = image.getPixelAt (x, y);
                row[(size_t) x * 3]     = colour.getRed();
                row[(size_t) x * 3 + 1] = colour.getGreen();
                row[(size_t) x * 3 + 2] = colour.getBlue();
            }

            auto* rowPointer = row.data();
            jpeg_write_scanlines (&encoder, &rowPointer, 1);
        }

        jpeg_finish_compress (&encoder);
        jpeg_destroy_compress (&encoder);

        juce::MemoryBlock jpeg (data, size);
        std::free (data);
        return jpeg;
    }

    inline void writeBytes (const juce::File& file, const juce::MemoryBlock& bytes)
    {
        file.getParentDirectory().createDirectory();
        file.replaceWithData (bytes.getData(), bytes.getSize());
    }
}
