#include "Vst2Host.h"
#include "Vst3Host.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace pardune::host;
using namespace Steinberg;

namespace
{
    using Channels = std::vector<std::vector<float>>;

    constexpr int blockSize = 64;

    // A block whose every sample pair is (0.5, -1.5): one channel inside the ceiling, one beyond it.
    Channels makeTestBlock()
    {
        return { std::vector<float> (blockSize, 0.5f), std::vector<float> (blockSize, -1.5f) };
    }

    // With the defaults only Post Gain (-0.01 dB) acts, after the right channel is clipped at 1.
    const float expectedLeft = 0.499425f;
    const float expectedRight = -0.998849f;

    void expectSixSignificantDigits (const Channels& output, float left, float right)
    {
        ASSERT_EQ (output.size(), 2u);

        for (int i = 0; i < blockSize; ++i)
        {
            SCOPED_TRACE ("sample " + std::to_string (i));
            EXPECT_NEAR (output[0][(std::size_t) i], left, 5e-7f);
            EXPECT_NEAR (output[1][(std::size_t) i], right, 5e-7f);
        }
    }

    void prepare (Vst2Plugin& plugin)
    {
        plugin.setSampleRate (48000.0f);
        plugin.setBlockSize (blockSize);
        plugin.setMainsOn (true);
    }
}

//==============================================================================
TEST (Vst2Audio, DefaultsClipAndApplyThePostGain)
{
    Vst2Plugin plugin;
    ASSERT_TRUE (plugin.isLoaded()) << plugin.getError();
    prepare (plugin);

    Channels output (2);
    plugin.processReplacing (makeTestBlock(), output);
    expectSixSignificantDigits (output, expectedLeft, expectedRight);

    plugin.setMainsOn (false);
}

TEST (Vst2Audio, CutPassesAudioUntouched)
{
    Vst2Plugin plugin;
    ASSERT_TRUE (plugin.isLoaded()) << plugin.getError();
    prepare (plugin);
    plugin.setParameter (0, 1.0f);

    const auto input = makeTestBlock();
    Channels output (2);
    plugin.processReplacing (input, output);
    EXPECT_EQ (output, input);

    plugin.setMainsOn (false);
}

// A host's soft bypass (opcode 44, after canDo "bypass" says 1) has the wrapper call the framework's
// bypass routine in place of processBlock, and the processor leaves that routine as it is, so the audio
// passes unchanged although Pre Gain +12 dB would clip it. The clipping light's value is not visible
// to a VST 2.4 host, so only the audio is checked. Lifting the bypass (value 0) processes again, as an
// instance that was never bypassed does.
TEST (Vst2Audio, SoftBypassPassesAudioUntouchedUntilLifted)
{
    Vst2Plugin plugin, neverBypassed;

    for (auto* p : { &plugin, &neverBypassed })
    {
        ASSERT_TRUE (p->isLoaded()) << p->getError();
        prepare (*p);
        p->setParameter (1, 12.0f);
    }

    ASSERT_EQ (plugin.canDo ("bypass"), 1);

    const Channels input { std::vector<float> (blockSize, 0.5f), std::vector<float> (blockSize, -0.25f) };
    Channels processed (2);
    neverBypassed.processReplacing (input, processed);
    ASSERT_NE (processed, input);

    struct Case { const char* name; std::intptr_t value; bool passesUnchanged; };

    const Case cases[] = { { "bypassed",       1, true },
                           { "bypass lifted",  0, false },
                           { "bypassed again", 1, true } };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        EXPECT_EQ (plugin.dispatch (44, 0, c.value), 1);

        Channels output (2);
        plugin.processReplacing (input, output);
        EXPECT_EQ (output, c.passesUnchanged ? input : processed);
    }

    for (auto* p : { &plugin, &neverBypassed })
        p->setMainsOn (false);
}

//==============================================================================
namespace
{
    class Vst3Audio : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            ASSERT_TRUE (module.isLoaded()) << module.getError();
            plugin = std::make_unique<Vst3Plugin> (module);
            ASSERT_TRUE (plugin->isLoaded()) << plugin->getError();
            ASSERT_EQ (plugin->prepare (48000.0, blockSize), kResultOk);
        }

        void TearDown() override    { plugin.reset(); }

        Vst3Module module;
        std::unique_ptr<Vst3Plugin> plugin;
    };
}

TEST_F (Vst3Audio, DefaultsClipAndApplyThePostGain)
{
    Channels output (2);
    ASSERT_EQ (plugin->process (makeTestBlock(), output), kResultOk);
    expectSixSignificantDigits (output, expectedLeft, expectedRight);
}

// Cut is switched on the way a VST3 host automates it: a parameter change inside the process call.
TEST_F (Vst3Audio, CutPassesAudioUntouched)
{
    const auto input = makeTestBlock();
    Channels output (2);
    ASSERT_EQ (plugin->process (input, output, { { 0, 0, 1.0 } }), kResultOk);
    EXPECT_EQ (output, input);
}
