#include "Vst2Host.h"
#include "Vst3Host.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <string>
#include <vector>

using namespace pardune::host;
using namespace Steinberg;

namespace
{
    const std::string defaultText = "<Root><PreGain>0</PreGain><Ceiling>0</Ceiling><PostGain>-0.01</PostGain>"
                                    "<AutoGain>1</AutoGain><Cut>0</Cut></Root>";

    /** The plug-in's block around a document's text: the magic number, the text's length, the text and a zero. */
    std::vector<char> blockOfText (const std::string& text)
    {
        std::vector<char> block { '\x56', '\x43', '\x32', '\x21' };

        for (int shift = 0; shift < 32; shift += 8)
            block.push_back ((char) ((text.size() >> shift) & 0xff));

        block.insert (block.end(), text.begin(), text.end());
        block.push_back ('\0');
        return block;
    }

    std::vector<char> defaultBlock()    { return blockOfText (defaultText); }

    uint32_t bigEndianAt (const std::vector<char>& bytes, size_t offset)
    {
        uint32_t value = 0;

        for (size_t i = 0; i < 4; ++i)
            value = (value << 8) | (uint8_t) bytes.at (offset + i);

        return value;
    }

    void appendBigEndian (std::vector<char>& bytes, uint32_t value)
    {
        for (int shift = 24; shift >= 0; shift -= 8)
            bytes.push_back ((char) ((value >> shift) & 0xff));
    }

    constexpr uint32_t fourCC (const char* s)
    {
        return ((uint32_t) (uint8_t) s[0] << 24) | ((uint32_t) (uint8_t) s[1] << 16)
             | ((uint32_t) (uint8_t) s[2] << 8) | (uint32_t) (uint8_t) s[3];
    }

    constexpr size_t vstwHeaderSize = 16, bankHeaderSize = 160, blockOffset = vstwHeaderSize + bankHeaderSize;

    /** A VST3 component state around a block, laid out the way the plug-in writes one. */
    std::vector<char> vst3StateAround (const std::vector<char>& block)
    {
        std::vector<char> state;
        appendBigEndian (state, fourCC ("VstW"));
        appendBigEndian (state, 8);
        appendBigEndian (state, 1);
        appendBigEndian (state, 0);
        appendBigEndian (state, fourCC ("CcnK"));
        appendBigEndian (state, (uint32_t) (bankHeaderSize - 8 + block.size()));
        appendBigEndian (state, fourCC ("FBCh"));
        appendBigEndian (state, 2);
        appendBigEndian (state, fourCC ("OvPd"));
        appendBigEndian (state, 0x00010200);
        state.resize (vstwHeaderSize + 156, 0);
        appendBigEndian (state, (uint32_t) block.size());
        state.insert (state.end(), block.begin(), block.end());
        return state;
    }

    /** The plug-in's block at the start of a VST3 state's chunk, by its own length field. */
    std::vector<char> blockInside (const std::vector<char>& vst3State)
    {
        const auto* length = reinterpret_cast<const uint8_t*> (vst3State.data() + blockOffset + 4);
        const auto size = 9 + (size_t) (length[0] | (length[1] << 8) | (length[2] << 16) | (length[3] << 24));
        return { vst3State.begin() + (long) blockOffset, vst3State.begin() + (long) (blockOffset + size) };
    }

    struct Values { float cut, preGain, ceiling, postGain, autoGain; };

    // Values a panel can set and a VST3 host cannot: outside 0..1.
    constexpr Values beyondTheUnitRange { 1.0f, 7.5f, -12.0f, -23.99f, 0.0f };
    const char* const beyondTheUnitRangeTexts[] = { "1", "7.5", "-12", "-23.99", "0" };

    /** The block a VST 2.4 host saves for these values; VST 2.4 writes raw values. */
    std::vector<char> blockFor (const Values& v)
    {
        Vst2Plugin source;
        EXPECT_TRUE (source.isLoaded()) << source.getError();
        const float values[] = { v.cut, v.preGain, v.ceiling, v.postGain, v.autoGain };

        for (int i = 0; i < 5; ++i)
            source.setParameter (i, values[i]);

        return source.getChunk();
    }

    class StateHostTest : public ::testing::Test
    {
    protected:
        static void SetUpTestSuite()    { module = new Vst3Module(); }
        static void TearDownTestSuite() { delete module; module = nullptr; }

        void SetUp() override           { ASSERT_TRUE (module->isLoaded()) << module->getError(); }

        static Vst3Module* module;
    };

    Vst3Module* StateHostTest::module = nullptr;
}

//==============================================================================
TEST_F (StateHostTest, Vst2ChunkIsTheBlock)
{
    Vst2Plugin plugin;
    ASSERT_TRUE (plugin.isLoaded()) << plugin.getError();
    EXPECT_EQ (plugin.getChunk(), defaultBlock());
}

