/*
 * Opens the editor with chosen files in the skins folder of a temporary home, then checks which
 * image each knob, switch, light and the faceplate ended up with. The large table pairs a function
 * that makes the files with the widths and faceplate expected, and one test runs through it, also
 * limiting the time and memory that opening may take. The later tests cover drawing, clicking,
 * pixel-exact decoding and how often a file is read. In each of them the order matters: files are
 * written first, then the processor and the editor are made, because an editor takes its images
 * when it opens and keeps them.
 */
#include "EditorPanel.h"
#include "EditorTestSupport.h"
#include "SkinFileFixtures.h"

#include "ParduneSkinData.h"
#include "editor/GifSkinDecoder.h"
#include "editor/JpegSkinDecoder.h"
#include "editor/PngSkinDecoder.h"

#include <sys/resource.h>
#include <unistd.h>

#include <array>
#include <functional>

using namespace EditorPanel;
using namespace SkinFileFixtures;

namespace
{
    // Each skin file gets its own width, so the width of the image a control holds
    // says which file (or the embedded image) it came from.
    constexpr int embeddedKnobWidth = 70, embeddedSwitchWidth = 41, embeddedLightWidth = 25;

    // Writes a strip of 241 rows, one for each of the 241 frames the sliders are expected to have,
    // so a frame is one pixel high. The width is free and serves as the file's identity.
    void writeStrip (const juce::File& file, int width)
    {
        writePng (file, makePicture (width, 241, juce::Colours::red));
    }

    // Pre Gain, Ceiling and Post Gain knobs, Auto Gain on and off, Cut on and off, the light;
    // 0 where nothing is shown.
    using Widths = std::array<int, 8>;

    // One image slot of the editor. Both images are kept because a matching width alone does not
    // prove that the embedded image itself is in use; the test also compares the two for identity.
    struct ShownImage
    {
        const char* name;
        juce::Image shown, embedded;
    };

    // Goes through juce::ImageCache, which finds an image in memory by the address of its data.
    // While the editor holds that image this returns the same shared pixels, not a second
    // decoding, and that is what lets == succeed in the tests.
    juce::Image embeddedImage (const char* data, int size)
    {
        return juce::ImageCache::getFromMemory (data, size);
    }

    // The order of the entries must stay that of Widths, since the test compares the two arrays
    // index by index.
    std::array<ShownImage, 8> imagesShown (Panel& panel)
    {
        using namespace ParduneSkinData;
        const auto knob = embeddedImage (knob_png, knob_pngSize);

        // The down image of a switch is its "on" picture and the normal image its "off" picture.
        // juce::ImageButton answers with another state's image when the down image is null, so a
        // null has to be recognised by a transparent image rather than by isNull().
        return { { { "pre gain knob",   panel.slider (preGainKnob).filmstrip,          knob },
                   { "ceiling knob",    panel.slider (ceilingKnob).filmstrip,          knob },
                   { "post gain knob",  panel.slider (postGainKnob).filmstrip,         knob },
                   { "auto gain on",    panel.button (autoGainSwitch).getDownImage(),   embeddedImage (switch_agc_on_png, switch_agc_on_pngSize) },
                   { "auto gain off",   panel.button (autoGainSwitch).getNormalImage(), embeddedImage (switch_agc_off_png, switch_agc_off_pngSize) },
                   { "cut on",          panel.button (cutSwitch).getDownImage(),        embeddedImage (switch_cut_on_png, switch_cut_on_pngSize) },
                   { "cut off",         panel.button (cutSwitch).getNormalImage(),      embeddedImage (switch_cut_off_png, switch_cut_off_pngSize) },
                   { "clipping light",  panel.slider (clipLight).filmstrip,            embeddedImage (clipping_led_png, clipping_led_pngSize) } } };
    }

    // A switch is handed a transparent stand-in where its skin image is null.
    bool showsNothing (const juce::Image& image)
    {
        // A null image has no rows, so the loop is skipped and it counts as showing nothing too.
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                if (image.getPixelAt (x, y).getAlpha() != 0)
                    return false;

        return true;
    }

    // Gives 0 both for a null filmstrip and for a switch's transparent image, whose own width
    // would otherwise look like that of a real picture.
    int widthShown (const juce::Image& image)
    {
        return showsNothing (image) ? 0 : image.getWidth();
    }

    // The highest resident size the process has reached so far. It never falls, so the difference
    // of two readings is how far the peak rose between them, and 0 if memory stayed below an
    // earlier peak.
    juce::int64 peakMemoryBytes()
    {
        rusage usage {};
        getrusage (RUSAGE_SELF, &usage);
        // Linux gives ru_maxrss in units of 1024 bytes. The cast comes first so that the product
        // is formed in 64 bits.
        return (juce::int64) usage.ru_maxrss * 1024;
    }

    // What the editor's background turns out to be: the built-in picture, the blue one the tests
    // write, or the plain colour painted when the faceplate image is null.
    enum class Faceplate { embedded, fromFile, none };

    // Tells the three backgrounds apart by a single pixel. It calls the editor's paint() directly,
    // which leaves out the child components, so no knob or switch can cover the sample.
    Faceplate faceplateShown (Panel& panel)
    {
        juce::Image painted (juce::Image::ARGB, 150, 525, true);
        juce::Graphics g (painted);
        panel.editor->paint (g);

        const auto corner = painted.getPixelAt (60, 5);
        const auto embedded = juce::ImageCache::getFromMemory (ParduneSkinData::faceplate_png,
                                                               ParduneSkinData::faceplate_pngSize);

        if (corner == embedded.getPixelAt (60, 5))
            return Faceplate::embedded;

        // Works only for skins whose faceplate is solid blue, so a new case that expects fromFile
        // has to write a picture of that colour.
        if (corner == juce::Colours::blue)
            return Faceplate::fromFile;

        // An unexpected colour is recorded as a failure, but the function still returns, so the
        // caller's own comparison runs as well.
        EXPECT_EQ (corner, juce::Colours::darkgrey) << "neither a faceplate nor the plain background";
        return Faceplate::none;
    }

    // One row of the table: what to put into the skins folder, and what the editor must show
    // afterwards.
    struct SkinCase
    {
        const char* name;
        // Receives the path of the skins folder, which need not exist yet. It returns void because
        // the ASSERT macros used in some rows can only leave a function without a result; such an
        // exit ends this function, not the test that called it.
        std::function<void (const juce::File& skins)> makeFiles;
        Faceplate faceplate;
        Widths widths;
    };

    // Short names keep the expected widths readable as a pattern: in { E, 12, E, S, S, S, S, L }
    // only the ceiling knob differs from the embedded skin.
    const auto E = embeddedKnobWidth;
    const auto S = embeddedSwitchWidth;
    const auto L = embeddedLightWidth;

