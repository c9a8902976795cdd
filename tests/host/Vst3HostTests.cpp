#include "Vst3Host.h"

#include <gtest/gtest.h>

#include <pluginterfaces/vst/vstspeaker.h>

using namespace pardune::host;
using namespace Steinberg;

namespace
{
    // One module for the whole suite, as a host loads a bundle once and makes instances from it.
    class Vst3HostTest : public ::testing::Test
    {
    protected:
        static void SetUpTestSuite()    { module = new Vst3Module(); }
        static void TearDownTestSuite() { delete module; module = nullptr; }

        void SetUp() override
        {
            ASSERT_TRUE (module->isLoaded()) << module->getError();
        }

        static Vst3Module* module;
    };

    Vst3Module* Vst3HostTest::module = nullptr;

    class Vst3PluginTest : public Vst3HostTest
    {
    protected:
        void SetUp() override
        {
            Vst3HostTest::SetUp();
            plugin = std::make_unique<Vst3Plugin> (*module);
            ASSERT_TRUE (plugin->isLoaded()) << plugin->getError();
        }

        void TearDown() override        { plugin.reset(); }

        std::unique_ptr<Vst3Plugin> plugin;
    };
}

//==============================================================================
TEST_F (Vst3HostTest, FactoryNamesTheVendor)
{
    const auto info = module->getFactoryInfo();

    EXPECT_STREQ (info.vendor, "Orlavent");
    EXPECT_STREQ (info.url, PARDUNE_EXPECTED_VENDOR_WEBSITE);
    EXPECT_STREQ (info.email, PARDUNE_EXPECTED_VENDOR_EMAIL);
    EXPECT_EQ (info.flags, PFactoryInfo::kUnicode);
}

// The SDK version text is the one of the VST3 SDK inside JUCE 7.0.5, which is 3.7.2.
TEST_F (Vst3HostTest, FactoryHasExactlyTheComponentAndTheController)
{
    struct Case { const char* category; const char* cid; };

    const Case cases[] = { { "Audio Module Class",         "5653544F76506470617264756E650000" },
                           { "Component Controller Class", "5653454F76506470617264756E650000" } };

    ASSERT_EQ (module->countClasses(), 2);

    for (int i = 0; i < 2; ++i)
    {
        SCOPED_TRACE (cases[i].category);
        const auto info = module->getClassInfo2 (i);

        EXPECT_STREQ (info.category, cases[i].category);
        EXPECT_EQ (toHex (info.cid), cases[i].cid);
        EXPECT_STREQ (info.name, "Pardune");
        EXPECT_STREQ (info.vendor, "Orlavent");
        EXPECT_STREQ (info.version, "1.2.0");
        EXPECT_STREQ (info.sdkVersion, "VST 3.7.2");
        EXPECT_STREQ (info.subCategories, "Fx");
        EXPECT_EQ (info.classFlags, 0u);
        EXPECT_EQ (info.cardinality, PClassInfo::kManyInstances);
        EXPECT_EQ (info.cardinality, 0x7FFFFFFF);

        // A host reading the Unicode form sees the same class.
        const auto unicode = module->getClassInfoUnicode (i);
        EXPECT_EQ (toHex (unicode.cid), cases[i].cid);
        EXPECT_EQ (toUtf8 (unicode.name), "Pardune");
        EXPECT_EQ (toUtf8 (unicode.vendor), "Orlavent");
        EXPECT_EQ (toUtf8 (unicode.version), "1.2.0");
    }
}

//==============================================================================
TEST_F (Vst3PluginTest, ComponentHasOneStereoBusEachWayAndNoEventBus)
{
    struct Case { const char* name; Vst::BusDirection direction; };

    const Case cases[] = { { "Audio Input",  Vst::kInput },
                           { "Audio Output", Vst::kOutput } };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        ASSERT_EQ (plugin->getBusCount (Vst::kAudio, c.direction), 1);
        EXPECT_EQ (plugin->getBusCount (Vst::kEvent, c.direction), 0);

        const auto info = plugin->getBusInfo (Vst::kAudio, c.direction, 0);
        EXPECT_EQ (toUtf8 (info.name), c.name);
        EXPECT_EQ (info.channelCount, 2);
        EXPECT_EQ (info.busType, Vst::kMain);

        Vst::SpeakerArrangement arrangement = 0;
        EXPECT_EQ (plugin->getProcessor()->getBusArrangement (c.direction, 0, arrangement), kResultOk);
        EXPECT_EQ (arrangement, Vst::SpeakerArr::kStereo);
    }
}

