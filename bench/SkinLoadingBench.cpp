/*
 * Builds a table of PNG, JPEG and GIF files, each close to a limit of the skin decoders or
 * malformed in one particular way, and times SkinImageFile::load on each. The table pairs a name
 * with a function that writes the file; the helpers above it make the contents, mostly by
 * stretching a small picture with as many tiny blocks, chunks or markers as floodBytes has room
 * for. main writes a file, registers loadSkinFile for it under the same name, and deletes the
 * folder once the runs are over.
 */
#include <editor/GifSkinDecoder.h>
#include <editor/JpegSkinDecoder.h>
#include <editor/PngSkinDecoder.h>
#include <editor/SkinImageFile.h>

#include "ParduneSkinData.h"
#include "SkinFileFixtures.h"

#include <benchmark/benchmark.h>

using namespace SkinFileFixtures;

namespace
{
    juce::MemoryBlock embeddedSwitch()
    {
        return embeddedBytes (ParduneSkinData::switch_agc_on_png, ParduneSkinData::switch_agc_on_pngSize);
    }

    // Noise: nothing for the compression to find, so the most work for every pixel.
    void writeNoisePng (const juce::File& file, bool interlaced)
    {
        // A row is 4096 pixels of four 16-bit channels, so 4096 * 8 bytes.
        const auto fill = noiseRows (4096 * 8);
        writeWithLibpng (file, { 4096, 2048, 16, PNG_COLOR_TYPE_RGB_ALPHA, interlaced },
                         [&fill] (int y, juce::uint8* row) { fill (y, row); });
    }

    juce::MemoryBlock makeNoiseJpeg (bool progressive)
    {
        // The one scan given for the baseline file holds all three components and coefficients 0
        // to 63 at full precision, so the whole picture comes in a single pass.
        return encodeJpeg (4096, 2048, 3, noiseRows (4096 * 3),
                           progressive ? std::vector<jpeg_scan_info>() : std::vector<jpeg_scan_info> { { 3, { 0, 1, 2 }, 0, 63, 0, 0 } },
                           true);
    }

    // A GIF at the pixel limit in 256 colours, as an encoder that never compresses
    // writes it, with as many clear codes as a frame may hold.
    juce::MemoryBlock makeLargestGif()
    {
        GifPicture picture { 4096, 2048, {}, -1, { { 0, 0, 4096, 2048 } } };

        // Blue wraps round at 256, so i = 37 gives 259 - 256 = 3. Red is i itself, which keeps all
        // 256 colours distinct.
        for (int i = 0; i < 256; ++i)
            picture.palette.push_back (juce::Colour ((juce::uint8) i, (juce::uint8) (255 - i), (juce::uint8) (i * 7)));

        auto& frame = picture.frames.front();
        frame.indices.resize ((size_t) 4096 * 2048);

        // Takes bits 24 to 31 of the product, which scatters neighbouring indices: i = 1 gives 158
        // and i = 2 gives 60.
        for (size_t i = 0; i < frame.indices.size(); ++i)
            frame.indices[i] = (juce::uint8) ((i * 2654435761u) >> 24);

        // The division rounds up to one clear code for each started run of 254 pixels: 33027 for
        // 8388608 pixels. Taking those off the decoder's 524288 leaves 491261 to put in front, so
        // this has to change along with the way makeGif spaces its clear codes.
        frame.leadingClearCodes = GifSkinDecoder::maxClearCodes - (4096 * 2048 + 253) / 254;
        return makeGif (picture);
    }

    //==============================================================================
    // As much of one thing as a file within the byte limit has room for.
    constexpr size_t floodBytes = (size_t) SkinImageFile::maxBytes - (1 << 20);

    // Splits the image data so that each chunk carries a single byte of it. A chunk costs 12 bytes
    // before its data, for length, type and checksum, hence the division by 12. The compressed
    // stream must have fewer bytes than that count, or the resize would cut it off instead of
    // adding empty chunks.
    juce::MemoryBlock withOneByteImageDataChunks (const juce::MemoryBlock& png)
    {
        PngChunks chunks (png);
        auto stream = PngChunks::compressImageData (chunks.inflateImageData());
        std::vector<juce::MemoryBlock> parts;

        for (size_t i = 0; i < stream.getSize(); ++i)
            parts.emplace_back (stream.begin() + i, 1);

        // Empty ones after the stream, as many as fit.
        parts.resize (floodBytes / 12);
        chunks.setImageDataChunks (parts);
        return chunks.toBytes();
    }