    void writeEmbeddedCutShort (const juce::File& file, const char* data, int size, size_t numBytesKept)
    {
        writeBytes (file, firstBytes (embeddedBytes (data, size), numBytesKept));
    }

    // The embedded faceplate encoded again as a JPEG. Where it decodes, the control that gets it
    // shows a width of 150, which no embedded control image has.
    juce::MemoryBlock embeddedJpeg()
    {
        return makeJpeg (embeddedBytes (ParduneSkinData::faceplate_png, ParduneSkinData::faceplate_pngSize));
    }

    // The 17 x 241 pattern with numClearCodes clear codes in all; its encoder sends
    // one before every second pixel, the rest go before the first.
    juce::MemoryBlock makeGifWithClearCodes (int numClearCodes)
    {
        // The picture has 17 x 241 = 4097 pixels, so the encoder itself sends (4097 + 1) / 2 =
        // 2049 clear codes. Only the remainder is added in front: a total of 2049 would add none,
        // and a smaller total cannot be made this way.
        auto picture = makePatternGif (17, 241, 17, 241);
        picture.frames.front().leadingClearCodes = numClearCodes - (17 * 241 + 1) / 2;
        return makeGif (picture);
    }

    // The rows fix the rule for what replaces what. A name that is absent, or that belongs to a
    // folder, leaves the embedded image in place; a file that is there but cannot be used gives a
    // null image, with no return to the embedded one. The contents decide the format, not the
    // extension, which is why JPEG and GIF data appear under .png names.
    const SkinCase skinCases[] =
    {
        { "no skins folder", [] (const juce::File&) {},
          Faceplate::embedded, { E, E, E, S, S, S, S, L } },

        { "only knob_ceiling.png", [] (const juce::File& skins) { writeStrip (skins.getChildFile ("knob_ceiling.png"), 12); },
          Faceplate::embedded, { E, 12, E, S, S, S, S, L } },

        { "knob.png and knob_pregain.png", [] (const juce::File& skins)
          {
              // knob.png feeds all three knobs, but a knob's own file goes before it: the pre gain
              // knob shows 11 while the other two show 10.
              writeStrip (skins.getChildFile ("knob.png"), 10);
              writeStrip (skins.getChildFile ("knob_pregain.png"), 11);
          },
          Faceplate::embedded, { 11, 10, 10, S, S, S, S, L } },

        { "every file", [] (const juce::File& skins)
          {
              writePng (skins.getChildFile ("faceplate.png"), makePicture (150, 525, juce::Colours::blue));
              // Four different widths, so that two switch states exchanged with each other would
              // be noticed.
              writePng (skins.getChildFile ("switch_agc_on.png"), makePicture (31, 31, juce::Colours::red));
              writePng (skins.getChildFile ("switch_agc_off.png"), makePicture (32, 32, juce::Colours::red));
              writePng (skins.getChildFile ("switch_cut_on.png"), makePicture (33, 33, juce::Colours::red));
              writePng (skins.getChildFile ("switch_cut_off.png"), makePicture (34, 34, juce::Colours::red));
              writeStrip (skins.getChildFile ("knob.png"), 10);
              writeStrip (skins.getChildFile ("knob_postgain.png"), 13);
              writeStrip (skins.getChildFile ("clipping_led.png"), 14);
          },
          Faceplate::fromFile, { 10, 10, 13, 31, 32, 33, 34, 14 } },

        { "a folder named faceplate.png", [] (const juce::File& skins) { skins.getChildFile ("faceplate.png").createDirectory(); },
          Faceplate::embedded, { E, E, E, S, S, S, S, L } },

        { "text in faceplate.png", [] (const juce::File& skins)
          {
              // The folder has to be made here, as writing text into a file needs an existing
              // parent folder.
              skins.createDirectory();
              skins.getChildFile ("faceplate.png").replaceWithText ("not a picture");
          },
          Faceplate::none, { E, E, E, S, S, S, S, L } },

        { "a JPEG named knob.png", [] (const juce::File& skins)
          {
              skins.createDirectory();
              // The stream is closed when the lambda ends, so the JPEG is complete on disk before
              // the editor opens. Its width of 15 is expected on all three knobs despite the .png
              // name.
              juce::FileOutputStream out (skins.getChildFile ("knob.png"));
              juce::JPEGImageFormat().writeImageToStream (makePicture (15, 241, juce::Colours::red), out);
          },
          Faceplate::embedded, { 15, 15, 15, S, S, S, S, L } },

        { "the skins folder a symbolic link", [] (const juce::File& skins)
          {
              const auto real = skins.getParentDirectory().getChildFile ("RealSkins");
              writeStrip (real.getChildFile ("knob.png"), 16);
              // The real folder is the target and the skins path becomes the link. The second
              // argument lets the link replace whatever is at that path.
              ASSERT_TRUE (real.createSymbolicLink (skins, true));
          },
          Faceplate::embedded, { 16, 16, 16, S, S, S, S, L } },

        //==============================================================================
        // Damaged files: each leaves its own image null and every other as it was.
        { "knob_pregain.png cut to 20,000 bytes", [] (const juce::File& skins)
          {
              writeEmbeddedCutShort (skins.getChildFile ("knob_pregain.png"), ParduneSkinData::knob_png, ParduneSkinData::knob_pngSize, 20000);
          },
          Faceplate::embedded, { 0, E, E, S, S, S, S, L } },

        { "switch_agc_on.png cut to 1,500 bytes", [] (const juce::File& skins)
          {
              writeEmbeddedCutShort (skins.getChildFile ("switch_agc_on.png"), ParduneSkinData::switch_agc_on_png, ParduneSkinData::switch_agc_on_pngSize, 1500);
          },
          Faceplate::embedded, { E, E, E, 0, S, S, S, L } },

        { "faceplate.png cut to its first 60 bytes", [] (const juce::File& skins)
          {
              // A PNG signature takes 8 bytes and the header chunk 25, so the size can still be
              // read from the first 33 bytes while the rows are missing. The file must be refused
              // for its missing data, not for an unknown format.
              writeEmbeddedCutShort (skins.getChildFile ("faceplate.png"), ParduneSkinData::faceplate_png, ParduneSkinData::faceplate_pngSize, 60);
          },
          Faceplate::none, { E, E, E, S, S, S, S, L } },

        { "a bad CRC on the image data of switch_cut_off.png", [] (const juce::File& skins)
          {
              // IDAT holds the compressed rows. With a wrong CRC there the chunk's content cannot
              // be relied on, so only this switch state goes blank.
              writeBytes (skins.getChildFile ("switch_cut_off.png"),
                          withBadCrc (embeddedBytes (ParduneSkinData::switch_cut_off_png, ParduneSkinData::switch_cut_off_pngSize), "IDAT"));
          },
          Faceplate::embedded, { E, E, E, S, S, S, 0, L } },

        { "a bad CRC on the colour-space chunk of clipping_led.png", [] (const juce::File& skins)
          {
              // sRGB is an ancillary chunk, for which libpng by default merely warns of a bad CRC
              // and drops the chunk. The skin is held to a stricter rule: one damaged chunk is
              // enough to refuse the file, though the pixels are intact.
              writeBytes (skins.getChildFile ("clipping_led.png"),
                          withBadCrc (embeddedBytes (ParduneSkinData::clipping_led_png, ParduneSkinData::clipping_led_pngSize), "sRGB"));
          },
          Faceplate::embedded, { E, E, E, S, S, S, S, 0 } },

        { "a bad filter byte in knob_ceiling.png", [] (const juce::File& skins)
          {
              // Row 100 names a filter that PNG does not define. The hundred rows before it can be
              // decoded, yet the knob shows none of them: a picture is used whole or not at all.
              writeBytes (skins.getChildFile ("knob_ceiling.png"),
                          withBadFilterByte (embeddedBytes (ParduneSkinData::knob_png, ParduneSkinData::knob_pngSize), 100));
          },
          Faceplate::embedded, { E, 0, E, S, S, S, S, L } },

        { "a bad zlib checksum, in a chunk of its own, in switch_cut_on.png", [] (const juce::File& skins)
          {
              // The zlib checksum follows the compressed rows, and with a chunk to itself it can
              // be left unread after the last row is complete. This row passes only if decoding
              // carries on to the end of the stream before the picture is accepted.
              writeBytes (skins.getChildFile ("switch_cut_on.png"),
                          withBadZlibChecksum (embeddedBytes (ParduneSkinData::switch_cut_on_png, ParduneSkinData::switch_cut_on_pngSize)));
          },
          Faceplate::embedded, { E, E, E, S, S, 0, S, L } },

        { "faceplate.png's data under a header of twice its height", [] (const juce::File& skins)
          {
              // The data holds 525 rows and the header promises 1050, so it runs out halfway. The
              // half that was decoded must not appear as a faceplate.
              writeBytes (skins.getChildFile ("faceplate.png"),
                          withDeclaredSize (embeddedBytes (ParduneSkinData::faceplate_png, ParduneSkinData::faceplate_pngSize), 150, 1050));
          },
          Faceplate::none, { E, E, E, S, S, S, S, L } },

        { "knob.png's data under a header of 40000 x 40000", [] (const juce::File& skins)
          {
              // 40000 x 40000 is 1.6 thousand million pixels, some 6.4 GB at four bytes each, far
              // over the memory the test allows. The size therefore has to be judged before a
              // buffer is made for it. The three knobs go blank together because knob.png feeds
              // them all.
              writeBytes (skins.getChildFile ("knob.png"),
                          withDeclaredSize (embeddedBytes (ParduneSkinData::knob_png, ParduneSkinData::knob_pngSize), 40000, 40000));
          },
          Faceplate::embedded, { 0, 0, 0, S, S, S, S, L } },

        { "a JPEG cut to 300 bytes named clipping_led.png", [] (const juce::File& skins)
          {
              writeBytes (skins.getChildFile ("clipping_led.png"), firstBytes (embeddedJpeg(), 300));
          },
          Faceplate::embedded, { E, E, E, S, S, S, S, 0 } },

        { "a JPEG cut in half named faceplate.png", [] (const juce::File& skins)
          {
              const auto jpeg = embeddedJpeg();
              writeBytes (skins.getChildFile ("faceplate.png"), firstBytes (jpeg, jpeg.getSize() / 2));
          },
          Faceplate::none, { E, E, E, S, S, S, S, L } },

        { "a JPEG without its end marker named switch_agc_off.png", [] (const juce::File& skins)
          {
              const auto jpeg = embeddedJpeg();
              // The end marker is the last two bytes, FF D9. Dropping exactly those leaves the
              // pixel data complete, and the file still counts as cut short.
              writeBytes (skins.getChildFile ("switch_agc_off.png"), firstBytes (jpeg, jpeg.getSize() - 2));
          },
          Faceplate::embedded, { E, E, E, S, 0, S, S, L } },

        //==============================================================================
        // Pictures larger than the limit are refused from their headers, and files
        // larger than theirs unread, without their pixels or bytes ever being
        // allocated (the test checks the memory used).
        { "a valid 20000 x 20000 greyscale faceplate.png", [] (const juce::File& skins)
          {
              // 400 million grey pixels need 400 MB even at one byte each, which is more than
              // memoryAllowance of 268,435,456 bytes. The file itself is valid, so its size is the
              // only reason to refuse it.
              ASSERT_TRUE (writeBlankGreyscale (skins.getChildFile ("faceplate.png"), 20000, 20000));
          },
          Faceplate::none, { E, E, E, S, S, S, S, L } },

        { "knob_ceiling.png of 4096 x 2048, at the limit", [] (const juce::File& skins)
          {
              // 4096 x 2048 is 8,388,608 pixels and must still be shown. Together with the next
              // case, which has 4096 pixels more, it fixes the limit to within one row.
              ASSERT_TRUE (writeBlankGreyscale (skins.getChildFile ("knob_ceiling.png"), 4096, 2048));
          },
          Faceplate::embedded, { E, 4096, E, S, S, S, S, L } },

        { "knob_ceiling.png of 4096 x 2049, one row over the limit", [] (const juce::File& skins)
          {
              ASSERT_TRUE (writeBlankGreyscale (skins.getChildFile ("knob_ceiling.png"), 4096, 2049));
          },
          Faceplate::embedded, { E, 0, E, S, S, S, S, L } },

        { "a knob_pregain.png of 1 GiB: the shipped strip, then zeros", [] (const juce::File& skins)
          {
              const auto file = skins.getChildFile ("knob_pregain.png");
              writeBytes (file, embeddedBytes (ParduneSkinData::knob_png, ParduneSkinData::knob_pngSize));
              // Extends the file to 1,073,741,824 bytes with zeros, so it has to come after the
              // picture is written. A few bytes behind a complete PNG are accepted by another test
              // below; here the length alone makes the file unusable.
              ASSERT_EQ (::truncate (file.getFullPathName().toRawUTF8(), (off_t) 1 << 30), 0);
          },
          Faceplate::embedded, { 0, E, E, S, S, S, S, L } },

        { "a GIF named knob_postgain.png", [] (const juce::File& skins)
          {
              writeBytes (skins.getChildFile ("knob_postgain.png"), makeGif (makePatternGif (17, 241, 17, 241)));
          },
          Faceplate::embedded, { E, E, 17, S, S, S, S, L } },

        { "a GIF whose screen declares 40000 x 40000", [] (const juce::File& skins)
          {
              // The screen size comes first and the frame size second. Here only the screen is
              // huge and in the next case only the frame, so each of the two sizes has to be
              // checked for itself before anything is allocated.
              writeBytes (skins.getChildFile ("knob_postgain.png"), makeGif (makePatternGif (40000, 40000, 17, 241)));
          },
          Faceplate::embedded, { E, E, 0, S, S, S, S, L } },

        { "a GIF whose first frame declares 40000 x 40000", [] (const juce::File& skins)
          {
              writeBytes (skins.getChildFile ("knob_postgain.png"), makeGif (makePatternGif (17, 241, 40000, 40000, 64)));
          },
          Faceplate::embedded, { E, E, 0, S, S, S, S, L } },

        //==============================================================================
        // Files made to crash, stall or swell a decoder: each shows nothing in its
        // place, the editor opens at once within the memory allowed, and every other
        // image stays as it was.
        { "a GIF of LZW code size 20 named knob.png", [] (const juce::File& skins)
          {
              // GIF codes are at most 12 bits wide, which makes a table of 4096 entries. A code
              // size of 20 would begin with codes far outside such a table.
              writeBytes (skins.getChildFile ("knob.png"), makeGifOfCodeSize (20));
          },
          Faceplate::embedded, { 0, 0, 0, S, S, S, S, L } },

        { "a GIF of LZW code size 12", [] (const juce::File& skins)
          {
              // The smallest size that goes wrong in this way: with 12, the clear code would be
              // 4096, one past the last entry of a 12-bit table.
              writeBytes (skins.getChildFile ("switch_cut_off.png"), makeGifOfCodeSize (12));
          },
          Faceplate::embedded, { E, E, E, S, S, S, 0, L } },

        { "a GIF whose first frame is 0 x 1", [] (const juce::File& skins)
          {
              // The screen is a normal 16 x 16, but a frame of no width has no pixels to show, so
              // it gives a null image and not an empty picture.
              writeBytes (skins.getChildFile ("switch_agc_on.png"), makeGif (makePatternGif (16, 16, 0, 1)));
          },
          Faceplate::embedded, { E, E, E, 0, S, S, S, L } },

        { "a 16 x 16 GIF whose LZW codes 12 and 13 refer to each other", [] (const juce::File& skins)
          {
              // A code is expanded by following it back to the earlier code it extends. From 12
              // that leads to 13 and back to 12, without ever reaching a plain pixel, so an
              // unguarded loop would not end.
              writeBytes (skins.getChildFile ("knob_ceiling.png"), makeGifOfCodesInACycle());
          },
          Faceplate::embedded, { E, 0, E, S, S, S, S, L } },

        { "a 16 x 16 GIF whose LZW data ends after three pixels", [] (const juce::File& skins)
          {
              // 253 of the 256 pixels are missing. The light must show nothing rather than a
              // picture filled up with some default colour.
              writeBytes (skins.getChildFile ("clipping_led.png"), makeGifWhoseDataEndsEarly());
          },
          Faceplate::embedded, { E, E, E, S, S, S, S, 0 } },

        { "a GIF whose pixel names colour 200 of a palette of four", [] (const juce::File& skins)
          {
              // Each pair is a code and its width in bits. With code size 8 the clear code is 256
              // and the end code 257, so the data reads: clear, pixel of colour 200, end. The code
              // is valid LZW; only the look-up in the palette has no entry for it.
              writeBytes (skins.getChildFile ("clipping_led.png"), makeGifOfCodes (1, 1, 8, { { 256, 9 }, { 200, 9 }, { 257, 9 } }));
          },
          Faceplate::embedded, { E, E, E, S, S, S, S, 0 } },

        { "a GIF whose pixels follow more clear codes than the limit", [] (const juce::File& skins)
          {
              auto picture = makePatternGif (17, 241, 17, 241);
              // The limit is already passed before the first pixel, so decoding has to stop
              // although it has produced nothing yet.
              picture.frames.front().leadingClearCodes = GifSkinDecoder::maxClearCodes + 1;
              writeBytes (skins.getChildFile ("knob_pregain.png"), makeGif (picture));
          },
          Faceplate::embedded, { 0, E, E, S, S, S, S, L } },

        { "a PNG whose text chunk declares 2 GiB and holds three bytes", [] (const juce::File& skins)
          {
              // 0x7ffffffe is just within the largest chunk length PNG permits, 0x7fffffff, so the
              // number itself is legal. Making a buffer of that length before reading would break
              // the memory limit; the three bytes present show that the chunk is cut short.
              writeBytes (skins.getChildFile ("switch_agc_off.png"),
                          withTextChunkCutShort (embeddedBytes (ParduneSkinData::switch_agc_off_png, ParduneSkinData::switch_agc_off_pngSize), 0x7ffffffe));
          },
          Faceplate::embedded, { E, E, E, S, 0, S, S, L } },

        { "a PNG whose image data goes on for 256 MiB of zeros past its last row", [] (const juce::File& skins)
          {
              // Zeros compress very well, so the file stays small and its length gives no warning.
              // The surplus lies inside the image stream, unlike bytes after the end chunk, which
              // are ignored.
              writeBytes (skins.getChildFile ("switch_cut_on.png"),
                          withDataAfterLastRow (embeddedBytes (ParduneSkinData::switch_cut_on_png, ParduneSkinData::switch_cut_on_pngSize), (size_t) 256 << 20));
          },
          Faceplate::embedded, { E, E, E, S, S, 0, S, L } },

        { "a 2896 x 2896 progressive JPEG of 10,000 scans", [] (const juce::File& skins)
          {
              // 2896 x 2896 is 8,386,816 pixels, just under the 8,388,608 that are accepted, so
              // the picture's size does not rule it out. The cost lies in the scans, each of which
              // can pass over the whole picture again.
              writeBytes (skins.getChildFile ("knob_postgain.png"), makeJpegOfRepeatedScans (2896, 2896, 10000));
          },
          Faceplate::embedded, { E, E, 0, S, S, S, S, L } },

        { "a named pipe called faceplate.png", [] (const juce::File& skins)
          {
              // Opening a pipe for reading normally waits until something opens it for writing,
              // which never happens here. The editor therefore has to notice that this is no
              // regular file before it opens it, and unlike a folder it does not bring back the
              // embedded faceplate.
              ASSERT_TRUE (makeNamedPipe (skins.getChildFile ("faceplate.png")));
          },
          Faceplate::none, { E, E, E, S, S, S, S, L } },

        //==============================================================================
        // Each limit on what a file may hold beyond its pixels, met and passed.
        { "a 17 x 241 GIF of as many clear codes as allowed", [] (const juce::File& skins)
          {
              // The total includes the encoder's own 2049 clear codes, so this file meets the
              // limit exactly, and the next one passes it by a single code.
              writeBytes (skins.getChildFile ("knob_postgain.png"), makeGifWithClearCodes (GifSkinDecoder::maxClearCodes));
          },
          Faceplate::embedded, { E, E, 17, S, S, S, S, L } },

        { "a 17 x 241 GIF of one clear code more", [] (const juce::File& skins)
          {
              writeBytes (skins.getChildFile ("knob_postgain.png"), makeGifWithClearCodes (GifSkinDecoder::maxClearCodes + 1));
          },
          Faceplate::embedded, { E, E, 0, S, S, S, S, L } },

        { "a GIF of more data blocks than allowed", [] (const juce::File& skins)
          {
              const auto picture = makePatternGif (17, 241, 17, 241);
              // The comment blocks alone reach the limit. The picture's own data blocks then take
              // the total over it, so no extra one is needed.
              writeBytes (skins.getChildFile ("knob_postgain.png"), withOneByteCommentBlocks (makeGif (picture), picture, GifSkinDecoder::maxDataBlocks));
          },
          Faceplate::embedded, { E, E, 0, S, S, S, S, L } },

        { "a 17 x 241 JPEG of as many scans as allowed", [] (const juce::File& skins)
          {
              // Exactly at the limit and still shown; the case after it adds one scan and must
              // show nothing.
              writeBytes (skins.getChildFile ("knob_ceiling.png"), makeJpegOfRepeatedScans (17, 241, JpegSkinDecoder::maxScans));
          },
          Faceplate::embedded, { E, 17, E, S, S, S, S, L } },

        { "a 17 x 241 JPEG of one scan more", [] (const juce::File& skins)
          {
              writeBytes (skins.getChildFile ("knob_ceiling.png"), makeJpegOfRepeatedScans (17, 241, JpegSkinDecoder::maxScans + 1));
          },
          Faceplate::embedded, { E, 0, E, S, S, S, S, L } },

        { "a 64 x 64 JPEG of noise, its scans within the bytes allowed", [] (const juce::File& skins)
          {
              // Noise hardly compresses, so each scan adds many bytes for few pixels. Four scans
              // stay within the allowed bytes, and the next case sends the same size of picture in
              // 40 to go beyond them.
              writeBytes (skins.getChildFile ("knob_ceiling.png"), makeJpegOfRepeatedScans (64, 64, 4, true));
          },
          Faceplate::embedded, { E, 64, E, S, S, S, S, L } },

        { "a 64 x 64 JPEG of noise, its scans sent over to more bytes than allowed", [] (const juce::File& skins)
          {
              writeBytes (skins.getChildFile ("knob_ceiling.png"), makeJpegOfRepeatedScans (64, 64, 40, true));
          },
          Faceplate::embedded, { E, 0, E, S, S, S, S, L } },

        { "a JPEG of more marker segments than allowed", [] (const juce::File& skins)
          {
              writeBytes (skins.getChildFile ("clipping_led.png"), withRepeatedMarker (embeddedJpeg(), JpegSkinDecoder::maxMarkerSegments + 1));
          },
          Faceplate::embedded, { E, E, E, S, S, S, S, 0 } },

        // A restart marker has no length: read as if it had, the one here would pass over the comments.
        { "a JPEG of more marker segments than allowed, behind a restart marker", [] (const juce::File& skins)
          {
              auto jpeg = withRepeatedMarker (embeddedJpeg(), JpegSkinDecoder::maxMarkerSegments + 1);
              // FF D0 is a restart marker. Taken as a length, the FF FF behind it would mean
              // 65,535 bytes, and that many bytes of comment segments would escape the count.
              writeBytes (skins.getChildFile ("clipping_led.png"), withRepeatedMarker (jpeg, 1, { "\xff\xd0\xff\xff", 4 }));
          },
          Faceplate::embedded, { E, E, E, S, S, S, S, 0 } },

        { "a JPEG of a few restart markers before its header", [] (const juce::File& skins)
          {
              // Restart markers alone are no reason to refuse a file, so the picture is used, and
              // its width is the faceplate's 150 and not the light's 25.
              writeBytes (skins.getChildFile ("clipping_led.png"), withRepeatedMarker (embeddedJpeg(), 3, { "\xff\xd0", 2 }));
          },
          Faceplate::embedded, { E, E, E, S, S, S, S, 150 } },

        { "a PNG of more ancillary chunks than allowed", [] (const juce::File& skins)
          {
              // Each added chunk is empty and well formed, so their number is the only thing that
              // can make the file unusable.
              writeBytes (skins.getChildFile ("switch_agc_on.png"),
                          withEmptyTextChunks (embeddedBytes (ParduneSkinData::switch_agc_on_png, ParduneSkinData::switch_agc_on_pngSize),
                                               PngSkinDecoder::maxAncillaryChunks + 1));
          },
          Faceplate::embedded, { E, E, E, 0, S, S, S, L } },

        // Text is passed over unread, so a picture carrying megabytes of it still shows,
        // without the text ever being inflated.
        { "a faceplate.png with 250 text chunks of 8 MB each, compressed", [] (const juce::File& skins)
          {
              juce::MemoryOutputStream png;
              juce::PNGImageFormat().writeImageToStream (makePicture (150, 525, juce::Colours::blue), png);
              // 250 texts of 8 MiB come to about 2 GB once inflated, so the memory limit of the
              // test would reveal it if they were unpacked and kept. The picture is blue because
              // faceplateShown looks for that colour.
              writeBytes (skins.getChildFile ("faceplate.png"), withCompressedText (png.getMemoryBlock(), 250, 8 << 20));
          },
          Faceplate::fromFile, { E, E, E, S, S, S, S, L } },
    };

