#include "Vst2Host.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

using pardune::host::Vst2Plugin;

namespace
{
    // Each test gets an effect freshly made by VSTPluginMain and opened, as a host makes one.
    class Vst2HostTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            ASSERT_TRUE (plugin.isLoaded()) << plugin.getError();
        }

        Vst2Plugin plugin;
    };

    // A four-character code as VST 2.4 passes it: the first character in the most significant byte.
    int fourCC (const char* text)
    {
        unsigned result = 0;

        for (int i = 0; i < 4; ++i)
            result = (result << 8) | (unsigned char) text[i];

        return (int) result;
    }
}

//==============================================================================
TEST_F (Vst2HostTest, ReportsTheEffectsIdentity)
{
    const auto& effect = plugin.getEffect();

    EXPECT_EQ (effect.uniqueID, 0x4F765064);
    EXPECT_EQ (effect.version, 120);
    EXPECT_EQ (plugin.getEffectName(), "Pardune");
    EXPECT_EQ (plugin.getProductString(), "Pardune");
    EXPECT_EQ (plugin.getVendorString(), "Orlavent");
    EXPECT_EQ (plugin.getCategory(), 1);        // an effect
    EXPECT_EQ (effect.numInputs, 2);
    EXPECT_EQ (effect.numOutputs, 2);
    EXPECT_EQ (effect.flags & 256, 0);          // not a synth
}

// JUCE 7 reports the version code itself (0x00010200) as the vendor version for a major version of 1
// or more; only the effect's version field carries 120.
TEST_F (Vst2HostTest, VendorVersionIsTheFrameworksEncodingOfTheVersionCode)
{
    EXPECT_EQ (plugin.getVendorVersion(), 0x00010200);
}

//==============================================================================
// JUCE 7 offers a host up to 32 characters of a parameter's name; the plug-in gives at most 15, so
// "Auto Gain Compensation" arrives as "Auto Gain Compe".
TEST_F (Vst2HostTest, ParametersHaveTheirNamesValueTextsAndNoLabels)
{
    struct Case { int index; const char* name; float value; const char* display; };

    const Case cases[] = { { 0, "Cut (Bypass)",           0.0f,   "0" },
                           { 1, "Pre Gain",               0.0f,   "0" },
                           { 2, "Ceiling",                0.0f,   "0" },
                           { 3, "Post Gain",              -0.01f, "-0.01" },
                           { 4, "Auto Gain Compe",        1.0f,   "1" } };

    ASSERT_EQ (plugin.getNumParameters(), 5);

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        EXPECT_EQ (plugin.getParameterName (c.index), c.name);
        EXPECT_EQ (plugin.getParameter (c.index), c.value);
        EXPECT_EQ (plugin.getParameterDisplay (c.index), c.display);
        EXPECT_EQ (plugin.getParameterLabel (c.index), "");
    }
}

TEST_F (Vst2HostTest, ParameterValuesPassUnscaled)
{
    struct Case { const char* name; int index; float value; const char* display; };

    const Case cases[] = { { "gain beyond 0..1",         1, 7.5f,   "7.5" },
                           { "negative ceiling",         2, -12.0f, "-12" },
                           { "beyond the panel's range", 1, 30.0f,  "30" },
                           { "half-on switch",           0, 0.5f,   "0.5" },
                           { "switch off",               4, 0.0f,   "0" } };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        plugin.setParameter (c.index, c.value);
        EXPECT_EQ (plugin.getParameter (c.index), c.value);
        EXPECT_EQ (plugin.getParameterDisplay (c.index), c.display);
    }
}

//==============================================================================
// Opcode 27 reads a text into a parameter. A host asks whether the request is supported by sending a
// null text, and the answer is yes; that probe, and any text that does not begin with a number, must
// leave every value as it was. The values set first all differ from 0, which is what such a text
// would read as.
TEST_F (Vst2HostTest, TextsThatAreNoNumberLeaveEveryValue)
{
    const float values[] = { 1.0f, 6.5f, -3.0f, -0.01f, 1.0f };

    for (int i = 0; i < 5; ++i)
        plugin.setParameter (i, values[i]);

    EXPECT_EQ (plugin.dispatch (27, 1, 0, nullptr), 1);

    struct Case { const char* name; const char* text; };

    const Case cases[] = { { "null pointer",         nullptr },
                           { "empty",                "" },
                           { "white space",          " \t " },
                           { "word",                 "loud" },
                           { "sign alone",           "-" },
                           { "point alone",          "." },
                           { "exponent alone",       "e5" },
                           { "unit before a number", "dB 3" },
                           { "n without \"an\"",     "no" },
                           { "i without \"nf\"",     "in" } };

    for (auto& c : cases)
    {
        for (int index = 0; index < 5; ++index)
        {
            SCOPED_TRACE (std::string (c.name) + ", sent to parameter " + std::to_string (index));
            plugin.dispatch (27, index, 0, const_cast<char*> (c.text));

            for (int i = 0; i < 5; ++i)
                EXPECT_EQ (plugin.getParameter (i), values[i]) << "parameter " << i;
        }
    }
}