    juce::MemoryBlock gifWithOneByteDataBlocksAfterItsPixels()
    {
        const auto gif = makeGif (makePatternGif (1, 1, 1, 1));
        juce::MemoryOutputStream out;
        out.write (gif.getData(), gif.getSize() - 2);     // all but the data's terminator and the trailer

        // Each block is a length of 1 and one zero byte, two bytes in the file. The size is passed
        // explicitly because the literal contains a zero.
        for (size_t i = 0; i < floodBytes / 2; ++i)
            out.write ("\x01\x00", 2);

        // Puts back the two bytes left off above: the terminator of the data and the trailer.
        out.write ("\0;", 2);
        return out.getMemoryBlock();
    }

    juce::MemoryBlock gifOfClearCodes()
    {
        auto picture = makePatternGif (1, 1, 1, 1);
        // A clear code takes three bits in this picture, so eight of them fill three bytes and
        // floodBytes * 8 / 3 of them fill floodBytes.
        picture.frames.front().leadingClearCodes = (int) (floodBytes * 8 / 3);
        return makeGif (picture);
    }

    //==============================================================================
    struct SkinFile
    {
        const char* name;
        std::function<void (const juce::File&)> write;
    };

    std::function<void (const juce::File&)> ofBytes (std::function<juce::MemoryBlock()> make)
    {
        return [make] (const juce::File& file) { writeBytes (file, make()); };
    }

    const SkinFile skinFiles[] =
    {
        // The costliest pictures within the limits.
        { "valid/png_4096x2048_rgba16_noise",            [] (const juce::File& f) { writeNoisePng (f, false); } },
        { "valid/png_4096x2048_rgba16_noise_interlaced", [] (const juce::File& f) { writeNoisePng (f, true); } },
        { "valid/jpeg_4096x2048_q100_444_noise",         ofBytes ([] { return makeNoiseJpeg (false); }) },
        { "valid/jpeg_4096x2048_q100_444_noise_progressive", ofBytes ([] { return makeNoiseJpeg (true); }) },
        { "valid/jpeg_2896x2896_of_the_most_scans",      ofBytes ([] { return makeJpegOfRepeatedScans (2896, 2896, JpegSkinDecoder::maxScans); }) },
        { "valid/gif_4096x2048_of_the_most_clear_codes", ofBytes ([] { return makeLargestGif(); }) },
        { "valid/png_250_text_chunks_of_8MB",            ofBytes ([] { return withCompressedText (embeddedSwitch(), 250, 8 << 20); }) },

        // Files made to crash, stall or swell a decoder.
        { "hostile/gif_code_size_20",          ofBytes ([] { return makeGifOfCodeSize (20); }) },
        { "hostile/gif_code_size_12",          ofBytes ([] { return makeGifOfCodeSize (12); }) },
        { "hostile/gif_frame_0x1",             ofBytes ([] { return makeGif (makePatternGif (16, 16, 0, 1)); }) },
        { "hostile/gif_codes_in_a_cycle",      ofBytes ([] { return makeGifOfCodesInACycle(); }) },
        { "hostile/gif_data_ends_early",       ofBytes ([] { return makeGifWhoseDataEndsEarly(); }) },
        { "hostile/gif_128MiB_of_clear_codes", ofBytes ([] { return gifOfClearCodes(); }) },
        { "hostile/gif_128MiB_of_one_byte_comment_blocks", ofBytes ([]
          {
              // The picture is passed along with its encoded bytes. A one-byte comment block takes
              // two bytes, its length and its data, hence half of floodBytes.
              const auto picture = makePatternGif (1, 1, 1, 1);
              return withOneByteCommentBlocks (makeGif (picture), picture, (int) (floodBytes / 2));
          }) },
        { "hostile/gif_128MiB_of_one_byte_data_blocks", ofBytes ([] { return gifWithOneByteDataBlocksAfterItsPixels(); }) },
        { "hostile/png_text_chunk_of_2GiB_cut_short", ofBytes ([] { return withTextChunkCutShort (embeddedSwitch(), 0x7ffffffe); }) },
        { "hostile/png_1GiB_of_data_after_the_last_row", ofBytes ([] { return withDataAfterLastRow (embeddedSwitch(), (size_t) 1 << 30); }) },
        { "hostile/png_128MiB_of_one_byte_image_data_chunks", ofBytes ([] { return withOneByteImageDataChunks (embeddedSwitch()); }) },
        { "hostile/png_128MiB_of_empty_text_chunks", ofBytes ([] { return withEmptyTextChunks (embeddedSwitch(), (int) (floodBytes / 12)); }) },
        { "hostile/jpeg_2896x2896_of_4000_scans", ofBytes ([] { return makeJpegOfRepeatedScans (2896, 2896, 4000); }) },
        { "hostile/jpeg_2896x2896_of_10000_scans", ofBytes ([] { return makeJpegOfRepeatedScans (2896, 2896, 10000); }) },
        { "hostile/jpeg_2896x2896_of_noise_scans_sent_30_times", ofBytes ([] { return makeJpegOfRepeatedScans (2896, 2896, 31, true); }) },
        { "hostile/jpeg_128MiB_of_empty_comments", ofBytes ([] { return withRepeatedMarker (makeJpeg (embeddedSwitch()), (int) (floodBytes / 4)); }) },
        { "hostile/jpeg_128MiB_of_empty_huffman_tables", ofBytes ([]
          {
              // A Huffman table marker whose length, 0x13 = 19, covers the length field itself,
              // the table's number and 16 code counts. The counts appended below are all zero, so
              // the table defines no codes, and one marker comes to 21 bytes.
              juce::MemoryBlock table ("\xff\xc4\x00\x13\x00", 5);
              table.append (juce::MemoryBlock (16, true).getData(), 16);
              return withRepeatedMarker (makeJpeg (embeddedSwitch()), (int) (floodBytes / table.getSize()), table);
          }) },
        { "hostile/jpeg_128MiB_of_restart_intervals", ofBytes ([]
          {
              // A restart interval marker of six bytes: the marker, a length of 4 and an interval
              // of 0.
              return withRepeatedMarker (makeJpeg (embeddedSwitch()), (int) (floodBytes / 6), { "\xff\xdd\x00\x04\x00\x00", 6 });
          }) },
        { "hostile/named_pipe", [] (const juce::File& f) { makeNamedPipe (f); } },
    };