    // Far below the pixels of the huge pictures refused above, and above the 4096 x 2048
    // picture that is used (32 MiB in JUCE's buffer, 24 MiB as an image).
    constexpr juce::int64 memoryAllowance = 256 << 20;
}

//==============================================================================
TEST (EditorSkins, FilesInTheSkinsFolderReplaceTheirImages)
{
    // Each case gets its own home, processor and editor, so nothing is carried over but the
    // process's peak memory and whatever the image cache still holds.
    for (const auto& c : skinCases)
    {
        SCOPED_TRACE (c.name);

        // Declared before the processor and the editor, so it is destroyed after them and the
        // folder outlasts everything that may use it.
        TemporaryHome home;
        c.makeFiles (home.getSkinsFolder());

        ParduneAudioProcessor processor;
        // Read after the files are written and the processor exists, so the memory spent on making
        // the fixtures is not charged to the editor.
        const auto peakBefore = peakMemoryBytes();
        std::unique_ptr<Panel> opened;
        // The editor is built inside the call being watched, since the images are decoded while it
        // opens and a decoder that stalls would stall here. The pointer lives outside so that the
        // editor can be used afterwards.
        EditorTestSupport::callThatMustReturn ("opening the editor", [&] { opened = std::make_unique<Panel> (processor); });
        auto& panel = *opened;
        EXPECT_LT (peakMemoryBytes() - peakBefore, memoryAllowance);

        const auto shown = imagesShown (panel);

        for (size_t i = 0; i < shown.size(); ++i)
        {
            SCOPED_TRACE (shown[i].name);
            EXPECT_EQ (widthShown (shown[i].shown), c.widths[i]);

            // No file in the table has an embedded image's width, so this one must be the embedded image itself.
            if (c.widths[i] == shown[i].embedded.getWidth())
            {
                // == on juce::Image compares the shared pixel data, not the colours, so a
                // separately decoded copy of the embedded picture would fail here.
                EXPECT_TRUE (shown[i].shown == shown[i].embedded);
            }
        }

        EXPECT_EQ (faceplateShown (panel), c.faceplate);

        // The number of frames is fixed at 241 whatever the strip is: it holds for the embedded
        // strips, for files with one row per frame and for null images.
        EXPECT_EQ (panel.slider (preGainKnob).numFrames, 241);
        EXPECT_EQ (panel.slider (clipLight).numFrames, 241);
    }
}