// What counts as a number is what the framework's number reader takes from the start of the text,
// its words for infinity and not-a-number included.
TEST_F (Vst2HostTest, NumberTextsStoreTheirNumber)
{
    constexpr auto infinity = std::numeric_limits<float>::infinity();

    struct Case { const char* name; int index; const char* text; float value; };

    const Case cases[] = { { "plain",                  1, "7.25",   7.25f },
                           { "white space and a sign", 2, " \t-12", -12.0f },
                           { "plus sign",              3, "+3",     3.0f },
                           { "exponent",               1, "1.5e1",  15.0f },
                           { "point first",            2, ".5",     0.5f },
                           { "unit after the number",  3, "-6 dB",  -6.0f },
                           { "zero",                   4, "0",      0.0f },
                           { "switch on",              0, "1",      1.0f },
                           { "infinity",               1, "-inf",   -infinity },
                           { "not a number",           2, "nan",    std::numeric_limits<float>::quiet_NaN() } };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        plugin.dispatch (27, c.index, 0, const_cast<char*> (c.text));

        const auto value = plugin.getParameter (c.index);

        if (std::isnan (c.value))
            EXPECT_TRUE (std::isnan (value)) << value;
        else
            EXPECT_EQ (value, c.value);
    }
}

//==============================================================================
TEST_F (Vst2HostTest, HasTheSingleProgram)
{
    EXPECT_EQ (plugin.getNumPrograms(), 1);
    EXPECT_EQ (plugin.getProgram(), 0);
    EXPECT_EQ (plugin.getProgramName(), "Pardune init");
    EXPECT_EQ (plugin.getProgramNameIndexed (0), "Pardune init");

    plugin.setProgram (3);
    EXPECT_EQ (plugin.getProgram(), 0);
    EXPECT_EQ (plugin.getProgramName(), "Pardune init");
}

TEST_F (Vst2HostTest, RefusesEveryMidiCanDo)
{
    for (auto* request : { "receiveVstEvents", "receiveVstMidiEvent", "receiveVstMidiEvents",
                           "sendVstEvents", "sendVstMidiEvent", "sendVstMidiEvents" })
    {
        SCOPED_TRACE (request);
        EXPECT_EQ (plugin.canDo (request), -1);
    }
}

//==============================================================================
TEST_F (Vst2HostTest, VendorSpecificFuidRequestGivesTheVst3ComponentId)
{
    const unsigned char expected[16] = { 0x56, 0x53, 0x54, 0x4F, 0x76, 0x50, 0x64, 0x70,
                                         0x61, 0x72, 0x64, 0x75, 0x6E, 0x65, 0x00, 0x00 };

    for (auto* selector : { "stCA", "stCa" })
    {
        SCOPED_TRACE (selector);

        // Bytes past the 16 the host asked for must stay as they were.
        std::array<unsigned char, 32> buffer;
        buffer.fill (0xAA);

        EXPECT_NE (plugin.vendorSpecific (fourCC (selector), fourCC ("FUID"), buffer.data()), 0);
        EXPECT_EQ (std::memcmp (buffer.data(), expected, 16), 0);

        for (std::size_t i = 16; i < buffer.size(); ++i)
            EXPECT_EQ (buffer[i], 0xAA) << "byte " << i;
    }
}

// Requests whose answer the wrapper works out from the processor and the build settings. Each answer is
// 0, which is also what the wrapper gives an opcode it does not know: these rows catch a changed
// answer, and the layer's compile-time checks catch an opcode that lost its number.
TEST_F (Vst2HostTest, AnswersTheTailKeyboardAndMidiRequests)
{
    struct Case { const char* name; int opcode; std::intptr_t answer; };

    const Case cases[] = { { "tail size: 0 s is 0 samples", 52, 0 },
                           { "keys required: no",           57, 0 },
                           { "MIDI input channels",         78, 0 },
                           { "MIDI output channels",        79, 0 } };

    plugin.setSampleRate (48000.0f);

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        EXPECT_EQ (plugin.dispatch (c.opcode), c.answer);
    }
}

