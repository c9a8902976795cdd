// Writes the skin decoder fuzzer's seeds into the folder it is given: the plug-in's
// own Auto Gain switch in every form a skin file may take (PNG of each colour type
// and depth, interlaced; baseline and progressive JPEG; GIF still, animated,
// interlaced and transparent), a few files made to go wrong in a decoder, and a
// copy of each cut in half.

#include "ParduneSkinData.h"
#include "SkinFileFixtures.h"

#include <cstdio>

using namespace SkinFileFixtures;

namespace
{
    // Shared source for the seeds made from the switch: it is saved as it stands, decoded for the
    // redrawn PNGs and GIFs, and handed as bytes to the helpers that alter a PNG or make a JPEG.
    const juce::MemoryBlock switchPng = embeddedBytes (ParduneSkinData::switch_agc_on_png, ParduneSkinData::switch_agc_on_pngSize);

    // Decodes the embedded bytes afresh on each call, so no caller depends on what another did
    // with its image.
    juce::Image switchImage()
    {
        return juce::ImageFileFormat::loadFrom (switchPng.getData(), switchPng.getSize());
    }

    // Weighs red, green and blue 3:6:1 and ignores alpha. The weights add up to 10, so white gives
    // 2550 / 10 = 255 and the result always fits a byte. For example, (188, 116, 10) gives 1270 /
    // 10 = 127.
    juce::uint8 brightnessOf (juce::Colour colour)
    {
        return (juce::uint8) ((colour.getRed() * 3 + colour.getGreen() * 6 + colour.getBlue()) / 10);
    }

    // One sample of the pixel for channel c of the layout, at 16 bits.
    juce::uint16 sampleOf (juce::Colour colour, int colourType, int channel)
    {
        // Multiplying by 257 repeats the byte in both halves: 0x80 becomes 0x8080 and 255 becomes
        // 65535. Full scale therefore stays full scale at 16 bits, and the top bits are still
        // those of the 8-bit value.
        const auto at16 = [] (juce::uint8 value) { return (juce::uint16) (value * 257); };

        switch (colourType)
        {
            case PNG_COLOR_TYPE_GRAY:        return at16 (brightnessOf (colour));
            case PNG_COLOR_TYPE_GRAY_ALPHA:  return at16 (channel == 0 ? brightnessOf (colour) : colour.getAlpha());
            // Only the top bits are used, as the palette index. Brightness 127 becomes 0x7f00,
            // whose top two bits give index 1.
            case PNG_COLOR_TYPE_PALETTE:     return (juce::uint16) (brightnessOf (colour) << 8);    // its palette has four colours
            default: break;
        }

        // Only RGB and RGBA get here. The channel number indexes this array directly, so its order
        // must be the order of samples in a PNG pixel; RGB never asks for the fourth entry.
        const juce::uint8 channels[] = { colour.getRed(), colour.getGreen(), colour.getBlue(), colour.getAlpha() };
        return at16 (channels[channel]);
    }