TEST_F (StateHostTest, Vst3StateIsTheBlockBehindTheVstWAndBankHeaders)
{
    Vst3Plugin plugin (*module);
    ASSERT_TRUE (plugin.isLoaded()) << plugin.getError();

    const auto state = plugin.getComponentState();
    const auto block = defaultBlock();
    ASSERT_GE (state.size(), blockOffset + block.size());

    // The framework adds data of its own after the block, inside the bank's chunk; the sizes count it.
    const auto chunkSize = bigEndianAt (state, vstwHeaderSize + 156);
    EXPECT_GE (chunkSize, block.size());
    EXPECT_EQ (state.size(), blockOffset + chunkSize);
    EXPECT_EQ (bigEndianAt (state, vstwHeaderSize + 4), bankHeaderSize - 8 + chunkSize);

    auto expected = vst3StateAround (block);
    std::memcpy (expected.data() + vstwHeaderSize + 4, state.data() + vstwHeaderSize + 4, 4);
    std::memcpy (expected.data() + vstwHeaderSize + 156, state.data() + vstwHeaderSize + 156, 4);
    EXPECT_EQ (std::vector<char> (state.begin(), state.begin() + (long) expected.size()), expected);
}

TEST_F (StateHostTest, ValuesOutsideTheUnitRangeSurviveAVst3Restore)
{
    const auto block = blockFor (beyondTheUnitRange);
    const auto state = vst3StateAround (block);

    struct Target { const char* name; bool hasRun; };

    for (const auto& target : { Target { "fresh instance", false }, Target { "instance that has run", true } })
    {
        SCOPED_TRACE (target.name);
        Vst3Plugin plugin (*module);
        ASSERT_TRUE (plugin.isLoaded()) << plugin.getError();

        if (target.hasRun)
        {
            // Host writes that leave the controller's cache away from what comes next.
            ASSERT_EQ (plugin.prepare (44100.0, 64), kResultOk);
            std::vector<std::vector<float>> in (2, std::vector<float> (64, 0.5f)), out (2, std::vector<float> (64));
            ASSERT_EQ (plugin.process (in, out, { { 1, 0, 0.25 }, { 2, 0, 0.75 } }), kResultOk);
            plugin.release();
            plugin.setParamNormalized (1, 0.3);
            plugin.setParamNormalized (3, 0.6);
        }

        // The way every VST3 host restores: the component, then the controller with the same bytes.
        ASSERT_EQ (plugin.setComponentState (state), kResultOk);
        plugin.setControllerComponentState (state);

        EXPECT_EQ (blockInside (plugin.getComponentState()), block);

        for (Vst::ParamID id = 0; id < 5; ++id)
            EXPECT_EQ (plugin.getParamStringByValue (id, plugin.getParamNormalized (id)), beyondTheUnitRangeTexts[id])
                << "parameter " << id;
    }
}

// A text that is no number gives back the value the VST3 host holds, which for a value outside 0..1 is
// one just inside the range, not the raw value.
TEST_F (StateHostTest, Vst3TextThatIsNoNumberGivesTheValueTheHostHolds)
{
    const auto state = vst3StateAround (blockFor (beyondTheUnitRange));

    Vst3Plugin plugin (*module);
    ASSERT_TRUE (plugin.isLoaded()) << plugin.getError();
    ASSERT_EQ (plugin.setComponentState (state), kResultOk);
    plugin.setControllerComponentState (state);

    const auto justAboveZero = (double) std::numeric_limits<float>::min();
    const auto justBelowOne = (double) (1.0f - std::numeric_limits<float>::epsilon() / 2.0f);
    const double held[] = { 1.0, justBelowOne, justAboveZero, justAboveZero, 0.0 };

    for (Vst::ParamID id = 0; id < 5; ++id)
    {
        SCOPED_TRACE ("parameter " + std::to_string (id));
        ASSERT_EQ (plugin.getParamNormalized (id), held[id]);
        EXPECT_EQ (plugin.getParamValueByString (id, "loud"), held[id]);
    }
}

// A restored gain that is not a number is held by a VST3 host just inside 0..1, as one below 0 is,
// while the text shown for it and the processor's field stay its own.
TEST_F (StateHostTest, Vst3HoldsARestoredGainThatIsNotANumberInsideTheUnitRange)
{
    struct Case { const char* name; Vst::ParamID id; const char* preGain; const char* ceiling; const char* postGain; };

    const Case cases[] = { { "Pre Gain",  1, "nan", "0",   "-0.01" },
                           { "Ceiling",   2, "0",   "nan", "-0.01" },
                           { "Post Gain", 3, "0",   "0",   "nan" } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto block = blockOfText (std::string ("<Root><PreGain>") + c.preGain + "</PreGain><Ceiling>" + c.ceiling
                                        + "</Ceiling><PostGain>" + c.postGain + "</PostGain>"
                                        + "<AutoGain>1</AutoGain><Cut>0</Cut></Root>");
        const auto state = vst3StateAround (block);

        Vst3Plugin plugin (*module);
        ASSERT_TRUE (plugin.isLoaded()) << plugin.getError();
        ASSERT_EQ (plugin.setComponentState (state), kResultOk);
        plugin.setControllerComponentState (state);

        const auto held = plugin.getParamNormalized (c.id);
        EXPECT_TRUE (held >= 0.0 && held <= 1.0) << "held " << held;
        EXPECT_EQ (plugin.getParamStringByValue (c.id, held), "nan");
        EXPECT_EQ (blockInside (plugin.getComponentState()), block);
    }
}