namespace
{
    // One image held by all three knobs, not three copies of it.
    ::testing::AssertionResult theKnobsShareOneStrip (Panel& panel)
    {
        // Compares by identity, so equal copies do not pass. Two null images would also count as
        // the same, which is why the tests that use this check the strip's size first.
        const auto& strip = panel.slider (preGainKnob).filmstrip;

        if (strip == panel.slider (ceilingKnob).filmstrip && strip == panel.slider (postGainKnob).filmstrip)
            return ::testing::AssertionSuccess();

        return ::testing::AssertionFailure() << "the knobs hold different images";
    }
}

TEST (EditorSkins, WithNoSkinsTheKnobsShareOneEmbeddedStrip)
{
    TemporaryHome home;
    ParduneAudioProcessor processor;
    Panel panel (processor);

    // 241 frames of 70 x 70 pixels: 241 x 70 = 16,870.
    EXPECT_EQ (panel.slider (preGainKnob).filmstrip.getHeight(), 16870);
    EXPECT_TRUE (theKnobsShareOneStrip (panel));
}

TEST (EditorSkins, AnOddSizedSwitchImageIsScaledIntoTheSwitch)
{
    TemporaryHome home;
    writePng (home.getSkinsFolder().getChildFile ("switch_agc_on.png"), makePicture (60, 30, juce::Colours::red));

    ParduneAudioProcessor processor;
    Panel panel (processor);
    auto& button = panel.button (autoGainSwitch);
    // The file replaces only the "on" image, so the switch has to start in that state for the
    // checks below to look at the right picture.
    ASSERT_TRUE (button.getToggleState());

    // 60 x 30 fitted into 41 x 41 with its proportions kept: 41 x 20.5, centred.
    const auto painted = EditorTestSupport::paintToImage (button);
    // Centred, the picture covers rows 10.25 to 30.75 over the full width. Row 20 is therefore red
    // close to both sides, while rows 5 and 36 lie above and below it and stay transparent.
    EXPECT_EQ (painted.getPixelAt (1, 20), juce::Colours::red);
    EXPECT_EQ (painted.getPixelAt (39, 20), juce::Colours::red);
    EXPECT_EQ (painted.getPixelAt (20, 5).getAlpha(), 0);
    EXPECT_EQ (painted.getPixelAt (20, 36).getAlpha(), 0);
}