    // Draws the switch into the scratch file through libpng and returns the file's bytes. The
    // width and height in the layout passed in are ignored, which is why callers give 0, 0; the
    // image's own size is used instead.
    juce::MemoryBlock switchAsPng (const LibpngLayout& layout, const juce::File& scratch)
    {
        const auto image = switchImage();
        const auto numChannels = layout.colourType == PNG_COLOR_TYPE_RGB ? 3
                               : layout.colourType == PNG_COLOR_TYPE_RGB_ALPHA ? 4
                               : layout.colourType == PNG_COLOR_TYPE_GRAY_ALPHA ? 2 : 1;
        // Palette indices are held to two bits however wide the field is, so at depth 8 they still
        // run from 0 to 3 and stay within the four colours. At depth 1 just one bit is left,
        // giving 0 or 1.
        const auto paletteBits = layout.colourType == PNG_COLOR_TYPE_PALETTE ? juce::jmin (2, layout.bitDepth) : layout.bitDepth;

        writeWithLibpng (scratch, { image.getWidth(), image.getHeight(), layout.bitDepth, layout.colourType,
                                    layout.interlaced, layout.withTransparentIndex },
                         [&] (int y, juce::uint8* row)
                         {
                             // Samples below 16 bits are ORed into the row, so leftover bits would
                             // corrupt them. The length is rounded up to whole bytes: 41 one-bit
                             // pixels need (41 + 7) / 8 = 6.
                             std::fill (row, row + (image.getWidth() * numChannels * layout.bitDepth + 7) / 8, (juce::uint8) 0);
                             // Counts bits from the start of the row, across pixels and channels
                             // alike.
                             int bit = 0;

                             for (int x = 0; x < image.getWidth(); ++x)
                             {
                                 for (int c = 0; c < numChannels; ++c)
                                 {
                                     const auto sample = sampleOf (image.getPixelAt (x, y), layout.colourType, c);

                                     if (layout.bitDepth == 16)
                                     {
                                         // PNG stores 16-bit samples high byte first. Such a
                                         // sample always starts on a byte boundary, so plain
                                         // assignment is enough here.
                                         row[bit / 8] = (juce::uint8) (sample >> 8);
                                         row[bit / 8 + 1] = (juce::uint8) sample;
                                     }
                                     else
                                     {
                                         // Keeps the most significant bits: 0xb4b4 at depth 4
                                         // gives 0xb.
                                         const auto value = (juce::uint8) (sample >> (16 - paletteBits));
                                         // PNG packs the leftmost pixel into the highest bits. At
                                         // depth 2 the third pixel has bit = 4 and is shifted by 8
                                         // - 2 - 4 = 2. Depths 1, 2, 4 and 8 divide a byte evenly,
                                         // so no sample straddles two bytes.
                                         row[bit / 8] |= (juce::uint8) (value << (8 - layout.bitDepth - bit % 8));
                                     }

                                     bit += layout.bitDepth;
                                 }
                             }
                         });

        juce::MemoryBlock bytes;
        scratch.loadFileAsData (bytes);
        return bytes;
    }

    // Builds a one-frame picture covering the whole screen. Shifting brightness right by 6 turns
    // 0..255 into 0..3, one index for each of the four colours; 230 gives 3.
    GifPicture switchAsGif()
    {
        const auto image = switchImage();
        GifPicture picture { image.getWidth(), image.getHeight(),
                             { { 40, 40, 44 }, { 100, 100, 103 }, { 188, 116, 10 }, { 230, 230, 230 } },
                             -1, { { 0, 0, image.getWidth(), image.getHeight() } } };

        // Indices are appended row by row from the top, left to right, so the order of these loops
        // is the pixel order of the frame.
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                picture.frames.front().indices.push_back ((juce::uint8) (brightnessOf (image.getPixelAt (x, y)) >> 6));

        return picture;
    }

    // Takes the picture by value, so the change is made to a copy and the GIF shared by the seeds
    // keeps its contents.
    GifPicture withChange (GifPicture picture, const std::function<void (GifPicture&)>& change)
    {
        change (picture);
        return picture;
    }
}