    void loadSkinFile (benchmark::State& state, const juce::File& file)
    {
        for (auto _ : state)
        {
            auto image = SkinImageFile (file).load();
            benchmark::DoNotOptimize (image);

            // Tells a file that was shown from one that was refused, since a short time could mean
            // either.
            state.counters["shown"] = image.isValid() ? 1 : 0;
            // The cache releases only images that nobody else holds, so this reference has to go
            // first. An image still cached would let the next iteration skip the decoding.
            image = {};
            juce::ImageCache::releaseUnusedImages();
        }

        state.counters["MiB"] = (double) file.getSize() / (1 << 20);
    }
}

// Reports how long the editor takes over one skin file, from reading it to the
// image it shows: for the costliest pictures within the limits, and for files
// made to crash, stall or swell a decoder. Each is written once, into a
// temporary folder, before the runs.
int main (int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI juce;
    benchmark::Initialize (&argc, argv);

    // createTempFile only picks an unused name, so the folder still has to be created.
    const auto folder = juce::File::createTempFile ("pardune-skin-bench");
    folder.createDirectory();

    for (const auto& skinFile : skinFiles)
    {
        // The slash would otherwise name a subfolder that doesn't exist. GIFs and JPEGs get the
        // .png ending too, so the ending says nothing about the contents.
        const auto file = folder.getChildFile (juce::String (skinFile.name).replaceCharacter ('/', '-') + ".png");
        // The whole table is written even when a filter selects a single benchmark, so starting up
        // takes time and disk space.
        skinFile.write (file);
        benchmark::RegisterBenchmark (skinFile.name, loadSkinFile, file)->Unit (benchmark::kMillisecond);
    }

    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    folder.deleteRecursively();
    return 0;
}