TEST (EditorSkins, AFileAddedWhileAnEditorIsOpenIsUsedByTheNextEditor)
{
    TemporaryHome home;
    // The folder is there before the first editor opens, so the only thing that changes later is
    // the file in it.
    home.getSkinsFolder().createDirectory();

    ParduneAudioProcessor processor;
    Panel open (processor);

    writeStrip (home.getSkinsFolder().getChildFile ("knob.png"), 10);
    // Repainting and running the message loop give the open editor a chance to pick up the new
    // file; the next check is that it does not.
    open.editor->repaint();
    EditorTestSupport::runMessageLoop (20);

    EXPECT_EQ (open.slider (preGainKnob).filmstrip.getWidth(), embeddedKnobWidth);

    // The first editor is still open here. That it uses the embedded strip must not keep the new
    // one from finding knob.png.
    Panel next (processor);
    EXPECT_EQ (next.slider (preGainKnob).filmstrip.getWidth(), 10);
}

//==============================================================================
namespace
{
    // True if nothing is visible on top of the embedded faceplate within the area. The editor is
    // painted with its children, so even one pixel drawn by a switch makes this false. The area is
    // in the editor's coordinates and has to lie on the faceplate.
    bool showsFaceplateIn (Panel& panel, juce::Rectangle<int> area)
    {
        const auto painted = EditorTestSupport::paintToImage (*panel.editor);
        const auto faceplate = juce::ImageCache::getFromMemory (ParduneSkinData::faceplate_png,
                                                                ParduneSkinData::faceplate_pngSize);

        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                if (painted.getPixelAt (x, y) != faceplate.getPixelAt (x, y))
                    return false;

        return true;
    }

