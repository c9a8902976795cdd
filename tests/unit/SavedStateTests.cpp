/*
 * Checks the saved state in both directions: the bytes getStateInformation writes, and what
 * setStateInformation takes from blocks that are whole, damaged or odd. A block is a four-byte
 * magic, a little-endian length, an XML text and a zero byte; the helpers put it together by hand,
 * so expected bytes do not come from the processor itself. Save tests compare whole blocks, and
 * round-trip tests feed one processor's block to another. The table of restore cases first gives
 * the parameters known values, then looks at the values and at needsRefresh, which tells an
 * accepted block from a refused one.
 */
#include <processor/ParduneAudioProcessor.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>

JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wdeprecated-declarations")

namespace
{
    using P = ParduneAudioProcessor;

    std::string bytesOf (const juce::MemoryBlock& block)
    {
        return { static_cast<const char*> (block.getData()), block.getSize() };
    }

    std::string saveState (ParduneAudioProcessor& processor)
    {
        juce::MemoryBlock block;
        processor.getStateInformation (block);
        return bytesOf (block);
    }

    void restoreState (ParduneAudioProcessor& processor, const std::string& bytes)
    {
        processor.setStateInformation (bytes.data(), (int) bytes.size());
    }

    // Uses shifts and not a memory copy, so the result is the same on any machine: 0x21324356
    // gives 56 43 32 21, the characters "VC2!".
    std::string littleEndian (juce::uint32 value)
    {
        std::string bytes (4, '\0');

        for (int i = 0; i < 4; ++i)
            bytes[(size_t) i] = (char) ((value >> (8 * i)) & 0xff);

        return bytes;
    }

    /** A block built byte by byte: magic, length, text, zero byte. */
    std::string blockOf (const std::string& text,
                         juce::int64 length = -1,
                         juce::uint32 magic = 0x21324356,
                         const std::string& tail = std::string (1, '\0'))
    {
        // A negative length stands for the true size of the text; another value is written as
        // given, even if it is wrong for the text. The parameter has 64 bits so that 0xffffffff
        // stays positive, passes that test and lands in the field as four ff bytes, which read as
        // -1 in a signed 32-bit integer.
        return littleEndian (magic) + littleEndian ((juce::uint32) (length < 0 ? (juce::int64) text.size() : length))
                 + text + tail;
    }

    std::string fullDocument (const char* pre, const char* ceiling, const char* post, const char* autoGain, const char* cut)
    {
        return std::string ("<Root><PreGain>") + pre + "</PreGain><Ceiling>" + ceiling + "</Ceiling><PostGain>" + post
                 + "</PostGain><AutoGain>" + autoGain + "</AutoGain><Cut>" + cut + "</Cut></Root>";
    }

    // PreGain comes after the nest as a direct child of the root, so its value of 1 shows that the
    // parser went down all the levels and came back.
    std::string nested (int depth)
    {
        std::string text;

        for (int i = 0; i < depth; ++i)
            text += "<a>";

        for (int i = 0; i < depth; ++i)
            text += "</a>";

        return "<Root>" + text + "<PreGain>1</PreGain></Root>";
    }

    // Adds whole pieces, so the result can be longer than asked: a piece of 11 characters and a
    // length of 1600000 give 145455 pieces and 1600005 characters. With an empty piece the loop
    // would not end.
    std::string repeated (const std::string& piece, size_t length)
    {
        std::string text;

        while (text.size() < length)
            text += piece;

        return text;
    }

    // Compares the bits, so 0 and -0 differ, which == would treat as equal.
    bool sameFloat (float a, float b)
    {
        return std::memcmp (&a, &b, sizeof (float)) == 0;
    }
}

//==============================================================================
TEST (SavedState, DefaultsGiveTheExact122ByteBlock)
{
    ParduneAudioProcessor processor;
    juce::MemoryBlock block;
    block.setSize (1000, true); // whatever was there before is replaced
    processor.getStateInformation (block);

    const std::string text = "<Root><PreGain>0</PreGain><Ceiling>0</Ceiling><PostGain>-0.01</PostGain>"
                             "<AutoGain>1</AutoGain><Cut>0</Cut></Root>";
    ASSERT_EQ (text.size(), 113u);

    // The header needs its explicit size of 8, since it ends in three zero bytes. Header, text and
    // closing byte give 8 + 113 + 1 = 122.
    const std::string expected = std::string ("\x56\x43\x32\x21\x71\x00\x00\x00", 8) + text + std::string (1, '\0');
    ASSERT_EQ (block.getSize(), 122u);
    EXPECT_EQ (bytesOf (block), expected);
}