//==============================================================================
// Flags: 1 active, 2 first of a stereo pair, 4 described by a speaker; arrangement types: -1 none,
// 0 mono, 1 stereo. The labels are the bus's name and the channel's index within it.
TEST_F (Vst2HostTest, PinsAreActiveSpeakersOfTheBusArrangement)
{
    struct Case
    {
        const char* name;
        int numChannels, opcode, index;
        std::intptr_t result;
        const char* label;
        const char* shortLabel;
        int flags, arrangementType;
    };

    const Case cases[] = { { "stereo input, left",          2, 33, 0, 1, "Audio Input 0",  "Audio In", 1 | 2 | 4, 1 },
                           { "stereo input, right",         2, 33, 1, 1, "Audio Input 1",  "Audio In", 1 | 4,     1 },
                           { "stereo output, left",         2, 34, 0, 1, "Audio Output 0", "Audio Ou", 1 | 2 | 4, 1 },
                           { "stereo output, right",        2, 34, 1, 1, "Audio Output 1", "Audio Ou", 1 | 4,     1 },
                           { "stereo input, past the last", 2, 33, 2, 0, "",               "",         0,         -1 },
                           { "mono input",                  1, 33, 0, 1, "Audio Input 0",  "Audio In", 1 | 4,     0 },
                           { "mono output",                 1, 34, 0, 1, "Audio Output 0", "Audio Ou", 1 | 4,     0 },
                           { "mono output, past the last",  1, 34, 1, 0, "",               "",         0,         -1 } };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        ASSERT_TRUE (plugin.setSpeakerArrangement (c.numChannels, c.numChannels));

        const auto pin = plugin.getPinProperties (c.opcode, c.index);
        EXPECT_EQ (pin.result, c.result);
        EXPECT_EQ (pin.label, c.label);
        EXPECT_EQ (pin.shortLabel, c.shortLabel);
        EXPECT_EQ (pin.flags, c.flags);
        EXPECT_EQ (pin.arrangementType, c.arrangementType);
    }
}

// Speaker types: 1 left, 2 right, 3 centre, which is the framework's one mono channel.
TEST_F (Vst2HostTest, SpeakerArrangementCarriesTheArrangementAndSpeakerTypes)
{
    struct Case { const char* name; int numChannels, type; std::vector<int> speakerTypes; };

    const Case cases[] = { { "stereo", 2, 1, { 1, 2 } },
                           { "mono",   1, 0, { 3 } } };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        ASSERT_TRUE (plugin.setSpeakerArrangement (c.numChannels, c.numChannels));

        const auto arrangements = plugin.getSpeakerArrangements();
        ASSERT_TRUE (arrangements.has_value());

        for (auto& arrangement : { arrangements->first, arrangements->second })
        {
            EXPECT_EQ (arrangement.type, c.type);
            EXPECT_EQ (arrangement.speakerTypes, c.speakerTypes);
        }
    }
}

//==============================================================================
TEST_F (Vst2HostTest, AcceptsOnlyTheChannelConfigurations)
{
    struct Case { const char* name; int numInputs, numOutputs; bool accepted; };

    const Case cases[] = { { "mono",            1, 1, true },
                           { "stereo",          2, 2, true },
                           { "stereo to mono",  2, 1, false },
                           { "mono to stereo",  1, 2, false },
                           { "5.1",             6, 6, false } };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        EXPECT_EQ (plugin.setSpeakerArrangement (c.numInputs, c.numOutputs), c.accepted);
    }
}

TEST_F (Vst2HostTest, RefusedArrangementKeepsTheChannelCounts)
{
    using Counts = std::pair<int, int>;

    EXPECT_EQ (plugin.getSpeakerArrangement(), Counts (2, 2));

    ASSERT_TRUE (plugin.setSpeakerArrangement (1, 1));
    EXPECT_EQ (plugin.getSpeakerArrangement(), Counts (1, 1));

    for (auto refused : { Counts (2, 1), Counts (6, 6) })
    {
        SCOPED_TRACE (std::to_string (refused.first) + " in, " + std::to_string (refused.second) + " out");
        EXPECT_FALSE (plugin.setSpeakerArrangement (refused.first, refused.second));
        EXPECT_EQ (plugin.getSpeakerArrangement(), Counts (1, 1));
    }
}