    // Sends the mouse events through the window's peer, so JUCE itself finds the component under
    // the position, as for a real click. The window must therefore be on the desktop and have a
    // peer.
    void clickAt (juce::Component& window, juce::Point<float> position)
    {
        // The first event has the left button down and the second has no button, which makes a
        // press and a release at the same place.
        for (const auto buttons : { juce::ModifierKeys::leftButtonModifier, juce::ModifierKeys::noModifiers })
            window.getPeer()->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, position,
                                                juce::ModifierKeys (buttons),
                                                juce::MouseInputSource::defaultPressure,
                                                juce::MouseInputSource::defaultOrientation,
                                                juce::Time::currentTimeMillis());

        // Lets anything the click has posted to the message loop arrive before the caller looks at
        // the result.
        EditorTestSupport::runMessageLoop (30);
    }
}

TEST (EditorSkins, ASwitchShowsNothingInAStateWhoseImageIsNullAndStillToggles)
{
    // The value is the parameter's setting for the state whose image is made unreadable; the
    // opposite state keeps its embedded image.
    struct NullImageCase
    {
        const char* name;
        const char* unreadableFile;
        int child, parameter;
        float value;
    };

    const NullImageCase cases[] =
    {
        { "auto gain on, its on image null",   "switch_agc_on.png",  autoGainSwitch, ParduneAudioProcessor::autoGainParam, 1.0f },
        { "auto gain off, its off image null", "switch_agc_off.png", autoGainSwitch, ParduneAudioProcessor::autoGainParam, 0.0f },
        { "cut on, its on image null",         "switch_cut_on.png",  cutSwitch,      ParduneAudioProcessor::cutParam,      1.0f },
        { "cut off, its off image null",       "switch_cut_off.png", cutSwitch,      ParduneAudioProcessor::cutParam,      0.0f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);

        TemporaryHome home;
        home.getSkinsFolder().createDirectory();
        home.getSkinsFolder().getChildFile (c.unreadableFile).replaceWithText ("not a picture");

        ParduneAudioProcessor processor;
        // Set before the editor is made, so the switch opens in the state without an image and
        // needs no click to get there.
        processor.setParameter (c.parameter, c.value);
        Panel panel (processor);
        // Declared after the panel, so the window is destroyed before the editor it shows.
        EditorTestSupport::HeadlessWindow window (*panel.editor);

        auto& button = panel.button (c.child);
        const auto area = button.getBounds();
        ASSERT_EQ (button.getToggleState(), c.value == 1.0f);
        // With a null image the faceplate must be visible through the whole switch; the other
        // state's image must not fill the gap.
        EXPECT_TRUE (showsFaceplateIn (panel, area));

        // A corner, where even the embedded images are transparent, takes the click.
        const auto corner = area.getTopLeft().toFloat() + juce::Point<float> (1.0f, 1.0f);

        clickAt (window, corner);
        // The parameter is either 0 or 1, so 1 - value is the other state: from 1.0 the click
        // leads to 0.0 and the second click brings back 1.0.
        EXPECT_EQ (processor.getParameter (c.parameter), 1.0f - c.value);
        EXPECT_FALSE (showsFaceplateIn (panel, area)) << "the other state's image is shown";

        clickAt (window, corner);
        EXPECT_EQ (processor.getParameter (c.parameter), c.value);
        EXPECT_TRUE (showsFaceplateIn (panel, area));
    }
}