// A restored field outside 0..1 must still take a host's write of the bound next to it, 0 or 1, and
// one that is not a number a write of 0, whether the host sends it inside a process call (automation,
// its controls while its engine runs) or hands it to the controller while stopped. Post Gain 0 dB and
// Auto Gain off unless a row says otherwise, so only the field of the row acts on the signal; a gain
// that is not a number silences it.
TEST_F (StateHostTest, Vst3WritesOfTheBoundReachARestoredFieldOutsideTheUnitRange)
{
    enum class Route { processCall, controller };

    constexpr auto notANumber = std::numeric_limits<float>::quiet_NaN();

    struct Case
    {
        const char* name;
        Values restored;
        Vst::ParamID id;
        Vst::ParamValue written;
        float input, outputWhenRestored, outputWhenWritten;
    };

    const Case cases[] = {
        { "Ceiling -6 dB, written 0",    { 0.0f, 0.0f, -6.0f, 0.0f, 0.0f }, 2, 0.0, 0.9f, 0.501187f, 0.9f },
        { "Pre Gain -6 dB, written 0",   { 0.0f, -6.0f, 0.0f, 0.0f, 0.0f }, 1, 0.0, 0.9f, 0.451068f, 0.9f },
        { "Post Gain -6 dB, written 0",  { 0.0f, 0.0f, 0.0f, -6.0f, 0.0f }, 3, 0.0, 0.9f, 0.451068f, 0.9f },
        { "Ceiling 7.5 dB, written 1",   { 0.0f, 0.0f, 7.5f, 0.0f, 0.0f },  2, 1.0, 1.2f, 1.2f, 1.122018f },
        { "Post Gain 7.5 dB, written 1", { 0.0f, 0.0f, 0.0f, 7.5f, 0.0f },  3, 1.0, 0.9f, 2.134236f, 1.009817f },
        { "Pre Gain NaN, written 0",     { 0.0f, notANumber, 0.0f, 0.0f, 0.0f }, 1, 0.0, 0.9f, 0.0f, 0.9f },
        { "Ceiling NaN, written 0",      { 0.0f, 0.0f, notANumber, 0.0f, 0.0f }, 2, 0.0, 0.9f, 0.0f, 0.9f },
        { "Post Gain NaN, written 0",    { 0.0f, 0.0f, 0.0f, notANumber, 0.0f }, 3, 0.0, 0.9f, 0.0f, 0.9f },
    };

    constexpr int blockSize = 64;

    const auto expectEverySample = [] (const std::vector<std::vector<float>>& output, float expected)
    {
        for (const auto& channel : output)
            for (auto sample : channel)
                ASSERT_NEAR (sample, expected, 1.0e-5f);
    };

    for (const auto& c : cases)
    {
        const auto state = vst3StateAround (blockFor (c.restored));

        for (auto route : { Route::processCall, Route::controller })
        {
            SCOPED_TRACE (std::string (c.name) + (route == Route::processCall ? ", in a process call" : ", to the controller"));
            Vst3Plugin plugin (*module);
            ASSERT_TRUE (plugin.isLoaded()) << plugin.getError();

            ASSERT_EQ (plugin.setComponentState (state), kResultOk);
            plugin.setControllerComponentState (state);
            ASSERT_EQ (plugin.prepare (44100.0, blockSize), kResultOk);

            const std::vector<std::vector<float>> input (2, std::vector<float> (blockSize, c.input));
            std::vector<std::vector<float>> output (2);

            ASSERT_EQ (plugin.process (input, output), kResultOk);
            expectEverySample (output, c.outputWhenRestored);

            if (route == Route::processCall)
            {
                ASSERT_EQ (plugin.process (input, output, { { c.id, 0, c.written } }), kResultOk);
            }
            else
            {
                plugin.setParamNormalized (c.id, c.written);
                ASSERT_EQ (plugin.process (input, output), kResultOk);
            }

            expectEverySample (output, c.outputWhenWritten);
        }
    }
}

TEST_F (StateHostTest, Vst2RestoreIntoAFreshInstanceKeepsEveryValue)
{
    const auto block = blockFor (beyondTheUnitRange);

    Vst2Plugin plugin;
    ASSERT_TRUE (plugin.isLoaded()) << plugin.getError();
    plugin.setChunk (block);

    const float expected[] = { 1.0f, 7.5f, -12.0f, -23.99f, 0.0f };

    for (int i = 0; i < 5; ++i)
        EXPECT_EQ (plugin.getParameter (i), expected[i]) << "parameter " << i;

    EXPECT_EQ (plugin.getChunk(), block);
}