int main (int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf (stderr, "usage: %s <seed folder>\n", argv[0]);
        return 1;
    }

    // getChildFile() resolves a relative argument against the working directory and takes an
    // absolute one as it is.
    const juce::File folder (juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]));
    folder.createDirectory();
    const auto scratch = folder.getChildFile ("scratch.png");

    const auto gif = switchAsGif();

    // The entries are built in order, and switchAsPng() reads its result into memory before
    // returning, so one scratch file can serve them all in turn.
    const std::pair<const char*, juce::MemoryBlock> seeds[] =
    {
        { "png-as-shipped",           switchPng },
        { "png-rgb-8",                switchAsPng ({ 0, 0, 8, PNG_COLOR_TYPE_RGB }, scratch) },
        { "png-rgb-16",               switchAsPng ({ 0, 0, 16, PNG_COLOR_TYPE_RGB }, scratch) },
        { "png-rgba-16",              switchAsPng ({ 0, 0, 16, PNG_COLOR_TYPE_RGB_ALPHA }, scratch) },
        { "png-rgba-8-interlaced",    switchAsPng ({ 0, 0, 8, PNG_COLOR_TYPE_RGB_ALPHA, true }, scratch) },
        { "png-grey-1",               switchAsPng ({ 0, 0, 1, PNG_COLOR_TYPE_GRAY }, scratch) },
        { "png-grey-2-interlaced",    switchAsPng ({ 0, 0, 2, PNG_COLOR_TYPE_GRAY, true }, scratch) },
        { "png-grey-4",               switchAsPng ({ 0, 0, 4, PNG_COLOR_TYPE_GRAY }, scratch) },
        { "png-grey-16",              switchAsPng ({ 0, 0, 16, PNG_COLOR_TYPE_GRAY }, scratch) },
        { "png-grey-alpha-8",         switchAsPng ({ 0, 0, 8, PNG_COLOR_TYPE_GRAY_ALPHA }, scratch) },
        { "png-grey-alpha-16",        switchAsPng ({ 0, 0, 16, PNG_COLOR_TYPE_GRAY_ALPHA }, scratch) },
        { "png-palette-1",            switchAsPng ({ 0, 0, 1, PNG_COLOR_TYPE_PALETTE }, scratch) },
        { "png-palette-2-transparent", switchAsPng ({ 0, 0, 2, PNG_COLOR_TYPE_PALETTE, false, true }, scratch) },
        { "png-palette-8-interlaced", switchAsPng ({ 0, 0, 8, PNG_COLOR_TYPE_PALETTE, true }, scratch) },
        { "png-with-text",            withCompressedText (switchPng, 2, 100) },
        { "png-text-cut-short",       withTextChunkCutShort (switchPng, 0x7ffffffe) },
        { "png-data-after-last-row",  withDataAfterLastRow (switchPng, 1 << 16) },
        { "jpeg-baseline",            makeJpeg (switchPng) },
        { "jpeg-progressive",         makeProgressiveJpeg (switchPng) },
        { "jpeg-grey-repeated-scans", makeJpegOfRepeatedScans (41, 41, 5, true) },
        { "jpeg-comments",            withRepeatedMarker (makeJpeg (switchPng), 3) },
        { "gif",                      makeGif (gif) },
        { "gif-animated",             makeGif (withChange (gif, [] (GifPicture& p)
                                                {
                                                    // A copy of the first frame with its indices
                                                    // mirrored: 0 swaps with 3 and 1 with 2. Every pixel
                                                    // thus differs between the frames, while the indices
                                                    // stay within the palette.
                                                    auto second = p.frames.front();

                                                    for (auto& index : second.indices)
                                                        index = (juce::uint8) (3 - index);

                                                    p.frames.push_back (second);
                                                })) },
        { "gif-interlaced",           makeGif (withChange (gif, [] (GifPicture& p) { p.frames.front().interlaced = true; })) },
        { "gif-transparent",          makeGif (withChange (gif, [] (GifPicture& p) { p.transparentIndex = 0; })) },
        { "gif-own-palette-offset",   makeGif (withChange (gif, [] (GifPicture& p)
                                                {
                                                    // The screen gets a size of its own and the frame is
                                                    // moved off its corner, so the two no longer
                                                    // coincide.
                                                    p.screenWidth = 60;
                                                    p.screenHeight = 50;
                                                    p.frames.front().left = 9;
                                                    p.frames.front().top = 4;
                                                    // The pixel indices still run from 0 to 3, so they
                                                    // refer only to the first four of these eight
                                                    // colours.
                                                    p.frames.front().palette = { juce::Colours::red, juce::Colours::green, juce::Colours::blue, juce::Colours::white,
                                                                                 juce::Colours::black, juce::Colours::grey, juce::Colours::orange, juce::Colours::teal };
                                                })) },
        { "gif-comment",              withOneByteCommentBlocks (makeGif (gif), gif, 20) },
        { "gif-code-size-20",         makeGifOfCodeSize (20) },
        { "gif-codes-in-a-cycle",     makeGifOfCodesInACycle() },
        { "gif-frame-0x1",            makeGif (makePatternGif (16, 16, 0, 1)) },
        { "gif-data-ends-early",      makeGifWhoseDataEndsEarly() },
    };

    // Must come after the last switchAsPng() call; left in place, the file would sit among the
    // seeds.
    scratch.deleteFile();

    for (const auto& [name, bytes] : seeds)
    {
        writeBytes (folder.getChildFile (name), bytes);
        // The half is rounded down, so 101 bytes leave 50. The suffix keeps the cut copy from
        // replacing the whole one.
        writeBytes (folder.getChildFile (juce::String (name) + "-cut"), firstBytes (bytes, bytes.getSize() / 2));
    }

    return 0;
}