//==============================================================================
namespace
{
    ::testing::AssertionResult isSamePicture (const juce::Image& actual, const juce::Image& expected)
    {
        // The format is compared as well as the size, because getPixelAt gives colours that can
        // agree between an image with alpha and one without. Two null images would pass, so
        // callers make sure that the expected picture is valid.
        if (actual.getFormat() != expected.getFormat() || actual.getBounds() != expected.getBounds())
            return ::testing::AssertionFailure() << "a " << actual.getWidth() << " x " << actual.getHeight()
                                                 << " image of format " << (int) actual.getFormat();

        for (int y = 0; y < expected.getHeight(); ++y)
            for (int x = 0; x < expected.getWidth(); ++x)
                if (actual.getPixelAt (x, y) != expected.getPixelAt (x, y))
                    return ::testing::AssertionFailure() << "pixel " << x << ", " << y << " differs";

        return ::testing::AssertionSuccess();
    }

    // Any bytes make valid samples at every bit depth and for a palette of four colours.
    void fillWithPattern (int y, juce::uint8* row, size_t rowBytes)
    {
        // Neighbouring bytes differ by 37 and neighbouring rows by 11, cut to eight bits: row 0
        // begins 0, 37, 74 and row 1 begins 11, 48. Shifted rows or exchanged channels would thus
        // show up as different pixels.
        for (size_t i = 0; i < rowBytes; ++i)
            row[i] = (juce::uint8) (i * 37 + (size_t) y * 11);
    }

    void writePatterned (const juce::File& file, const LibpngLayout& layout)
    {
        const auto samplesPerPixel = layout.colourType == PNG_COLOR_TYPE_RGB ? 3
                                   : layout.colourType == PNG_COLOR_TYPE_RGB_ALPHA ? 4
                                   : layout.colourType == PNG_COLOR_TYPE_GRAY_ALPHA ? 2 : 1;
        // Rounds up to whole bytes, since samples under eight bits are packed together: 9 grey
        // pixels of 2 bits are 18 bits and take 3 bytes, while 9 RGB pixels of 16 bits a sample
        // take 54.
        const auto rowBytes = ((size_t) layout.width * (size_t) (samplesPerPixel * layout.bitDepth) + 7) / 8;

        ASSERT_TRUE (writeWithLibpng (file, layout, [rowBytes] (int y, juce::uint8* row) { fillWithPattern (y, row, rowBytes); }));
    }
}

namespace
{
    // Takes the picture by value, so the change applies to a copy and plainGif stays the common
    // starting point.
    GifPicture withChange (GifPicture picture, const std::function<void (GifPicture&)>& change)
    {
        change (picture);
        return picture;
    }

    const auto plainGif = makePatternGif (17, 241, 17, 241);

    // The test below refers to these by index, so their order has to match its names: two frames,
    // a transparent colour, interlaced, a frame inside a larger screen, a palette of the frame's
    // own. plainGif must stay defined above, as it has to be initialised first.
    const GifPicture sampleGifs[] =
    {
        withChange (plainGif, [] (GifPicture& p)
        {
            auto second = p.frames.front();
            // The second frame is a single colour, so showing it, or drawing it over the first,
            // could not be mistaken for the first frame alone.
            std::fill (second.indices.begin(), second.indices.end(), (juce::uint8) 3);
            p.frames.push_back (second);
        }),
        withChange (plainGif, [] (GifPicture& p) { p.transparentIndex = 1; }),
        withChange (plainGif, [] (GifPicture& p) { p.frames.front().interlaced = true; }),
        withChange (plainGif, [] (GifPicture& p)
        {
            // The frame covers columns 5 to 21 and rows 30 to 270, which leaves a margin of the
            // screen on all four sides.
            p.screenWidth = 40;
            p.screenHeight = 300;
            p.frames.front().left = 5;
            p.frames.front().top = 30;
        }),
        withChange (plainGif, [] (GifPicture& p)
        {
            auto& frame = p.frames.front();
            frame.palette = { juce::Colours::black, juce::Colours::white, juce::Colours::orange, juce::Colours::teal,
                              juce::Colours::pink, juce::Colours::navy, juce::Colours::olive, juce::Colours::grey };

            // i / 17 is the row, which shifts the pattern by one colour from row to row: row 0
            // begins 0, 5, 2 and row 1 begins 6, 3, 0. All eight colours of the frame's palette
            // are used.
            for (size_t i = 0; i < frame.indices.size(); ++i)
                frame.indices[i] = (juce::uint8) ((i * 5 + i / 17) % 8);
        }),
    };
}