//==============================================================================
// JUCE's VST3 wrapper adds a "Bypass" parameter of its own after the plug-in's five.
TEST_F (Vst3PluginTest, ControllerReportsTheParametersAndTheFrameworksBypass)
{
    struct Case { Vst::ParamID id; const char* title; const char* shortTitle; };

    const Case cases[] = { { 0, "Cut (Bypass)",           "Cut (Byp" },
                           { 1, "Pre Gain",               "Pre Gain" },
                           { 2, "Ceiling",                "Ceiling" },
                           { 3, "Post Gain",              "Post Gai" },
                           { 4, "Auto Gain Compensation", "Auto Gai" } };

    ASSERT_EQ (plugin->getParameterCount(), 6);

    for (int i = 0; i < 5; ++i)
    {
        SCOPED_TRACE (cases[i].title);
        const auto info = plugin->getParameterInfo (i);

        EXPECT_EQ (info.id, cases[i].id);
        EXPECT_EQ (toUtf8 (info.title), cases[i].title);
        EXPECT_EQ (toUtf8 (info.shortTitle), cases[i].shortTitle);
        EXPECT_EQ (toUtf8 (info.units), "");
        EXPECT_EQ (info.stepCount, 0);
        EXPECT_EQ (info.defaultNormalizedValue, 0.0);
        EXPECT_NE (info.flags & Vst::ParameterInfo::kCanAutomate, 0);
        EXPECT_EQ (info.flags & Vst::ParameterInfo::kIsBypass, 0);
    }

    const auto bypass = plugin->getParameterInfo (5);
    EXPECT_EQ (bypass.id, 5u);
    EXPECT_EQ (toUtf8 (bypass.title), "Bypass");
    EXPECT_EQ (bypass.stepCount, 1);
    EXPECT_EQ (bypass.defaultNormalizedValue, 0.0);
    EXPECT_NE (bypass.flags & Vst::ParameterInfo::kIsBypass, 0);
    EXPECT_NE (bypass.flags & Vst::ParameterInfo::kCanAutomate, 0);
}

// A host loads a plug-in by handing the controller the component's state; from then on the controller's
// display texts are the processor's value texts. Until then JUCE's controller holds every parameter at its
// default, 0. JUCE 7's setComponentState answers kNotImplemented (its SDK base class's answer) even though
// it has taken the values, so the answer is not what is checked.
TEST_F (Vst3PluginTest, ControllerShowsTheValueTextsOnceGivenTheComponentsState)
{
    struct Case { Vst::ParamID id; const char* name; const char* text; };

    const Case cases[] = { { 0, "Cut (Bypass)",           "0" },
                           { 1, "Pre Gain",               "0" },
                           { 2, "Ceiling",                "0" },
                           { 3, "Post Gain",              "-0.01" },
                           { 4, "Auto Gain Compensation", "1" } };

    const auto state = plugin->getComponentState();
    ASSERT_FALSE (state.empty());
    plugin->setControllerComponentState (state);

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        EXPECT_EQ (plugin->getParamStringByValue (c.id, plugin->getParamNormalized (c.id)), c.text);
    }
}

// The controller reads a host's text through the parameter's text-to-value; a text that is no number
// gives back the value the host already holds, so a host that reads a typed text does not move the
// parameter to 0.
TEST_F (Vst3PluginTest, TextToValueReadsNumbersAndKeepsTheValueOtherwise)
{
    ASSERT_EQ (plugin->setParamNormalized (1, 0.25), kResultOk);

    struct Case { const char* name; const char* text; double value; };

    const Case cases[] = { { "word",                  "loud",   0.25 },
                           { "empty",                 "",       0.25 },
                           { "sign alone",            "-",      0.25 },
                           { "number",                "0.75",   0.75 },
                           { "unit after the number", "0.5 dB", 0.5 } };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto value = plugin->getParamValueByString (1, c.text);
        ASSERT_TRUE (value.has_value());
        EXPECT_EQ (*value, c.value);
    }
}