TEST (SavedState, SavingWritesValueTextsAndSwitchesAsOneOrZero)
{
    struct Case { const char* name; float pre, ceiling, post, autoGain, cut; const char* expectedText; };

    const auto nan = std::numeric_limits<float>::quiet_NaN();

    // Gains go through the value text, so -0.0f is saved as "-0". Switches are saved as 1 for a
    // value that is not equal to zero, which takes in 0.5 and NaN, and as 0 for -0.0f.
    const Case cases[] = {
        { "six significant digits", 12.345678f, 0.00001f, 1234567.0f, 1.0f, 0.0f,
          "<Root><PreGain>12.3457</PreGain><Ceiling>1e-05</Ceiling><PostGain>1.23457e+06</PostGain><AutoGain>1</AutoGain><Cut>0</Cut></Root>" },
        { "negative zero", -0.0f, -24.0f, 24.0f, -0.0f, -0.0f,
          "<Root><PreGain>-0</PreGain><Ceiling>-24</Ceiling><PostGain>24</PostGain><AutoGain>0</AutoGain><Cut>0</Cut></Root>" },
        { "switches holding other values", 0.0f, 0.0f, 0.0f, nan, 0.5f,
          "<Root><PreGain>0</PreGain><Ceiling>0</Ceiling><PostGain>0</PostGain><AutoGain>1</AutoGain><Cut>1</Cut></Root>" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        ParduneAudioProcessor processor;
        processor.setParameter (P::preGainParam, c.pre);
        processor.setParameter (P::ceilingParam, c.ceiling);
        processor.setParameter (P::postGainParam, c.post);
        processor.setParameter (P::autoGainParam, c.autoGain);
        processor.setParameter (P::cutParam, c.cut);

        EXPECT_EQ (saveState (processor), blockOf (c.expectedText));
    }
}

TEST (SavedState, EveryPanelValueRoundTripsExactly)
{
    ParduneAudioProcessor source, restored;

    // The panel's knobs step by 0.01 dB and hand over the double they show, narrowed.
    for (int hundredths = -2400; hundredths <= 2400; ++hundredths)
    {
        // In this range a value has at most four significant digits, so the six-digit text gives
        // the same float back: -2399 becomes -23.99, is saved as "-23.99" and reads as the same
        // bits.
        const auto value = (float) (std::round ((double) hundredths) / 100.0);

        for (auto index : { P::preGainParam, P::ceilingParam, P::postGainParam })
            source.setParameter (index, value);

        restoreState (restored, saveState (source));

        // Stops at the first wrong value, as FAIL leaves the test, instead of reporting up to
        // three for each of 4801 steps.
        for (auto index : { P::preGainParam, P::ceilingParam, P::postGainParam })
            if (! sameFloat (restored.getParameter (index), value))
                FAIL() << "index " << index << " value " << juce::String (value, 2) << " came back as "
                       << restored.getParameter (index);
    }

    for (auto on : { 0.0f, 1.0f })
    {
        // The switches carry opposite values, so saving or restoring one in place of the other
        // would show.
        source.setParameter (P::cutParam, on);
        source.setParameter (P::autoGainParam, 1.0f - on);
        restoreState (restored, saveState (source));
        EXPECT_EQ (restored.getParameter (P::cutParam), on);
        EXPECT_EQ (restored.getParameter (P::autoGainParam), 1.0f - on);
    }
}

TEST (SavedState, ValuesBeyondSixDigitsComeBackRounded)
{
    ParduneAudioProcessor source, restored;
    source.setParameter (P::preGainParam, 12.345678f);
    source.setParameter (P::cutParam, 0.5f);
    restoreState (restored, saveState (source));

    EXPECT_EQ (restored.getParameter (P::preGainParam), 12.3457f);
    EXPECT_EQ (restored.getParameter (P::cutParam), 1.0f);
}

//==============================================================================
TEST (SavedState, RestoringTakesWhatItRecognisesAndRefusesTheRest)
{
    // Starting values that no row restores by accident: switches hold values
    // that are neither on nor off, so both outcomes show.
    const float start[] = { 0.5f, 5.0f, -3.0f, 2.0f, 0.25f };   // cut, pre, ceiling, post, auto

    struct Case
    {
        const char* name;
        // The length field limits the text but cannot extend it: 100000 on a short block reads to
        // the end of the data, and the unclosed tag in "bytes past the length" is cut off before
        // parsing. A zero byte inside the length ends the text too, so the Cut element after it
        // has no effect.
        std::string bytes;
        // A refused block must leave each entry at its start value, even when a complete element
        // came before the fault, as in "refused: does not parse", where PreGain 7.5 is not taken.
        float expected[P::totalNumParams];   // cut, pre, ceiling, post, auto
        // True for a block that was accepted, even if it changed nothing: "no children" and
        // "nested element ignored" keep all start values and still ask for a refresh.
        bool refreshes;
    };

    const auto doc = [] (const std::string& children) { return blockOf ("<Root>" + children + "</Root>"); };
    // A switch text is read as a number and is on when that number is 1: "1.0", "+1" and "1e0"
    // turn it on, "0.5" and "2" turn it off, and so does "true", which has no number. Restoring
    // thus differs from saving, where 0.5 counts as on.
    const auto cutIs = [&] (const char* text) { return doc (std::string ("<Cut>") + text + "</Cut>"); };
    const std::string small = "<Root><PreGain>7.5</PreGain></Root>";

    // Missing elements keep their values, but empty ones read as 0. Element text includes that of
    // nested elements, so 1, 2 and 3 join to 123. Exponents too large for an int still count:
    // 2e00012345678901 and even 0e99999999999 give infinity, and -1e-99999999999 gives a zero. In
    // the row with the f2 byte the literal is split in two, as the e that follows would otherwise
    // be read as another hex digit of the escape.
    const Case cases[] = {
        { "every element",              blockOf (fullDocument ("7.5", "-12", "-23.99", "1", "0")), { 0.0f, 7.5f, -12.0f, -23.99f, 1.0f }, true },
        { "tags in any case",           doc ("<pregain>1.5</pregain><CEILING>-1</CEILING><postGAIN>-2</postGAIN><autogain>1</autogain><cUT>1</cUT>"),
                                                                           { 1.0f, 1.5f, -1.0f, -2.0f, 1.0f }, true },
        { "another root name",          blockOf ("<State foo=\"bar\"><PreGain>1.5</PreGain></State>"), { 0.5f, 1.5f, -3.0f, 2.0f, 0.25f }, true },
        { "duplicates, the later wins", doc ("<PreGain>1</PreGain><PreGain>2</PreGain>"),      { 0.5f, 2.0f, -3.0f, 2.0f, 0.25f }, true },
        { "empty elements",             doc ("<PreGain/><Cut></Cut>"),                         { 0.0f, 0.0f, -3.0f, 2.0f, 0.25f }, true },
        { "missing elements kept",      doc ("<Ceiling>-6</Ceiling>"),                         { 0.5f, 5.0f, -6.0f, 2.0f, 0.25f }, true },
        { "nested element ignored",     doc ("<Other><PreGain>9</PreGain></Other>"),           { 0.5f, 5.0f, -3.0f, 2.0f, 0.25f }, true },
        { "no children",                blockOf ("<Root/>"),                                   { 0.5f, 5.0f, -3.0f, 2.0f, 0.25f }, true },
        { "text of nested elements",    doc ("<PreGain>1<b>2</b>3</PreGain>"),                 { 0.5f, 123.0f, -3.0f, 2.0f, 0.25f }, true },
        { "text around the number",     doc ("<PreGain> -4.5dB</PreGain><Ceiling>dB</Ceiling>"), { 0.5f, -4.5f, 0.0f, 2.0f, 0.25f }, true },
        { "declaration accepted",       blockOf ("<?xml version=\"1.0\" encoding=\"UTF-8\"?> " + small), { 0.5f, 7.5f, -3.0f, 2.0f, 0.25f }, true },
        { "length past the end",        blockOf (small, 100000),                               { 0.5f, 7.5f, -3.0f, 2.0f, 0.25f }, true },
        { "no closing zero byte",       blockOf (small, -1, 0x21324356, ""),                   { 0.5f, 7.5f, -3.0f, 2.0f, 0.25f }, true },
        { "bytes after the zero byte",  blockOf (small, -1, 0x21324356, std::string ("\0<Cut>1</Cut>\xf0", 14)),
                                                                                               { 0.5f, 7.5f, -3.0f, 2.0f, 0.25f }, true },
        { "bytes past the length",      blockOf (small + "<PostGain>", (juce::int64) small.size()), { 0.5f, 7.5f, -3.0f, 2.0f, 0.25f }, true },
        { "a zero byte ends the text",  blockOf (small + std::string (1, '\0') + "<Cut>1</Cut>"), { 0.5f, 7.5f, -3.0f, 2.0f, 0.25f }, true },
        { "utf-8 text",                 doc ("<PreGain a=\"\xc3\xa9\xe2\x82\xac\xf0\x9f\x8e\x9a\">6</PreGain>"), { 0.5f, 6.0f, -3.0f, 2.0f, 0.25f }, true },
        { "Cut 0.5 is off",             cutIs ("0.5"),                                         { 0.0f, 5.0f, -3.0f, 2.0f, 0.25f }, true },
        { "Cut 2 is off",               cutIs ("2"),                                           { 0.0f, 5.0f, -3.0f, 2.0f, 0.25f }, true },
        { "Cut true is off",            cutIs ("true"),                                        { 0.0f, 5.0f, -3.0f, 2.0f, 0.25f }, true },
        { "Cut 1.0 is on",              cutIs ("1.0"),                                         { 1.0f, 5.0f, -3.0f, 2.0f, 0.25f }, true },
        { "Cut +1 is on",               cutIs ("+1"),                                          { 1.0f, 5.0f, -3.0f, 2.0f, 0.25f }, true },
        { "Cut 1e0 is on",              cutIs ("1e0"),                                         { 1.0f, 5.0f, -3.0f, 2.0f, 0.25f }, true },
        { "Cut after spaces is on",     cutIs ("  1"),                                         { 1.0f, 5.0f, -3.0f, 2.0f, 0.25f }, true },
        { "exponents too long for an int", doc ("<PreGain>2e00012345678901</PreGain><Ceiling>-1e-99999999999</Ceiling><PostGain>0e99999999999</PostGain>"),
                                                                                               { 0.5f, std::numeric_limits<float>::infinity(), -0.0f, std::numeric_limits<float>::infinity(), 0.25f }, true },
        { "AutoGain 0.999 is off",      doc ("<AutoGain>0.999</AutoGain>"),                    { 0.5f, 5.0f, -3.0f, 2.0f, 0.0f }, true },
        { "refused: empty",             std::string(),                                         { 0.5f, 5.0f, -3.0f, 2.0f, 0.25f }, false },
        { "refused: 8 bytes",           blockOf ("", 33, 0x21324356, ""),                      { 0.5f, 5.0f, -3.0f, 2.0f, 0.25f }, false },
        { "refused: another magic",     blockOf (small, -1, 0x21324357),                       { 0.5f, 5.0f, -3.0f, 2.0f, 0.25f }, false },
        { "refused: length 0",          blockOf (small, 0),                                    { 0.5f, 5.0f, -3.0f, 2.0f, 0.25f }, false },
        { "refused: length negative",   blockOf (small, 0xffffffff),                           { 0.5f, 5.0f, -3.0f, 2.0f, 0.25f }, false },
        { "refused: does not parse",    blockOf ("<Root><PreGain>7.5</PreGain>"),              { 0.5f, 5.0f, -3.0f, 2.0f, 0.25f }, false },
        { "refused: not xml",           blockOf ("PreGain=7.5"),                               { 0.5f, 5.0f, -3.0f, 2.0f, 0.25f }, false },
        { "refused: text only a zero",  blockOf (std::string (1, '\0'), -1, 0x21324356, ""),   { 0.5f, 5.0f, -3.0f, 2.0f, 0.25f }, false },
        { "refused: utf-8 cut off at the end", blockOf ("<Root><PreGain>3</PreGain></Root>\xe2\x82", -1, 0x21324356, ""),
                                                                                               { 0.5f, 5.0f, -3.0f, 2.0f, 0.25f }, false },
        { "refused: stray utf-8 lead byte", doc ("<PreGain>3</P\xf2" "eGain:</Root>"),            { 0.5f, 5.0f, -3.0f, 2.0f, 0.25f }, false },
        { "accepted: nested 200 deep",  blockOf (nested (200)),                                { 0.5f, 1.0f, -3.0f, 2.0f, 0.25f }, true },
        { "refused: nested too deep",   blockOf (nested (100000)),                             { 0.5f, 5.0f, -3.0f, 2.0f, 0.25f }, false },
        { "instructions before the root", blockOf ("<?xml version=\"1.0\"?><!-- c --> <?pi x?><Root><PreGain>4</PreGain><!-- c -->x</Root>"),
                                                                                               { 0.5f, 4.0f, -3.0f, 2.0f, 0.25f }, true },
        { "refused: instruction inside", doc ("<PreGain>4</PreGain><?pi?>x"),                 { 0.5f, 5.0f, -3.0f, 2.0f, 0.25f }, false },
        { "refused: hex entity at the end", blockOf ("<Root><PreGain>1&#x", -1, 0x21324356, ""),   { 0.5f, 5.0f, -3.0f, 2.0f, 0.25f }, false },
        { "refused: self-referring entity",
                                        blockOf ("<!DOCTYPE Root [ <!ENTITY a \"&a;\"> ]><Root><PreGain>&a;</PreGain></Root>"),
                                                                                               { 0.5f, 5.0f, -3.0f, 2.0f, 0.25f }, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        ParduneAudioProcessor processor;

        for (int i = 0; i < P::totalNumParams; ++i)
            processor.setParameter (i, start[i]);

        // setParameter raises the flag, so it is cleared after the start values and before the
        // restore; in another order the refused rows would fail.
        processor.needsRefresh = false;
        restoreState (processor, c.bytes);

        for (int i = 0; i < P::totalNumParams; ++i)
            EXPECT_EQ (processor.getParameter (i), c.expected[i]) << "parameter " << i;

        EXPECT_EQ (processor.needsRefresh.load(), c.refreshes);
    }
}

// Texts of 1.6 MB, as a project file of any origin may hold: each reads as its short form does.
TEST (SavedState, LongElementTextsGiveTheNumberTheyStartWith)
{
    struct Case { const char* name; std::string text; float expected; };

    // A reader that went through the rest of the text again at each character would need over a
    // million million steps at this length.
    const size_t length = 1600000;

    // Reading ends where the number ends: after "2.5e1" the next e cannot continue it, so the long
    // tail behind it leaves 25. The run of 3s gives the float nearest to a third, and a negative
    // exponent made of sevens underflows to 0.
    const Case cases[] = {
        { "a number followed by spaces",  "-6" + std::string (length, ' '),           -6.0f },
        { "spaces followed by a number",  std::string (length, ' ') + "-6",           -6.0f },
        { "a fraction of many digits",    "0." + std::string (length, '3'),           1.0f / 3.0f },
        { "an exponent of many digits",   "1e-" + std::string (length, '7') + "dB",   0.0f },
        { "many exponents after one",     "2.5e1" + repeated ("e1234567890", length), 25.0f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        ParduneAudioProcessor processor;
        restoreState (processor, blockOf ("<Root><Ceiling>" + c.text + "</Ceiling></Root>"));
        EXPECT_EQ (processor.getParameter (P::ceilingParam), c.expected);
    }
}

TEST (SavedState, NullDataIsRefused)
{
    ParduneAudioProcessor processor;
    // A new processor has the flag set already, so the check below needs it cleared.
    processor.needsRefresh = false;
    // 122 is the size of a valid default block, so only the null pointer can be the reason for the
    // refusal.
    processor.setStateInformation (nullptr, 122);
    EXPECT_FALSE (processor.needsRefresh.load());
}

JUCE_END_IGNORE_WARNINGS_GCC_LIKE