TEST (EditorSkins, FilesThatDecodeShowExactlyAsTheFrameworkDecodesThem)
{
    struct DecodableCase
    {
        const char* name;
        std::function<void (const juce::File&)> write;
        const GifPicture* gif = nullptr;    // the picture a GIF was made from
    };

    const auto writeGif = [] (const GifPicture& picture)
    {
        // Keeps a reference, not a copy, so it may only be given pictures that outlive the table.
        // plainGif and sampleGifs do, as they last as long as the program.
        return [&picture] (const juce::File& file) { writeBytes (file, makeGif (picture)); };
    };

    const DecodableCase cases[] =
    {
        { "the knob strip as shipped", [] (const juce::File& file)
          {
              writeBytes (file, embeddedBytes (ParduneSkinData::knob_png, ParduneSkinData::knob_pngSize));
          } },
        { "bytes after the end chunk", [] (const juce::File& file)
          {
              auto bytes = embeddedBytes (ParduneSkinData::switch_agc_on_png, ParduneSkinData::switch_agc_on_pngSize);
              // 14 is the length of the text without its terminating null. Data after the end
              // chunk is no reason to refuse a PNG.
              bytes.append ("trailing bytes", 14);
              writeBytes (file, bytes);
          } },
        { "a JPEG",                                   [] (const juce::File& file) { writeBytes (file, embeddedJpeg()); } },
        { "a JPEG of a JFIF version libjpeg warns of", [] (const juce::File& file) { writeBytes (file, withUnknownJfifVersion (embeddedJpeg())); } },
        { "a progressive JPEG", [] (const juce::File& file)
          {
              writeBytes (file, makeProgressiveJpeg (embeddedBytes (ParduneSkinData::faceplate_png, ParduneSkinData::faceplate_pngSize)));
          } },
        { "RGB at 16 bits",                           [] (const juce::File& file) { writePatterned (file, { 9, 241, 16, PNG_COLOR_TYPE_RGB }); } },
        { "RGBA, interlaced",                         [] (const juce::File& file) { writePatterned (file, { 9, 241, 8, PNG_COLOR_TYPE_RGB_ALPHA, true }); } },
        { "grey and alpha at 16 bits, interlaced",    [] (const juce::File& file) { writePatterned (file, { 9, 241, 16, PNG_COLOR_TYPE_GRAY_ALPHA, true }); } },
        { "grey at 2 bits",                           [] (const juce::File& file) { writePatterned (file, { 9, 241, 2, PNG_COLOR_TYPE_GRAY }); } },
        { "a palette with a transparent colour",      [] (const juce::File& file) { writePatterned (file, { 9, 241, 2, PNG_COLOR_TYPE_PALETTE, false, true }); } },
        { "a GIF",                                        writeGif (plainGif),      &plainGif },
        { "a GIF of two frames: its first",               writeGif (sampleGifs[0]), &sampleGifs[0] },
        { "a GIF with a transparent colour",              writeGif (sampleGifs[1]), &sampleGifs[1] },
        { "an interlaced GIF",                            writeGif (sampleGifs[2]), &sampleGifs[2] },
        { "a GIF whose frame lies inside a larger screen", writeGif (sampleGifs[3]), &sampleGifs[3] },
        { "a GIF whose frame has a palette of its own",   writeGif (sampleGifs[4]), &sampleGifs[4] },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);

        TemporaryHome home;
        // The file has the same name whatever its format, so each case also shows that the
        // contents are what selects the decoder.
        const auto file = home.getSkinsFolder().getChildFile ("knob.png");
        c.write (file);

        ParduneAudioProcessor processor;
        Panel panel (processor);
        const auto& shown = panel.slider (preGainKnob).filmstrip;

        if (c.gif != nullptr)
        {
            // A GIF is first compared with the picture it was encoded from, which does not depend
            // on any decoder.
            EXPECT_TRUE (isSamePicture (shown, firstFrameOf (*c.gif)));

           #if PARDUNE_NO_FRAMEWORK_GIF_DECODER
            // In a build where the framework has no GIF decoder there is nothing further to
            // compare with, so the case ends here.
            continue;
           #endif
        }

        // Decodes the file afresh without going through the image cache, so this is a second
        // result and not the image the editor already holds.
        const auto decodedByTheFramework = juce::ImageFileFormat::loadFrom (file);
        ASSERT_TRUE (decodedByTheFramework.isValid());
        EXPECT_TRUE (isSamePicture (shown, decodedByTheFramework));
    }
}

TEST (EditorSkins, AKnobFileIsOneImageForTheThreeKnobsAndIsNotReadAgainWhileInUse)
{
    TemporaryHome home;
    const auto file = home.getSkinsFolder().getChildFile ("knob.png");
    writeStrip (file, 10);

    ParduneAudioProcessor processor;
    Panel open (processor);

    // A reference into the open editor, which has to stay open to the end of the test: while it
    // holds the image, the image counts as in use and stays in the cache.
    const auto& strip = open.slider (preGainKnob).filmstrip;
    EXPECT_EQ (strip.getWidth(), 10);
    EXPECT_TRUE (theKnobsShareOneStrip (open));

    // The cache hands back what it holds for the path, as it does for juce::ImageCache::getFromFile.
    writeStrip (file, 11);
    // If the file were read again, the strip would be 11 wide and a different image, and the
    // comparison would fail.
    Panel next (processor);
    EXPECT_TRUE (next.slider (preGainKnob).filmstrip == strip);
}

TEST (EditorSkins, AFileThatGivesANullImageIsReadAgainByTheNextEditor)
{
    TemporaryHome home;
    const auto file = home.getSkinsFolder().getChildFile ("knob.png");
    // Cut short, so the first editor gets a null image for all three knobs.
    writeBytes (file, firstBytes (embeddedBytes (ParduneSkinData::knob_png, ParduneSkinData::knob_pngSize), 20000));

    ParduneAudioProcessor processor;
    Panel open (processor);
    EXPECT_TRUE (open.slider (preGainKnob).filmstrip.isNull());

    writeStrip (file, 10);
    // The first editor is still open with its null image. This shows that a failed result is not
    // kept for the path as a good one is, so a repaired file is picked up without closing
    // anything.
    Panel next (processor);
    EXPECT_EQ (next.slider (preGainKnob).filmstrip.getWidth(), 10);
}

namespace
{
    // Everything the process has read through system calls so far.
    juce::int64 bytesReadByTheProcess()
    {
        // rchar counts the bytes returned by read calls, including those served from memory
        // without touching the disk, so a file that was read before still counts in full. Reading
        // this very file adds a little to the next figure.
        return juce::File ("/proc/self/io").loadFileAsString()
                   .fromFirstOccurrenceOf ("rchar:", false, false).getLargeIntValue();
    }
}

TEST (EditorSkins, AFileIsReadOnceForAllTheImagesItFeeds)
{
    TemporaryHome home;
    const auto file = home.getSkinsFolder().getChildFile ("knob.png");

    // Damaged in its last row, so all of it is read and decoded before it is refused.
    writeBytes (file, withBadFilterByte (embeddedBytes (ParduneSkinData::knob_png, ParduneSkinData::knob_pngSize), 16869));

    // The first editor takes care of whatever is read only once in the process, so that it does
    // not count in the measurement.
    ParduneAudioProcessor processor;
    Panel first (processor);

    const auto before = bytesReadByTheProcess();
    // Because a null image is not kept, this editor has to read the file again, which makes the
    // reading measurable.
    Panel next (processor);
    const auto numBytesRead = bytesReadByTheProcess() - before;

    for (const auto knob : { preGainKnob, ceilingKnob, postGainKnob })
        EXPECT_TRUE (next.slider (knob).filmstrip.isNull());

    // At least the file's size proves it was read in full, and less than twice its size that it
    // was read once: one reading for each of the three knobs would come to three times the size.
    // The gap leaves room for small reads of other things.
    EXPECT_GE (numBytesRead, file.getSize());
    EXPECT_LT (numBytesRead, 2 * file.getSize());
}
